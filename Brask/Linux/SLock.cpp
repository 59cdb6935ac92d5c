/*
 * Wraps a pthread mutex of the recursive kind: a thread already inside may enter again, and must
 * call Leave once for each successful entry.
 */
#include "SLock.h"

CCritSect::CCritSect() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&m_mutex, &attr);
  pthread_mutexattr_destroy(&attr);
}

CCritSect::~CCritSect() { pthread_mutex_destroy(&m_mutex); }

void CCritSect::Enter() { pthread_mutex_lock(&m_mutex); }

void CCritSect::Leave() { pthread_mutex_unlock(&m_mutex); }

bool CCritSect::TryEnter() { return pthread_mutex_trylock(&m_mutex) == 0; }
