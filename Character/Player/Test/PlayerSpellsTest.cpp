// The player's spell lists: what is stored before the active player exists and
// applied at its creation, superseded ranks, the pet's list; and the
// trade-skill and craft lists a learned or lost spell changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "GameErrors.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerCastUI.h"
#include "PlayerPanelHooks.h"
#include "PlayerSpells.h"
#include "SpellMessageTestSupport.h"
#include "TestClientDB.h"
#include "UnitSpellHooks.h"

using namespace spelltest;
using testupdate::Bytes;

namespace {

const uint64_t kPlayer = 0x0000000000000042ull;
const uint64_t kPet = 0xF140000000000300ull;

enum : uint32_t {
  kFireball = 200,
  kFireball2 = 201,
  kBandage = 202,  // a First Aid recipe
  kEnchant = 203,  // craft window 1
  kBroken = 204,   // a craft kind past the four windows
  kOpener = 205,   // opens craft window 2
  kDualWield = 206,
  kQuiet = 207,  // lost without a word
  kHidden = 208,
};
const int32_t kFirstAid = 129;

// Every panel hook adds one line here in call order. Tests compare the whole vector, so a missing,
// extra or reordered call fails them.
std::vector<std::string> s_panel;
SkillLineAbilityRec s_bandageAbility;

// SetUp calls this before each test, but the tables load once per process and are shared by all
// tests here. Ids 999 and 5000 have no row on purpose: tests use them as unknown spells.
void LoadTables() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  LoadSpells({{int32_t(kFireball), {}, "Fireball"},
              {int32_t(kFireball2), {}, "Fireball"},
              {int32_t(kBandage), {{kColAttributes, 0x20}}, "Bandage"},
              {int32_t(kEnchant), {{kColCraftType, 1}}, "Enchant"},
              {int32_t(kBroken), {{kColCraftType, 5}}, "Broken"},
              {int32_t(kOpener), {{kColEffect0, 47}, {kColEffectMisc0, 2}}, "Opener"},
              {int32_t(kDualWield), {{kColEffect0, 40}}, "Dual Wield"},
              {int32_t(kQuiet), {{kColAttributes, 0x80}}, "Quiet"},
              {int32_t(kHidden), {{kColAttributes, 0x80}}, "Hidden"}});
  dbtest::KdbcWriter lines(SkillLineRec::kColumnKinds);
  lines.ZeroRow(kFirstAid);
  dbtest::Bytes bytes = lines.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_skillLineDB.LoadFrom(&file));
  s_bandageAbility = SkillLineAbilityRec{};
  s_bandageAbility.m_col1 = kFirstAid;
}

void Record(const std::string& line) { s_panel.push_back(line); }

// The spell code's panel entries; the other windows' stay empty.
const PLAYERPANELHOOKS kPanels = [] {
  // The entries are plain function pointers, so the lambdas capture nothing and write through the
  // file-level s_panel.
  PLAYERPANELHOOKS p = {};
  p.spellBookReset = [] { Record("reset"); };
  // Slot 1 without announcement reads "add 200 1"; a spell learned by a live player reads "add 201
  // 4 announced". The fourth argument is left out of the record.
  p.spellBookAddSpell = [](uint32_t spell, int32_t slot, bool announce, uint32_t) {
    Record("add " + std::to_string(spell) + " " + std::to_string(slot) + (announce ? " announced" : ""));
  };
  p.spellBookRemoveSpell = [](uint32_t spell, bool) { Record("remove " + std::to_string(spell)); };
  p.spellBookReplaceSpell = [](uint32_t oldSpell, uint32_t newSpell) {
    Record("replace " + std::to_string(oldSpell) + " " + std::to_string(newSpell));
  };
  p.spellBookClearPetSpells = [] { Record("pet clear"); };
  p.spellBookAddPetSpell = [](uint32_t spell) { Record("pet " + std::to_string(spell)); };
  p.spellBookFireSpellsChanged = [] { Record("SPELLS_CHANGED"); };
  p.actionBarSetButton = [](uint32_t slot, int32_t value) {
    Record("button " + std::to_string(slot) + " " + std::to_string(value));
  };
  p.actionBarReplaceSpell = [](uint32_t oldSpell, uint32_t newSpell) {
    Record("bar " + std::to_string(oldSpell) + " " + std::to_string(newSpell));
  };
  p.actionBarRemoveSpell = [](uint32_t spell) { Record("bar remove " + std::to_string(spell)); };
  p.petBarClear = [] { Record("pet bar clear"); };
  p.petBarSetAction = [](uint32_t index, uint32_t value) {
    Record("pet action " + std::to_string(index) + " " + std::to_string(value));
  };
  // Only whether the end value is nonzero is recorded, so the expected text does not depend on an
  // exact time.
  p.petBarSetPet = [](uint64_t guid, uint32_t end, uint32_t state) {
    Record("pet bar " + std::to_string(guid) + (end ? " timed" : "") + " " + std::to_string(state));
  };
  p.classTrainerUpdateList = [] { Record("trainer"); };
  p.talentInfoRefresh = [] { Record("talents"); };
  p.tradeSkillUpdateList = [](int32_t) { Record("trade skills"); };
  p.craftUpdateList = [] { Record("craft"); };
  return p;
}();

