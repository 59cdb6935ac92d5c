/*
 * Arms, kills, queries and runs a context's one-shot timers, which live in a due-time heap plus a
 * table of records indexed by id. Adding takes an id from the free list or the table's end, fills
 * its record and pushes that on the heap. Killing clears the handlers and leaves a buried record
 * where it is. An id returns to the free list once its record has left the heap, so a reused
 * record is not queued twice. The Event functions at the end find a context and forward to the
 * EvtTimer ones.
 */
#include "Evt/EvtTimer.h"

#include <new>

#include "Evt/EvtContext.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "SMem.h"

namespace {

void CheckContext(EvtContext* context) {
  BRASK_VALIDATE(context, "context");
  BRASK_VALIDATE(context->IsCurrentContext(), "IsCurrentContext()");
}

// Takes the last freed id, or else grows the table by one. An empty table gives id 1 and a count
// of 2, the next new id is 2; entry 0 stays unused, so 0 can mean "no timer". Add fills the new
// entry before the lock is released.
uint32_t IdAlloc(EvtContext* context) {
  TSGrowableArray<uint32_t>& freeIds = context->m_freeTimerIds;
  if (freeIds.Count()) {
    uint32_t id = freeIds[freeIds.Count() - 1];
    freeIds.SetCount(freeIds.Count() - 1);
    return id;
  }
  TSGrowableArray<EvtTimer*>& table = context->m_timerIdTable;
  uint32_t id = table.Count() ? table.Count() : 1;
  EvtReserveAhead(table);
  table.SetCount(id + 1);
  return id;
}

// The id goes on the end of the list, where IdAlloc looks first. Call it after the record has been
// popped, since the next Add may overwrite that record.
void IdFree(EvtContext* context, uint32_t id) {
  if (!id) return;
  BRASK_VALIDATE(id < context->m_timerIdTable.Count(), "id < m_allocArray.Count()");
  EvtReserveAhead(context->m_freeTimerIds);
  *context->m_freeTimerIds.New() = id;
}

// Discards killed records from the top of the heap. Under the context's lock.
void PurgeDeadTop(EvtContext* context) {
  // EvtTimerNextDue reads the top without testing IsDead, so a killed record must not stay there.
  // One deeper in the heap waits: with timers due at 10 and 20, killing the second keeps its
  // record and id until the first is gone.
  while (EvtTimer* top = context->m_timerQueue.Top()) {
    if (!top->IsDead()) break;
    context->m_timerQueue.Pop();
    IdFree(context, top->m_id);
  }
}

uint32_t Add(EvtContext* context, uint32_t due, float interval, EVENTTIMERFUNC handler, uintptr_t param,
             EVENTTIMERGUIDFUNC guidHandler, uint64_t guid, uintptr_t guidParam) {
  uint32_t id = IdAlloc(context);
  EvtTimer*& slot = context->m_timerIdTable[id];
  // The first use of an id allocates its record; later uses overwrite every field of the same one.
  if (!slot) slot = new (SMemAlloc(sizeof(EvtTimer), "EvtTimer", -2, 0)) EvtTimer;
  EvtTimer* timer = slot;
  timer->m_id = id;
  timer->m_priority.m_val = due;
  timer->m_interval = interval;
  timer->m_handler = handler;
  timer->m_param = param;
  timer->m_guidHandler = guidHandler;
  timer->m_guid = guid;
  timer->m_guidParam = guidParam;
  context->m_timerQueue.Push(timer);
  return id;
}

}  // namespace

uint32_t EvtTimerAddMs(EvtContext* context, uint32_t delay, EVENTTIMERFUNC handler, uintptr_t param,
                       EVENTTIMERGUIDFUNC guidHandler, uint64_t guid, uintptr_t guidParam) {
  CheckContext(context);
  if (!handler && !guidHandler) return 0;
  context->m_lock.Enter();
  uint32_t now = OsGetTickCount();
  uint32_t id =
      Add(context, now + delay, static_cast<float>(delay) * 0.001f, handler, param, guidHandler, guid, guidParam);
  context->m_lock.Leave();
  return id;
}

