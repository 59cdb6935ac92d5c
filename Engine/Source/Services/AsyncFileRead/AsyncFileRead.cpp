/*
 * Moves each request by its intrusive link through a pipeline: readList, then `current` while the
 * loader reads it, then doneList, then its post-load callback. ThreadProc does the moves up to
 * doneList, and AsyncFileReadPoll takes requests off it and delivers them. The blocking calls do
 * not sleep on an event: they repeat the completion pass with 1 ms sleeps, so post-load and poll
 * callbacks go on running inside a wait. AsyncFileReadStart has to run before requests can be
 * read, and AsyncFileReadStop joins the thread before it empties the lists.
 */
#include "Services/AsyncFileRead/AsyncFileRead.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <new>

#include "BTPLArray.h"
#include "Base/ConsolePrintf.h"
#include "Evt/EvtApi.h"
#include "Os/OsProp.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "SFile.h"
#include "SLock.h"
#include "SMem.h"
#include "SThread.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"

namespace {

// Module state, made on first use and never destroyed: the loader thread and late
// callers at exit must never meet a destroyed lock or list.
struct AsyncState {
  CDebugSCritSect lock;
  CAsyncObjectList readList;  // queued
  CAsyncObjectList doneList;  // read, not delivered
  CAsyncObjectList freeList;
  // Written under the lock; AsyncFileReadDestroyObject watches it without the lock.
  std::atomic<CAsyncObject*> current{nullptr};
  // Set by AsyncFileReadWait and cleared by delivery or by AsyncFileReadDestroyObject; null tells
  // the waiting loop that it may end.
  CAsyncObject* waitObject = nullptr;
  SEvent wakeEvent{0, 0};
  SEvent shutdownEvent{1, 0};
  SThread thread;
  // Taken from the thread that calls AsyncFileReadStart and installed by the loader as its own.
  void** propTable = nullptr;
  // Main thread only.
  bool waiting = false;
  // Every delivery lowers this, also outside AsyncFileReadWaitAll, so it can be negative; it has
  // meaning only after that function has set it.
  int32_t remaining = 0;
  ASYNCPROGRESSCALLBACK progress = nullptr;
  uint32_t progressValue = 0;
  TSGrowableArray<ASYNCPOLLCALLBACK> pollCallbacks;
  TSGrowableArray<ASYNCPENDINGCALLBACK> pendingCallbacks;
};

AsyncState& State() {
  static AsyncState* s_state = new AsyncState;
  return *s_state;
}

int32_t PollHandler(const void* data, void* param) {
  AsyncFileReadPoll();
  return 1;
}

void ReadOne(CAsyncObject* object) {
  if (object->readLock) object->readLock->Enter(__FILE__, __LINE__);
  uint32_t got = 0;
  // A seek that does not land on the offset skips the read and leaves the count at 0. A read that
  // fails also reports 0, whatever count it stored, while one that succeeds short keeps its count.
  if (SFileSetFilePointer(object->file, int32_t(object->offset), nullptr, 0) == object->offset &&
      !SFileReadFile(object->file, object->buffer, object->size, &got, nullptr))
    got = 0;
  object->bytesRead = got;
  if (object->readLock) object->readLock->Leave(__FILE__, __LINE__);
}

uint32_t ThreadProc(void* param) {
  AsyncState& s = State();
  PropSetThreadTable(s.propTable);
  for (;;) {
    if (s.shutdownEvent.Wait(0) == SYNC_WAIT_OBJECT_0) {
      // A request queued after the last drain is still read before the thread ends.
      s.lock.Enter(__FILE__, __LINE__);
      bool empty = s.readList.Head() == nullptr;
      s.lock.Leave(__FILE__, __LINE__);
      if (empty) {
        s.wakeEvent.Set();
        return 0;
      }
    } else {
      // A timeout only leads back to the shutdown test and does not look at the queue, so whoever
      // queues a request must also set wakeEvent.
      uint32_t waitResult = s.wakeEvent.Wait(500);
      if (waitResult == SYNC_WAIT_TIMEOUT) continue;
      BRASK_ASSERT(waitResult == SYNC_WAIT_OBJECT_0);
    }
    for (;;) {
      s.lock.Enter(__FILE__, __LINE__);
      // The head is fetched anew for each read, so a request promoted during one read is the next
      // to be taken.
      CAsyncObject* object = s.readList.Head();
      if (!object) {
        s.lock.Leave(__FILE__, __LINE__);
        break;
      }
      // Unlinking and setting `current` share one hold of the lock; otherwise AsyncFileReadIsBusy
      // could find the request in neither place and report an idle reader.
      s.readList.UnlinkNode(object);
      BRASK_ASSERT(!s.current.load(std::memory_order_relaxed));
      s.current.store(object, std::memory_order_release);
      s.lock.Leave(__FILE__, __LINE__);
      BRASK_ASSERT(!object->isLoaded);
      BRASK_ASSERT(object->file);
      BRASK_ASSERT(object->buffer);
      BRASK_ASSERT(object->size);
      BRASK_ASSERT(object->userPostloadCallback);
      ReadOne(object);
      s.lock.Enter(__FILE__, __LINE__);
      // The request is in doneList before `current` is cleared, so a thread that sees `current`
      // change can take the lock and find the request finished and linked.
      s.doneList.LinkNode(object, BTPL_LINK_BEFORE);
      s.current.store(nullptr, std::memory_order_release);
      s.lock.Leave(__FILE__, __LINE__);
      OsSleep(1);
    }
  }
}

}  // namespace

