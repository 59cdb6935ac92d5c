// One grid's rectangles in the order they were recorded, with an index of screen cells
// so that the first one a rectangle overlaps is found among its neighbours instead of
// among them all: a search asks that once per place it tries, and a crowded town holds
// hundreds of rectangles.
// Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Quorrel/CRect.h"

class CSmartRectIndex {
public:
  static constexpr uint32_t NONE = UINT32_MAX;

  // Forgets the rectangles; the memory is kept.
  void Clear();
  // Forgets the rectangles and frees the memory.
  void Free();
  // Records rect after the others.
  void Add(const NQuorrel::CRect& rect);

  uint32_t Count() const { return m_rects.Count(); }
  const NQuorrel::CRect& operator[](uint32_t i) const { return m_rects[i]; }
  // The first rectangle from number `from` on that rect overlaps (shared edges do not
  // overlap), or NONE.
  uint32_t FirstOverlap(const NQuorrel::CRect& rect, uint32_t from = 0) const;

private:
  // Cells over 0 to 1 layout units each way (the screen is never larger); a coordinate
  // outside falls in the nearest cell, which keeps every overlap inside shared cells.
  static constexpr uint32_t CELLS_X = 20;
  static constexpr uint32_t CELLS_Y = 40;

  // A rectangle's entry in one cell's list, which runs in recording order; it holds a
  // copy of the rectangle, so a walk reads one list.
  struct ENTRY {
    NQuorrel::CRect rect;
    uint32_t index;
    uint32_t next;  // 1 + the next entry of the cell, 0 at its end
  };

  static uint32_t CellX(float x);
  static uint32_t CellY(float y);

  TSGrowableArray<NQuorrel::CRect> m_rects;
  TSGrowableArray<ENTRY> m_entries;
  uint32_t m_head[CELLS_X * CELLS_Y] = {};  // 1 + the cell's first entry, 0 when empty
  uint32_t m_tail[CELLS_X * CELLS_Y] = {};  // 1 + its last entry, while it has one
};
