#include "Evt/EvtSched.h"

#include <cstdio>
#include <new>

#include "Evt/CInputObserver.h"
#include "Evt/CObserver.h"
#include "Evt/EvtContext.h"
#include "Evt/EvtInput.h"
#include "Evt/EvtQueue.h"
#include "Evt/EvtTimer.h"
#include "Os/OsProp.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "SInterlocked.h"
#include "SThread.h"

namespace {

// One scheduler thread slot in use.
struct EvtThread : public TSLinkedNode<EvtThread> {
  uint32_t m_slot = 0;
  uint32_t m_useCount = 0;
  uint32_t m_load = 0;
  uint32_t m_avgWeight = 0;
  uint32_t m_contextCount = 0;
  uint32_t m_rebalance = 0;
  SEvent m_wakeEvent{0, 0};
  // Set (interlocked) with every signal of the wake event, so that a pass that must
  // not wait can skip the event when nobody signalled it.
  volatile int32_t m_wakePending = 0;
  EvtContextQueue m_queue;

  void Wake() {
    SInterlockedExchange(&m_wakePending, 1);
    m_wakeEvent.Set();
  }
  // The wait of one loop pass: SYNC_WAIT_OBJECT_0 when woken, else SYNC_WAIT_TIMEOUT.
  uint32_t WaitWake(uint32_t timeout) {
    // A wait with a time-out of 0 still sleeps for the kernel's timer slack; a due
    // context must not pay that on every turn.
    if (timeout == 0 && SInterlockedCompareExchange(&m_wakePending, 0, 0) == 0) return SYNC_WAIT_TIMEOUT;
    uint32_t result = m_wakeEvent.Wait(timeout);
    if (result == SYNC_WAIT_OBJECT_0) SInterlockedExchange(&m_wakePending, 0);
    return result;
  }
};

CCritSect s_schedLock;
TSList<EvtThread> s_threadList;
uint32_t s_threadSlotCount = 0;
CCritSect* s_slotLocks = nullptr;
EvtThread** s_slots = nullptr;
TSGrowableArray<SThread*> s_extraThreads;
SEvent s_startEvent(1, 0);
// The shutdown signal: a flag rather than an event, because the loop only ever tests
// it and a test through an event's zero wait sleeps (see WaitWake).
volatile int32_t s_shutdownSet = 0;
int32_t s_interactiveCount = 0;
uint32_t s_mainThreadSlot = 0;
volatile int32_t s_busy = -1;
bool s_initialized = false;

EvtThread* SlotThread(uint32_t slot) {
  BRASK_VALIDATE(slot < s_threadSlotCount, "slot < threadSlotCount");
  EvtThread* thread = s_slots[slot];
  BRASK_VALIDATE(thread, "thread");
  return thread;
}

void UpdateAverage(EvtThread* thread) {
  thread->m_avgWeight = thread->m_contextCount ? thread->m_load / thread->m_contextCount : 0;
}

void QueueOnSlot(EvtThread* thread, EvtContext* context) {
  s_slotLocks[thread->m_slot].Enter();
  thread->m_queue.Push(context);
  s_slotLocks[thread->m_slot].Leave();
}

void MakeCurrent(EvtContext* context) {
  PropSetThreadTable(context->m_properties);
  PropSet(0, reinterpret_cast<void*>(static_cast<uintptr_t>(context->m_id)));
}

uint32_t AddThread() {
  SInterlockedIncrement(&s_busy);
  s_schedLock.Enter();
  uint32_t slot = s_threadSlotCount;
  for (uint32_t i = 0; i < s_threadSlotCount && slot == s_threadSlotCount; ++i) {
    if (!s_slots[i]) slot = i;
  }
  if (slot == s_threadSlotCount) {
    // Every slot is taken: share the one with the fewest threads.
    slot = 0;
    for (uint32_t i = 1; i < s_threadSlotCount; ++i) {
      if (s_slots[i]->m_useCount < s_slots[slot]->m_useCount) slot = i;
    }
  } else {
    EvtThread* thread = new EvtThread;
    thread->m_slot = slot;
    s_threadList.LinkNode(thread, BTPL_LINK_BEFORE, nullptr);
    s_slotLocks[slot].Enter();
    s_slots[slot] = thread;
    s_slotLocks[slot].Leave();
  }
  ++s_slots[slot]->m_useCount;
  s_schedLock.Leave();
  SInterlockedDecrement(&s_busy);
  return slot;
}

void InitializeContext(EvtContext* context, uint32_t now) {
  if (context->m_flags & EVT_CONTEXT_INITIALIZED) return;
  context->m_flags |= EVT_CONTEXT_INITIALIZED;
  context->m_lastIdle = now;
  EvtDispatch(context, EVENT_ID_INITIALIZE, nullptr);
}

void DestroyContext(EvtContext* context) {
  InitializeContext(context, OsGetTickCount());
  BRASK_VALIDATE(context->SchedGetClosed(), "context->SchedGetClosed()");
  if (context->IsInteractive()) {
    s_schedLock.Enter();
    bool last = --s_interactiveCount == 0;
    s_schedLock.Leave();
    if (last) EvtSchedSignalShutdown();
  }
  EvtDispatch(context, EVENT_ID_CLOSE, nullptr);
  context->m_lock.Enter();
  context->m_closing = EVT_CONTEXT_CLOSED;
  context->m_lock.Leave();
  EvtDispatchMessages(context);
  EvtDispatch(context, EVENT_ID_DESTROY, nullptr);
  PropSetThreadTable(nullptr);
  EvtContextTableDelete(context);
}

void RemoveThread(uint32_t slot) {
  TSGrowableArray<EvtContext*> removed;
  SInterlockedIncrement(&s_busy);
  s_schedLock.Enter();
  EvtThread* thread = SlotThread(slot);
  if (--thread->m_useCount == 0) {
    s_slotLocks[slot].Enter();
    s_slots[slot] = nullptr;
    s_slotLocks[slot].Leave();
    while (EvtContext* context = thread->m_queue.Pop()) *removed.New() = context;
    s_threadList.UnlinkNode(thread);
    delete thread;
  }
  s_schedLock.Leave();
  SInterlockedDecrement(&s_busy);
  for (uint32_t i = removed.Count(); i-- > 0;) {
    EvtContext* context = removed[i];
    context->PostClose();
    MakeCurrent(context);
    DestroyContext(context);
  }
}

void RemoveContextLoad(uint32_t slot, EvtContext* context) {
  SInterlockedIncrement(&s_busy);
  s_schedLock.Enter();
  EvtThread* thread = SlotThread(slot);
  thread->m_load -= context->m_weight;
  --thread->m_contextCount;
  UpdateAverage(thread);
  for (EvtThread* other = s_threadList.Head(); other; other = s_threadList.Next(other)) {
    if (other == thread || !other->m_avgWeight) continue;
    if (other->m_load < other->m_avgWeight + thread->m_load) continue;
    uint32_t credits = other->m_rebalance + (other->m_load - thread->m_load) / other->m_avgWeight;
    other->m_rebalance = credits < other->m_contextCount ? credits : other->m_contextCount;
  }
  s_schedLock.Leave();
  SInterlockedDecrement(&s_busy);
}

EvtContext* PopContext(uint32_t slot) {
  EvtThread* thread = SlotThread(slot);
  s_slotLocks[slot].Enter();
  EvtContext* context = thread->m_queue.Pop();
  s_slotLocks[slot].Leave();
  return context;
}

// Balances when no other thread is inside the shared state; true when the context
// moved to another thread (and was queued there).
bool Balance(EvtThread* thread, EvtContext* context) {
  if (!thread->m_rebalance && !context->m_weightChanged) return false;
  if (context->m_weightChanged) {
    thread->m_load = thread->m_load - context->m_weight + context->m_requestedWeight;
    context->m_weight = context->m_requestedWeight;
  }
  EvtThread* best = thread;
  uint32_t bestValue = thread->m_load;
  for (EvtThread* other = s_threadList.Head(); other; other = s_threadList.Next(other)) {
    if (other == thread) continue;
    uint32_t value = other->m_load + context->m_weight;
    if (value < bestValue) {
      best = other;
      bestValue = value;
    }
  }
  if (best == thread) {
    if (context->m_weightChanged) {
      context->m_weightChanged = 0;
      UpdateAverage(thread);
    }
    if (context->m_weight <= thread->m_avgWeight) thread->m_rebalance = 0;
    return false;
  }
  BRASK_VALIDATE(thread->m_contextCount, "thread->m_contextCount");
  thread->m_load -= context->m_weight;
  --thread->m_contextCount;
  UpdateAverage(thread);
  best->m_load = bestValue;
  ++best->m_contextCount;
  UpdateAverage(best);
  context->m_weightChanged = 0;
  if (thread->m_rebalance) --thread->m_rebalance;
  QueueOnSlot(best, context);
  best->Wake();
  return true;
}

void RescheduleContext(uint32_t slot, EvtContext* context, uint32_t wakeTime, uint32_t requestedWeight) {
  EvtThread* thread = SlotThread(slot);
  context->m_wake.m_val = wakeTime;
  if (requestedWeight != context->m_requestedWeight) {
    context->m_requestedWeight = requestedWeight;
    uint32_t counted = context->m_weight;
    uint32_t diff = requestedWeight > counted ? requestedWeight - counted : counted - requestedWeight;
    if (diff >= (counted >> 3)) context->m_weightChanged = 1;
  }
  bool moved = false;
  if (SInterlockedIncrement(&s_busy) == 0) {
    s_schedLock.Enter();
    moved = Balance(thread, context);
    s_schedLock.Leave();
  }
  SInterlockedDecrement(&s_busy);
  if (!moved) QueueOnSlot(thread, context);
}

// The turn proper, on a context that is due.
void RunTurn(EvtContext* context, uint32_t now) {
  InitializeContext(context, now);
  EvtTimerProcess(context);
  if (context->IsInteractive()) {
    int32_t quit = 0;
    EvtInputPump(context, &quit);
    if (quit) {
      context->PostClose();
      EvtSchedSignalShutdown();
    }
  }
  if (context->GetClosing() == EVT_CONTEXT_OPEN) EvtDispatch(context, EVENT_ID_POLL, nullptr);
  EvtDispatchMessages(context);
  if (context->GetClosing() == EVT_CONTEXT_OPEN) {
    EVENT_DATA_IDLE idle;
    idle.elapsedSec = static_cast<float>(now - context->m_lastIdle) * 0.001f;
    idle.time = now;
    context->m_lastIdle = now;
    if (context->IsInteractive()) context->m_flags |= EVT_CONTEXT_PAINT_PENDING;
    EvtDispatch(context, EVENT_ID_IDLE, &idle);
  }
  if (context->GetClosing() == EVT_CONTEXT_OPEN && (context->m_flags & EVT_CONTEXT_PAINT_PENDING)) {
    context->m_flags &= ~EVT_CONTEXT_PAINT_PENDING;
    EvtDispatch(context, EVENT_ID_PAINT, nullptr);
  }
}

uint32_t NextWake(EvtContext* context, uint32_t now) {
  if (context->m_flags & EVT_CONTEXT_PAINT_PENDING) return 0;
  int32_t untilIdle = static_cast<int32_t>(context->m_lastIdle + context->m_idleTime - now);
  uint32_t idleWait = untilIdle > 0 ? static_cast<uint32_t>(untilIdle) : 0;
  // A changed idle time paces the context by itself: the timers wait for its turns.
  uint32_t timerWait =
      context->m_idleTime != context->m_creationIdleTime ? context->m_idleTime : EvtTimerNextDue(context, now);
  return timerWait < idleWait ? timerWait : idleWait;
}

// One pass of the loop on slot; false once the scheduler shuts down.
bool LoopStep(uint32_t slot, bool block) {
  PropSetThreadTable(nullptr);
  if (SInterlockedCompareExchange(&s_shutdownSet, 0, 0)) {
    RemoveThread(slot);
    return false;
  }
  EvtThread* thread = SlotThread(slot);
  EvtContext* context = PopContext(slot);
  uint32_t wait = SYNC_INFINITE;
  if (context) {
    int32_t until = static_cast<int32_t>(context->m_wake.m_val - OsGetTickCount());
    wait = until > 0 ? static_cast<uint32_t>(until) : 0;
  }
  if (!block) wait = 0;
  uint32_t result = thread->WaitWake(wait);
  if (!context) return true;
  MakeCurrent(context);
  uint32_t now = OsGetTickCount();
  // A wake-up (a context added, shutdown) or a poll that comes early runs nothing;
  // the context keeps its wake time.
  bool due = result == SYNC_WAIT_TIMEOUT && static_cast<int32_t>(now - context->m_wake.m_val) >= 0;
  if (due) RunTurn(context, now);
  if (context->GetClosing() == EVT_CONTEXT_CLOSING) {
    RemoveContextLoad(slot, context);
    DestroyContext(context);
    return true;
  }
  uint32_t wakeTime = due ? now + NextWake(context, now) : context->m_wake.m_val;
  PropSetThreadTable(nullptr);
  RescheduleContext(slot, context, wakeTime, context->m_requestedWeight);
  return true;
}

uint32_t SchedulerRun(bool main) {
  PropSetThreadTable(nullptr);
  uint32_t slot = main ? s_mainThreadSlot : AddThread();
  s_startEvent.Wait(SYNC_INFINITE);
  while (LoopStep(slot, true)) {
  }
  return 0;
}

uint32_t ExtraThreadProc(void*) { return SchedulerRun(false); }

}  // namespace