// The previous loader must have ended: the thread handle and `current` are overwritten here.
void AsyncFileReadStart() {
  AsyncState& s = State();
  s.current.store(nullptr);
  s.waitObject = nullptr;
  s.progress = nullptr;
  s.progressValue = 0;
  s.propTable = PropGetThreadTable();
  // Without the reset, a loader started after a stop would find the event still set and quit as
  // soon as its queue was empty.
  s.shutdownEvent.Reset();
  BRASK_ASSERT(SThread::Create(ThreadProc, nullptr, &s.thread, "AsyncFileLoader"));
}

void AsyncFileReadInitialize() {
  EventRegisterEx(EVENT_ID_POLL, PollHandler, nullptr, 0.0f);
  AsyncFileReadStart();
}

void AsyncFileReadStop() {
  AsyncState& s = State();
  // Shutdown is set before the wake. In the other order the loader could wake, find nothing, miss
  // the shutdown and sleep up to 500 ms more.
  s.shutdownEvent.Set();
  s.wakeEvent.Set();
  s.thread.Wait(SYNC_INFINITE);
  s.lock.Enter(__FILE__, __LINE__);
  // The lock is dropped around each discard callback, so the list may change meanwhile; the loop
  // therefore starts again from the head. The records stay with their clients and isLoaded stays
  // 0.
  while (CAsyncObject* object = s.doneList.Head()) {
    s.doneList.UnlinkNode(object);
    s.lock.Leave(__FILE__, __LINE__);
    if (object->userDiscardCallback) object->userDiscardCallback(object->userArg);
    s.lock.Enter(__FILE__, __LINE__);
  }
  while (CAsyncObject* object = s.freeList.Head()) {
    s.freeList.UnlinkNode(object);
    object->~CAsyncObject();
    SMemFree(object, "CAsyncObject", -2, 0);
  }
  BRASK_ASSERT(s.readList.Head() == nullptr);
  BRASK_ASSERT(s.current.load() == nullptr);
  s.lock.Leave(__FILE__, __LINE__);
  // Both registrations end with the stop, so clients must register again after a restart.
  s.pollCallbacks.SetCount(0);
  s.pendingCallbacks.SetCount(0);
  s.progress = nullptr;
  s.progressValue = 0;
}

