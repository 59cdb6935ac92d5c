/*
 * Backs the hub tests with a world they can script and read back. SetUp loads small client tables,
 * then installs world hooks, a sound double and hub functions. Those callbacks take their answers
 * from g_items and append text to g_items.calls or g_world.sounds, so a test sets fields, runs the
 * code and compares strings. Calls() and Sounds() empty their list as they read it, so each read
 * covers only what happened since the last one.
 */
#include "HubMessagesTestSupport.h"

#include "Base/CDataStore.h"
#include "ClientDBRead.h"
#include "CursorContents.h"
#include "DBClient.h"
#include "GameUI.h"
#include "GameUICorpse.h"
#include "GameUIHubFuncs.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "GameUITarget.h"
#include "GameUIZone.h"
#include "TestClientDB.h"
#include "Tutorials.h"

FakeItems g_items;

namespace {

void Call(const std::string& text) { g_items.calls.push_back(text); }

// Builds a table image in memory from sparse rows: each map goes from column index to value, and a
// column left out becomes 0 or "". The strings vector is indexed by row without a check, so it
// needs an entry for each row, even an empty one.
template <typename Table>
void Load(Table* table, const char* kinds, const std::vector<std::map<size_t, int32_t>>& rows,
          const std::vector<std::map<size_t, std::string>>& strings) {
  // SetUp runs for each test, but a table is filled only once per process. Different rows passed
  // later have no effect while it stays loaded.
  if (table->IsLoaded()) return;
  dbtest::KdbcWriter writer(kinds);
  for (size_t r = 0; r < rows.size(); ++r) {
    writer.Row();
    for (size_t c = 0; c < writer.Kinds().size(); ++c) {
      if (writer.Kinds()[c] == 's') {
        auto it = strings[r].find(c);
        writer.Str(it == strings[r].end() ? "" : it->second);
      } else {
        auto it = rows[r].find(c);
        writer.I32(it == rows[r].end() ? 0 : it->second);
      }
    }
  }
  dbtest::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  // A failed assertion returns from this function only; the caller goes on to the next table.
  ASSERT_TRUE(table->LoadFrom(&file));
}

// Returns the 1-based window row the slot had, or 0 when it isn't listed. Money takes the first
// row: with slots {4, 7} and lootMoney set, clearing 7 gives 1 + 1 + 1 = 3. The erase moves later
// slots up, so their next result is one lower.
uint32_t LootClearSlot(uint32_t slot) {
  for (size_t i = 0; i < g_items.lootSlots.size(); ++i) {
    if (g_items.lootSlots[i] != slot) continue;
    g_items.lootSlots.erase(g_items.lootSlots.begin() + long(i));
    return uint32_t(i) + 1 + (g_items.lootMoney ? 1 : 0);
  }
  return 0;
}

bool PlayUI(const char* name) {
  g_world.sounds.push_back(name);
  return true;
}

}  // namespace

void HubTestLoadTables() {
  const char* icons[] = {"", "Interface\\Icons\\Bolt", "Interface\\Icons\\Attack"};
  std::vector<std::map<size_t, int32_t>> spells = {
      {{0, 20}, {108, 1}}, {{0, 21}, {108, 2}, {56, 78}}, {{0, 22}}, {{0, 30}, {56, 53}, {98, 41}}};
  // None of the spells has text, but Load still needs one empty map per row.
  Load(&g_spellDB, SpellRec::kColumnKinds, spells, std::vector<std::map<size_t, std::string>>(spells.size()));
  Load(&g_spellIconDB, SpellIconRec::kColumnKinds, {{{0, 1}}, {{0, 2}}}, {{{1, icons[1]}}, {{1, icons[2]}}});
  Load(&g_creatureFamilyDB, CreatureFamilyRec::kColumnKinds, {{{0, 3}}}, {{{17, "Interface\\Icons\\Wolf"}}});
  Load(&g_spellItemEnchantmentDB, SpellItemEnchantmentRec::kColumnKinds, {{{0, 40}}, {{0, 41}}},
       {{{13, "Old"}}, {{13, "New"}}});
}

