#include "SLock.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "SClock.h"
#include "SInterlocked.h"
#include "SLockLazy.h"
#include "SLockPlatform.h"

namespace {

// One tracking entry. With 8-byte pointers the record is wider than five 32-bit words;
// nothing outside this file sees its layout.
struct TrackEntry {
  uint32_t time;  // milliseconds of the interval clock when the entry was made
  uint32_t threadId;
  uint32_t next;  // next entry of the same lock, 0 ends the list
  const char* file;
  uint32_t lineFlags;  // bits 0-29 line, bit 30 write, bit 31 taken
};

constexpr uint32_t kTrackEntries = 256;
constexpr uint32_t kLineMask = 0x3FFFFFFFu;
constexpr uint32_t kWriteFlag = 0x40000000u;
constexpr uint32_t kTakenFlag = 0x80000000u;

// Zero-filled static data, so that locks constructed by other static constructors
// can register before this file's constructors would have run.
SLazyMutex s_trackLock;
TrackEntry s_track[kTrackEntries];
uint32_t s_freeHead;
CDebugLock* s_lockList;

void InitTrackTable() {
  memset(s_track, 0, sizeof(s_track));
  // Entry 0 is never used, so that index 0 can mean "none".
  for (uint32_t i = 1; i < kTrackEntries; ++i) s_track[i].next = (i + 1 < kTrackEntries) ? i + 1 : 0;
  s_freeHead = 1;
}

void TrackEnter() { SLazyMutexEnter(&s_trackLock, PTHREAD_MUTEX_DEFAULT, InitTrackTable); }
void TrackLeave() { SLazyMutexLeave(&s_trackLock); }

uint32_t TrackMilliseconds() { return static_cast<uint32_t>(SClockGetMicroseconds() / 1000u); }

void ReportBadNext(const void* lock, uint32_t index) {
  SDebugPrintf("%s(%u) : CDebugLock:%08x: entry has bad next %u\n", __FILE__, static_cast<uint32_t>(__LINE__),
               static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lock)), index);
}

}  // namespace

// ---- lazily created mutexes -------------------------------------------------------

bool SLazyMutexEnter(int32_t* spin, pthread_mutex_t** mutex, pthread_mutex_t* storage, int type, void (*onCreate)()) {
  bool created = false;
  // The acquire load pairs with the release store below: a thread that sees the
  // pointer also sees the initialised mutex (and table) behind it.
  if (!__atomic_load_n(mutex, __ATOMIC_ACQUIRE)) {
    while (SInterlockedExchange(spin, 1) != 0) {
    }
    if (!__atomic_load_n(mutex, __ATOMIC_RELAXED)) {
      pthread_mutexattr_t attr;
      pthread_mutexattr_init(&attr);
      pthread_mutexattr_settype(&attr, type);
      pthread_mutex_init(storage, &attr);
      pthread_mutexattr_destroy(&attr);
      if (onCreate) onCreate();
      __atomic_store_n(mutex, storage, __ATOMIC_RELEASE);
      created = true;
    }
    __atomic_store_n(spin, 0, __ATOMIC_RELEASE);
  }
  pthread_mutex_lock(__atomic_load_n(mutex, __ATOMIC_ACQUIRE));
  return created;
}

void SLazyMutexLeave(pthread_mutex_t** mutex) { pthread_mutex_unlock(__atomic_load_n(mutex, __ATOMIC_ACQUIRE)); }

// The pointer member is the lazy mutex's own, seen as the POSIX type it points to.
bool CLazyCritSect::Enter() {
  return SLazyMutexEnter(&m_spin, reinterpret_cast<pthread_mutex_t**>(&m_mutex), SPlatformMutex(m_storage),
                         PTHREAD_MUTEX_RECURSIVE, nullptr);
}

void CLazyCritSect::Leave() { SLazyMutexLeave(reinterpret_cast<pthread_mutex_t**>(&m_mutex)); }

// ---- CCritSect --------------------------------------------------------------------

CCritSect::CCritSect() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(SPlatformMutex(m_mutex), &attr);
  pthread_mutexattr_destroy(&attr);
}

