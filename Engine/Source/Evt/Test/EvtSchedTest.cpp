/*
 * Runs the scheduler loop and checks what a turn delivers, in what order and when. Most tests use
 * the fixture: the test thread acts as the scheduler thread, a Step is one pass, the clock moves
 * only when told, and input comes from s_records through a replaced hook table. Handlers write to
 * g_log, so one vector shows the order across event types. The process tests instead let
 * IEvtSchedulerProcess loop by itself until the interactive context closes, with a clock that
 * advances on each reading.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "Evt/EvtApi.h"
#include "Evt/EvtInput.h"
#include "EvtTestSupport.h"
#include "SClock.h"

namespace {

// An input source that hands out a queue of records.
struct Record {
  int32_t kind, w0, w1, w2;
};
std::vector<Record> s_records;

void Nothing() {}
// Hands out the oldest record, stamped with the test clock. On an empty queue it returns false and
// leaves the outputs untouched.
bool GetRecord(int32_t* kind, int32_t* w0, int32_t* w1, int32_t* w2, uint32_t* time) {
  if (s_records.empty()) return false;
  Record r = s_records.front();
  s_records.erase(s_records.begin());
  *kind = r.kind;
  *w0 = r.w0;
  *w1 = r.w1;
  *w2 = r.w2;
  *time = TestClockNow();
  return true;
}
void SetMode(uint32_t) {}
void GetPos(int32_t* x, int32_t* y) { *x = *y = 0; }
void SetPos(int32_t, int32_t) {}
bool NoWindow(OSRECT*) { return false; }
uint32_t Ime() { return 0; }
const EVTINPUTHOOKS s_queueSource = {Nothing, Nothing, GetRecord, SetMode, GetPos, SetPos, NoWindow, Ime};

int32_t LogId(const void*, void* param) {
  g_log.push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(param)));
  return 1;
}

// Timers log their parameter, so a value such as 100 marks a timer among the event ids.
int32_t LogTimer(const EVENT_DATA_TIMER*, uintptr_t param) {
  g_log.push_back(static_cast<int32_t>(param));
  return 1;
}

std::vector<float> s_elapsed;
int32_t LogIdle(const void* data, void*) {
  g_log.push_back(EVENT_ID_IDLE);
  // Kept apart from g_log so that tests can check the idle intervals as well as the order.
  s_elapsed.push_back(static_cast<const EVENT_DATA_IDLE*>(data)->elapsedSec);
  return 1;
}

class EvtSchedTest : public EvtFixture {
protected:
  void SetUp() override {
    EvtFixture::SetUp();
    s_records.clear();
    s_elapsed.clear();
    EvtInputSetHooks(&s_queueSource);
  }
  void TearDown() override {
    // This steps the scheduler to its end, which may still read input, so the hooks are put back
    // only afterwards.
    EvtFixture::TearDown();
    EvtInputSetHooks(nullptr);
  }
  // Logs the ids of the events of one turn.
  void LogEvents(const std::vector<int32_t>& ids) {
    // Registration applies to the current context, so the thread enters it first. Tests that
    // register more handlers after LogEvents rely on this.
    Enter();
    for (int32_t id : ids) EventRegisterEx(id, LogId, reinterpret_cast<void*>(intptr_t(id)), 0.0f);
  }
};

TEST_F(EvtSchedTest, CreateWithoutSchedulerGivesZero) {
  EXPECT_EQ(EvtContextCreate(1, nullptr, nullptr, 10, 0), nullptr);
  // The refused context is not counted: the scheduler still ends cleanly.
  Create();
  // Also clears m_running, so the Finish in TearDown returns at once.
  Finish();
}

TEST_F(EvtSchedTest, OneTurnDeliversEventsInOrder) {
  Create();
  LogEvents({EVENT_ID_INITIALIZE, EVENT_ID_KEYDOWN, EVENT_ID_POLL, EVENT_ID_NET_DATA, EVENT_ID_IDLE, EVENT_ID_PAINT});
  // Zero delay makes it due in the very first turn, where it runs after INITIALIZE and before
  // input.
  EventAddTimer(0, LogTimer, 100);
  uint32_t payload = 0;
  ASSERT_TRUE(EventPostMessage(m_context, EVENT_ID_NET_DATA, &payload, sizeof(payload)));
  s_records.push_back({OS_INPUT_KEY_DOWN, 65, 0, 0});
  Settle();
  std::vector<int32_t> expected = {EVENT_ID_INITIALIZE, 100,           EVENT_ID_KEYDOWN, EVENT_ID_POLL,
                                   EVENT_ID_NET_DATA,   EVENT_ID_IDLE, EVENT_ID_PAINT};
  EXPECT_EQ(g_log, expected);
}

TEST_F(EvtSchedTest, NonInteractiveContextGetsNoInputNorPaint) {
  Create(false);
  LogEvents({EVENT_ID_KEYDOWN, EVENT_ID_IDLE, EVENT_ID_PAINT});
  s_records.push_back({OS_INPUT_KEY_DOWN, 65, 0, 0});
  Settle();
  EXPECT_EQ(g_log, std::vector<int32_t>{EVENT_ID_IDLE});
  // The record is still there: the turn of a non-interactive context did not read the input
  // source.
  EXPECT_EQ(s_records.size(), 1u);
}

TEST_F(EvtSchedTest, IdleAndPaintAtMostOncePer10Ms) {
  Create();
  LogEvents({EVENT_ID_PAINT});
  EventRegister(EVENT_ID_IDLE, LogIdle);
  Settle();
  ASSERT_EQ(g_log.size(), 2u);
  // Polling the loop again within the 10 ms runs nothing.
  for (uint32_t ms : {0u, 3u, 6u}) {
    // The clock stands 0, 3 and 9 ms after the last turn, each short of the fixture's idle time of
    // 10.
    TestClockAdvance(ms);
    Step();
  }
  EXPECT_EQ(g_log.size(), 2u);
  TestClockAdvance(1);  // 10 ms after the first idle
  Step();
  // Two passes at the same time still give one turn, so the log grows by two entries, not four.
  Step();
  EXPECT_EQ(g_log, (std::vector<int32_t>{EVENT_ID_IDLE, EVENT_ID_PAINT, EVENT_ID_IDLE, EVENT_ID_PAINT}));
  ASSERT_EQ(s_elapsed.size(), 2u);
  EXPECT_FLOAT_EQ(s_elapsed[1], 0.010f);
}

int32_t SlowIdle(const void*, void*) {
  g_log.push_back(EVENT_ID_IDLE);
  // The size is taken after the push, so only the first call moves the clock, by 15 ms against an
  // idle time of 10.
  if (g_log.size() == 1) TestClockAdvance(15);
  return 1;
}

TEST_F(EvtSchedTest, LongTurnMakesTheNextFollowAtOnce) {
  Create();
  Enter();
  EventRegister(EVENT_ID_IDLE, SlowIdle);
  Settle();
  ASSERT_EQ(g_log.size(), 1u);
  Step();  // no clock change: the turn took longer than the idle time
  EXPECT_EQ(g_log.size(), 2u);
}

int32_t IdleAddsTimer(const void* data, void*) {
  LogIdle(data, nullptr);
  // LogIdle has just added an entry, so a size of 1 means the first idle; later ones add no timer.
  if (s_elapsed.size() == 1) EventAddTimer(3, LogTimer, 100);
  return 1;
}

TEST_F(EvtSchedTest, EarlierTimerBringsTheTurnForward) {
  Create();
  LogEvents({EVENT_ID_PAINT});
  EventRegister(EVENT_ID_IDLE, IdleAddsTimer);
  Settle();
  g_log.clear();
  // The 3 ms timer is due before the 10 ms idle time ends. At 2 ms nothing runs; at 3 ms the timer
  // fires and the rest of the turn comes with it, so idle reports 0.003 s.
  TestClockAdvance(2);
  Step();
  EXPECT_TRUE(g_log.empty());
  TestClockAdvance(1);
  Step();
  EXPECT_EQ(g_log, (std::vector<int32_t>{100, EVENT_ID_IDLE, EVENT_ID_PAINT}));
  ASSERT_EQ(s_elapsed.size(), 2u);
  EXPECT_FLOAT_EQ(s_elapsed[1], 0.003f);
}

int32_t IdleCloses(const void*, void*) {
  g_log.push_back(EVENT_ID_IDLE);
  uint32_t payload = 7;
  // Context 0 means the current one. The message is queued before the close and is still
  // delivered, between CLOSE and DESTROY.
  EventPostMessage(0, EVENT_ID_NET_DATA, &payload, sizeof(payload));
  EventPostCloseCurrent();
  return 1;
}

TEST_F(EvtSchedTest, CloseDuringTurnEndsTheLoopAfterIt) {
  Create();
  LogEvents({EVENT_ID_CLOSE, EVENT_ID_DESTROY, EVENT_ID_NET_DATA, EVENT_ID_PAINT});
  EventRegister(EVENT_ID_IDLE, IdleCloses);
  // Takes only the wake-up. The next pass runs the turn, closes without a PAINT and still returns
  // true.
  Step();
  EXPECT_TRUE(Step());
  EXPECT_EQ(g_log, (std::vector<int32_t>{EVENT_ID_IDLE, EVENT_ID_CLOSE, EVENT_ID_NET_DATA, EVENT_ID_DESTROY}));
  EXPECT_FALSE(Step());
  // The last Step cleared m_running, so TearDown's Finish does nothing and the test must destroy
  // the scheduler itself.
  IEvtSchedulerDestroy();
}

TEST_F(EvtSchedTest, ClosedBeforeFirstTurnStillSeesInitialize) {
  Create();
  LogEvents({EVENT_ID_INITIALIZE, EVENT_ID_CLOSE, EVENT_ID_DESTROY, EVENT_ID_IDLE});
  // The close is posted before any turn, yet INITIALIZE still comes first, and IDLE does not run.
  EventPostClose(m_context);
  Step();
  EXPECT_EQ(g_log, (std::vector<int32_t>{EVENT_ID_INITIALIZE, EVENT_ID_CLOSE, EVENT_ID_DESTROY}));
  // The last interactive context is gone: the scheduler shuts down.
  EXPECT_FALSE(Step());
  IEvtSchedulerDestroy();
}

TEST_F(EvtSchedTest, WakeUpRunsNoTurn) {
  Create();
  LogEvents({EVENT_ID_IDLE});
  Settle();
  g_log.clear();
  // Makes the first context's turn due, so the empty log below comes from the wake-up and not from
  // the idle time.
  TestClockAdvance(10);
  // Adding a context sets the thread's wake event: that pass runs nothing.
  EXPECT_NE(EvtContextCreate(0, nullptr, nullptr, 10, 0), nullptr);
  Step();
  EXPECT_TRUE(g_log.empty());
  Step();
  Step();
  // The second context has no handlers, so only the first one's idle shows.
  EXPECT_EQ(g_log, std::vector<int32_t>{EVENT_ID_IDLE});
}

TEST_F(EvtSchedTest, QuitRequestClosesAndShutsDown) {
  Create();
  LogEvents({EVENT_ID_POLL, EVENT_ID_CLOSE, EVENT_ID_DESTROY});
  // The close request ends the turn before POLL, and closing the only interactive context then
  // stops the scheduler.
  s_records.push_back({OS_INPUT_CLOSE, 0, 0, 0});
  Settle();
  EXPECT_EQ(g_log, (std::vector<int32_t>{EVENT_ID_CLOSE, EVENT_ID_DESTROY}));
  EXPECT_FALSE(Step());
  IEvtSchedulerDestroy();
}

// Moves 1 ms on every reading, so that the loop never waits for long.
std::atomic<uint64_t> s_runningMicros{0};
// Returns the value after the advance. It is atomic because the scheduler threads of the
// two-thread test share it.
uint64_t RunningClock() { return s_runningMicros += 1000; }

int32_t IdleClosesOnThird(const void*, void*) {
  g_log.push_back(EVENT_ID_IDLE);
  if (g_log.size() == 3) EventPostCloseCurrent();
  return 1;
}

// Runs as the context's init handler, when that context is already current, so no Enter is needed
// to register.
int32_t RegisterOnInit(const void*, void*) {
  EventRegister(EVENT_ID_IDLE, IdleClosesOnThird);
  return 1;
}

int32_t LogDestroy(const void*, void*) {
  g_log.push_back(EVENT_ID_DESTROY);
  return 1;
}

TEST(EvtSchedProcessTest, LoopRunsUntilTheContextCloses) {
  g_log.clear();
  // There is no fixture here, so the test installs its own clock before the scheduler starts and
  // removes it only after the scheduler is destroyed.
  SClockSetSource(RunningClock);
  IEvtSchedulerInitialize(0, 0);
  ASSERT_NE(EvtContextCreate(1, RegisterOnInit, LogDestroy, 1, 0), nullptr);
  IEvtSchedulerProcess();
  IEvtSchedulerDestroy();
  SClockSetSource(nullptr);
  EXPECT_EQ(g_log, (std::vector<int32_t>{EVENT_ID_IDLE, EVENT_ID_IDLE, EVENT_ID_IDLE, EVENT_ID_DESTROY}));
}

std::atomic<int32_t> s_workerIdles{0};
std::atomic<int32_t> s_workerDestroyed{0};
int32_t WorkerIdle(const void*, void*) {
  // The equality makes exactly one call post the close, on the fifth idle.
  if (++s_workerIdles == 5) EventPostCloseCurrent();
  return 1;
}
int32_t WorkerInit(const void*, void*) {
  EventRegister(EVENT_ID_IDLE, WorkerIdle);
  return 1;
}
int32_t WorkerDestroy(const void*, void*) {
  ++s_workerDestroyed;
  return 1;
}
std::atomic<int32_t> s_mainIdles{0};
// The count may run past 5 while the worker is still alive, so each later idle checks again.
int32_t MainIdle(const void*, void*) {
  // The interactive context outlives the worker, then ends the program.
  if (++s_mainIdles >= 5 && s_workerDestroyed.load()) EventPostCloseCurrent();
  return 1;
}
int32_t MainInit(const void*, void*) {
  EventRegister(EVENT_ID_IDLE, MainIdle);
  // Created from within the main context's turn, while the loop is running. The worker is not
  // interactive, so it does not keep the scheduler alive by itself.
  EXPECT_NE(EvtContextCreate(0, WorkerInit, WorkerDestroy, 1, 0), nullptr);
  return 1;
}

TEST(EvtSchedProcessTest, TwoThreadsRunTheirContextsAndEndTogether) {
  SClockSetSource(RunningClock);
  IEvtSchedulerInitialize(2, 0);
  ASSERT_NE(EvtContextCreate(1, MainInit, nullptr, 1, 0), nullptr);
  IEvtSchedulerProcess();
  // Waits for the second scheduler thread; nothing may be left behind.
  IEvtSchedulerDestroy();
  SClockSetSource(nullptr);
  EXPECT_EQ(s_workerIdles.load(), 5);
  EXPECT_EQ(s_workerDestroyed.load(), 1);
  EXPECT_GE(s_mainIdles.load(), 5);
}

TEST(EvtSchedDeathTest, SecondInitializeIsFatal) {
  // The statement runs in a child process, so the scheduler it starts does not exist for the tests
  // that follow.
  EXPECT_DEATH(
      {
        IEvtSchedulerInitialize(1, 0);
        IEvtSchedulerInitialize(1, 0);
      },
      "IEvtScheduler already initialized");
}

TEST(EvtSchedDeathTest, RegisteringABadIdIsFatal) {
  // Valid ids run from 0 to EVENTIDS - 1, so EVENTIDS itself is the first one refused.
  EXPECT_DEATH(EventRegister(EVENTIDS, LogHandler), "id < EVENTIDS");
  EXPECT_DEATH(EventRegister(-1, LogHandler), "id >= 0");
  EXPECT_DEATH(EventRegister(1, nullptr), "handler");
}

}  // namespace