// A message built from raw bytes. An empty body skips PutData, and Finalize comes last, once the
// content is complete and before a handler reads it.
struct Message : CDataStore {
  explicit Message(const Bytes& body) {
    if (!body.b.empty()) PutData(body.b.data(), uint32_t(body.b.size()));
    Finalize();
  }
};

// Calls the handler directly, with no connection behind it. The message lives on the stack only
// for the length of the call.
int32_t Deliver(MESSAGE_HANDLER handler, NETMESSAGE opcode, const Bytes& body) {
  Message msg(body);
  return handler(nullptr, opcode, 0, &msg);
}

// Builds a zero byte, a 16-bit count, a pair of 16-bit values (spell, slot) per entry and a
// closing 16-bit zero. Two spells make 1 + 2 + 8 + 2 = 13 bytes. A negative slot travels as its
// bit pattern, -2 as 0xFFFE.
Bytes InitialSpells(const std::vector<std::pair<uint16_t, int16_t>>& spells) {
  Bytes b;
  b.u8(0).u16(uint16_t(spells.size()));
  for (auto& s : spells) b.u16(s.first).u16(uint16_t(s.second));
  return b.u16(0);
}

class PlayerSpellsTest : public ::testing::Test {
protected:
  // The stored spells live outside the fixture, so they are cleared here and again in TearDown to
  // keep tests apart. The log is cleared last, which drops anything the setup itself recorded.
  void SetUp() override {
    LoadTables();
    m_world.SetUp();
    m_world.Run("ERR_SPELL_UNLEARNED_S = 'You have unlearned %s.'");
    PlayerSetPanelHooks(&kPanels);
    UNITSPELLHOOKS spells = {};
    // Only Bandage has a skill line ability, which makes it the one trade-skill recipe among the
    // test spells.
    spells.skillLineAbilityByRace = [](uint32_t, uint32_t, uint32_t spell) -> const SkillLineAbilityRec* {
      return spell == kBandage ? &s_bandageAbility : nullptr;
    };
    // Fireball is the only known spell, whatever a test has added. The action button test relies
    // on this.
    spells.activePlayerKnowsSpell = [](uint32_t spell) { return spell == kFireball; };
    UnitSpellSetHooks(&spells);
    PlayerSpellsClear();
    s_panel.clear();
  }
  void TearDown() override {
    PlayerSpellsClear();
    UnitSpellSetHooks(nullptr);
    PlayerSetPanelHooks(nullptr);
    m_world.TearDown();
  }
  // Clears the log after the object is created, so a test sees only the panel calls of its own
  // later steps. Tests therefore apply stored spells or buttons themselves.
  CGPlayer_C* CreatePlayer() {
    m_world.AddUnit(kPlayer, 4, true);
    s_panel.clear();
    return static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kPlayer));
  }
  std::vector<uint32_t> Stored() {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < PlayerStoredSpellCount(); ++i) out.push_back(PlayerStoredSpell(i));
    return out;
  }

  World m_world;
};

