/*
 * Checks timers on one context: ids and their reuse, due order, killing and time conversions. The
 * fixture enters the context, so tests add timers directly, move the fake clock and call
 * EvtTimerProcess through Process instead of running whole turns. Log records its parameter in
 * g_log and the time passed to it in s_times. Several tests also read the context's id table and
 * free list to see what a killed or fired timer leaves behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Evt/EvtApi.h"
#include "Evt/EvtContext.h"
#include "Evt/EvtTimer.h"
#include "EvtTestSupport.h"
#include "Os/OsProp.h"

namespace {

std::vector<uint32_t> s_times;

int32_t Log(const EVENT_DATA_TIMER* data, uintptr_t param) {
  g_log.push_back(static_cast<int32_t>(param));
  s_times.push_back(data->time);
  return 1;
}

// A second handler address, for kills that do not match the timer.
int32_t Other(const EVENT_DATA_TIMER*, uintptr_t) { return 1; }

uint64_t s_guid = 0;
uintptr_t s_guidParam = 0;
int32_t LogGuid(const EVENT_DATA_TIMER*, uint64_t guid, uintptr_t param) {
  s_guid = guid;
  s_guidParam = param;
  return 1;
}

class EvtTimerTest : public EvtFixture {
protected:
  void SetUp() override {
    EvtFixture::SetUp();
    s_times.clear();
    Create();
    Enter();
  }
  // Returns 1 if a timer ran and 0 if none did, not a count of them.
  int32_t Process() { return EvtTimerProcess(Context()); }
  // Milliseconds until the earliest live timer, or 0xFFFFFFFF when there is none.
  uint32_t NextDue() { return EvtTimerNextDue(Context(), TestClockNow()); }
};

TEST_F(EvtTimerTest, IdsAreReusedLastReleasedFirst) {
  EXPECT_EQ(EventAddTimer(5, Log, 1), 1u);
  EXPECT_EQ(EventAddTimer(0, Log, 2), 2u);
  EXPECT_EQ(Process(), 1);
  // Timer 2 has just fired and given its id back, so 2 is reused before 3 is issued.
  EXPECT_EQ(EventAddTimer(5, Log, 3), 2u);
  EXPECT_EQ(EventAddTimer(5, nullptr, 4), 0u);
  // Ids 1 and 2 plus the slot for 0, which stands for no timer. The null handler took no slot.
  EXPECT_EQ(Context()->m_timerIdTable.Count(), 3u);
}

TEST_F(EvtTimerTest, DueTimersRunInDueOrderWithOneTime) {
  EventAddTimer(7, Log, 7);
  EventAddTimer(3, Log, 3);
  EventAddTimer(5, Log, 51);
  EventAddTimer(5, Log, 52);
  EventAddTimer(0, Log, 0);
  EventAddTimer(9, Log, 9);
  // Five of the six are now due, the two at 5 ms in the order they were added. All get the time of
  // the pass, not their own due time, and the one at 9 is still 2 ms away.
  TestClockAdvance(7);
  EXPECT_EQ(Process(), 1);
  EXPECT_EQ(g_log, (std::vector<int32_t>{0, 3, 51, 52, 7}));
  EXPECT_EQ(s_times, std::vector<uint32_t>(5, TestClockNow()));
  EXPECT_EQ(Process(), 0);
  EXPECT_EQ(NextDue(), 2u);
}

TEST_F(EvtTimerTest, DueTimesAcrossTheTickWrapKeepTheirOrder) {
  TestClockSet(0xFFFFFFF0u);
  // Due at 24, against 0xFFFFFFFA for the other; compared as plain numbers the two would swap.
  EventAddTimer(40, Log, 2);  // due after the wrap
  EventAddTimer(10, Log, 1);  // due before it
  TestClockAdvance(40);
  Process();
  EXPECT_EQ(g_log, (std::vector<int32_t>{1, 2}));
}

// Adds a timer with its own parameter as the delay and logs the new id. A fired timer's id is free
// before its handler runs, so the handler gets that same id.
int32_t Rearms(const EVENT_DATA_TIMER*, uintptr_t param) {
  g_log.push_back(static_cast<int32_t>(EventAddTimer(static_cast<uint32_t>(param), Log, 99)));
  return 1;
}

TEST_F(EvtTimerTest, HandlerGetsItsOwnIdBackAndZeroDelayRunsInThePass) {
  EXPECT_EQ(EventAddTimer(0, Rearms, 0), 1u);
  Process();
  EXPECT_EQ(g_log, (std::vector<int32_t>{1, 99}));
  g_log.clear();
  // With a 5 ms delay the new timer is not due in this pass, so 99 is missing from the log.
  EventAddTimer(0, Rearms, 5);
  Process();
  EXPECT_EQ(g_log, std::vector<int32_t>{1});
}

TEST_F(EvtTimerTest, KillingPurgesDeadTimersAtTheTop) {
  EXPECT_EQ(NextDue(), 0xFFFFFFFFu);
  uint32_t early = EventAddTimer(10, Log, 1);
  uint32_t late = EventAddTimer(30, Log, 2);
  // The later timer is killed first: its dead record lies below a live one and stays queued until
  // that one goes.
  EventKillTimer(late, reinterpret_cast<const void*>(Log), "Log");
  EXPECT_EQ(NextDue(), 10u);
  EventKillTimer(early, reinterpret_cast<const void*>(Log), "Log");
  // Both dead records reached the top and were purged: the ids are free again.
  EXPECT_EQ(NextDue(), 0xFFFFFFFFu);
  EXPECT_EQ(Context()->m_freeTimerIds.Count(), 2u);
  EventKillTimer(0, nullptr, nullptr);
  EventKillTimer(early, reinterpret_cast<const void*>(Other), "Other");  // dead: nothing
  TestClockAdvance(30);
  EXPECT_EQ(Process(), 0);
}

TEST_F(EvtTimerTest, KillingAFiredTimerOnlyClearsItsHandler) {
  uint32_t id = EventAddTimer(0, Log, 1);
  Process();
  // Firing already released the id. Releasing it again here would let two timers share it.
  EventKillTimer(id, reinterpret_cast<const void*>(Log), "Log");
  EXPECT_TRUE(Context()->m_timerIdTable[id]->IsDead());
  // The id stays free (issued once, not twice).
  EXPECT_EQ(Context()->m_freeTimerIds.Count(), 1u);
}

TEST_F(EvtTimerTest, RemainingTime) {
  uint32_t id = EventAddTimer(250, Log, 1);
  EXPECT_FLOAT_EQ(EventGetTimerRemaining(id), 0.25f);
  EXPECT_FLOAT_EQ(EventGetTimerRemaining(0), 0.0f);
  TestClockAdvance(250);
  // Due but not yet run gives 0, and so does the fired timer below.
  EXPECT_FLOAT_EQ(EventGetTimerRemaining(id), 0.0f);
  Process();
  EXPECT_FLOAT_EQ(EventGetTimerRemaining(id), 0.0f);
}

TEST_F(EvtTimerTest, TheThreeAddForms) {
  EvtContext* context = Context();
  uint32_t now = TestClockNow();
  uint32_t seconds = EvtTimerAddSeconds(context, 0.0125f, Log, 1, nullptr, 0, 0);
  uint32_t at = EvtTimerAddAt(context, now - 1, Log, 2, nullptr, 0, 0);
  EvtTimer* s = context->m_timerIdTable[seconds];
  EvtTimer* a = context->m_timerIdTable[at];
  // 12.5 ms is cut to 12, while the interval keeps the full 0.0125 s.
  EXPECT_EQ(s->m_priority.m_val, now + 12);
  EXPECT_FLOAT_EQ(s->m_interval, 0.0125f);
  // The difference of -1 ms wraps to 0xFFFFFFFF ms, about 4294967 s.
  EXPECT_GT(a->m_interval, 4000000.0f);  // a past due time counts as a huge interval
  // A negative delay is treated as zero, so the timer is due now.
  EXPECT_EQ(EvtTimerAddSeconds(context, -3.0f, Log, 3, nullptr, 0, 0), 3u);
  EXPECT_EQ(context->m_timerIdTable[3]->m_priority.m_val, now);
}

TEST_F(EvtTimerTest, ObjectTimersCarryAFullGuidAndPointerParameter) {
  int anchor = 0;
  uintptr_t param = reinterpret_cast<uintptr_t>(&anchor);
  // The guid uses its high 32 bits, so a narrowed copy would show.
  EventAddTimerGuid(0, LogGuid, 0xF130000012345678ull, param);
  Process();
  EXPECT_EQ(s_guid, 0xF130000012345678ull);
  EXPECT_EQ(s_guidParam, param);
}

TEST_F(EvtTimerTest, PendingTimersDieWithTheirContext) {
  EventAddTimer(5, Log, 1);
  EventAddTimer(0, Log, 2);
  // Ends the context without running its timers, not even the one already due.
  Finish();
  EXPECT_TRUE(g_log.empty());
}

using EvtTimerDeathTest = EvtTimerTest;

TEST_F(EvtTimerDeathTest, KillWithAnotherHandlerIsFatal) {
  uint32_t id = EventAddTimer(5, Log, 1);
  // The statement dies in a child process, so timer 1 is still live for the next check.
  EXPECT_DEATH(EventKillTimer(id, reinterpret_cast<const void*>(Other), "Other"),
               "attempt to kill eventID 1 with mismatching handler \\(Other\\)!");
  EXPECT_DEATH(EventKillTimer(id, reinterpret_cast<const void*>(Other), nullptr), "mismatching handler \\(\\)!");
  // Id 7 was not issued and is fatal, whereas killing 0 is ignored.
  EXPECT_DEATH(EventKillTimer(7, reinterpret_cast<const void*>(Log), nullptr), "index \\(0x00000007\\)");
}

TEST_F(EvtTimerDeathTest, UseOutsideTheTurnIsFatal) {
  EvtContext* context = Context();
  PropSetThreadTable(nullptr);
  // Passing the context is not enough: it must be the thread's current one. EventAddTimer without
  // a current context returns 0 instead.
  EXPECT_DEATH(EvtTimerAddMs(context, 1, Log, 0, nullptr, 0, 0), "IsCurrentContext\\(\\)");
}

}  // namespace
