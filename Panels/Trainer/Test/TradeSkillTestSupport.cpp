/*
 * Sets up and takes down the client in which the trade-skill and craft tests run. SetUp loads the
 * tables, starts the interpreter and puts doubles in place of the network and the spell hooks
 * before it brings up the two windows. A test then calls MakePlayer, which fills m_player, and
 * only afterwards Learn, which uses it. Run and Value pass script text to the interpreter; an
 * error comes back through Sink and s_error to Error, and sent messages are collected in m_sent
 * through s_sent.
 */
#include "TradeSkillTestSupport.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "CGItem_C.h"
#include "CraftInfo.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerCastUI.h"
#include "PlayerPanelHooks.h"
#include "ScriptEvents.h"
#include "SpellTable.h"
#include "TableRows.h"
#include "TradeSkillFrame.h"
#include "TrainerPanelsInstall.h"
#include "TrainerPanelsTestJoins.h"
#include "UnitSpellHooks.h"
#include "UpdateBuilder.h"

using namespace testupdate;
using tablerows::Row;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint32_t kPlayerWord = 6 + 158;
const uint32_t kInventorySlots = 12;
const uint32_t kSkillSlots = 156;
const uint32_t kClass = 1;

std::string s_error;
// The running test's m_sent. The send hook captures nothing, so it reaches the fixture through
// this pointer.
std::vector<std::vector<uint8_t>>* s_sent;

// A recipe: attribute 0x20, its made item (effect 0 creates it) and reagents.
std::map<size_t, int32_t> Recipe(uint32_t id, uint32_t item, std::vector<std::pair<uint32_t, int32_t>> reagents) {
  std::map<size_t, int32_t> c = {{0, int32_t(id)}, {5, 0x20}, {56, 24}, {95, int32_t(item)}};
  // Reagent i has its item in column 38 + i and its count in 46 + i: the trinket fills 38 and 39,
  // 46 and 47. A ninth would overwrite the first count.
  for (size_t i = 0; i < reagents.size(); ++i) {
    c[38 + i] = int32_t(reagents[i].first);
    c[46 + i] = reagents[i].second;
  }
  return c;
}

