// The spell code with an active player in the object mirror: melee reach, the
// cost by base mana, the server's cooldown messages for the player.
#include <gtest/gtest.h>

#include <cstring>

#include "ConsoleVar.h"
#include "DBClient.h"
#include "GameUITestSupport.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectTestUtil.h"
#include "SpellCooldowns.h"
#include "SpellFailure.h"
#include "SpellPlayerHooks.h"
#include "SpellTestClock.h"
#include "SpellTestTables.h"
#include "SpellValues.h"

using namespace testupdate;

namespace {

// Equal to 66 in decimal, which is how the combat log test at the end sees this guid.
const uint64_t kPlayer = 0x0000000000000042ull;
const uint32_t kNow = 300000;
// Index 163 of the update fields. SetUp stores 200 there, and the percent cost test is worked out
// from that value.
const uint32_t kBaseMana = 6u + 157u;

// An update carries every field as a 32-bit word, so a float must travel as its bit pattern. A
// plain conversion would turn 1.5 into 1. memcpy copies the bits without breaking the aliasing
// rules a pointer cast would.
uint32_t Bits(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof(bits));
  return bits;
}

class SpellCasterTest : public UiTest {
protected:
  // Modifiers, history and clock live outside the fixture, so they are reset before the player
  // appears. With the clock fixed at kNow, start times can be compared exactly.
  void SetUp() override {
    UiTest::SetUp();
    SpellTestLoadTables();
    SpellModifiersClear();
    SpellClearAllHistory();
    SpellTestSetTicks(kNow);
    objtest::EnterWorld(&m_client);
    objtest::DispatchUpdate(&m_client, {Create(kPlayer, 4, Move(),
                                               {{UNIT_FIELD_HEALTH, 100},
                                                {UNIT_FIELD_WEAPONREACH, Bits(1.5f)},
                                                {UNIT_FIELD_COMBATREACH, Bits(1.0f)},
                                                {kBaseMana, 200}},
                                               0x1)});
    // Drops the events of entering the world, so that a test compares just its own.
    Events();
  }
  void TearDown() override {
    objtest::LeaveWorld();
    // The settings entering the world registers.
    CVar_Destroy();
    SpellClearAllHistory();
    SpellTestRestoreClock();
    UiTest::TearDown();
  }
  NetClient m_client;
};

TEST_F(SpellCasterTest, MeleeRangeWithoutAVictimAddsTheRowsMaximum) {
  // Starts at -1 so that the 0 below proves the call wrote it.
  float low = -1.0f, high = 0.0f;
  SpellGetRange(TEST_MELEE, &low, &high);
  EXPECT_EQ(low, 0.0f);
  // 1.5 and 1.0 are the weapon reach and combat reach from SetUp, so a change there changes this
  // sum of about 8.83. The float comparison leaves room for rounding.
  EXPECT_FLOAT_EQ(high, 1.5f + 1.0f + 1.3333334f + 5.0f);
}

TEST_F(SpellCasterTest, PercentCostIsOfTheBaseManaWithoutModifiers) {
  SpellTestDispatch(SpellOnSetSpellModifier, SMSG_SET_PCT_SPELL_MODIFIER, kNow,
                    [](CDataStore& m) { m.Put8(uint8_t(0)).Put8(uint8_t(SPELLMOD_COST)).Put32(int32_t(50)); });
  // 20 is a tenth of the 200 base mana. The 50 percent cost modifier delivered just before is left
  // out.
  EXPECT_EQ(SpellGetPowerCost(TEST_PERCENT_COST, false), 20);
  // Without a pet the pet's cost is the plain one.
  EXPECT_EQ(SpellGetPowerCost(TEST_PERCENT_COST, true), 99);
  // Modifiers outlast the test, and a fixture that does not clear them itself would otherwise
  // inherit this one.
  SpellModifiersClear();
}

TEST_F(SpellCasterTest, ServerCooldownForThePlayer) {
  auto cooldown = [](uint64_t guid, uint16_t ms) {
    SpellTestDispatch(SpellOnSpellCooldown, SMSG_SPELL_COOLDOWN, kNow,
                      [&](CDataStore& m) { m.Put32(TEST_BOLT).Put64(guid).Put16(ms); });
  };
  // Another unit's cooldown is not the player's business.
  cooldown(kPlayer + 1, 0);
  // The three results may be null when just the answer matters.
  EXPECT_FALSE(SpellGetCooldown(TEST_BOLT, false, nullptr, nullptr, nullptr));
  EXPECT_EQ(Events(), "");
  // No cooldown in the message: the spell's own 5 s category cooldown.
  cooldown(kPlayer, 0);
  uint32_t duration = 0, start = 0;
  EXPECT_TRUE(SpellGetCooldown(TEST_BOLT, false, &duration, &start, nullptr));
  EXPECT_EQ(duration, 5000u);
  // The cooldown starts at the time the message was delivered with, not at a time in its body.
  EXPECT_EQ(start, kNow);
  EXPECT_EQ(Events(), "ACTIONBAR_UPDATE_COOLDOWN;SPELL_UPDATE_COOLDOWN;");
  // The cheat empties the player's table.
  SpellTestDispatch(SpellOnCooldownCheat, SMSG_COOLDOWN_CHEAT, kNow, [](CDataStore& m) { m.Put64(kPlayer); });
  EXPECT_FALSE(SpellGetCooldown(TEST_BOLT, false, nullptr, nullptr, nullptr));
  // Unlike the cooldown message above, the cheat refreshes the bags as well.
  EXPECT_EQ(Events(), "ACTIONBAR_UPDATE_COOLDOWN;SPELL_UPDATE_COOLDOWN;BAG_UPDATE_COOLDOWN;");
}