// Packs a stored entry with the spell in the low half and the slot in the high half: Entry(200, 7)
// is 0x000700C8. Going through uint16_t stops a negative slot from sign-extending.
uint32_t Entry(uint32_t spell, int16_t value) { return spell | uint32_t(uint16_t(value)) << 16; }

TEST_F(PlayerSpellsTest, SpellsBeforeThePlayerEnterTheBookAtItsCreationInArrivalOrder) {
  Deliver(PlayerOnInitialSpells, SMSG_INITIAL_SPELLS, InitialSpells({{kFireball, 1}, {kEnchant, -2}}));
  Deliver(PlayerOnLearnedSpell, SMSG_LEARNED_SPELL, Bytes().u16(kDualWield).u16(3));
  CGPlayer_C* player = CreatePlayer();
  PlayerApplyStoredSpells(player);
  // Trainer and talents refresh after each spell, not once at the end, and the craft spell
  // refreshes its window as well. The slot -2 comes back signed.
  EXPECT_EQ(s_panel, (std::vector<std::string>{"reset", "add 200 1", "trainer", "talents", "add 203 -2", "craft",
                                               "trainer", "talents", "add 206 3", "trainer", "talents"}));
  EXPECT_TRUE(PlayerHasDualWield());
  // Once the player exists a learned spell goes to it, announced.
  s_panel.clear();
  Deliver(PlayerOnLearnedSpell, SMSG_LEARNED_SPELL, Bytes().u16(kFireball2).u16(4));
  EXPECT_EQ(s_panel, (std::vector<std::string>{"add 201 4 announced", "trainer", "talents"}));
  // Two initial spells and one learned. Applying the list does not empty it, and the spell learned
  // by the live player is not added to it.
  EXPECT_EQ(PlayerStoredSpellCount(), 3u);
}

TEST_F(PlayerSpellsTest, InitialSpellsReplaceTheStoredListAndACutListKeepsIt) {
  Deliver(PlayerOnInitialSpells, SMSG_INITIAL_SPELLS, InitialSpells({{kFireball, 1}, {kEnchant, 2}, {kOpener, 3}}));
  Deliver(PlayerOnInitialSpells, SMSG_INITIAL_SPELLS, InitialSpells({{kQuiet, 5}}));
  EXPECT_EQ(Stored(), (std::vector<uint32_t>{Entry(kQuiet, 5)}));
  Bytes cut = InitialSpells({{kFireball, 1}, {kEnchant, 2}});
  // Taking 3 of the 13 bytes removes the closing zero and half of the second slot, so the count
  // promises a pair that is not fully there.
  cut.b.resize(cut.b.size() - 3);
  size_t log = objtest::ConnectionLog().size();
  Deliver(PlayerOnInitialSpells, SMSG_INITIAL_SPELLS, cut);
  EXPECT_EQ(objtest::ConnectionLog().size(), log + 1);
  // Not even the complete first pair of the cut message is taken: the list is replaced as a whole
  // or left alone.
  EXPECT_EQ(Stored(), (std::vector<uint32_t>{Entry(kQuiet, 5)}));
}

TEST_F(PlayerSpellsTest, ASupersededRankBeforeCreationTakesTheOldPlaceOrIsAppended) {
  Deliver(PlayerOnInitialSpells, SMSG_INITIAL_SPELLS, InitialSpells({{kFireball, 7}, {kEnchant, 2}}));
  Deliver(PlayerOnSupercededSpell, SMSG_SUPERCEDED_SPELL, Bytes().u16(kFireball).u16(kFireball2));
  Deliver(PlayerOnSupercededSpell, SMSG_SUPERCEDED_SPELL, Bytes().u16(999).u16(kOpener));
  // Spell 201 takes over both the position and slot 7 of spell 200. Spell 999 was never stored, so
  // its successor goes to the end with slot 0.
  EXPECT_EQ(Stored(), (std::vector<uint32_t>{Entry(kFireball2, 7), Entry(kEnchant, 2), Entry(kOpener, 0)}));
  // The panels are told of both replacements, though no player exists yet and one old rank was not
  // in the list.
  EXPECT_EQ(s_panel, (std::vector<std::string>{"bar 200 201", "replace 200 201", "talents", "trainer", "bar 999 205",
                                               "replace 999 205", "talents", "trainer"}));
}

