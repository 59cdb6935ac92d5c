// The distinct places one search has met. The breadth-first search queues the same
// place many times (a pattern names each of its two directions twice, and different
// pushes land on the same spot); what a place does next depends on it alone, so it is
// worked out once and its copies in the queue are numbers into this table.
// Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Quorrel/CRect.h"

struct SMARTRECTNODE {
  enum STATE : uint32_t { UNSEEN, OUTSIDE, FREE, PUSHED };
  NQuorrel::CRect rect;
  STATE state;
  uint32_t children[4];  // PUSHED: its places pushed in the pattern's four directions
};

class CSmartRectNodes {
public:
  // Forgets the places of the last search; the memory is kept.
  void Reset();
  // Frees the memory.
  void Free();
  // The number of the place rect, bit for bit; a new one starts UNSEEN.
  uint32_t Intern(const NQuorrel::CRect& rect);

  SMARTRECTNODE& operator[](uint32_t id) { return m_nodes.Ptr()[id]; }

private:
  struct SLOT {
    uint32_t stamp;  // the search that filled it; other stamps mean empty
    uint32_t id;
  };

  uint32_t Find(const NQuorrel::CRect& rect, uint32_t* slot) const;
  void Grow();

  TSGrowableArray<SMARTRECTNODE> m_nodes;
  TSFixedArray<SLOT> m_slots;  // open addressing, a power of two, at most half full
  uint32_t m_stamp = 1;
};
