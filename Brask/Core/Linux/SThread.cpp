#include "SThread.h"

#include <errno.h>
#include <fenv.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "SClock.h"
#include "SErr.h"
#include "SLockLazy.h"
#include "SLockPlatform.h"
#include "SMem.h"
#include "SOption.h"

namespace {

struct StartBlock {
  STHREADPROC proc;
  void* param;
  uint32_t threadId;
  SSyncObject* object;
};

constexpr uint32_t s_maxthreads = 256;

// Plain zero-filled data guarded by a lazily created lock: threads may be started
// by static constructors of other files.
SLazyMutex s_tableLock;
SThreadEntry s_threads[s_maxthreads];
uint32_t s_numthreads;
uint32_t s_nextThreadId;

void TableEnter() { SLazyMutexEnter(&s_tableLock, PTHREAD_MUTEX_DEFAULT, nullptr); }
void TableLeave() { SLazyMutexLeave(&s_tableLock); }

void CopyName(char (&dest)[16], const char* name) {
  size_t length = strnlen(name, sizeof(dest) - 1);
  memcpy(dest, name, length);
  dest[length] = '\0';
}

// Table lock held.
void AppendEntry(uint32_t threadId, const char* name) {
  SThreadEntry& entry = s_threads[s_numthreads++];
  entry.inUse = 1;
  entry.threadId = threadId;
  CopyName(entry.name, name);
  entry.processId = 0;
}

// Table lock held. A thread's own entry is searched from the end: it always comes
// after the seed entries, and the "CdThreadProc" seed takes its id from an option
// value that may equal a started thread's id.
int32_t FindOwnEntry(uint32_t threadId) {
  for (uint32_t i = s_numthreads; i-- > 0;) {
    if (s_threads[i].inUse && s_threads[i].threadId == threadId) return static_cast<int32_t>(i);
  }
  return -1;
}

// Table lock held; the table is empty.
void SeedTable() {
  AppendEntry(s_nextThreadId++, "main");
  uint8_t value[8] = {};
  uint32_t length = sizeof(value);
  if (SOptionGetValue(8, value, &length)) {
    uint32_t id;
    memcpy(&id, value, sizeof(id));
    AppendEntry(id, "CdThreadProc");
  }
}

void InitObject(pthread_mutex_t* mutex, pthread_cond_t* cond) {
  pthread_mutex_init(mutex, nullptr);
  // Deadlines are measured on the monotonic clock: a wall-clock step must not stall
  // or fire a timed wait.
  pthread_condattr_t attr;
  pthread_condattr_init(&attr);
  pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
  pthread_cond_init(cond, &attr);
  pthread_condattr_destroy(&attr);
}

timespec DeadlineAfter(uint32_t timeout) {
  uint64_t deadline = SClockReadMonotonic() + static_cast<uint64_t>(timeout) * 1000u;
  timespec result;
  result.tv_sec = static_cast<time_t>(deadline / 1000000u);
  result.tv_nsec = static_cast<long>(deadline % 1000000u) * 1000;
  return result;
}

bool DeadlinePassed(const timespec& deadline) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec > deadline.tv_sec || (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec);
}

}  // namespace

// ---- thread start and table ---------------------------------------------------------

void* SThreadStart(void* arg) {
  StartBlock* block = static_cast<StartBlock*>(arg);

  // Division by zero traps in every thread of ours; the other masks stay as inherited.
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_DIVBYZERO);

  // The creator appended our entry before releasing the lock, so it is there now.
  // The kernel thread id is what a thread-directed signal (tgkill) needs.
  TableEnter();
  int32_t index = FindOwnEntry(block->threadId);
  if (index >= 0) s_threads[index].processId = static_cast<int32_t>(SGetCurrentThreadId());
  TableLeave();

  block->proc(block->param);

  // Only this thread's own entry goes: a seed that happens to share the id stays.
  TableEnter();
  index = FindOwnEntry(block->threadId);
  if (index >= 0) {
    memmove(&s_threads[index], &s_threads[index + 1], (s_numthreads - index - 1) * sizeof(SThreadEntry));
    --s_numthreads;
    memset(&s_threads[s_numthreads], 0, sizeof(SThreadEntry));
  }
  TableLeave();

  if (SSyncObject* object = block->object) {
    pthread_mutex_lock(SPlatformMutex(object->m_mutex));
    object->m_state = 1;
    // Woken under the mutex: a waiter that sees the state may destroy the object as
    // soon as it has the mutex, so nothing may touch it after the unlock.
    pthread_cond_broadcast(SPlatformCond(object->m_cond));
    pthread_mutex_unlock(SPlatformMutex(object->m_mutex));
  }

  SMemFree(block, __FILE__, __LINE__);
  return nullptr;
}

