/*
 * Empties and enlarges the hash table behind Intern; a slot counts as filled only while its stamp
 * equals m_stamp, so Reset usually empties it by a new stamp alone.
 */
#include "SmartRectNodes.h"

namespace {

constexpr uint32_t kFirstSlots = 256;

}  // namespace

void CSmartRectNodes::Reset() {
  m_nodes.SetCount(0);
  m_states.SetCount(0);
  if (++m_stamp == 0) {
    // At the wrap every slot is emptied once.
    for (uint32_t i = 0; i < m_slots.Count(); ++i) m_slots[i].stamp = 0;
    m_stamp = 1;
  }
}

void CSmartRectNodes::Free() {
  m_nodes.Clear();
  m_states.Clear();
  m_children.Clear();
  m_slots.Clear();
}

void CSmartRectNodes::Grow() {
  // With 256 slots, the 129th place brings a doubling to 512.
  const uint32_t count = m_slots.Count() ? m_slots.Count() * 2 : kFirstSlots;
  m_slots.SetCount(0);
  m_slots.SetCount(count);
  const uint32_t mask = count - 1;
  // The places are distinct, so probing needs only an empty slot, and their numbers stay valid.
  for (uint32_t id = 0; id < m_nodes.Count(); ++id) {
    const NQuorrel::CRect& rect = m_nodes[id].rect;
    const uint64_t low = Bits(rect.miny) | Bits(rect.minx) << 32;
    const uint64_t high = Bits(rect.maxy) | Bits(rect.maxx) << 32;
    uint32_t i = Hash(low, high) & mask;
    while (m_slots[i].stamp == m_stamp) i = (i + 1) & mask;
    m_slots[i] = SLOT{m_stamp, id, low, high};
  }
}
