// Lock classes of the base library over POSIX threads.
// CCritSect is recursive: the holder may enter again and must leave as often.
#pragma once

#include <pthread.h>

class CCritSect {
public:
  CCritSect();
  ~CCritSect();
  CCritSect(const CCritSect&) = delete;
  CCritSect& operator=(const CCritSect&) = delete;

  void Enter();
  void Leave();
  // True when the lock was taken without waiting.
  bool TryEnter();

private:
  pthread_mutex_t m_mutex;
};
