/*
 * Checks the cooldown history of the player and the pet on a clock that the tests move by hand.
 * Entries go in through SpellHistoryAdd or SpellSetInitialCooldown, server messages start or clear
 * them, and Query reads them back at a chosen tick. The history and the clock are shared state, so
 * SetUp empties the one and fixes the other before each test, and TearDown undoes both. The spell
 * tables have to be loaded first, since a spell they lack gets no cooldown.
 */
#include <gtest/gtest.h>

#include "GameUITestSupport.h"
#include "SpellCooldowns.h"
#include "SpellTestClock.h"
#include "SpellTestTables.h"

namespace {

const uint32_t kNow = 500000;

class SpellCooldownsTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    SpellTestLoadTables();
    SpellClearAllHistory();
    SpellTestSetTicks(kNow);
  }
  void TearDown() override {
    SpellClearAllHistory();
    SpellTestRestoreClock();
    UiTest::TearDown();
  }

  struct COOLDOWN {
    bool on;
    uint32_t duration, start;
    int32_t enabled;
  };
  static COOLDOWN Query(uint32_t spell) {
    // enabled begins at -1, which is neither held (0) nor running (1), so a query that does not
    // write it can be told apart.
    COOLDOWN c = {false, 0, 0, -1};
    c.on = SpellGetCooldown(spell, false, &c.duration, &c.start, &c.enabled);
    return c;
  }
  // One handler serves both opcodes, and the opcode decides between starting a held entry and
  // removing entries. The time given here becomes the start of a held cooldown.
  static void Event(uint32_t spell, uint32_t time, bool clear) {
    SpellTestDispatch(SpellOnCooldownEvent, clear ? SMSG_CLEAR_COOLDOWN : SMSG_COOLDOWN_EVENT, time,
                      [&](CDataStore& m) { m.Put32(spell).Put64(uint64_t(0)); });
  }
};

TEST_F(SpellCooldownsTest, HeldCooldownWaitsForTheServersEvent) {
  // After the spell and item come the start and length of its own cooldown, then the category with
  // its start and length, the held flag, and the category and length of the start recovery.
  SpellHistoryAdd(SPELLHISTORY_PLAYER, TEST_HELD, 0, kNow, 10000, 0, kNow, 0, true, 0, 0);
  SpellTestSetTicks(kNow + 4000);
  COOLDOWN held = Query(TEST_HELD);
  EXPECT_TRUE(held.on);
  // A held entry has no real end yet, so it reports 1 ms from the current tick. Its start moves
  // with the clock: 504000 here, not the 500000 it was added at.
  EXPECT_EQ(held.duration, 1u);
  EXPECT_EQ(held.start, kNow + 4000);
  EXPECT_EQ(held.enabled, 0);
  EXPECT_TRUE(SpellHistoryIsHeld(SPELLHISTORY_PLAYER, TEST_HELD, 0));
  // A purge never drops a held entry.
  SpellHistoryPurge(SPELLHISTORY_PLAYER, kNow + 60000);
  // The full 10 s count from the event at 505000, not from the time the entry was added. The clock
  // still stands at 504000, and a start ahead of it counts as on cooldown too.
  Event(TEST_HELD, kNow + 5000, false);
  COOLDOWN running = Query(TEST_HELD);
  EXPECT_TRUE(running.on);
  EXPECT_EQ(running.duration, 10000u);
  EXPECT_EQ(running.start, kNow + 5000);
  EXPECT_EQ(running.enabled, 1);
  EXPECT_FALSE(SpellHistoryIsHeld(SPELLHISTORY_PLAYER, TEST_HELD, 0));
  EXPECT_EQ(Events(),
            "ACTIONBAR_UPDATE_COOLDOWN;ACTIONBAR_UPDATE_USABLE;SPELL_UPDATE_COOLDOWN;SPELL_UPDATE_USABLE;"
            "BAG_UPDATE_COOLDOWN;");
}

TEST_F(SpellCooldownsTest, StartRecoveryAloneEndsOnTimeOrAtAPurge) {
  SpellHistoryAdd(SPELLHISTORY_PLAYER, TEST_BOLT, 0, kNow, 0, 0, kNow, 0, false, TEST_START_RECOVERY_CATEGORY, 1500);
  // The end is exclusive: at 501499 the recovery still runs, at 501500 it is over.
  SpellTestSetTicks(kNow + 1499);
  COOLDOWN c = Query(TEST_BOLT);
  EXPECT_TRUE(c.on);
  EXPECT_EQ(c.duration, 1500u);
  EXPECT_EQ(c.start, kNow);
  EXPECT_EQ(c.enabled, 1);
  SpellTestSetTicks(kNow + 1500);
  EXPECT_FALSE(Query(TEST_BOLT).on);
  // Running out does not remove the entry. With the clock set back it counts again, so the purge
  // below has something to drop.
  SpellTestSetTicks(kNow + 10);
  EXPECT_TRUE(Query(TEST_BOLT).on);
  // The purge comes long before the 1500 ms are over, yet it drops an entry that has nothing but a
  // start recovery.
  SpellHistoryPurge(SPELLHISTORY_PLAYER, kNow + 10);
  EXPECT_FALSE(Query(TEST_BOLT).on);
}