bool EvtSchedIsInitialized() { return s_initialized; }

uint32_t EvtSchedAddContext(EvtContext* context) {
  BRASK_VALIDATE(context, "context");
  SInterlockedIncrement(&s_busy);
  s_schedLock.Enter();
  EvtThread* best = nullptr;
  for (EvtThread* thread = s_threadList.Head(); thread; thread = s_threadList.Next(thread)) {
    if (!best || thread->m_load < best->m_load) best = thread;
  }
  uint32_t id = 0;
  if (best) {
    id = EvtContextTableAdd(context);
    context->m_wake.m_val = OsGetTickCount();
    QueueOnSlot(best, context);
    best->Wake();
    best->m_load += context->m_weight;
    ++best->m_contextCount;
    UpdateAverage(best);
    if (context->IsInteractive()) ++s_interactiveCount;
  }
  s_schedLock.Leave();
  SInterlockedDecrement(&s_busy);
  if (!best) delete context;
  return id;
}

void EvtSchedSignalShutdown() {
  SInterlockedExchange(&s_shutdownSet, 1);
  s_schedLock.Enter();
  for (uint32_t i = 0; i < s_threadSlotCount; ++i) {
    if (s_slots[i]) s_slots[i]->Wake();
  }
  s_schedLock.Leave();
}

