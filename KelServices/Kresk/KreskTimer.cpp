#include "Kresk/KreskTimer.h"

#include "Os/OsTime.h"
#include "SErr.h"
#include "SInterlocked.h"
#include "SMem.h"

namespace Kresk {

Timer::~Timer() {
  if (m_running) Stop();
}

bool Timer::Start() {
  BRASK_ASSERT(!m_running);
  m_stopEvent.Reset();
  if (!SThread::Create(ThreadProc, this, &m_thread, "KreskTimerEvt")) return false;
  m_running = true;
  return true;
}

uint32_t Timer::ThreadProc(void* param) {
  Timer* timer = static_cast<Timer*>(param);
  for (;;) {
    uint32_t wait = timer->Process();
    if (timer->m_stopEvent.Wait(wait) == SYNC_WAIT_OBJECT_0) break;
  }
  return 0;
}

bool Timer::Add(Event* event, uint32_t period, bool fireNow) {
  if (!m_running) return false;
  event->m_period = period;
  if (fireNow) event->Fire();
  Schedule(event);
  return true;
}

void Timer::Schedule(Event* event) {
  m_lock.Enter(__FILE__, __LINE__);
  BRASK_ASSERT(!event->m_linked);
  event->m_due = OsGetTickCount() + event->m_period;
  Event** at = &m_first;
  while (*at && int32_t((*at)->m_due - event->m_due) <= 0) at = &(*at)->m_next;
  event->m_next = *at;
  *at = event;
  event->m_linked = true;
  m_lock.Leave(__FILE__, __LINE__);
}

void Timer::Remove(Event* event) {
  m_lock.Enter(__FILE__, __LINE__);
  for (Event** at = &m_first; *at; at = &(*at)->m_next) {
    if (*at == event) {
      *at = event->m_next;
      break;
    }
  }
  event->m_next = nullptr;
  event->m_linked = false;
  m_lock.Leave(__FILE__, __LINE__);
}

void Timer::Stop() {
  if (m_running) {
    m_stopEvent.Set();
    m_thread.Wait(SYNC_INFINITE);
    m_running = false;
  }
  m_lock.Enter(__FILE__, __LINE__);
  while (m_first) {
    Event* event = m_first;
    m_first = event->m_next;
    event->m_next = nullptr;
    event->m_linked = false;
  }
  m_lock.Leave(__FILE__, __LINE__);
}

uint32_t Timer::Process() {
  m_lock.Enter(__FILE__, __LINE__);
  Event* event = m_first;
  if (!event) {
    m_lock.Leave(__FILE__, __LINE__);
    return 10;
  }
  int32_t left = int32_t(event->m_due - OsGetTickCount());
  if (left > 0) {
    m_lock.Leave(__FILE__, __LINE__);
    return uint32_t(left);
  }
  m_first = event->m_next;
  event->m_next = nullptr;
  event->m_linked = false;
  m_lock.Leave(__FILE__, __LINE__);
  // Fired outside the lock: the event may take its owner's locks, which other
  // threads hold while they add or remove events.
  event->Fire();
  Schedule(event);
  return 10;
}

Pending::~Pending() {
  while (m_first) {
    Data* record = m_first;
    m_first = record->m_next;
    FreeRecord(record);
  }
}

uint32_t Pending::Add(uint32_t kind, void* payload) {
  uint32_t id = uint32_t(SInterlockedIncrement(&m_counter));
  Data* record = static_cast<Data*>(SMemAlloc(sizeof(Data), __FILE__, __LINE__, SMEM_FLAG_ZERO));
  record->m_kind = kind;
  record->m_id = id;
  record->m_time = m_clock();
  record->m_payload = payload;
  m_pendingLock.Enter(__FILE__, __LINE__);
  if (m_last)
    m_last->m_next = record;
  else
    m_first = record;
  m_last = record;
  m_pendingLock.Leave(__FILE__, __LINE__);
  return id;
}

Pending::Data* Pending::Remove(uint32_t id) {
  m_pendingLock.Enter(__FILE__, __LINE__);
  Data* previous = nullptr;
  Data* record = m_first;
  while (record && record->m_id != id) {
    previous = record;
    record = record->m_next;
  }
  if (record) {
    (previous ? previous->m_next : m_first) = record->m_next;
    if (m_last == record) m_last = previous;
    record->m_next = nullptr;
  }
  m_pendingLock.Leave(__FILE__, __LINE__);
  return record;
}

Pending::Data* Pending::RemoveFirst() {
  m_pendingLock.Enter(__FILE__, __LINE__);
  Data* record = m_first;
  if (record) {
    m_first = record->m_next;
    if (!m_first) m_last = nullptr;
    record->m_next = nullptr;
  }
  m_pendingLock.Leave(__FILE__, __LINE__);
  return record;
}

void Pending::FreeRecord(Data* record) { SMemFree(record, __FILE__, __LINE__, 0); }

void Pending::Process() {
  uint32_t now = m_clock();
  Data* expired = nullptr;
  Data** tail = &expired;
  m_pendingLock.Enter(__FILE__, __LINE__);
  while (m_first && now - m_first->m_time >= EXPIRY_MS) {
    Data* record = m_first;
    m_first = record->m_next;
    record->m_next = nullptr;
    *tail = record;
    tail = &record->m_next;
  }
  if (!m_first) m_last = nullptr;
  m_pendingLock.Leave(__FILE__, __LINE__);
  while (expired) {
    Data* record = expired;
    expired = record->m_next;
    Expired(record);
    FreeRecord(record);
  }
}

}  // namespace Kresk
