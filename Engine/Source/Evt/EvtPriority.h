// Priority queues of the event system: binary min-heaps of records that carry their
// own priority (and with it their place in the heap) at a fixed offset.
//
// TSTimerPriority orders 32-bit ticks by their signed difference, so the order
// survives the wrap of the tick counter as long as two values are less than 2^31
// apart. No locks; the owners guard the queues.
#pragma once

#include <cstddef>
#include <cstdint>

#include "BTPLArray.h"

class CSBasePriorityQueue;

// Called before appending one element: a full array doubles its room. A growable
// array of pointers otherwise grows by a fixed step of 32 and moves every element each
// time, which makes arming many timers quadratic; doubling keeps it linear.
template <class T>
void EvtReserveAhead(TSGrowableArray<T>& array) {
  if (array.Count() == array.Capacity()) array.Reserve(array.Count() ? array.Count() : 1, false);
}

// A record's place in a queue: the queue (null while not queued) and its index.
class CSBasePriority {
public:
  virtual ~CSBasePriority() = default;
  // True when this record comes before other or ties with it.
  virtual bool Precedes(const CSBasePriority& other) const = 0;

  bool IsQueued() const { return m_queue != nullptr; }

  CSBasePriorityQueue* m_queue = nullptr;
  uint32_t m_index = 0;
};

template <class T>
class TSTimerPriority : public CSBasePriority {
public:
  bool Precedes(const CSBasePriority& other) const override {
    return static_cast<int32_t>(static_cast<uint32_t>(m_val - static_cast<const TSTimerPriority&>(other).m_val)) <= 0;
  }

  T m_val = 0;
};

class CSBasePriorityQueue {
public:
  explicit CSBasePriorityQueue(uint32_t priorityOffset) : m_priorityOffset(priorityOffset) {}
  CSBasePriorityQueue(const CSBasePriorityQueue&) = delete;
  CSBasePriorityQueue& operator=(const CSBasePriorityQueue&) = delete;
  // Elements still queued are let go (their place cleared), not freed.
  ~CSBasePriorityQueue();

  uint32_t Count() const { return m_data.Count(); }
  // The earliest element, or null.
  void* Top() const { return m_data.Count() ? m_data.Ptr()[0] : nullptr; }
  void* At(uint32_t index) const { return m_data[index]; }

  // Adds an element that is in no queue; among equals the older stays above it.
  void Push(void* element);
  // Removes and returns the earliest element, or null.
  void* Pop();
  // Removes the element at index and returns it.
  void* Remove(uint32_t index);
  // Takes every element out.
  void Clear();

  CSBasePriority* Priority(void* element) const {
    return reinterpret_cast<CSBasePriority*>(static_cast<char*>(element) + m_priorityOffset);
  }

private:
  void Place(void* element, uint32_t index);
  void SiftUp(uint32_t index);
  void SiftDown(uint32_t index);

  uint32_t m_priorityOffset;
  TSGrowableArray<void*> m_data;
};

// A queue of T records whose priority is the member PRIO.
template <class T, class P, P T::*PRIO>
class TSPriorityQueue : public CSBasePriorityQueue {
public:
  TSPriorityQueue() : CSBasePriorityQueue(Offset()) {}

  T* Top() const { return static_cast<T*>(CSBasePriorityQueue::Top()); }
  T* Pop() { return static_cast<T*>(CSBasePriorityQueue::Pop()); }
  T* At(uint32_t index) const { return static_cast<T*>(CSBasePriorityQueue::At(index)); }
  void Push(T* element) { CSBasePriorityQueue::Push(element); }
  // Takes element out of this queue when it is queued here.
  void Unqueue(T* element) {
    CSBasePriority* priority = &(element->*PRIO);
    if (priority->m_queue == this) Remove(priority->m_index);
  }

private:
  // T may have virtual operations, so offsetof does not apply; an aligned probe
  // address gives the member's distance.
  static uint32_t Offset() {
    T* probe = reinterpret_cast<T*>(uintptr_t(alignof(T)) << 12);
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&(probe->*PRIO)) - reinterpret_cast<uintptr_t>(probe));
  }
};