void IEvtSchedulerInitialize(uint32_t threadCount, int32_t netPolling) {
  BRASK_VALIDATE(!s_initialized, "IEvtScheduler already initialized");
  (void)netPolling;
  if (threadCount == 0) threadCount = 1;
  uint32_t slots = 1;
  while (slots < threadCount) {
    BRASK_VALIDATE(slots <= 0x40000000u, "threadSlotCount");
    slots <<= 1;
  }
  s_initialized = true;
  EvtInputInitialize();
  s_slotLocks = new CCritSect[slots];
  s_slots = new EvtThread*[slots]();
  s_threadSlotCount = slots;
  s_startEvent.Reset();
  SInterlockedExchange(&s_shutdownSet, 0);
  s_mainThreadSlot = AddThread();
  for (uint32_t i = threadCount - 1; i >= 1; --i) {
    char name[24];
    // The thread table keeps 15 characters; slot counts never reach that length.
    snprintf(name, sizeof(name), "EvtSched#%u", i);
    SThread* thread = new SThread;
    if (SCreateThread(ExtraThreadProc, nullptr, thread, name)) {
      *s_extraThreads.New() = thread;
    } else {
      delete thread;
    }
  }
}

void IEvtSchedulerProcess() {
  s_startEvent.Set();
  SchedulerRun(true);
}

