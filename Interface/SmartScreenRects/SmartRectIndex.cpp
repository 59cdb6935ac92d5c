/*
 * Files a copy of each rectangle in every screen cell it touches and answers a first-overlap query
 * from the lists of the cells the queried rectangle touches. Add appends in ascending number, and
 * FirstOverlap relies on that order to leave a list early. Clear and Free reset the heads along
 * with the entries they number into.
 */
#include "SmartRectIndex.h"

#include <cstring>

namespace {

bool Overlaps(const NQuorrel::CRect& a, const NQuorrel::CRect& g) {
  return a.maxx > g.minx && a.minx < g.maxx && a.maxy > g.miny && a.miny < g.maxy;
}

// The cell of coordinate v with count cells over 0 to 1; monotonic, so two ranges that
// overlap map to cell ranges that share a cell.
uint32_t Cell(float v, uint32_t count) {
  // For example, x = 0.33 over 20 cells gives 6.6, so cell 6.
  const float c = v * float(count);
  // Negated so that a not-a-number also goes to cell 0 instead of reaching the cast, which is
  // undefined for it.
  if (!(c > 0.0f)) return 0;
  if (c >= float(count - 1)) return count - 1;
  return uint32_t(c);
}

}  // namespace

uint32_t CSmartRectIndex::CellX(float x) { return Cell(x, CELLS_X); }
uint32_t CSmartRectIndex::CellY(float y) { return Cell(y, CELLS_Y); }

void CSmartRectIndex::Clear() {
  m_rects.SetCount(0);
  m_entries.SetCount(0);
  // Tails may stay stale: Add reads one only where the head is nonzero.
  memset(m_head, 0, sizeof(m_head));
}

void CSmartRectIndex::Free() {
  m_rects.Clear();
  m_entries.Clear();
  memset(m_head, 0, sizeof(m_head));
}

void CSmartRectIndex::Add(const NQuorrel::CRect& rect) {
  const uint32_t index = m_rects.Count();
  *m_rects.New() = rect;
  for (uint32_t y = CellY(rect.miny), y1 = CellY(rect.maxy); y <= y1; ++y) {
    for (uint32_t x = CellX(rect.minx), x1 = CellX(rect.maxx); x <= x1; ++x) {
      const uint32_t cell = y * CELLS_X + x;
      *m_entries.New() = ENTRY{rect, index, 0};
      const uint32_t entry = m_entries.Count();
      if (m_head[cell])
        m_entries[m_tail[cell] - 1].next = entry;
      else
        m_head[cell] = entry;
      m_tail[cell] = entry;
    }
  }
}

uint32_t CSmartRectIndex::FirstOverlap(const NQuorrel::CRect& rect, uint32_t from) const {
  const ENTRY* entries = m_entries.Ptr();
  uint32_t best = NONE;
  for (uint32_t y = CellY(rect.miny), y1 = CellY(rect.maxy); y <= y1; ++y) {
    for (uint32_t x = CellX(rect.minx), x1 = CellX(rect.maxx); x <= x1; ++x) {
      // A cell's list ascends: its first overlap is its only candidate.
      for (uint32_t e = m_head[y * CELLS_X + x]; e; e = entries[e - 1].next) {
        const ENTRY& entry = entries[e - 1];
        // The lowest number found in earlier cells bounds this walk; NONE, the largest value, cuts
        // nothing short.
        if (entry.index >= best) break;
        if (entry.index < from) continue;
        if (Overlaps(rect, entry.rect)) {
          best = entry.index;
          break;
        }
      }
    }
  }
  return best;
}