uintptr_t SCreateThread(STHREADPROC proc, void* param, SSyncObject* object, const char* name) {
  if (!name) name = "";

  TableEnter();
  if (s_numthreads == 0) SeedTable();

  StartBlock* block = static_cast<StartBlock*>(SMemAlloc(sizeof(StartBlock), __FILE__, __LINE__));
  block->proc = proc;
  block->param = param;
  block->threadId = s_nextThreadId++;
  block->object = object;

  if (object) {
    // The object's mutex and condition variable were set up by its constructor;
    // setting them up again here could break a waiter already asleep on them.
    pthread_mutex_lock(SPlatformMutex(object->m_mutex));
    object->m_state = 0;
    pthread_mutex_unlock(SPlatformMutex(object->m_mutex));
  }

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t handle;
  int rc = pthread_create(&handle, &attr, SThreadStart, block);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    TableLeave();
    errno = rc;
    perror("pthread_create");
    SMemFree(block, __FILE__, __LINE__);
    return 0;
  }

  if (s_numthreads >= s_maxthreads) {
    // Leave the lock first: the crash handling's stack dump takes it on this thread.
    TableLeave();
    SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "s_numthreads < s_maxthreads", 0, 1);
  }
  AppendEntry(block->threadId, name);
  TableLeave();
  return static_cast<uintptr_t>(handle);
}

void SThreadEnumerate(void (*proc)(const SThreadEntry* entry, void* context), void* context) {
  TableEnter();
  for (uint32_t i = 0; i < s_numthreads; ++i) proc(&s_threads[i], context);
  TableLeave();
}

uint32_t SGetCurrentProcessId() { return static_cast<uint32_t>(getpid()); }

int32_t SGetCurrentThreadPriority() { return 0; }

void SSetCurrentThreadPriority(int32_t priority) {}

// ---- waitable objects ---------------------------------------------------------------

SSyncObject::SSyncObject() : m_kind(0), m_state(0), m_maxCount(0) {
  InitObject(SPlatformMutex(m_mutex), SPlatformCond(m_cond));
}

SSyncObject::~SSyncObject() {
  pthread_cond_destroy(SPlatformCond(m_cond));
  pthread_mutex_destroy(SPlatformMutex(m_mutex));
}

SSyncObject::SSyncObject(const SSyncObject& other) { Copy(); }

SSyncObject& SSyncObject::operator=(const SSyncObject& other) { Copy(); }

void SSyncObject::Copy() {
  fputs("SSyncObject::Copy", stdout);
  fflush(stdout);
  BRASK_ASSERT(0);
  __builtin_unreachable();
}

bool SSyncObject::IsValid() const { return m_kind >= SYNC_KIND_MANUAL_EVENT && m_kind <= SYNC_KIND_THREAD; }

void SSyncObject::Close() {}

uint32_t SSyncObject::Wait(uint32_t timeout) {
  timespec deadline = {};
  if (timeout == SYNC_INFINITE) {
    if (pthread_mutex_lock(SPlatformMutex(m_mutex)) != 0) return SYNC_WAIT_FAILED;
  } else {
    deadline = DeadlineAfter(timeout);
    for (;;) {
      int rc = pthread_mutex_trylock(SPlatformMutex(m_mutex));
      if (rc == 0) break;
      if (rc != EBUSY) return SYNC_WAIT_FAILED;
      if (DeadlinePassed(deadline)) return SYNC_WAIT_TIMEOUT;
      timespec zero = {0, 0};
      nanosleep(&zero, nullptr);
    }
  }

  if (m_kind == SYNC_KIND_MUTEX) return SYNC_WAIT_OBJECT_0;  // the caller keeps the mutex

  while (m_state == 0) {
    // A poll must not sleep: a timed wait on a deadline already past still
    // costs the kernel's timer slack.
    if (timeout == 0) {
      pthread_mutex_unlock(SPlatformMutex(m_mutex));
      return SYNC_WAIT_TIMEOUT;
    }
    int rc = (timeout == SYNC_INFINITE)
                 ? pthread_cond_wait(SPlatformCond(m_cond), SPlatformMutex(m_mutex))
                 : pthread_cond_timedwait(SPlatformCond(m_cond), SPlatformMutex(m_mutex), &deadline);
    if (rc == ETIMEDOUT) {
      // A timed wait may consume a wake-up and still report the time-out; when the
      // object was signalled meanwhile, take it, or that wake-up would be lost to
      // the other waiters.
      if (m_state != 0) break;
      pthread_mutex_unlock(SPlatformMutex(m_mutex));
      return SYNC_WAIT_TIMEOUT;
    }
    if (rc != 0) {
      pthread_mutex_unlock(SPlatformMutex(m_mutex));
      return SYNC_WAIT_FAILED;
    }
  }

  if (m_kind == SYNC_KIND_AUTO_EVENT) {
    m_state = 0;
  } else if (m_kind == SYNC_KIND_SEMAPHORE) {
    --m_state;
  }
  pthread_mutex_unlock(SPlatformMutex(m_mutex));
  return SYNC_WAIT_OBJECT_0;
}