TEST_F(PlayerSpellsTest, PetSpellsWithoutAPetEndAfterTheGuid) {
  Deliver(PlayerOnPetSpells, SMSG_PET_SPELLS, Bytes().u64(0));
  EXPECT_EQ(s_panel,
            (std::vector<std::string>{"pet bar clear", "pet clear", "SPELLS_CHANGED", "pet bar 0 0", "trainer"}));
  s_panel.clear();
  size_t log = objtest::ConnectionLog().size();
  // A zero guid must end the message. Four extra bytes give one log line and no panel call, so the
  // length is checked before any panel is touched.
  Deliver(PlayerOnPetSpells, SMSG_PET_SPELLS, Bytes().u64(0).u32(0));
  EXPECT_EQ(objtest::ConnectionLog().size(), log + 1);
  EXPECT_TRUE(s_panel.empty());
}

TEST_F(PlayerSpellsTest, PetSpellsFillTheBarAndTheBookWithShownSpells) {
  Bytes b;
  b.u64(kPet).u32(60000).u32(1);
  for (uint32_t i = 0; i < NUM_PET_ACTIONS; ++i) b.u32(i == 0 ? 0x07000000u | kFireball : 0);
  // Three pet spells follow the bar, then one 12-byte record. Of the three, 208 carries attribute
  // 0x80 and 999 has no row, so only 200 reaches the book.
  b.u8(3).u16(kFireball).u16(kHidden).u16(999).u8(1).u16(kFireball).u16(0).u32(1000).u32(0x80000000u);
  Deliver(PlayerOnPetSpells, SMSG_PET_SPELLS, b);
  std::vector<std::string> expected = {"pet bar clear"};
  for (uint32_t i = 0; i < NUM_PET_ACTIONS; ++i)
    expected.push_back("pet action " + std::to_string(i) + " " + std::to_string(i == 0 ? 0x07000000u | kFireball : 0));
  expected.insert(expected.end(), {"pet clear", "pet 200", "SPELLS_CHANGED",
                                   "pet bar " + std::to_string(kPet) + " timed 1", "trainer"});
  EXPECT_EQ(s_panel, expected);
}

TEST_F(PlayerSpellsTest, ButtonsOfSpellsNoLongerKnownStayOffTheBar) {
  Bytes b;
  for (uint32_t slot = 0; slot < NUM_ACTION_BUTTONS; ++slot)
    b.u32(slot == 0 ? kFireball : slot == 1 ? kEnchant : slot == 2 ? 0x40000001u : 0);
  Deliver(PlayerOnActionButtons, SMSG_ACTION_BUTTONS, b);
  CGPlayer_C* player = CreatePlayer();
  PlayerRestoreActionButtons(player);
  std::vector<std::string> expected = {"button 0 200", "button 1 0", "button 2 1073741825"};
  // Empty slots are sent to the bar too, so a restore overwrites every button.
  for (uint32_t slot = 3; slot < NUM_ACTION_BUTTONS; ++slot)
    expected.push_back("button " + std::to_string(slot) + " 0");
  EXPECT_EQ(s_panel, expected);
}