CCritSect::~CCritSect() { pthread_mutex_destroy(SPlatformMutex(m_mutex)); }

void CCritSect::Enter() { pthread_mutex_lock(SPlatformMutex(m_mutex)); }

void CCritSect::Leave() { pthread_mutex_unlock(SPlatformMutex(m_mutex)); }

bool CCritSect::TryEnter() { return pthread_mutex_trylock(SPlatformMutex(m_mutex)) == 0; }

// ---- CDebugLock and CDebugSCritSect -----------------------------------------------

CDebugLock::CDebugLock() : m_first(0), m_prev(nullptr), m_next(nullptr) {
  TrackEnter();
  m_next = s_lockList;
  if (s_lockList) s_lockList->m_prev = this;
  s_lockList = this;
  TrackLeave();
}

CDebugLock::~CDebugLock() {
  TrackEnter();
  if (m_prev) {
    m_prev->m_next = m_next;
  } else {
    s_lockList = m_next;
  }
  if (m_next) m_next->m_prev = m_prev;

  // Give the lock's entries back to the free list.
  while (m_first) {
    uint32_t index = m_first;
    if (index >= kTrackEntries) {
      ReportBadNext(this, index);
      m_first = 0;
      break;
    }
    m_first = s_track[index].next;
    s_track[index].threadId = 0;
    s_track[index].next = s_freeHead;
    s_freeHead = index;
  }
  TrackLeave();
}

CDebugSCritSect::CDebugSCritSect() = default;

CDebugSCritSect::~CDebugSCritSect() = default;

void CDebugSCritSect::Enter(const char* file, int32_t line) { m_critsect.Enter(); }

void CDebugSCritSect::Leave(const char* file, int32_t line) { m_critsect.Leave(); }

bool CDebugSCritSect::TryEnter() { return m_critsect.TryEnter(); }

void CDebugSCritSect::DumpAllEntries() {
  TrackEnter();
  SDebugPrintf("%s(%u) : CDebugSCritSect:DumpAllEntries\n", __FILE__, static_cast<uint32_t>(__LINE__));
  for (CDebugLock* lock = s_lockList; lock; lock = lock->m_next) {
    uint32_t now = TrackMilliseconds();
    uint32_t* link = &lock->m_first;
    while (*link) {
      uint32_t index = *link;
      if (index >= kTrackEntries) {
        ReportBadNext(lock, index);
        *link = 0;  // cut the damaged list here
        break;
      }
      const TrackEntry& entry = s_track[index];
      SDebugPrintf("%s(%u) : CDebugLock:%08x: tid:%03x %c %c t:%u\n", entry.file ? entry.file : "(null)",
                   entry.lineFlags & kLineMask, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lock)),
                   entry.threadId, (entry.lineFlags & kWriteFlag) ? 'W' : 'R',
                   (entry.lineFlags & kTakenFlag) ? 'T' : 'F', now - entry.time);  // unsigned: survives the wrap
      link = &s_track[index].next;
    }
  }
  TrackLeave();
}

// ---- SRWLock ----------------------------------------------------------------------

SRWLock::SRWLock() { pthread_rwlock_init(SPlatformRWLock(m_lock), nullptr); }

SRWLock::~SRWLock() { pthread_rwlock_destroy(SPlatformRWLock(m_lock)); }

void SRWLock::Enter(int32_t forWriting, const char* file, int32_t line) {
  if (forWriting) {
    pthread_rwlock_wrlock(SPlatformRWLock(m_lock));
  } else {
    pthread_rwlock_rdlock(SPlatformRWLock(m_lock));
  }
}

bool SRWLock::TryEnter(int32_t forWriting) {
  return (forWriting ? pthread_rwlock_trywrlock(SPlatformRWLock(m_lock))
                     : pthread_rwlock_tryrdlock(SPlatformRWLock(m_lock))) == 0;
}

void SRWLock::Leave(int32_t forWriting, const char* file, int32_t line) {
  pthread_rwlock_unlock(SPlatformRWLock(m_lock));
}

// ---- SDebugPrintf -----------------------------------------------------------------

int32_t SDebugPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int32_t result = vfprintf(stderr, format, args);
  va_end(args);
  return result;
}