uint32_t EvtTimerAddSeconds(EvtContext* context, float delay, EVENTTIMERFUNC handler, uintptr_t param,
                            EVENTTIMERGUIDFUNC guidHandler, uint64_t guid, uintptr_t guidParam) {
  CheckContext(context);
  if (!handler && !guidHandler) return 0;
  context->m_lock.Enter();
  uint32_t now = OsGetTickCount();
  // Out-of-range delays (negative, huge, NaN) would make the conversion undefined;
  // a negative one means "now", a huge one the farthest tick the order can tell.
  float ms = delay * 1000.0f;
  // A NaN fails the ms > 0 test and leaves 0, like a negative delay. A delay of 0.0015 gives 1.5
  // ms and is due at now + 1, while the interval handed to the handler stays 0.0015.
  int64_t whole = 0;
  if (ms > 0.0f) whole = ms < 2147483647.0f ? static_cast<int64_t>(ms) : 0x7FFFFFFF;
  uint32_t id = Add(context, now + static_cast<uint32_t>(whole), delay, handler, param, guidHandler, guid, guidParam);
  context->m_lock.Leave();
  return id;
}

uint32_t EvtTimerAddAt(EvtContext* context, uint32_t due, EVENTTIMERFUNC handler, uintptr_t param,
                       EVENTTIMERGUIDFUNC guidHandler, uint64_t guid, uintptr_t guidParam) {
  CheckContext(context);
  if (!handler && !guidHandler) return 0;
  context->m_lock.Enter();
  uint32_t now = OsGetTickCount();
  // Unsigned subtraction carries over the tick wrap: due 0x10 with now 0xFFFFFFF0 is 0x20, so 32
  // ms and an interval of 0.032.
  uint32_t id = Add(context, due, static_cast<float>(due - now) * 0.001f, handler, param, guidHandler, guid, guidParam);
  context->m_lock.Leave();
  return id;
}

void EvtTimerKill(EvtContext* context, uint32_t id, const void* handler, const char* name) {
  CheckContext(context);
  if (!id) return;
  context->m_lock.Enter();
  EvtTimer* timer = context->m_timerIdTable[id];
  if (!timer || timer->IsDead()) {
    context->m_lock.Leave();
    return;
  }
  if ((timer->m_handler && reinterpret_cast<const void*>(timer->m_handler) != handler) ||
      (timer->m_guidHandler && reinterpret_cast<const void*>(timer->m_guidHandler) != handler)) {
    SErrSetFatalLocation(__FILE__, __LINE__);
    SErrFatal("Error, attempt to kill eventID %d with mismatching handler (%s)!", static_cast<int32_t>(id),
              name ? name : "");
  }
  // Clearing both handlers is what marks the record dead; it is freed when it reaches the top,
  // here or in EvtTimerProcess.
  timer->m_handler = nullptr;
  timer->m_guidHandler = nullptr;
  PurgeDeadTop(context);
  context->m_lock.Leave();
}

float EvtTimerRemaining(EvtContext* context, uint32_t id) {
  CheckContext(context);
  if (!id) return 0.0f;
  context->m_lock.Enter();
  EvtTimer* timer = context->m_timerIdTable[id];
  float remaining = 0.0f;
  if (timer && !timer->IsDead()) {
    // The signed difference orders ticks across the wrap, provided they lie less than 2^31 ms
    // apart.
    int32_t d = static_cast<int32_t>(timer->m_priority.m_val - OsGetTickCount());
    if (d > 0) remaining = static_cast<float>(d) * 0.001f;
  }
  context->m_lock.Leave();
  return remaining;
}

uint32_t EvtTimerNextDue(EvtContext* context, uint32_t now) {
  CheckContext(context);
  context->m_lock.Enter();
  uint32_t result = 0xFFFFFFFFu;
  if (EvtTimer* top = context->m_timerQueue.Top()) {
    int32_t d = static_cast<int32_t>(top->m_priority.m_val - now);
    result = d > 0 ? static_cast<uint32_t>(d) : 0;
  }
  context->m_lock.Leave();
  return result;
}

