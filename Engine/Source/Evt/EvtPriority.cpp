#include "Evt/EvtPriority.h"

CSBasePriorityQueue::~CSBasePriorityQueue() { Clear(); }

void CSBasePriorityQueue::Place(void* element, uint32_t index) {
  m_data.Ptr()[index] = element;
  Priority(element)->m_index = index;
}

void CSBasePriorityQueue::Push(void* element) {
  CSBasePriority* priority = Priority(element);
  BRASK_ASSERT(!priority->m_queue);
  priority->m_queue = this;
  EvtReserveAhead(m_data);
  *m_data.New() = element;
  Place(element, m_data.Count() - 1);
  SiftUp(m_data.Count() - 1);
}

void CSBasePriorityQueue::SiftUp(uint32_t index) {
  void* element = m_data.Ptr()[index];
  CSBasePriority* priority = Priority(element);
  while (index > 0) {
    uint32_t parent = (index - 1) / 2;
    void* above = m_data.Ptr()[parent];
    // A parent that ties with the element stays above it.
    if (Priority(above)->Precedes(*priority)) break;
    Place(above, index);
    index = parent;
  }
  Place(element, index);
}

void CSBasePriorityQueue::SiftDown(uint32_t index) {
  uint32_t count = m_data.Count();
  void* element = m_data.Ptr()[index];
  CSBasePriority* priority = Priority(element);
  for (;;) {
    uint32_t left = 2 * index + 1;
    if (left >= count) break;
    uint32_t right = left + 1;
    uint32_t child = left;
    if (right < count && Priority(m_data.Ptr()[right])->Precedes(*Priority(m_data.Ptr()[left]))) child = right;
    void* below = m_data.Ptr()[child];
    if (priority->Precedes(*Priority(below))) break;
    Place(below, index);
    index = child;
  }
  Place(element, index);
}

void* CSBasePriorityQueue::Pop() { return m_data.Count() ? Remove(0) : nullptr; }

void* CSBasePriorityQueue::Remove(uint32_t index) {
  void* element = m_data[index];
  CSBasePriority* priority = Priority(element);
  priority->m_queue = nullptr;
  priority->m_index = 0;
  uint32_t last = m_data.Count() - 1;
  void* moved = m_data.Ptr()[last];
  m_data.SetCount(last);
  if (index == last) return element;
  Place(moved, index);
  // An element taken from the middle may leave a hole that the last one must fill
  // upward, not only downward.
  SiftDown(index);
  SiftUp(Priority(moved)->m_index);
  return element;
}

void CSBasePriorityQueue::Clear() {
  for (uint32_t i = 0; i < m_data.Count(); ++i) {
    CSBasePriority* priority = Priority(m_data.Ptr()[i]);
    priority->m_queue = nullptr;
    priority->m_index = 0;
  }
  m_data.SetCount(0);
}
