// The timer machinery and the pending-request list of the login protocol's links.
//
// Kresk::Timer runs one thread, "KreskTimerEvt", that fires its scheduled events when
// they fall due and schedules each again one period later. Kresk::Pending keeps
// requests waiting for an answer and reports those that waited 8 seconds or more.
//
// Threads: Add, Remove, Stop and the Pending operations from any thread; Fire and
// Expired run on the timer thread (or the caller of Process), outside every lock.
#pragma once

#include <cstdint>

#include "Os/OsTime.h"
#include "SLock.h"
#include "SThread.h"

namespace Kresk {

class Timer {
public:
  // One periodic event; linked into at most one timer's list.
  class Event {
  public:
    virtual ~Event() = default;
    // The event fell due; runs on the timer thread.
    virtual void Fire() = 0;

    uint32_t m_due = 0;     // OsGetTickCount value
    uint32_t m_period = 0;  // milliseconds
    Event* m_next = nullptr;
    bool m_linked = false;
  };

  Timer() = default;
  // Stops the thread when it still runs.
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Starts the thread; false when the system refused it. Fatal when already running.
  bool Start();
  // Sets the period and schedules the event (firing it once at once when fireNow is
  // set). Only while the thread runs; false (nothing scheduled) otherwise.
  bool Add(Event* event, uint32_t period, bool fireNow);
  // Due = now + period; in front of the first event due later, so events of equal
  // due times keep the order they were scheduled in.
  void Schedule(Event* event);
  void Remove(Event* event);
  // Signals the thread to end, waits for it without limit and unlinks every event.
  // Must not run on the timer thread itself.
  void Stop();
  // Fires the first event when it is due: the milliseconds until the next look (10
  // after a firing or with no event, else the time left to the first due time).
  uint32_t Process();
  bool IsRunning() const { return m_running; }

private:
  static uint32_t ThreadProc(void* param);

  SEvent m_stopEvent{1, 0};
  SThread m_thread;
  CDebugSCritSect m_lock;
  Event* m_first = nullptr;
  bool m_running = false;
};

// Requests waiting for an answer, oldest first.
class Pending {
public:
  struct Data {
    Data* m_next;
    uint32_t m_kind;
    uint32_t m_id;
    uint32_t m_time;  // OsGetTickCount when added
    void* m_payload;
  };

  Pending() = default;
  // Frees every record left (their payloads are the owner's).
  virtual ~Pending();
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;

  // A record that waited 8,000 ms or more; the record is freed afterwards, its
  // payload is the implementer's to free.
  virtual void Expired(Data* record) = 0;

  // Appends a record; returns its request id (counter + 1, never 0 in practice).
  uint32_t Add(uint32_t kind, void* payload);
  // Unlinks and returns the record with id (the caller frees it with FreeRecord), or null.
  Data* Remove(uint32_t id);
  static void FreeRecord(Data* record);
  // Unlinks and returns the oldest record (the caller frees it), or null.
  Data* RemoveFirst();
  // Raises Expired for every record at the front that has waited 8,000 ms or more.
  void Process();
  // The milliseconds clock of the records' times (OsGetTickCount unless set).
  void SetClock(uint32_t (*clock)()) { m_clock = clock; }

  static constexpr uint32_t EXPIRY_MS = 8000;

private:
  volatile int32_t m_counter = 0;
  uint32_t (*m_clock)() = OsGetTickCount;
  CDebugSCritSect m_pendingLock;
  Data* m_first = nullptr;
  Data* m_last = nullptr;
};

}  // namespace Kresk
