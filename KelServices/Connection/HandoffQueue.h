// Records handed from a network thread to the main thread: appended under a lock and
// taken all at once, so the taker works through them without holding it. The records
// are SMemAlloc'd with a leading `T* m_next`; the queue frees what is left in it.
#pragma once

#include "SLock.h"
#include "SMem.h"

template <class T>
class HandoffQueue {
public:
  HandoffQueue() = default;
  HandoffQueue(const HandoffQueue&) = delete;
  HandoffQueue& operator=(const HandoffQueue&) = delete;
  ~HandoffQueue() { Free(TakeAll()); }

  void Push(T* node) {
    node->m_next = nullptr;
    m_lock.Enter();
    if (m_last)
      m_last->m_next = node;
    else
      m_first = node;
    m_last = node;
    m_lock.Leave();
  }

  // The records in the order they came; the queue is empty afterwards.
  T* TakeAll() {
    m_lock.Enter();
    T* node = m_first;
    m_first = m_last = nullptr;
    m_lock.Leave();
    return node;
  }

  void Drop() { Free(TakeAll()); }

  // Frees a taken list.
  static void Free(T* node) {
    while (node) {
      T* next = node->m_next;
      SMemFree(node, __FILE__, __LINE__, 0);
      node = next;
    }
  }

private:
  CCritSect m_lock;
  T* m_first = nullptr;
  T* m_last = nullptr;
};