void AsyncFileReadDestroy() {
  AsyncFileReadStop();
  EventUnregisterEx(EVENT_ID_POLL, PollHandler, nullptr, EVENT_MATCH_ALL);
}

CAsyncObject* AsyncFileReadAllocObject() {
  AsyncState& s = State();
  s.lock.Enter(__FILE__, __LINE__);
  CAsyncObject* object = s.freeList.Head();
  if (!object) {
    void* memory = SMemAlloc(sizeof(CAsyncObject), "CAsyncObject", -2, SMEM_FLAG_ZERO);
    object = new (memory) CAsyncObject{};
  }
  object->link.Unlink();
  s.lock.Leave(__FILE__, __LINE__);
  // Once unlinked, the record is in none of the lists, so it is cleared without the lock. A reused
  // one still carries its old values, such as an isLoaded of 1 that would trip the assertion in
  // AsyncFileReadObject.
  object->file = nullptr;
  object->offset = 0;
  object->buffer = nullptr;
  object->size = 0;
  object->userArg = nullptr;
  object->userPostloadCallback = nullptr;
  object->userDiscardCallback = nullptr;
  object->readLock = nullptr;
  object->isLoaded = 0;
  object->canPromote = 1;
  object->bytesRead = 0;
  return object;
}

void AsyncFileReadObject(CAsyncObject* object) {
  BRASK_ASSERT(object);
  BRASK_ASSERT(!object->isLoaded);
  BRASK_ASSERT(object->file);
  BRASK_ASSERT(object->buffer);
  BRASK_ASSERT(object->size);
  BRASK_ASSERT(object->userPostloadCallback);
  AsyncState& s = State();
  s.lock.Enter(__FILE__, __LINE__);
  // This matters for a request its owner held back during a wait: the owner sets canPromote to 1
  // and submits it, and it goes ahead of everything queued.
  bool head = object == s.waitObject && object->canPromote;
  s.readList.LinkNode(object, head ? BTPL_LINK_AFTER : BTPL_LINK_BEFORE);
  s.lock.Leave(__FILE__, __LINE__);
  s.wakeEvent.Set();
}

void AsyncFileReadPoll() {
  AsyncState& s = State();
  s.wakeEvent.Set();
  uint32_t start = OsGetMilliseconds();
  for (;;) {
    s.lock.Enter(__FILE__, __LINE__);
    CAsyncObject* object = s.doneList.Head();
    if (!object) {
      s.lock.Leave(__FILE__, __LINE__);
      break;
    }
    s.doneList.UnlinkNode(object);
    // The flag is set and the wait released before the callback runs, and the object is not
    // touched after it, so the callback may destroy its own request.
    object->isLoaded = 1;
    if (object == s.waitObject) s.waitObject = nullptr;
    s.lock.Leave(__FILE__, __LINE__);
    BRASK_ASSERT(object->userPostloadCallback);
    object->userPostloadCallback(object->userArg);
    --s.remaining;
    // Tested after a delivery, so one slow callback cannot keep the pass from making progress. The
    // unsigned difference stays right when the millisecond counter wraps.
    if (OsGetMilliseconds() - start > 20) break;
  }
  for (uint32_t i = 0; i < s.pollCallbacks.Count(); ++i) s.pollCallbacks[i]();
}

