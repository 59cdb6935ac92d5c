// The distinct places the searches in one grid have met since it was last emptied.
// A search queues the same place many times (a pattern names each of its two
// directions twice, and different pushes land on the same spot), and searches from
// nearby texts meet the same places again; what a place does next depends on it and
// the grid's rectangles alone. Rectangles are only added until the grid is emptied,
// so a place that overlaps one keeps its first overlap and its pushes: each is worked
// out once, and the queue holds numbers into this table.
// Main thread only.
#pragma once

#include <cstdint>
#include <cstring>

#include "BTPLArray.h"
#include "Quorrel/CRect.h"

struct SMARTRECTNODE {
  // OUTSIDE: beyond the usable area; FREE: overlaps none of the grid's first `hit`
  // rectangles; BLOCKED: overlaps rectangle `hit` first. Kept apart from the places,
  // a byte each: a search mostly takes places it already knows are blocked, and their
  // states stay in the nearest cache.
  enum STATE : uint8_t { UNSEEN, OUTSIDE, FREE, BLOCKED };
  static constexpr uint32_t NONE = UINT32_MAX;
  NQuorrel::CRect rect;
  uint32_t hit;
  uint32_t failed;  // a search from here that found nothing free: its key (FailKey), else 0
};

class CSmartRectNodes {
public:
  // Forgets the places; the memory is kept.
  void Reset();
  uint32_t Count() const { return m_nodes.Count(); }
  // Frees the memory.
  void Free();
  // The number of the place rect, bit for bit (-0 and 0 are different places, as are
  // two different not-a-numbers, so a place found again behaves exactly the same); a
  // new one starts UNSEEN. Inline, so that a place just computed stays in registers: a
  // rectangle written member by member and read back whole waits for the writes.
  uint32_t Intern(const NQuorrel::CRect& rect) {
    const uint64_t low = Bits(rect.miny) | Bits(rect.minx) << 32;
    const uint64_t high = Bits(rect.maxy) | Bits(rect.maxx) << 32;
    if ((m_nodes.Count() + 1) * 2 > m_slots.Count()) Grow();
    const uint32_t mask = m_slots.Count() - 1;
    SLOT* slots = m_slots.Ptr();
    uint32_t i = Hash(low, high) & mask;
    for (; slots[i].stamp == m_stamp; i = (i + 1) & mask) {
      if (slots[i].low == low && slots[i].high == high) return slots[i].id;
    }
    const uint32_t id = m_nodes.Count();
    if (id == m_nodes.Capacity()) {
      // The arrays' own growth step is small and fixed: the places double instead.
      const uint32_t more = id ? id : 64;
      m_nodes.Reserve(more, false);
      m_states.Reserve(more, false);
      m_children.SetCount((id + more) * 4);
    }
    SMARTRECTNODE* node = m_nodes.New();
    node->rect = rect;
    node->failed = 0;
    *m_states.New() = SMARTRECTNODE::UNSEEN;
    uint32_t* children = m_children.Ptr() + id * 4;
    for (uint32_t d = 0; d < 4; ++d) children[d] = SMARTRECTNODE::NONE;
    slots[i] = SLOT{m_stamp, id, low, high};
    return id;
  }

  SMARTRECTNODE& operator[](uint32_t id) { return m_nodes.Ptr()[id]; }
  SMARTRECTNODE::STATE& State(uint32_t id) { return m_states.Ptr()[id]; }
  // BLOCKED: the place push (a place's number times four plus a direction) leads to;
  // NONE until needed. Kept apart like the states: a search mostly reads these two.
  uint32_t& Child(uint32_t push) { return m_children.Ptr()[push]; }

private:
  // A slot keeps its place's bits, so a probe reads the table alone.
  struct SLOT {
    uint32_t stamp;  // the search that filled it; other stamps mean empty
    uint32_t id;
    uint64_t low;
    uint64_t high;
  };

  static uint64_t Bits(float v) {
    uint32_t bits;
    memcpy(&bits, &v, sizeof(bits));
    return bits;
  }
  static uint32_t Hash(uint64_t low, uint64_t high) {
    uint64_t h = low * 0x9E3779B97F4A7C15ull ^ high * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return uint32_t(h >> 32);
  }
  // Doubles the slots (at most half full) and files every place again.
  void Grow();

  TSGrowableArray<SMARTRECTNODE> m_nodes;
  TSGrowableArray<SMARTRECTNODE::STATE> m_states;
  TSFixedArray<uint32_t> m_children;  // four a place, by direction
  TSFixedArray<SLOT> m_slots;         // open addressing, a power of two
  uint32_t m_stamp = 1;
};