void LoadTables() {
  // One load serves the whole run, so no test may change these tables.
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  Row(spells, {{0, TS_PROFESSION}, {56, 47}}, {{111, "Tinkering"}});
  Row(spells, Recipe(TS_RING, TS_ITEM_RING, {{TS_REAGENT_A, 2}}), {{111, "Copper Ring"}});
  Row(spells, Recipe(TS_TRINKET, TS_ITEM_TRINKET, {{TS_REAGENT_A, 2}, {TS_REAGENT_B, 3}}), {{111, "Brass Trinket"}});
  // The one recipe with a focus and a tool: column 11 names the anvil, column 36 the hammer.
  std::map<size_t, int32_t> pouch = Recipe(TS_POUCH, TS_ITEM_POUCH, {{TS_REAGENT_B, 1}});
  pouch[11] = TS_FOCUS;
  pouch[36] = TS_ITEM_HAMMER;
  Row(spells, pouch, {{111, "Small Pouch"}});
  Row(spells, Recipe(TS_POTION, TS_ITEM_POTION, {{TS_REAGENT_A, 1}}), {{111, "Minor Potion"}});
  // Column 98 is the craft type a spell opens, and matches column 3 of the crafts: 1 opens Bite,
  // Claw, Mask and Teach, 2 opens Peasant.
  Row(spells, {{0, TS_OPEN_TRAIN}, {56, 47}, {98, 1}}, {{111, "Beast Training"}});
  Row(spells, {{0, TS_OPEN_DISGUISE}, {56, 47}, {98, 2}}, {{111, "Disguise"}});
  Row(spells, {{0, TS_CRAFT_BITE}, {3, 1}, {38, TS_REAGENT_A}, {46, 2}}, {{111, "Bite"}, {120, "Rank 2"}});
  Row(spells, {{0, TS_CRAFT_CLAW}, {3, 1}}, {{111, "Claw"}, {120, "Rank 1"}});
  Row(spells, {{0, TS_CRAFT_MASK}, {3, 1}}, {{111, "Mask"}, {129, "Wears a mask."}});
  Row(spells, {{0, TS_CRAFT_TEACH}, {3, 1}, {56, 36}, {101, TS_TAUGHT}}, {{111, "Teach Growl"}});
  Row(spells, {{0, TS_TAUGHT}}, {{111, "Growl"}, {129, "Growls."}});
  Row(spells, {{0, TS_CRAFT_DISGUISE}, {3, 2}}, {{111, "Peasant"}});
  tablerows::Load(&g_spellDB, spells);

  dbtest::KdbcWriter lines(SkillLineRec::kColumnKinds);
  Row(lines, {{0, TS_LINE}}, {{3, "Tinkering"}});
  Row(lines, {{0, TS_LINE_BEASTS}}, {{3, "Beasts"}});
  Row(lines, {{0, TS_LINE_MASKS}}, {{3, "Masks"}});
  tablerows::Load(&g_skillLineDB, lines);
  // {id, skill line, spell, ..., 10 upper trivial rank, 11 lower trivial rank}
  dbtest::KdbcWriter abilities(SkillLineAbilityRec::kColumnKinds);
  Row(abilities, {{0, 1}, {1, TS_LINE}, {2, TS_PROFESSION}});
  // With skill 50 the ring is below both ranks (60 and 90) and so optimal, while the trinket,
  // between 40 and 100, is medium. The pouch has passed its upper rank of 40 and is trivial; the
  // potion, with no lower rank and 60 above, is easy.
  Row(abilities, {{0, 2}, {1, TS_LINE}, {2, TS_RING}, {10, 90}, {11, 60}});
  Row(abilities, {{0, 3}, {1, TS_LINE}, {2, TS_TRINKET}, {10, 100}, {11, 40}});
  Row(abilities, {{0, 4}, {1, TS_LINE}, {2, TS_POUCH}, {10, 40}});
  Row(abilities, {{0, 5}, {1, TS_LINE}, {2, TS_POTION}, {10, 60}});
  Row(abilities, {{0, 6}, {1, TS_LINE_BEASTS}, {2, TS_CRAFT_BITE}, {10, 100}, {11, 40}});
  Row(abilities, {{0, 7}, {1, TS_LINE_BEASTS}, {2, TS_CRAFT_CLAW}, {10, 100}, {11, 40}});
  Row(abilities, {{0, 8}, {1, TS_LINE_MASKS}, {2, TS_CRAFT_MASK}});
  Row(abilities, {{0, 9}, {1, TS_LINE_MASKS}, {2, TS_CRAFT_DISGUISE}});
  tablerows::Load(&g_skillLineAbilityDB, abilities);
  // A skill line's abilities count only for the races and classes of its rows here.
  dbtest::KdbcWriter infos(SkillRaceClassInfoRec::kColumnKinds);
  for (uint32_t line : {TS_LINE, TS_LINE_BEASTS, TS_LINE_MASKS}) Row(infos, {{0, int32_t(line)}, {1, int32_t(line)}});
  tablerows::Load(&g_skillRaceClassInfoDB, infos);
  dbtest::KdbcWriter classes(ChrClassesRec::kColumnKinds);
  Row(classes, {{0, kClass}});
  tablerows::Load(&g_chrClassesDB, classes);
  dbtest::KdbcWriter pairs(CharBaseInfoRec::kColumnKinds);
  // Race and class are single bytes here, so the row is written byte by byte. MakePlayer gives the
  // player the same pair.
  pairs.Row().U8(TEST_PLAYER_RACE).U8(kClass);
  tablerows::Load(&g_charBaseInfoDB, pairs);
  // {class, sub-class, ..., 10 display name, 19 verbose name}
  dbtest::KdbcWriter subClasses(ItemSubClassRec::kColumnKinds);
  Row(subClasses, {{0, 0}, {1, 0}}, {{10, "Consumable"}});
  // The verbose name wins over the display name where there is one: this group shows as Bag,
  // Jewelry by its column 10.
  Row(subClasses, {{0, 1}, {1, 0}}, {{10, "Container"}, {19, "Bag"}});
  Row(subClasses, {{0, 4}, {1, 1}}, {{10, "Jewelry"}});
  tablerows::Load(&g_itemSubClassDB, subClasses);
  ClientDBInitializeItemSubClasses();
  dbtest::KdbcWriter focus(SpellFocusObjectRec::kColumnKinds);
  Row(focus, {{0, TS_FOCUS}}, {{1, "Anvil"}});
  tablerows::Load(&g_spellFocusObjectDB, focus);
}

