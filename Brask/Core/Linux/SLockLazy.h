// Lazily created mutexes shared by the lock module, the thread table and the
// lock-tracking table: plain zero-filled data that creates its mutex on first use.
// Private to the base library's Linux code.
#pragma once

#include <pthread.h>

#include <cstdint>

struct SLazyMutex {
  int32_t spin;            // 0 free, 1 busy while the mutex is being created
  pthread_mutex_t* mutex;  // null until created; atomic acquire/release access
  pthread_mutex_t storage;
};

// Creates the mutex when needed (of the given pthread type, after which onCreate runs
// under the spin flag when it is not null) and locks it. True when this call created it.
bool SLazyMutexEnter(int32_t* spin, pthread_mutex_t** mutex, pthread_mutex_t* storage, int type, void (*onCreate)());
inline bool SLazyMutexEnter(SLazyMutex* lock, int type, void (*onCreate)()) {
  return SLazyMutexEnter(&lock->spin, &lock->mutex, &lock->storage, type, onCreate);
}
// Unlocks a mutex taken by SLazyMutexEnter.
void SLazyMutexLeave(pthread_mutex_t** mutex);
inline void SLazyMutexLeave(SLazyMutex* lock) { SLazyMutexLeave(&lock->mutex); }