void HubTest::SetUp() {
  UiTest::SetUp();
  HubTestLoadTables();
  g_items = FakeItems{};
  CursorContentsReset();
  CorpseForget();
  GameUIFreeZoneText();
  // Starts from the hooks already in place and replaces some of them, so this has to follow
  // UiTest::SetUp. The sound and hub tables below start zeroed instead, leaving unassigned members
  // null.
  GAMEUIWORLDHOOKS w = GameUIWorld();
  w.playerHasPendingItemUse = [] { return g_items.pendingItemUse; };
  w.playerCancelPendingItemUse = [] {
    g_items.pendingItemUse = false;
    Call("cancel item use");
  };
  w.lootGuid = [] { return g_items.loot; };
  // Clearing the GUID makes lootGuid report no open loot from here on.
  w.lootClose = [] {
    g_items.loot = 0;
    Call("loot close");
  };
  w.lootOpen = [](uint64_t guid, uint32_t money, uint32_t kind) {
    Call("loot open " + std::to_string(guid) + " " + std::to_string(money) + " " + std::to_string(kind));
  };
  w.lootClearSlot = LootClearSlot;
  w.lootIsEmpty = [] { return g_items.lootSlots.empty(); };
  w.minimapSetCorpse = [](float x, float y) {
    // Coordinates are cut to whole numbers, so 12.9 is recorded as 12.
    Call("minimap " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  };
  w.worldMapFollowZone = [] { Call("world map follows"); };
  w.spellCurrentCastId = [] { return g_items.castSpell; };
  w.spellCancelCurrent = [](bool, bool, uint32_t reason) { Call("spell cancel " + std::to_string(reason)); };
  w.spellCastAtUnit = [](uint64_t guid) { Call("cast at " + std::to_string(guid)); };
  w.tradePartner = [] { return g_items.tradePartner; };
  w.tradeTargetItemEnchantment = [] { return g_items.tradeEnchantment; };
  w.spellTargetTradeItem = [] {
    Call("cast at trade item");
    return true;
  };
  GameUIWorldSetHooks(&w);
  GAMEUISOUNDDOUBLE sound = {};
  sound.playUISound = PlayUI;
  sound.playObjectItemSound = [](uint32_t kind, uint64_t item) {
    g_world.sounds.push_back((kind ? "drop " : "pickup ") + std::to_string(item));
  };
  sound.playItemSound = [](uint32_t kind, int32_t display) {
    g_world.sounds.push_back((kind ? "drop display " : "pickup display ") + std::to_string(display));
  };
  sound.playSoundById = [](int32_t id) {
    g_world.sounds.push_back("sound " + std::to_string(id));
    return true;
  };
  sound.play3DSound = [](int32_t id, const float* at, int32_t channel, float volume) {
    // Only the x coordinate is recorded, and the volume becomes a whole percentage: 0.5 reads
    // "volume 50".
    g_world.sounds.push_back("3d " + std::to_string(id) + " at " + std::to_string(int(at[0])) + " channel " +
                             std::to_string(channel) + " volume " + std::to_string(int(volume * 100)));
    return true;
  };
  GameUISoundDoubleSet(&sound);
  GAMEUIHUBFUNCS hub = {};
  hub.setTarget = [](uint64_t guid, bool) { Call("target " + std::to_string(guid)); };
  hub.cursorClear = CursorClear;
  GameUISetHubFuncs(&hub);
  TutorialsForget();
}

void HubTest::TearDown() {
  GameUITargetReset();
  GameUISetHubFuncs(nullptr);
  CursorContentsReset();
  GameUIFreeZoneText();
  UiTest::TearDown();
}

std::string HubTest::Sounds() {
  std::string text;
  // The last entry gets its ';' too: two sounds read "a;b;", and none read "".
  for (const std::string& s : g_world.sounds) text += s + ";";
  g_world.sounds.clear();
  return text;
}

std::string HubTest::Calls() {
  std::string text;
  for (const std::string& s : g_items.calls) text += s + ";";
  g_items.calls.clear();
  return text;
}

void HubTest::EnableTutorials() {
  CDataStore msg;
  for (int i = 0; i < 8; ++i) msg.Put32(uint32_t(0));
  // Ends the writing so that the handler can read the eight zero words from the start.
  msg.Finalize();
  TutorialOnTutorialFlags(nullptr, SMSG_TUTORIAL_FLAGS, 0, &msg);
}