void Sink(const char* message) {
  std::string text = message ? message : "";
  // Cuts the position before the first colon and space. A later one stays, so "Usage:
  // DoTradeSkill(index)" comes out whole as long as a position stands before it.
  size_t colon = text.find(": ");
  s_error = colon == std::string::npos ? text : text.substr(colon + 2);
}

// The low half goes first: 0x4000000000006600 becomes 0x00006600 and then 0x40000000.
void Put(Fields& fields, uint32_t word, uint64_t guid) {
  fields[word] = uint32_t(guid);
  fields[word + 1] = uint32_t(guid >> 32);
}

}  // namespace

void TradeSkillTest::SetUp() {
  objtest::EnterWorld(&m_client);
  LoadTables();
  SpellTableInitialize();
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  FrameScript_SetErrorSink(Sink);
  m_events.Start(
      {"TRADE_SKILL_SHOW", "TRADE_SKILL_UPDATE", "TRADE_SKILL_CLOSE", "CRAFT_SHOW", "CRAFT_UPDATE", "CRAFT_CLOSE"});
  s_sent = &m_sent;
  GAMEUINETDOUBLE net = {};
  // Keeps a copy of the bytes, so a test can read them after the message is gone, and answers 1 in
  // place of the network.
  net.send = [](CDataStore* msg) {
    s_sent->emplace_back(msg->m_data, msg->m_data + msg->m_size);
    return int32_t(1);
  };
  GameUINetDoubleSet(&net);
  UNITSPELLHOOKS spells = {};
  spells.skillLineAbilityByRace = SpellTableGetSkillLineAbility;
  // Through this hook just the taught spell is known, whatever Learn adds.
  spells.activePlayerKnowsSpell = [](uint32_t spell) { return spell == TS_TAUGHT; };
  UnitSpellSetHooks(&spells);
  TrainerPanelsTestInstall();
  TradeSkillFrameEnterWorld();
  CraftInfoEnterWorld();
  TradeSkillFrameRegisterScriptFunctions();
  CraftInfoRegisterScriptFunctions();
  AddItemRecords();
  s_error.clear();
}

void TradeSkillTest::TearDown() {
  TradeSkillFrameUnregisterScriptFunctions();
  CraftInfoUnregisterScriptFunctions();
  TradeSkillFrameLeaveWorld();
  TradeSkillFrameShutdown();
  CraftInfoShutdown();
  TrainerPanelsRemove();
  UnitSpellSetHooks(nullptr);
  GameUINetDoubleSet(nullptr);
  FrameScript_SetErrorSink(nullptr);
  m_events.Stop();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
  SpellTableShutdown();
  objtest::LeaveWorld();
  // The cache is global, so records left in it would reach the next test.
  g_itemCache.Clear();
}

