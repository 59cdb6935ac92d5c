// Threads and waitable objects of the base library.
//
// Every thread of the program is started here (SCreateThread, SThread::Create),
// detached and never joined; a process-wide table of at most 256 entries lists the
// running ones. Waitable objects share one model: manual-reset and auto-reset
// events, mutex objects, semaphores and thread objects. A wait takes a time-out in
// milliseconds (SYNC_INFINITE for none, 0 to poll) and answers SYNC_WAIT_OBJECT_0
// (let through), SYNC_WAIT_TIMEOUT or SYNC_WAIT_FAILED; a failed or timed-out wait
// leaves the object's state unchanged and does not hold its mutex.
//
// Time-outs are measured on the system's monotonic clock, so stepping the wall
// clock neither stalls nor fires a wait. Every object's state is guarded by its own
// mutex; an object must outlive every wait on it and, for a thread object (or any
// object given to SCreateThread), the end of its thread.
#pragma once

#include <cstdint>

#include "SLock.h"
#include "SThreadId.h"

#define SYNC_INFINITE 0xFFFFFFFFu
#define SYNC_WAIT_OBJECT_0 0u
#define SYNC_WAIT_TIMEOUT 258u
#define SYNC_WAIT_FAILED 0xFFFFFFFFu

// Kinds of waitable object.
#define SYNC_KIND_MANUAL_EVENT 1
#define SYNC_KIND_AUTO_EVENT 2
#define SYNC_KIND_MUTEX 3
#define SYNC_KIND_SEMAPHORE 4
#define SYNC_KIND_THREAD 5

// A thread's procedure; its result is ignored.
typedef uint32_t (*STHREADPROC)(void* param);

// A waitable object. Not copyable: a copy or assignment is a fatal report.
class SSyncObject {
public:
  // Waits until the object lets the caller through or timeout milliseconds pass.
  // Consumes what the kind consumes (an auto-reset event's signal, one unit of a
  // semaphore); a mutex object returns owned by the caller (not recursive: the
  // owner must SMutex::Release before waiting again). Any thread.
  uint32_t Wait(uint32_t timeout);
  // True when a constructor of a kind set the object up; false for a thread object
  // whose thread was never created (do not wait on it then).
  bool IsValid() const;
  // Does nothing; the destructor releases the system objects.
  void Close();

  SSyncObject(const SSyncObject& other);
  SSyncObject& operator=(const SSyncObject& other);
  // Prints "SSyncObject::Copy" on standard output and stops with a fatal report.
  [[noreturn]] static void Copy();

protected:
  // Sets up the mutex and condition variable with kind 0 (not yet valid).
  SSyncObject();
  ~SSyncObject();

  int32_t m_kind;
  int32_t m_state;        // signalled flag, or the semaphore's count
  uint32_t m_maxCount;    // semaphores only
  SMutexStorage m_mutex;  // guards the state; for a mutex object it is the lock itself
  SCondStorage m_cond;    // waiters sleep here (monotonic clock)

  friend uintptr_t SCreateThread(STHREADPROC, void*, SSyncObject*, const char*);
  friend void* SThreadStart(void*);
};

class SEvent : public SSyncObject {
public:
  // Manual-reset when manualReset is nonzero, auto-reset otherwise; signalled when initialState is nonzero.
  SEvent(int32_t manualReset, int32_t initialState);
  // Signals: wakes one waiter (auto-reset) or every current waiter (manual-reset). Returns 1.
  int32_t Set();
  // Clears the signal. Returns 1.
  int32_t Reset();
};

class SMutex : public SSyncObject {
public:
  // The constructing thread owns the mutex at once when initialOwner is nonzero.
  explicit SMutex(int32_t initialOwner);
  // Named mutexes do not exist on this platform: a fatal report.
  SMutex(int32_t initialOwner, const char* name);
  // Unlocks a mutex taken by Wait (or by the constructor). Returns 1.
  int32_t Release();
};

class SSemaphore : public SSyncObject {
public:
  SSemaphore(uint32_t initialCount, uint32_t maximumCount);
  // Adds count: 1 when added, 0 (count unchanged) when the result would exceed the maximum.
  int32_t Release(uint32_t count);
};

// A thread object: signalled once its thread's procedure has returned, and from then
// on lets every wait through. Constructed invalid; Create makes it valid.
class SThread : public SSyncObject {
public:
  SThread();
  // Starts proc(param) on a new thread signalling *thread when it ends. The name is
  // not recorded. False (object unsignalled) when the system refused the thread.
  // thread must not be given to Create again while its previous thread still runs.
  static bool Create(STHREADPROC proc, void* param, SThread* thread, const char* name);
};

// Starts proc(param) on a new detached thread. object (may be null) is made
// unsignalled now and signalled when proc returns; it must be set up by a
// constructor. name (may be null; at most 15 characters kept) goes into the thread
// table. Returns the system thread handle, or 0 when the system refused the thread
// (the reason printed by perror, object left unsignalled). More than 256 live
// threads are a fatal report.
uintptr_t SCreateThread(STHREADPROC proc, void* param, SSyncObject* object, const char* name);

// Waits on objects[0] (count 1) like SSyncObject::Wait; count 0 returns
// SYNC_WAIT_FAILED. waitAll is accepted and ignored. A count above 1 is fatal.
uint32_t SSyncObjectWaitForMultiple(uint32_t count, SSyncObject** objects, int32_t waitAll, uint32_t timeout);
uint32_t SSyncObjectWaitForMultiple(uint32_t count, SSyncObject* objects, int32_t waitAll, uint32_t timeout);

// The process id (the same in every thread; SGetCurrentThreadId tells threads apart).
uint32_t SGetCurrentProcessId();
// Thread priorities are not used on this platform: 0, and a setter that does nothing.
int32_t SGetCurrentThreadPriority();
void SSetCurrentThreadPriority(int32_t priority);

// One entry of the thread table, as SThreadEnumerate shows it.
struct SThreadEntry {
  uint32_t inUse;
  uint32_t threadId;  // from the table's own counter, not a system handle
  char name[16];
  // The thread's kernel thread id (what a thread-directed signal needs), 0 until the
  // thread has started and for the two seed entries.
  int32_t processId;
};

// Calls proc for every live entry of the thread table, in table order, holding the
// table lock (proc must not start threads). The first thread start seeds the table
// with "main" and "CdThreadProc" (whose id is the value of base-library option 8).
void SThreadEnumerate(void (*proc)(const SThreadEntry* entry, void* context), void* context);