void IEvtSchedulerShutdown() { EvtSchedSignalShutdown(); }

void IEvtSchedulerDestroy() {
  if (s_threadSlotCount) {
    for (uint32_t i = 0; i < s_extraThreads.Count(); ++i) s_extraThreads[i]->Wait(SYNC_INFINITE);
    BRASK_VALIDATE(!s_threadList.Head(), "!s_threadList.Head()");
    BRASK_VALIDATE(s_interactiveCount == 0, "s_interactiveCount == 0");
    for (uint32_t i = 0; i < s_extraThreads.Count(); ++i) delete s_extraThreads[i];
    s_extraThreads.Clear();
    delete[] s_slotLocks;
    delete[] s_slots;
    s_slotLocks = nullptr;
    s_slots = nullptr;
    s_threadSlotCount = 0;
  }
  if (!s_initialized) return;
  EvtInputDestroy();
  EvtMessageRecyclerClear();
  InputObserverRelease();
  ObserverDestroyAllocators();
  s_initialized = false;
}

void EvtSchedulerThreadBegin() {
  PropSetThreadTable(nullptr);
  s_startEvent.Set();
}

bool EvtSchedulerThreadStep(int32_t wait) {
  if (!s_threadSlotCount || !s_slots[s_mainThreadSlot]) return false;
  return LoopStep(s_mainThreadSlot, wait != 0);
}