TEST_F(SpellCasterTest, ServerItemCooldownAlwaysLastsThirtySeconds) {
  const uint64_t item = 0x4000000000000001ull;
  const uint32_t entry = 25;
  // The message names the item by guid while the history is keyed by entry, so the item has to be
  // in the object mirror for 25 to be found.
  objtest::DispatchUpdate(&m_client, {Create(item, 1, Move(), {{OBJECT_FIELD_ENTRY, entry}})});
  auto itemCooldown = [](uint64_t guid) {
    SpellTestDispatch(SpellOnItemCooldown, SMSG_ITEM_COOLDOWN, kNow,
                      [&](CDataStore& m) { m.Put64(guid).Put32(TEST_BOLT); });
  };
  // Not an item: only the events.
  itemCooldown(kPlayer);
  EXPECT_EQ(Events(), "ACTIONBAR_UPDATE_COOLDOWN;SPELL_UPDATE_COOLDOWN;BAG_UPDATE_COOLDOWN;");
  itemCooldown(item);
  uint32_t duration = 0, start = 0;
  // Asks the history directly because SpellGetCooldown takes no item entry. The message holds no
  // length, and the result is 30000 rather than the 5000 of the spell's own category.
  EXPECT_TRUE(SpellHistoryGetCooldown(SPELLHISTORY_PLAYER, TEST_BOLT, entry, &duration, &start, nullptr));
  EXPECT_EQ(duration, 30000u);
  EXPECT_EQ(start, kNow);
  // The spell's own cooldown is not the item's.
  EXPECT_FALSE(SpellGetCooldown(TEST_BOLT, false, nullptr, nullptr, nullptr));
  Events();
}

TEST_F(SpellCasterTest, ReleasedSpellStartsThePlayersCooldowns) {
  const SpellRec* bolt = g_spellDB.GetRecord(TEST_BOLT);
  // Another caster's release, not the player's pet: nothing.
  SpellHistoryOnSpellGo(bolt, kPlayer + 1, kPlayer + 1, kNow);
  EXPECT_FALSE(SpellGetCooldown(TEST_BOLT, false, nullptr, nullptr, nullptr));
  EXPECT_EQ(Events(), "");
  // The same release by the player gives what the server's message without a length gives: 5000 ms
  // from kNow.
  SpellHistoryOnSpellGo(bolt, kPlayer, kPlayer, kNow);
  uint32_t duration = 0, start = 0;
  int32_t enabled = 0;
  EXPECT_TRUE(SpellGetCooldown(TEST_BOLT, false, &duration, &start, &enabled));
  EXPECT_EQ(duration, 5000u);
  EXPECT_EQ(start, kNow);
  // 1 means the cooldown is running; an entry held for the server's event reports 0.
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(Events(), "ACTIONBAR_UPDATE_COOLDOWN;SPELL_UPDATE_COOLDOWN;");
}

TEST_F(SpellCasterTest, FailureLineGoesToThePlayersCombatLog) {
  // The hook lambda captures nothing, so it hands its text over through a static. That outlives
  // the test, hence the clear when the test is repeated.
  static std::string line;
  line.clear();
  SPELLPLAYERHOOKS hooks = {};
  hooks.combatLogSpellFailed = [](CGUnit_C* unit, uint32_t spell, const char* text) {
    line = std::to_string(unit->m_guid) + ":" + std::to_string(spell) + ":" + text;
  };
  SpellSetPlayerHooks(&hooks);
  ASSERT_TRUE(Run("SPELL_FAILED_OUT_OF_RANGE = 'Out of range'"));
  SpellReportFailure(TEST_BOLT, 71, -1, -1);
  // Unset before the local hooks goes out of scope, so that later tests do not call into it.
  SpellSetPlayerHooks(nullptr);
  // Player guid, spell id and the text of code 71, which the script line above defined.
  EXPECT_EQ(line, "66:1:Out of range");
}

}  // namespace