int32_t EvtTimerProcess(EvtContext* context) {
  CheckContext(context);
  context->m_lock.Enter();
  // The tick is read once, so a timer that a handler arms with no delay still runs in this pass if
  // the clock has not moved on, and otherwise waits.
  uint32_t now = OsGetTickCount();
  int32_t result = 0;
  // The top is fetched again each round because handlers can add and kill timers while the lock is
  // released.
  while (EvtTimer* top = context->m_timerQueue.Top()) {
    if (top->IsDead()) {
      context->m_timerQueue.Pop();
      IdFree(context, top->m_id);
      continue;
    }
    if (static_cast<int32_t>(top->m_priority.m_val - now) > 0) break;
    EVENT_DATA_TIMER data = {top->m_interval, now};
    // Everything the call needs is copied before the id is freed. A handler that arms a new timer
    // gets this same id back and overwrites this record.
    EVENTTIMERFUNC handler = top->m_handler;
    uintptr_t param = top->m_param;
    EVENTTIMERGUIDFUNC guidHandler = top->m_guidHandler;
    uint64_t guid = top->m_guid;
    uintptr_t guidParam = top->m_guidParam;
    context->m_timerQueue.Pop();
    IdFree(context, top->m_id);
    context->m_lock.Leave();
    if (handler) {
      handler(&data, param);
    } else {
      guidHandler(&data, guid, guidParam);
    }
    context->m_lock.Enter();
    result = 1;
  }
  context->m_lock.Leave();
  return result;
}

void EvtTimerDestroyAll(EvtContext* context) {
  // Neither the lock nor the current-context check is used here, so the caller must keep others
  // off the context's timers.
  BRASK_VALIDATE(context, "context");
  TSGrowableArray<EvtTimer*>& table = context->m_timerIdTable;
  for (uint32_t loop = 1; loop < table.Count(); ++loop) {
    EvtTimer* timer = table[loop];
    BRASK_VALIDATE(timer, "m_timerIdTable[loop]");
    // Records go out of the heap before their memory is freed, so the heap holds no dangling
    // pointer. This also runs for records whose timers have already fired.
    context->m_timerQueue.Unqueue(timer);
    // The record was built by placement new on SMemAlloc memory, so it is destroyed by hand and
    // then given back to SMemFree.
    timer->~EvtTimer();
    SMemFree(timer, "EvtTimer", -2, 0);
    table[loop] = nullptr;
  }
  table.Clear();
  context->m_freeTimerIds.Clear();
  context->m_timerQueue.Clear();
}

uint32_t EventAddTimer(uint32_t delayMs, EVENTTIMERFUNC handler, uintptr_t param) {
  EvtContextRef ref(0);
  // Without a context the result is 0, the same as for a null handler; no real timer has that id.
  return ref.Get() ? EvtTimerAddMs(ref.Get(), delayMs, handler, param, nullptr, 0, 0) : 0;
}

uint32_t EventAddTimerSeconds(float delaySeconds, EVENTTIMERFUNC handler, uintptr_t param) {
  EvtContextRef ref(0);
  return ref.Get() ? EvtTimerAddSeconds(ref.Get(), delaySeconds, handler, param, nullptr, 0, 0) : 0;
}

uint32_t EventAddTimerAt(uint32_t dueTick, EVENTTIMERFUNC handler, uintptr_t param) {
  EvtContextRef ref(0);
  return ref.Get() ? EvtTimerAddAt(ref.Get(), dueTick, handler, param, nullptr, 0, 0) : 0;
}

uint32_t EventAddTimerGuid(uint32_t delayMs, EVENTTIMERGUIDFUNC handler, uint64_t guid, uintptr_t param) {
  EvtContextRef ref(0);
  return ref.Get() ? EvtTimerAddMs(ref.Get(), delayMs, nullptr, 0, handler, guid, param) : 0;
}

void EventKillTimer(uint32_t timerId, const void* handler, const char* name) {
  EvtContextRef ref(0);
  if (ref.Get()) EvtTimerKill(ref.Get(), timerId, handler, name);
}

float EventGetTimerRemaining(uint32_t timerId) {
  EvtContextRef ref(0);
  return ref.Get() ? EvtTimerRemaining(ref.Get(), timerId) : 0.0f;
}