void TradeSkillTest::MakePlayer(const std::vector<std::pair<uint32_t, uint32_t>>& backpack) {
  Fields player = {{UNIT_FIELD_LEVEL, 10},
                   {UNIT_FIELD_HEALTH, 100},
                   {UNIT_FIELD_MAXHEALTH, 100},
                   {UNIT_FIELD_BYTES_0, TEST_PLAYER_RACE | kClass << 8}};
  player[kPlayerWord + kSkillSlots] = TS_LINE;
  player[kPlayerWord + kSkillSlots + 1] = TS_SKILL | 300u << 16;
  std::vector<Bytes> items;
  for (uint32_t i = 0; i < backpack.size(); ++i) {
    uint64_t guid = 0x4000000000006600ull + i;
    // Backpack stacks start at slot 23 and a slot takes two words, so the first guid goes to 164 +
    // 12 + 46 = word 222 and the next to 224.
    Put(player, kPlayerWord + kInventorySlots + 2 * (23 + i), guid);
    Fields item = {{OBJECT_FIELD_ENTRY, backpack[i].first}};
    Put(item, OBJECT_FIELD_WORDS + ITEM_WORD_OWNER, kPlayer);
    Put(item, OBJECT_FIELD_WORDS + ITEM_WORD_CONTAINED, kPlayer);
    item[OBJECT_FIELD_WORDS + ITEM_WORD_STACK_COUNT] = backpack[i].second;
    items.push_back(Create(guid, 1, Move(), item));
  }
  // The player comes in an update of its own, ahead of the items that name it as owner.
  objtest::DispatchUpdate(&m_client, {Create(kPlayer, 4, Move(), player, 0x1)});
  if (!items.empty()) objtest::DispatchUpdate(&m_client, items);
  m_player = static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kPlayer));
  ASSERT_NE(m_player, nullptr);
}

void TradeSkillTest::Learn(const std::vector<uint32_t>& spells) {
  for (uint32_t spell : spells) PlayerAddSpellToCastUI(m_player, spell, 0, 0, false, false);
}

void TradeSkillTest::AddItemRecords() {
  struct MADE {
    uint32_t entry, itemClass, subClass, inventoryType, level;
    const char* name;
  } made[] = {{TS_ITEM_RING, 4, 1, 11, 10, "Copper Ring"}, {TS_ITEM_TRINKET, 4, 1, 12, 30, "Brass Trinket"},
              {TS_ITEM_POUCH, 1, 0, 18, 5, "Small Pouch"}, {TS_ITEM_POTION, 0, 0, 0, 10, "Minor Potion"},
              {TS_REAGENT_A, 7, 0, 0, 1, "Copper Bar"},    {TS_REAGENT_B, 7, 0, 0, 1, "Linen Cloth"},
              {TS_ITEM_HAMMER, 7, 0, 0, 1, "Smith Hammer"}};
  for (const MADE& m : made) {
    ItemStats_C record;
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    record.m_class = m.itemClass;
    record.m_subclass = m.subClass;
    record.m_name[0] = const_cast<char*>(m.name);
    record.m_values[5] = m.inventoryType;
    record.m_values[8] = m.level;
    record.m_values[13] = 20;
    g_itemCache.AddRecord(&record, int32_t(m.entry));
  }
}

bool TradeSkillTest::Run(const std::string& code) {
  // Cleared first, so Error after a call tells of that call, and is empty when it worked.
  s_error.clear();
  return FrameScript_ExecuteText(code.c_str(), "test") == 1;
}

std::string TradeSkillTest::Value(const std::string& call, int result) {
  // The braces collect all results of the call, and the chosen one goes as text into a global, the
  // way back to C++. A number past the last result gives "nil", like a nil result.
  if (!Run("local r = {" + call + "} probe = tostring(r[" + std::to_string(result) + "])")) return "<error>";
  const char* text = nullptr;
  return FrameScript_GetGlobalString("probe", &text) && text ? text : "nil";
}

std::string TradeSkillTest::Error() { return s_error; }