void AsyncFileReadWait(CAsyncObject* object) {
  BRASK_ASSERT(object);
  AsyncState& s = State();
  BRASK_ASSERT(!s.waiting);
  s.waiting = true;
  s.lock.Enter(__FILE__, __LINE__);
  if (object->isLoaded) {
    s.lock.Leave(__FILE__, __LINE__);
    s.waiting = false;
    return;
  }
  BRASK_ASSERT(s.waitObject == nullptr);
  s.waitObject = object;
  // A request being read is in no list and must not be linked into the queue again. One with
  // canPromote 0 stays where its owner keeps it.
  if (object != s.current.load(std::memory_order_relaxed) && object->canPromote) {
    object->link.Unlink();
    s.readList.LinkNode(object, BTPL_LINK_AFTER);
  }
  s.lock.Leave(__FILE__, __LINE__);
  ConsolePrintf("AsyncFileReadWait()\n");
  for (;;) {
    AsyncFileReadPoll();
    s.lock.Enter(__FILE__, __LINE__);
    // The test is on waitObject and not on the request, whose record may already have been
    // released by its callback.
    bool done = s.waitObject == nullptr;
    s.lock.Leave(__FILE__, __LINE__);
    if (done) break;
    OsSleep(1);
  }
  s.waiting = false;
}

bool AsyncFileReadIsBusy() {
  AsyncState& s = State();
  s.lock.Enter(__FILE__, __LINE__);
  bool busy = s.current.load(std::memory_order_relaxed) || s.readList.Head() || s.doneList.Head();
  s.lock.Leave(__FILE__, __LINE__);
  return busy;
}

void AsyncFileReadWaitAll() {
  AsyncState& s = State();
  ConsolePrintf("AsyncFileReadWaitAll() Enter\n");
  int32_t total = 0;
  // The total counts just what the pending callbacks report, not what is already queued.
  for (uint32_t i = 0; i < s.pendingCallbacks.Count(); ++i) total += s.pendingCallbacks[i]();
  s.remaining = total;
  while (AsyncFileReadIsBusy()) {
    AsyncFileReadPoll();
    if (s.progress) {
      // With a total of 4 and 1 remaining this gives 0.75. With a total of 0 it is 0/0, a NaN
      // turned into 0, until a delivery makes remaining -1; then 1/0 is infinite and is clamped to
      // 1.
      long double p = (static_cast<long double>(total) - s.remaining) / total;
      if (std::isnan(p)) p = 0;
      p = p < 0 ? 0 : p > 1 ? 1 : p;
      s.progress(float(p), s.progressValue);
    }
    OsSleep(1);
  }
  // The progress callback serves one call and has to be set again before the next.
  s.progress = nullptr;
  ConsolePrintf("AsyncFileReadWaitAll() Leave\n");
}

void AsyncFileReadDestroyObject(CAsyncObject* object) {
  BRASK_ASSERT(object);
  AsyncState& s = State();
  s.lock.Enter(__FILE__, __LINE__);
  // The loader still writes to the buffer and record, so wait until it lets go. By then the
  // request is in doneList, and the Unlink below removes it before a later pass can deliver it.
  if (object == s.current.load(std::memory_order_relaxed)) {
    s.lock.Leave(__FILE__, __LINE__);
    while (s.current.load(std::memory_order_acquire) == object) OsSleep(1);
    s.lock.Enter(__FILE__, __LINE__);
  }
  if (object == s.waitObject) s.waitObject = nullptr;
  object->link.Unlink();
  s.freeList.LinkNode(object, BTPL_LINK_AFTER);
  s.lock.Leave(__FILE__, __LINE__);
}

void AsyncFileReadSetProgressCallback(ASYNCPROGRESSCALLBACK callback, uint32_t userValue) {
  State().progress = callback;
  State().progressValue = userValue;
}

void AsyncFileReadRegisterPollCallback(ASYNCPOLLCALLBACK callback) {
  TSGrowableArray<ASYNCPOLLCALLBACK>& a = State().pollCallbacks;
  for (uint32_t i = 0; i < a.Count(); ++i)
    if (a[i] == callback) return;
  *a.New() = callback;
}

void AsyncFileReadRegisterPendingCallback(ASYNCPENDINGCALLBACK callback) {
  TSGrowableArray<ASYNCPENDINGCALLBACK>& a = State().pendingCallbacks;
  for (uint32_t i = 0; i < a.Count(); ++i)
    if (a[i] == callback) return;
  *a.New() = callback;
}
