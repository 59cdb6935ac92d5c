// CPriorityQ<T, B>: a binary heap of plain elements in a CDynTable, largest first.
// B is a default-constructible test: B()(a, b) is true when a ranks at least as high
// as b.
#pragma once

#include <cstdint>

#include "Quorrel/CDynTable.h"

namespace NQuorrel {

template <class T, class B>
class CPriorityQ : public CDynTable<T> {
public:
  // Element 0 is a placeholder that is never read; the heap is elements 1 .. iused - 1.
  CPriorityQ(uint32_t capacity, uint32_t growStep, uint32_t reserve = 0, const char* f = nullptr, int32_t l = 0)
      : CDynTable<T>(capacity, growStep, reserve, f, l) {
    CMEMBLOCK_CHECK(this->IsValid(), "\"CPriorityQ<T, B>: construction of base class failed.\"");
    CMEMBLOCK_CHECK(this->Grow(nullptr, 1), "Grow()");
  }

  // Queued elements (the placeholder not counted).
  uint32_t Size() const { return this->Count() - 1; }

  // Inserts e; a newcomer rises past parents it ranks at least as high as. False, and
  // the queue unchanged, when the table cannot grow.
  bool Push(const T& e) {
    if (!this->Grow(nullptr, 1)) return false;
    T* h = this->Elements();
    uint32_t i = this->iused - 1;
    while (i > 1 && B()(e, h[i / 2])) {
      h[i] = h[i / 2];
      i /= 2;
    }
    h[i] = e;
    return true;
  }

  // Takes out the highest-ranked element; fatal when the queue is empty.
  T Pop() {
    T result = (*this)[1];
    T taken = (*this)[this->iused - 1];
    this->Remove(this->iused - 1, 1);
    uint32_t n = this->iused;
    if (n > 1) {
      T* h = this->Elements();
      uint32_t i = 1;
      for (;;) {
        uint32_t j = 2 * i;
        if (j >= n) break;
        if (j + 1 < n && B()(h[j + 1], h[j])) ++j;
        if (B()(taken, h[j])) break;
        h[i] = h[j];
        i = j;
      }
      h[i] = taken;
    }
    return result;
  }
};

}  // namespace NQuorrel
