/*
 * Tests observer registration and dispatch, first on a bare CObserver and then through the input
 * adapters of a running scheduler context. Plain callbacks log their parameter in s_calls, and
 * Recorder targets log the type codes they receive, so the tests compare whole call sequences.
 * Both fixtures check after teardown that no observer records remain in use, which catches a
 * registration that was not freed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Evt/CInputObserver.h"
#include "Evt/CObserver.h"
#include "Evt/EvtContext.h"
#include "Evt/EvtInput.h"
#include "Evt/EvtQueue.h"
#include "EvtTestSupport.h"

namespace {

std::vector<int32_t> s_calls;

// An observer that records the type codes it is given.
class Recorder : public CObserver {
public:
  int32_t OnEvent(CEvent* event) override {
    codes.push_back(event->m_type);
    return result;
  }
  std::vector<uint32_t> codes;
  int32_t result = 0;
};

// The callbacks that change registrations during a pass reach their observer through this pointer,
// so it must be set before dispatching.
CObserver* s_self = nullptr;

int32_t Callback(CEvent*, uintptr_t param) {
  s_calls.push_back(static_cast<int32_t>(param));
  return 0;
}

int32_t Handles(CEvent*, uintptr_t param) {
  s_calls.push_back(static_cast<int32_t>(param));
  return 1;
}

int32_t RemovesItself(CEvent*, uintptr_t param) {
  s_calls.push_back(static_cast<int32_t>(param));
  s_self->RemoveCallback(1, RemovesItself);
  return 0;
}

int32_t AddsAnother(CEvent*, uintptr_t param) {
  s_calls.push_back(static_cast<int32_t>(param));
  s_self->AddCallback(1, Callback, 7);
  return 0;
}

class CObserverTest : public ::testing::Test {
protected:
  void SetUp() override {
    s_calls.clear();
    m_observer = new CObserver;
    m_observer->AddRef();
    s_self = m_observer;
  }
  void TearDown() override {
    // Drops the fixture's own reference first; the count below is meaningful once the observer has
    // let go of its registrations.
    m_observer->Release();
    EXPECT_EQ(ObserverRecordsInUse(), 0u);
  }
  CObserver* m_observer;
  CEvent m_event;
};

TEST_F(CObserverTest, DispatchWithoutRegistrationCreatesNothing) {
  EXPECT_EQ(m_observer->DispatchEvent(5, &m_event), 0);
  EXPECT_EQ(m_observer->m_pEventRegistry, nullptr);
  EXPECT_FALSE(m_observer->HasRegistration(5));
}

// Adding Callback again replaces parameter 1 with 3 but keeps its first place, hence {3, 2}. The
// dispatch returns 1 while Handles is registered and 0 after its removal. Removing with a null
// callback clears whatever is left for the code.
TEST_F(CObserverTest, CallbacksRunInOrderAndOnceEach) {
  m_observer->AddCallback(1, Callback, 1);
  m_observer->AddCallback(1, Handles, 2);
  m_observer->AddCallback(1, Callback, 3);  // same callback: new parameter, same place
  EXPECT_EQ(m_observer->DispatchEvent(1, &m_event), 1);
  EXPECT_EQ(s_calls, (std::vector<int32_t>{3, 2}));
  m_observer->RemoveCallback(1, Handles);
  EXPECT_EQ(m_observer->DispatchEvent(1, &m_event), 0);
  m_observer->RemoveCallback(1, nullptr);
  EXPECT_FALSE(m_observer->HasRegistration(1));
}

TEST_F(CObserverTest, CallbackRemovingItselfIsFreedAfterThePass) {
  m_observer->AddCallback(1, RemovesItself, 1);
  m_observer->DispatchEvent(1, &m_event);
  EXPECT_FALSE(m_observer->HasRegistration(1));
  // The second dispatch must add nothing to the log, so the removed callback ran once in total.
  m_observer->DispatchEvent(1, &m_event);
  EXPECT_EQ(s_calls, std::vector<int32_t>{1});
}

// The first pass logs 1 and registers Callback with 7. The second logs 1, adds the same callback
// again without a duplicate, and then logs 7.
TEST_F(CObserverTest, CallbackAddedDuringAPassWaitsForTheNext) {
  m_observer->AddCallback(1, AddsAnother, 1);
  m_observer->DispatchEvent(1, &m_event);
  EXPECT_EQ(s_calls, std::vector<int32_t>{1});
  m_observer->DispatchEvent(1, &m_event);
  EXPECT_EQ(s_calls, (std::vector<int32_t>{1, 1, 7}));
}

TEST_F(CObserverTest, TargetsGetTheirOwnDispatchCode) {
  Recorder* target = new Recorder;
  target->AddRef();
  m_observer->AddDispatch(1, 100, target);
  m_observer->AddDispatch(2, 200, target);
  EXPECT_TRUE(m_observer->HasDispatchTarget(1, target));
  m_event.m_type = 2;
  // This overload picks the registration by the event's own type, 2, so the target sees 200. The
  // next call names code 1 and yields 100, which stays in m_type afterwards.
  m_observer->DispatchEvent(&m_event);
  m_observer->DispatchEvent(1, &m_event);
  EXPECT_EQ(target->codes, (std::vector<uint32_t>{200, 100}));
  EXPECT_EQ(m_event.m_type, 100u);
  // One reference is the test's and two belong to the registrations. Removing one dispatch leaves
  // 2, and the test's Release leaves 1 for the observer to drop in TearDown.
  EXPECT_EQ(target->m_refcnt, 3);
  m_observer->RemoveDispatch(1, target);
  EXPECT_EQ(target->m_refcnt, 2);
  target->Release();  // the observer's registration keeps it alive
  EXPECT_EQ(target->m_refcnt, 1);
}

// The destructor is called directly from inside a callback, while the registry is in use, and must
// stop on its check. The statement runs in a child process, so the test program itself lives on.
TEST(CObserverDeathTest, DestroyingDuringOwnDispatchIsFatal) {
  EXPECT_DEATH(
      {
        CObserver* observer = new CObserver;
        observer->AddRef();
        s_self = observer;
        observer->AddCallback(
            1,
            [](CEvent*, uintptr_t) -> int32_t {
              s_self->~CObserver();
              return 0;
            },
            0);
        CEvent event;
        observer->DispatchEvent(1, &event);
      },
      "!m_pEventRegistry");
}

class CInputObserverTest : public EvtFixture {
protected:
  void SetUp() override {
    EvtFixture::SetUp();
    Create();
    Enter();
  }
  void TearDown() override {
    EvtFixture::TearDown();
    EXPECT_EQ(ObserverRecordsInUse(), 0u);
  }
  size_t Handlers(int32_t id) {
    size_t count = 0;
    TSList<EvtHandler>& list = Context()->m_handlers[id];
    for (EvtHandler* h = list.Head(); h; h = list.Next(h)) ++count;
    return count;
  }
};

int32_t Stop(const void*, void*) { return 0; }

// Two subscribers share one adapter, so the list holds 1 handler, then 3 with LogHandler and Stop.
// Removing a keeps the adapter for b, and removing b takes it out, leaving 2.
TEST_F(CInputObserverTest, OneSchedulerHandlerWhileSubscribersExist) {
  Recorder* a = new Recorder;
  Recorder* b = new Recorder;
  a->AddRef();
  b->AddRef();
  InputObserverRegisterMouseDown(a);
  InputObserverRegisterMouseDown(b);
  EXPECT_EQ(Handlers(EVENT_ID_MOUSEDOWN), 1u);
  EventRegisterEx(EVENT_ID_MOUSEDOWN, LogHandler, reinterpret_cast<void*>(intptr_t(5)), 0.5f);
  EventRegisterEx(EVENT_ID_MOUSEDOWN, Stop, nullptr, 0.0f);
  EVENT_DATA_MOUSE data = {0, 1, 1, 0, 0, 0.5f, 0.5f, 0, 0};
  EvtDispatch(Context(), EVENT_ID_MOUSEDOWN, &data);
  // The adapter (priority 1.0) passes the event on to the lower handlers.
  EXPECT_EQ(a->codes, std::vector<uint32_t>{INPUT_EVENT_MOUSEDOWN});
  EXPECT_EQ(b->codes, std::vector<uint32_t>{INPUT_EVENT_MOUSEDOWN});
  EXPECT_EQ(g_log, std::vector<int32_t>{5});
  InputObserverUnregisterMouseDown(a);
  EXPECT_EQ(Handlers(EVENT_ID_MOUSEDOWN), 3u);
  InputObserverUnregisterMouseDown(b);
  EXPECT_EQ(Handlers(EVENT_ID_MOUSEDOWN), 2u);
  a->Release();
  b->Release();
}

TEST_F(CInputObserverTest, KeyEventsArriveAsKeyEventObjects) {
  class KeyRecorder : public CObserver {
  public:
    int32_t OnEvent(CEvent* event) override {
      // The cast holds because this observer is registered for key-up events and nothing else.
      key = static_cast<CKeyEvent*>(event)->key;
      return 1;
    }
    uint32_t key = 0;
  };
  KeyRecorder* target = new KeyRecorder;
  target->AddRef();
  InputObserverRegisterKeyUp(target);
  EVENT_DATA_KEY data = {65, 0, 0, 0};
  EvtDispatch(Context(), EVENT_ID_KEYUP, &data);
  EXPECT_EQ(target->key, 65u);
  InputObserverUnregisterKeyUp(target);
  target->Release();
}

// Doubling makes a converted position easy to tell from a raw one.
void Double(float x, float y, float* outX, float* outY) {
  *outX = 2 * x;
  *outY = 2 * y;
}

// The absolute move passes through the conversion, 0.25 to 0.5, while the relative move keeps its
// 3.0.
TEST_F(CInputObserverTest, PositionsInDiagonalUnitsRelativeMovesInPixels) {
  class MouseRecorder : public CObserver {
  public:
    int32_t OnEvent(CEvent* event) override {
      x.push_back(static_cast<CMouseEvent*>(event)->x);
      return 1;
    }
    std::vector<float> x;
  };
  EvtInputSetScreenConversion(Double, Double);
  MouseRecorder* target = new MouseRecorder;
  target->AddRef();
  InputObserverRegisterMouseMove(target);
  InputObserverRegisterMouseMoveRelative(target);
  EVENT_DATA_MOUSE data = {0, 0, 0, 0, 0, 0.25f, 0.5f, 0, 0};
  EvtDispatch(Context(), EVENT_ID_MOUSEMOVE, &data);
  data.x = 3.0f;
  EvtDispatch(Context(), EVENT_ID_MOUSEMOVE_RELATIVE, &data);
  EXPECT_EQ(target->x, (std::vector<float>{0.5f, 3.0f}));
  InputObserverUnregisterMouseMove(target);
  InputObserverUnregisterMouseMoveRelative(target);
  target->Release();
  // The conversion is set without naming a context, so the test puts it back itself.
  EvtInputSetScreenConversion(nullptr, nullptr);
}

}  // namespace
