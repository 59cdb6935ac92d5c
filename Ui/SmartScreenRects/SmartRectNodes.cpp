/*
 * Gives each distinct rectangle of a search a number, its index in the node array, and finds that
 * number again through a hash table. A slot counts as filled only while its stamp equals the
 * current one, so Reset empties the table by raising the stamp. Growing rebuilds the slots alone,
 * so numbers already handed out stay valid.
 */
#include "SmartRectNodes.h"

#include <cstring>

namespace {

constexpr uint32_t kNone = UINT32_MAX;
constexpr uint32_t kFirstSlots = 256;

struct BITS {
  uint64_t low;
  uint64_t high;
};

// The rectangle's four floats as they are stored: -0 and 0 are different places, as
// are two different not-a-numbers, so a place found again behaves exactly the same.
BITS Bits(const NQuorrel::CRect& rect) {
  float values[4] = {rect.miny, rect.minx, rect.maxy, rect.maxx};
  BITS bits;
  memcpy(&bits, values, sizeof(bits));
  return bits;
}

uint32_t Hash(const BITS& bits) {
  uint64_t h = bits.low * 0x9E3779B97F4A7C15ull ^ bits.high * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return uint32_t(h >> 32);
}

}  // namespace

void CSmartRectNodes::Reset() {
  m_nodes.SetCount(0);
  if (++m_stamp == 0) {
    // At the wrap every slot is emptied once.
    for (uint32_t i = 0; i < m_slots.Count(); ++i) m_slots[i].stamp = 0;
    // Zero stays the mark of an emptied slot, so the live stamp restarts at 1.
    m_stamp = 1;
  }
}

void CSmartRectNodes::Free() {
  m_nodes.Clear();
  m_slots.Clear();
}

uint32_t CSmartRectNodes::Find(const NQuorrel::CRect& rect, uint32_t* slot) const {
  const BITS bits = Bits(rect);
  const uint32_t mask = m_slots.Count() - 1;
  const SLOT* slots = m_slots.Ptr();
  // The mask wraps the probe, which needs a power of two; it ends because Intern keeps at least
  // half the slots empty.
  for (uint32_t i = Hash(bits) & mask;; i = (i + 1) & mask) {
    if (slots[i].stamp != m_stamp) {
      *slot = i;
      return kNone;
    }
    const BITS other = Bits(m_nodes.Ptr()[slots[i].id].rect);
    if (other.low == bits.low && other.high == bits.high) return slots[i].id;
  }
}

void CSmartRectNodes::Grow() {
  const uint32_t count = m_slots.Count() ? m_slots.Count() * 2 : kFirstSlots;
  m_slots.SetCount(0);
  m_slots.SetCount(count);
  for (uint32_t id = 0; id < m_nodes.Count(); ++id) {
    uint32_t slot = 0;
    Find(m_nodes.Ptr()[id].rect, &slot);
    m_slots[slot] = SLOT{m_stamp, id};
  }
}

uint32_t CSmartRectNodes::Intern(const NQuorrel::CRect& rect) {
  // The first call sees no slots and makes 256, so Find never runs on an empty table; the 129th
  // place (258 > 256) doubles them to 512.
  if ((m_nodes.Count() + 1) * 2 > m_slots.Count()) Grow();
  uint32_t slot = 0;
  const uint32_t found = Find(rect, &slot);
  if (found != kNone) return found;
  const uint32_t id = m_nodes.Count();
  *m_nodes.New() = SMARTRECTNODE{rect, SMARTRECTNODE::UNSEEN, {}};
  m_slots[slot] = SLOT{m_stamp, id};
  return id;
}