TEST_F(SpellCooldownsTest, SharedCategoryPutsEverySpellOnCooldown) {
  // The spell's own length is 0, so the 3000 comes from the category alone. The other two spells
  // in the loop were not added themselves.
  SpellHistoryAdd(SPELLHISTORY_PLAYER, TEST_SHARED, 0, kNow, 0, TEST_SHARED_CATEGORY, kNow, 3000, false, 0, 0);
  for (uint32_t spell : {TEST_SHARED, TEST_PLAIN, TEST_BOLT}) {
    COOLDOWN c = Query(spell);
    EXPECT_TRUE(c.on) << spell;
    EXPECT_EQ(c.duration, 3000u) << spell;
  }
  // The pet's table is its own; a category that is not shared stays with its spells.
  EXPECT_FALSE(SpellGetCooldown(TEST_PLAIN, true, nullptr, nullptr, nullptr));
  SpellHistoryAdd(SPELLHISTORY_PET, TEST_BOLT, 0, kNow, 0, TEST_BOLT_CATEGORY, kNow, 5000, false, 0, 0);
  EXPECT_TRUE(SpellGetCooldown(TEST_BOLT, true, nullptr, nullptr, nullptr));
  EXPECT_FALSE(SpellGetCooldown(TEST_PLAIN, true, nullptr, nullptr, nullptr));
}

TEST_F(SpellCooldownsTest, ClearRemovesHeldAndRunningEntriesEventLeavesRunningOnes) {
  // Runs from 499500 to 501500, so it is under way when the messages arrive.
  SpellHistoryAdd(SPELLHISTORY_PLAYER, TEST_PLAIN, 0, kNow - 500, 2000, 0, 0, 0, false, 0, 0);
  SpellHistoryAdd(SPELLHISTORY_PLAYER, TEST_HELD, 0, kNow, 10000, 0, kNow, 0, true, 0, 0);
  Event(TEST_PLAIN, kNow + 100, false);
  // The event would have moved the start to 500100 if it touched running entries.
  EXPECT_EQ(Query(TEST_PLAIN).start, kNow - 500);
  Event(TEST_PLAIN, kNow + 100, true);
  Event(TEST_HELD, kNow + 100, true);
  EXPECT_FALSE(Query(TEST_PLAIN).on);
  EXPECT_FALSE(Query(TEST_HELD).on);
}

TEST_F(SpellCooldownsTest, EntryStartedBeforeTheTickWrapEndsAfterIt) {
  const uint32_t start = 0xFFFFFF00u;
  SpellTestSetTicks(start);
  SpellHistoryAdd(SPELLHISTORY_PLAYER, TEST_PLAIN, 0, start, 1000, 0, 0, 0, false, 0, 0);
  // The 32-bit tick passes zero after 256 ms and stands at 344. The end, 744, is numerically below
  // the start, so only the unsigned difference 600 < 1000 gives the right answer.
  SpellTestSetTicks(start + 600);  // wrapped
  COOLDOWN c = Query(TEST_PLAIN);
  EXPECT_TRUE(c.on);
  EXPECT_EQ(c.start, start);
  EXPECT_EQ(c.duration, 1000u);
  SpellHistoryPurge(SPELLHISTORY_PLAYER, start + 600);
  EXPECT_TRUE(Query(TEST_PLAIN).on);
  SpellTestSetTicks(start + 1000);
  EXPECT_FALSE(Query(TEST_PLAIN).on);
}

TEST_F(SpellCooldownsTest, NothingToRememberAddsNoEntry) {
  // No length is above 0 and the entry is not held.
  SpellHistoryAdd(SPELLHISTORY_PLAYER, TEST_PLAIN, 0, kNow, 0, 0, kNow, 0, false, 0, 0);
  EXPECT_FALSE(Query(TEST_PLAIN).on);
  // Spells the table lacks have no cooldown.
  SpellHistoryAdd(SPELLHISTORY_PLAYER, 999, 0, kNow, 1000, 0, 0, 0, false, 0, 0);
  EXPECT_FALSE(Query(999).on);
}

TEST_F(SpellCooldownsTest, InitialCooldownKeepsTheRemainingTime) {
  // 1 s left of the spell's own 5 s category cooldown.
  SpellSetInitialCooldown(TEST_BOLT, 0, TEST_BOLT_CATEGORY, 0, 1000, false, false);
  COOLDOWN c = Query(TEST_BOLT);
  EXPECT_TRUE(c.on);
  EXPECT_EQ(c.duration, 5000u);
  // The start is set back by 5000 - 1000 = 4000 ms, so the full length is reported and still ends
  // 1 s from now.
  EXPECT_EQ(c.start, kNow - 4000);
}

TEST_F(SpellCooldownsTest, ShortCooldownMessagesAreDropped) {
  SpellHistoryAdd(SPELLHISTORY_PLAYER, TEST_HELD, 0, kNow, 10000, 0, kNow, 0, true, 0, 0);
  // The body stops after the spell id, without the guid, so the held entry stays and no event
  // fires.
  SpellTestDispatch(SpellOnCooldownEvent, SMSG_CLEAR_COOLDOWN, kNow, [](CDataStore& m) { m.Put32(TEST_HELD); });
  EXPECT_TRUE(Query(TEST_HELD).on);
  EXPECT_EQ(Events(), "");
}

}  // namespace
