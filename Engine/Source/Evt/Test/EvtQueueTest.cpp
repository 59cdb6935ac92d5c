/*
 * Checks event registration, dispatch order, key and mouse state, and posted messages on one
 * context. The fixture starts the scheduler and makes the test thread act as the context's own;
 * the tests then call EvtDispatch and EvtDispatchMessages themselves instead of taking whole
 * turns. Handlers append to the shared g_log, which is compared with the expected sequence.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Evt/EvtApi.h"
#include "Evt/EvtContext.h"
#include "Evt/EvtQueue.h"
#include "EvtTestSupport.h"
#include "Os/OsProp.h"

namespace {

class EvtQueueTest : public EvtFixture {
protected:
  void SetUp() override {
    EvtFixture::SetUp();
    Create();
    Enter();
  }
  void Dispatch(int32_t id, const void* data = nullptr) { EvtDispatch(Context(), id, data); }
};

void* P(intptr_t value) { return reinterpret_cast<void*>(value); }

// Logs like LogHandler, but the 0 it returns ends the dispatch for handlers of lower priority.
int32_t StopHandler(const void*, void* param) {
  LogHandler(nullptr, param);
  return 0;
}

TEST_F(EvtQueueTest, HigherPriorityFirstNewestFirstAmongEquals) {
  EventRegisterEx(EVENT_ID_POLL, LogHandler, P(1), 1.0f);
  EventRegisterEx(EVENT_ID_POLL, LogHandler, P(2), 7.0f);
  EventRegisterEx(EVENT_ID_POLL, LogHandler, P(3), 1.0f);
  Dispatch(EVENT_ID_POLL);
  EXPECT_EQ(g_log, (std::vector<int32_t>{2, 3, 1}));
}

TEST_F(EvtQueueTest, ZeroStopsTheEvent) {
  struct Case {
    float stopPriority;
    std::vector<int32_t> expected;
  };
  // At 5 the stopper runs first and only 9 is logged. At -5 the handler at 0 runs before it, and
  // the one at -10 is still cut off.
  for (const Case& c : {Case{5.0f, {9}}, Case{-5.0f, {1, 9}}}) {
    g_log.clear();
    EventRegisterEx(EVENT_ID_IDLE, LogHandler, P(1), 0.0f);
    EventRegisterEx(EVENT_ID_IDLE, StopHandler, P(9), c.stopPriority);
    EventRegisterEx(EVENT_ID_IDLE, LogHandler, P(2), -10.0f);
    Dispatch(EVENT_ID_IDLE);
    EXPECT_EQ(g_log, c.expected);
    // Matching on the id alone removes all three handlers; a stopper left at 5 would end the
    // second case at once.
    EventUnregisterEx(EVENT_ID_IDLE, nullptr, nullptr, EVENT_MATCH_ID);
  }
}

int32_t RemovesItself(const void*, void* param) {
  LogHandler(nullptr, param);
  EventUnregisterEx(EVENT_ID_POLL, RemovesItself, param, EVENT_MATCH_ALL);
  return 1;
}

TEST_F(EvtQueueTest, HandlerMayUnregisterItselfDuringDispatch) {
  EventRegisterEx(EVENT_ID_POLL, LogHandler, P(2), 0.0f);
  EventRegisterEx(EVENT_ID_POLL, RemovesItself, P(1), 1.0f);
  Dispatch(EVENT_ID_POLL);
  Dispatch(EVENT_ID_POLL);
  EXPECT_EQ(g_log, (std::vector<int32_t>{1, 2, 2}));
}

int32_t AddsTwo(const void*, void* param) {
  LogHandler(nullptr, param);
  EventRegisterEx(EVENT_ID_POLL, LogHandler, P(10), 9.0f);   // before the marker: not this time
  EventRegisterEx(EVENT_ID_POLL, LogHandler, P(11), -9.0f);  // after it: called now
  // Matched without the parameter, so the null need not equal the 1 it was registered with.
  EventUnregisterEx(EVENT_ID_POLL, AddsTwo, nullptr, EVENT_MATCH_HANDLER);
  return 1;
}

TEST_F(EvtQueueTest, HandlersAddedDuringDispatchFollowTheMarker) {
  EventRegisterEx(EVENT_ID_POLL, AddsTwo, P(1), 0.0f);
  Dispatch(EVENT_ID_POLL);
  EXPECT_EQ(g_log, (std::vector<int32_t>{1, 11}));
}

TEST_F(EvtQueueTest, UnregisterMatchesTheParameter) {
  EventRegisterEx(EVENT_ID_POLL, LogHandler, P(5), 0.0f);
  // The registration with parameter 5 survives this call, which names no parameter. The later call
  // matches on id and handler only and removes it.
  EventUnregister(EVENT_ID_POLL, LogHandler);
  Dispatch(EVENT_ID_POLL);
  EXPECT_EQ(g_log, std::vector<int32_t>{5});
  EventUnregisterEx(EVENT_ID_POLL, LogHandler, nullptr, EVENT_MATCH_ID | EVENT_MATCH_HANDLER);
  g_log.clear();
  Dispatch(EVENT_ID_POLL);
  EXPECT_TRUE(g_log.empty());
}

// The parameter holds the id it was registered for, so the log shows which event reached the
// handler.
int32_t LogKeyEvent(const void* data, void* param) {
  g_log.push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(param)));
  return 1;
}

TEST_F(EvtQueueTest, KeyHeldTwiceRepeatsUntilFocusIsLost) {
  for (int32_t id : {EVENT_ID_KEYDOWN, EVENT_ID_KEYDOWN_REPEATING, EVENT_ID_KEYUP})
    EventRegisterEx(id, LogKeyEvent, P(id), 0.0f);
  EVENT_DATA_KEY key = {65, 0, 0, 0};
  EVENT_DATA_FOCUS focus = {0};
  Dispatch(EVENT_ID_KEYDOWN, &key);
  EXPECT_TRUE(EventIsKeyDown(65));
  // The key is already down, so this arrives as the repeating event, 10, instead of 8.
  Dispatch(EVENT_ID_KEYDOWN, &key);
  // Losing focus clears the held key without a key-up event, so the next press logs 8 again and
  // not 10.
  Dispatch(EVENT_ID_FOCUS, &focus);
  EXPECT_FALSE(EventIsKeyDown(65));
  Dispatch(EVENT_ID_KEYDOWN, &key);
  Dispatch(EVENT_ID_KEYUP, &key);
  EXPECT_FALSE(EventIsKeyDown(65));
  EXPECT_EQ(g_log, (std::vector<int32_t>{8, 10, 8, 9}));
}

TEST_F(EvtQueueTest, MouseButtonsAreTracked) {
  EVENT_DATA_MOUSE down = {0, 4, 4, 0, 0, 0, 0, 0, 0};
  Dispatch(EVENT_ID_MOUSEDOWN, &down);
  // One pressed button of the mask is enough: 4 is down, 1 is not.
  EXPECT_TRUE(EventIsMouseButtonDown(4 | 1));
  EXPECT_FALSE(EventIsMouseButtonDown(1));
  Dispatch(EVENT_ID_MOUSEUP, &down);
  EXPECT_FALSE(EventIsMouseButtonDown(4));
}

int32_t LogMessage(const void* data, void*) {
  g_log.push_back(static_cast<const int32_t*>(data)[0]);
  return 1;
}

TEST_F(EvtQueueTest, MessagesAreCopiedAndDrainedInOrder) {
  EventRegister(EVENT_ID_NET_DATA, LogMessage);
  // Each value is gone before the dispatch, so 1, 2, 3 come out only because posting copies the
  // bytes.
  for (int32_t value : {1, 2, 3}) EXPECT_TRUE(EventPostMessage(0, EVENT_ID_NET_DATA, &value, sizeof(value)));
  EvtDispatchMessages(Context());
  // The first call emptied the queue, so this one adds nothing to the log.
  EvtDispatchMessages(Context());
  EXPECT_EQ(g_log, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(EvtQueueTest, BlockSizes) {
  struct Case {
    uint32_t size;
    uint32_t capacity;
  };
  std::vector<uint8_t> big(300, 0x5A);
  // Capacity counts the header too: an empty payload takes a pooled block, while 300 bytes get a
  // block of exactly sizeof(EvtMessage) + 300.
  for (const Case& c : {Case{0, EVT_MESSAGE_POOLED_BYTES}, Case{300, uint32_t(sizeof(EvtMessage) + 300)}}) {
    EXPECT_TRUE(EventPostMessage(0, EVENT_ID_NET_DATA, big.data(), c.size));
    EvtMessage* message = Context()->m_messages.Head();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->m_capacity, c.capacity);
    EXPECT_GE(message->m_capacity, sizeof(EvtMessage) + 4);
    // Takes the message off the queue, so that Head() is the new one in the next case.
    EvtDispatchMessages(Context());
  }
}

int32_t Scanner(uint32_t id, const void* data, void*, uint32_t) {
  // Id 18 gives 1801 for value 1, which sets scanned entries apart from the plain 1 and 2 logged
  // on dispatch.
  g_log.push_back(static_cast<int32_t>(id) * 100 + static_cast<const int32_t*>(data)[0]);
  return 1;
}

TEST_F(EvtQueueTest, ScanLeavesTheQueue) {
  EventRegister(EVENT_ID_NET_DATA, LogMessage);
  for (int32_t value : {1, 2}) EventPostMessage(0, EVENT_ID_NET_DATA, &value, sizeof(value));
  EXPECT_TRUE(EventScanMessages(Scanner, nullptr));
  EvtDispatchMessages(Context());
  EXPECT_EQ(g_log, (std::vector<int32_t>{1801, 1802, 1, 2}));
}

TEST_F(EvtQueueTest, PostingToAClosedContextFails) {
  // The state is set by hand. A refused post must also leave the queue empty.
  Context()->m_closing = EVT_CONTEXT_CLOSED;
  int32_t value = 1;
  EXPECT_FALSE(EventPostMessage(m_context, EVENT_ID_NET_DATA, &value, sizeof(value)));
  EXPECT_TRUE(Context()->m_messages.IsEmpty());
  EXPECT_FALSE(
      EventPostMessage(EvtContextHandle(EvtContextId(m_context) + 1000), EVENT_ID_NET_DATA, &value, sizeof(value)));
  // Reopened so that TearDown can close the context in the usual way.
  Context()->m_closing = EVT_CONTEXT_OPEN;
}

TEST_F(EvtQueueTest, PostingFromManyThreadsLosesNothing) {
  EventRegister(EVENT_ID_NET_DATA, LogMessage);
  const int kThreads = 4;
  const int kEach = 2000;
  std::atomic<int> go{0};
  std::vector<std::thread> threads;
  // The posting threads have no current context for 0 to refer to, so they are given the handle.
  HEVENTCONTEXT id = m_context;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&go, id, t] {
      // Holds each thread until all are started, so that their posts overlap.
      while (!go.load()) {
      }
      for (int i = 0; i < kEach; ++i) {
        int32_t value = t;
        EventPostMessage(id, EVENT_ID_NET_DATA, &value, sizeof(value));
      }
    });
  }
  go = 1;
  // Draining meanwhile returns blocks to the recycler while the posters take them.
  while (g_log.size() < size_t(kThreads * kEach)) EvtDispatchMessages(Context());
  for (std::thread& thread : threads) thread.join();
  // The loop stops once 8000 entries have arrived. With all posters joined, this call would bring
  // out any message delivered beyond that.
  EvtDispatchMessages(Context());
  EXPECT_EQ(g_log.size(), size_t(kThreads * kEach));
}

TEST_F(EvtQueueTest, NothingHappensWithoutACurrentContext) {
  // Detaches the thread from the context's properties, through which the current context is found.
  PropSetThreadTable(nullptr);
  EventRegister(EVENT_ID_POLL, LogHandler);
  EXPECT_FALSE(EventIsKeyDown(0));
  EXPECT_EQ(EventAddTimer(0, nullptr, 0), 0u);
  EXPECT_EQ(EventGetCurrentContext(), nullptr);
  EXPECT_FALSE(EventIsContextInteractive());
  Enter();
  EXPECT_TRUE(EventIsContextInteractive());
  // The empty log shows that the handler registered while detached was dropped, not kept for
  // later.
  Dispatch(EVENT_ID_POLL);
  EXPECT_TRUE(g_log.empty());
}

}  // namespace
