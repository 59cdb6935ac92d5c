/*
 * Checks what a failed cast does on the client: the error text and cast event, the wait for an
 * item record, the end of the start recovery, the combat log hook and the pet's messages.
 * SpellReportFailure takes a spell, a failure code and two details, where -1 stands for none. The
 * texts are script globals that SetUp defines, and the tests read the outcome as the string of
 * fired events. History, clock, item cache and hooks are shared, so whatever a test changes there
 * must be undone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "DBCacheInstances.h"
#include "GameUITestSupport.h"
#include "SpellCooldowns.h"
#include "SpellFailure.h"
#include "SpellPlayerHooks.h"
#include "SpellTestClock.h"
#include "SpellTestTables.h"

namespace {

const uint32_t kNow = 800000;
// Has no record in the item cache until the reagent test adds one.
const int32_t kReagent = 900;

class SpellFailureTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    SpellTestLoadTables();
    SpellClearAllHistory();
    SpellTestSetTicks(kNow);
    // Each text differs, so the event shows which global was chosen: code 71 can give 'Out of
    // range' or 'Too far'. The empty pet text is deliberate, as one case needs it. A failed
    // assertion here keeps the test body from running.
    ASSERT_TRUE(
        Run("SPELL_FAILED_UNKNOWN = 'Unknown reason' SPELL_FAILED_OUT_OF_RANGE = 'Out of range' "
            "SPELL_FAILED_NOT_READY = 'Not ready' SPELL_FAILED_REAGENTS = 'Missing %s' "
            "SPELL_FAILED_ONLY_SHAPESHIFT = 'Must be in %s' SPELL_FAILED_BAD_TARGETS = 'Bad target' "
            "SPELL_FAILED_BAD_TARGETS_PET = 'Bad pet target' SPELL_FAILED_OUT_OF_RANGE_PET = '' "
            "ERR_SPELL_FAILED_S = '%s' ERR_FOOD_COOLDOWN = 'Food cooldown' "
            "ERR_ABILITY_COOLDOWN = 'Ability cooldown' ERR_SPELL_COOLDOWN = 'Spell cooldown' "
            "ERR_SPELL_FAILED_REAGENTS = 'Reagents missing' ERR_SPELL_OUT_OF_RANGE = 'Too far' "
            "ERR_SPELL_FAILED_SHAPESHIFT_FORM_S = 'Form: %s' ERR_TAME_FAILED = 'Tame failed' "
            "PETTAME_DEAD = 'dead'"));
    Events();
  }
  void TearDown() override {
    // The cache is global. A record left behind would let a repeated reagent test find the item at
    // once instead of waiting.
    g_itemCache.RemoveRecord(kReagent);
    SpellClearAllHistory();
    SpellTestRestoreClock();
    UiTest::TearDown();
  }
};

TEST_F(SpellFailureTest, ReasonNames) {
  EXPECT_STREQ(SpellFailureReasonName(0), "SPELL_FAILED_AFFECTING_COMBAT");
  EXPECT_STREQ(SpellFailureReasonName(46), "SPELL_FAILED_NOT_READY");
  EXPECT_STREQ(SpellFailureReasonName(105), "SPELL_FAILED_WRONG_PET_FOOD");
  // 105 is the last code with a name; from 106 on the name is the unknown one.
  EXPECT_STREQ(SpellFailureReasonName(106), "SPELL_FAILED_UNKNOWN");
  // Just the low byte of the code counts: 327 is 256 + 71 and names the same reason as 71.
  EXPECT_STREQ(SpellFailureReasonName(0x100 + 71), "SPELL_FAILED_OUT_OF_RANGE");
}

TEST_F(SpellFailureTest, DontReportShowsNothing) {
  SpellReportFailure(TEST_BOLT, 16, -1, -1);
  // The shapeshift update comes with every report made in this fixture, even one that shows no
  // error.
  EXPECT_EQ(Events(), "UPDATE_SHAPESHIFT_FORMS;");
}

// Texts can be nested. For code 68 the form names fill 'Must be in %s', and that result fills
// 'Form: %s', giving 'Form: Must be in Bear, Cat'. A spell without forms has nothing to fill in
// and shows no error.
TEST_F(SpellFailureTest, ShownErrorByCode) {
  struct CASE {
    uint32_t spell, code;
    // Only what follows the shapeshift update; the loop puts that event in front.
    const char* events;
  } cases[] = {
      // Codes past the names show the unknown reason; a spell the table lacks always
      // gets the plain error.
      {TEST_BOLT, 200, "UI_ERROR_MESSAGE:Unknown reason;SPELLCAST_FAILED;"},
      {999, 71, "UI_ERROR_MESSAGE:Out of range;SPELLCAST_FAILED;"},
      {TEST_BOLT, 71, "UI_ERROR_MESSAGE:Too far;SPELLCAST_FAILED;"},
      // Not ready by category (10: food) and by the ability attribute.
      {TEST_BOLT, 46, "UI_ERROR_MESSAGE:Food cooldown;SPELLCAST_FAILED;"},
      {TEST_ABILITY, 46, "UI_ERROR_MESSAGE:Ability cooldown;SPELLCAST_FAILED;"},
      {TEST_PLAIN, 46, "UI_ERROR_MESSAGE:Spell cooldown;SPELLCAST_FAILED;"},
      // A pet-teaching spell's own text, unless it is empty.
      {TEST_PET_TEACH, 7, "UI_ERROR_MESSAGE:Bad pet target;SPELLCAST_FAILED;"},
      {TEST_PET_TEACH, 71, "UI_ERROR_MESSAGE:Too far;SPELLCAST_FAILED;"},
      {TEST_BOLT, 24, "SPELLCAST_INTERRUPTED;"},
      // Spell in progress fires no cast event.
      {TEST_BOLT, 77, ""},
      // The forms of the spell's stances.
      {TEST_FORMS, 68, "UI_ERROR_MESSAGE:Form: Must be in Bear, Cat;"},
      {TEST_PLAIN, 68, ""},
  };
  for (const CASE& c : cases) {
    SpellReportFailure(c.spell, c.code, -1, -1);
    EXPECT_EQ(Events(), std::string("UPDATE_SHAPESHIFT_FORMS;") + c.events) << c.spell << " code " << c.code;
  }
}

TEST_F(SpellFailureTest, ReagentTextWaitsForTheItemRecord) {
  // The first detail is the item id. Without its record no error is shown yet.
  SpellReportFailure(TEST_BOLT, 73, kReagent, -1);
  EXPECT_EQ(Events(), "UPDATE_SHAPESHIFT_FORMS;");
  ItemStats_C item;
  // Clears the whole record, so every field but the name is zero. The cast to void* tells the
  // compiler that clearing a class type is meant.
  memset(static_cast<void*>(&item), 0, sizeof(item));
  char name[] = "Rune";
  item.m_name[0] = name;
  // Adding the record releases the waiting error without a second report.
  g_itemCache.AddRecord(&item, kReagent);
  EXPECT_EQ(Events(), "UI_ERROR_MESSAGE:Reagents missing;");
}

TEST_F(SpellFailureTest, OnlyNotReadyKeepsTheStartRecovery) {
  // An entry with just a start recovery of 1500 ms; the clock stays at kNow, so it cannot run out
  // during the test.
  auto add = [] {
    SpellHistoryAdd(SPELLHISTORY_PLAYER, TEST_BOLT, 0, kNow, 0, 0, kNow, 0, false, TEST_START_RECOVERY_CATEGORY, 1500);
  };
  add();
  // Code 46 is the not ready reason, and the recovery survives it. Code 71, out of range, ends the
  // recovery at once, so the player need not wait after a cast that did not happen.
  SpellReportFailure(TEST_BOLT, 46, -1, -1);
  EXPECT_TRUE(SpellGetCooldown(TEST_BOLT, false, nullptr, nullptr, nullptr));
  SpellReportFailure(TEST_BOLT, 71, -1, -1);
  EXPECT_FALSE(SpellGetCooldown(TEST_BOLT, false, nullptr, nullptr, nullptr));
  Events();
}

TEST_F(SpellFailureTest, NoCombatLogLineWithoutThePlayer) {
  // Static because the hook lambda captures nothing.
  static std::string line;
  SPELLPLAYERHOOKS hooks = {};
  hooks.combatLogSpellFailed = [](CGUnit_C*, uint32_t spell, const char* text) {
    line = std::to_string(spell) + ":" + text;
  };
  SpellSetPlayerHooks(&hooks);
  // Without an active player there is no line.
  SpellReportFailure(TEST_BOLT, 71, -1, -1);
  EXPECT_EQ(line, "");
  // The hooks are a local, so they are taken out before the test returns.
  SpellSetPlayerHooks(nullptr);
  Events();
}

// Of the four messages two are shown. The spell 999 is not in the table, and the third body lacks
// its code byte. Unlike the player's failures, the pet's fire neither SPELLCAST_FAILED nor the
// shapeshift update.
TEST_F(SpellFailureTest, PetMessages) {
  SpellTestDispatch(SpellOnPetCastFailed, SMSG_PET_CAST_FAILED, kNow,
                    [](CDataStore& m) { m.Put32(TEST_PLAIN).Put8(uint8_t(0)).Put8(uint8_t(46)); });
  SpellTestDispatch(SpellOnPetCastFailed, SMSG_PET_CAST_FAILED, kNow,
                    [](CDataStore& m) { m.Put32(999u).Put8(uint8_t(0)).Put8(uint8_t(46)); });
  SpellTestDispatch(SpellOnPetCastFailed, SMSG_PET_CAST_FAILED, kNow,
                    [](CDataStore& m) { m.Put32(TEST_PLAIN).Put8(uint8_t(0)); });
  SpellTestDispatch(SpellOnPetTameFailure, SMSG_PET_TAME_FAILURE, kNow, [](CDataStore& m) { m.Put8(uint8_t(10)); });
  EXPECT_EQ(Events(), "UI_ERROR_MESSAGE:Spell cooldown;UI_ERROR_MESSAGE:Tame failed;");
}

}  // namespace