uint32_t SSyncObjectWaitForMultiple(uint32_t count, SSyncObject** objects, int32_t waitAll, uint32_t timeout) {
  if (count == 0) return SYNC_WAIT_FAILED;
  if (count > 1) {
    char chars[5] = {};
    bool printable = true;
    for (int i = 0; i < 4; ++i) {
      chars[i] = static_cast<char>((count >> (24 - 8 * i)) & 0xFF);
      if (chars[i] < 0x20 || chars[i] > 0x7E) printable = false;
    }
    BRASK_ASSERTF(count <= 1, "count <= 1: count = %u (0x%08X)%s%s%s", count, count, printable ? " '" : "",
                  printable ? chars : "", printable ? "'" : "");
  }
  return objects[0]->Wait(timeout);
}

uint32_t SSyncObjectWaitForMultiple(uint32_t count, SSyncObject* objects, int32_t waitAll, uint32_t timeout) {
  if (count == 0) return SYNC_WAIT_FAILED;
  BRASK_ASSERT(count <= 1);
  return objects[0].Wait(timeout);
}

// ---- kinds --------------------------------------------------------------------------

SEvent::SEvent(int32_t manualReset, int32_t initialState) {
  m_kind = manualReset ? SYNC_KIND_MANUAL_EVENT : SYNC_KIND_AUTO_EVENT;
  m_state = initialState ? 1 : 0;
}

int32_t SEvent::Set() {
  pthread_mutex_lock(SPlatformMutex(m_mutex));
  m_state = 1;
  // Woken under the mutex so that a waiter that passes may destroy the event at once.
  if (m_kind == SYNC_KIND_AUTO_EVENT) {
    pthread_cond_signal(SPlatformCond(m_cond));
  } else {
    pthread_cond_broadcast(SPlatformCond(m_cond));
  }
  pthread_mutex_unlock(SPlatformMutex(m_mutex));
  return 1;
}

int32_t SEvent::Reset() {
  pthread_mutex_lock(SPlatformMutex(m_mutex));
  m_state = 0;
  pthread_mutex_unlock(SPlatformMutex(m_mutex));
  return 1;
}

SMutex::SMutex(int32_t initialOwner) {
  m_kind = SYNC_KIND_MUTEX;
  if (initialOwner) pthread_mutex_lock(SPlatformMutex(m_mutex));
}

SMutex::SMutex(int32_t initialOwner, const char* name) {
  SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "\"Named mutexes not supported\" == 0", 0, 1);
}

int32_t SMutex::Release() {
  pthread_mutex_unlock(SPlatformMutex(m_mutex));
  return 1;
}

SSemaphore::SSemaphore(uint32_t initialCount, uint32_t maximumCount) {
  m_kind = SYNC_KIND_SEMAPHORE;
  m_state = static_cast<int32_t>(initialCount);
  m_maxCount = maximumCount;
}

int32_t SSemaphore::Release(uint32_t count) {
  pthread_mutex_lock(SPlatformMutex(m_mutex));
  // Compared without the sum, which could wrap past the maximum.
  uint32_t current = static_cast<uint32_t>(m_state);
  if (current > m_maxCount || count > m_maxCount - current) {
    pthread_mutex_unlock(SPlatformMutex(m_mutex));
    return 0;
  }
  m_state = static_cast<int32_t>(current + count);
  if (count >= 2) {
    pthread_cond_broadcast(SPlatformCond(m_cond));
  } else {
    pthread_cond_signal(SPlatformCond(m_cond));
  }
  pthread_mutex_unlock(SPlatformMutex(m_mutex));
  return 1;
}

SThread::SThread() = default;

bool SThread::Create(STHREADPROC proc, void* param, SThread* thread, const char* name) {
  thread->m_kind = SYNC_KIND_THREAD;
  thread->m_state = 0;
  thread->m_maxCount = 0;
  // The name is not recorded in the thread table.
  return SCreateThread(proc, param, thread, nullptr) != 0;
}