TEST_F(PlayerSpellsTest, RecipesRepeatInTheirLineAndCraftSpellsDoNot) {
  CGPlayer_C* player = CreatePlayer();
  PlayerAddSpellToCastUI(player, kBandage, 0, 0, false, false);
  PlayerAddSpellToCastUI(player, kBandage, 0, 0, false, false);
  PlayerAddSpellToCastUI(player, kEnchant, 0, 0, false, false);
  PlayerAddSpellToCastUI(player, kEnchant, 0, 0, false, false);
  PlayerAddSpellToCastUI(player, kOpener, 0, 0, false, false);
  ASSERT_NE(PlayerGetTradeSkillLineSpells(player, kFirstAid), nullptr);
  // The recipe list keeps duplicates and a removal takes out one copy, so the count goes from 2 to
  // 1 below. The craft list holds the repeated Enchant once.
  EXPECT_EQ(PlayerGetTradeSkillLineSpells(player, kFirstAid)->Count(), 2u);
  EXPECT_EQ(PlayerGetCraftSpells(player, 1)->Count(), 1u);
  EXPECT_EQ(PlayerGetCraftWindowSpell(player, 2), int32_t(kOpener));
  // A craft window that never received a spell has no list at all, while window 1 still has one,
  // with count 0, after its last spell is removed.
  EXPECT_EQ(PlayerGetCraftSpells(player, 0), nullptr);
  PlayerRemoveSpellFromCastUI(player, kBandage, false);
  EXPECT_EQ(PlayerGetTradeSkillLineSpells(player, kFirstAid)->Count(), 1u);
  PlayerRemoveSpellFromCastUI(player, kEnchant, false);
  EXPECT_EQ(PlayerGetCraftSpells(player, 1)->Count(), 0u);
  EXPECT_EQ(s_panel, (std::vector<std::string>{"trade skills", "trade skills", "craft", "craft", "trade skills",
                                               "remove 202", "bar remove 202", "trainer", "talents", "craft",
                                               "remove 203", "bar remove 203", "trainer", "talents"}));
}

TEST_F(PlayerSpellsTest, ACraftKindPastTheWindowsPutsTheSpellInNoList) {
  CGPlayer_C* player = CreatePlayer();
  PlayerAddSpellToCastUI(player, kBroken, 0, 0, false, false);
  PlayerRemoveSpellFromCastUI(player, kBroken, true);
  // Kind 5 has no window of its own, so every list must stay empty after both the add and the
  // removal.
  for (uint32_t kind = 0; kind < NUM_CASTUI_KINDS; ++kind) EXPECT_EQ(player->m_castUISpells[kind].Count(), 0u);
  PlayerAddSpellToCastUI(player, 5000, 0, 0, false, true);
  EXPECT_EQ(objtest::g_sysMsgs.back(), "NOSPELLIDFOUND|5000");
}

TEST_F(PlayerSpellsTest, OnlyAPlainSpellLostIsReportedAsUnlearned) {
  CGPlayer_C* player = CreatePlayer();
  // One row for each reason to stay silent: superseded, trade recipe, craft spell, attribute 0x80.
  // The plain loss comes last.
  struct Case {
    uint32_t spell;
    bool superseded;
    const char* error;
  } cases[] = {
      {kFireball, true, ""},
      {kBandage, false, ""},
      {kEnchant, false, ""},
      {kQuiet, false, ""},
      {kFireball, false, "You have unlearned Fireball."},
  };
  for (const Case& c : cases) {
    // The last error text stays set between cases, so an unchanged text counts as no report. Two
    // equal reports in a row would look like one, which is why only one row expects text.
    std::string before = GameUIGetLastErrorText();
    PlayerRemoveSpellFromCastUI(player, c.spell, c.superseded);
    std::string after = GameUIGetLastErrorText();
    EXPECT_EQ(after == before ? "" : after, c.error) << c.spell;
  }
}

// The state follows the spell both ways: adding spell 206, whose first effect is 40, turns it on
// and removing it turns it off.
TEST_F(PlayerSpellsTest, UnlearningTheDualWieldSpellEndsDualWield) {
  CGPlayer_C* player = CreatePlayer();
  PlayerAddSpellToCastUI(player, kDualWield, 0, 0, false, false);
  EXPECT_TRUE(PlayerHasDualWield());
  PlayerRemoveSpellFromCastUI(player, kDualWield, false);
  EXPECT_FALSE(PlayerHasDualWield());
}

}  // namespace
