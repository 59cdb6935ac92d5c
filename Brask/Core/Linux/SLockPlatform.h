// The POSIX objects behind the lock storage of SLock.h. Private to the base library's
// Linux code.
#pragma once

#include <pthread.h>

#include "SLock.h"

static_assert(sizeof(SMutexStorage) == sizeof(pthread_mutex_t) && alignof(SMutexStorage) >= alignof(pthread_mutex_t),
              "SMutexStorage must hold a pthread_mutex_t");
static_assert(sizeof(SRWLockStorage) == sizeof(pthread_rwlock_t) &&
                  alignof(SRWLockStorage) >= alignof(pthread_rwlock_t),
              "SRWLockStorage must hold a pthread_rwlock_t");
static_assert(sizeof(SCondStorage) == sizeof(pthread_cond_t) && alignof(SCondStorage) >= alignof(pthread_cond_t),
              "SCondStorage must hold a pthread_cond_t");

inline pthread_mutex_t* SPlatformMutex(SMutexStorage& storage) {
  return reinterpret_cast<pthread_mutex_t*>(storage.m_bytes);
}
inline pthread_rwlock_t* SPlatformRWLock(SRWLockStorage& storage) {
  return reinterpret_cast<pthread_rwlock_t*>(storage.m_bytes);
}
inline pthread_cond_t* SPlatformCond(SCondStorage& storage) {
  return reinterpret_cast<pthread_cond_t*>(storage.m_bytes);
}