void EvtSchedulerThreadEnd() { PropSetThreadTable(nullptr); }

HEVENTCONTEXT EvtContextCreate(int32_t interactive, EVENTHANDLERFUNC initializeHandler, EVENTHANDLERFUNC destroyHandler,
                               uint32_t idleTime, uint32_t options) {
  EvtContext* context = new EvtContext(interactive != 0, idleTime, options);
  if (initializeHandler) EvtRegister(context, EVENT_ID_INITIALIZE, initializeHandler, nullptr, 1000.0f);
  if (destroyHandler) EvtRegister(context, EVENT_ID_DESTROY, destroyHandler, nullptr, 1000.0f);
  return EvtContextHandle(EvtSchedAddContext(context));
}

bool EventIsContextInteractive() {
  EvtContextRef ref(0);
  return ref.Get() && ref.Get()->IsInteractive();
}

HEVENTCONTEXT EventGetCurrentContext() { return EvtContextHandle(EvtCurrentContextId()); }

void EventPostClose(HEVENTCONTEXT contextId) {
  EvtContextRef ref(contextId);
  if (ref.Get()) ref.Get()->PostClose();
}

void EventPostCloseCurrent() { EventPostClose(0); }

void EventSetIdleTime(uint32_t idleTime, HEVENTCONTEXT contextId) {
  EvtContextRef ref(contextId);
  if (ref.Get()) ref.Get()->m_idleTime = idleTime ? idleTime : 1;
}

uint32_t EventGetIdleTime(HEVENTCONTEXT contextId) {
  EvtContextRef ref(contextId);
  return ref.Get() ? ref.Get()->m_idleTime : 0;
}
