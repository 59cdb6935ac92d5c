// Glyph records and the first-fit cells of a page row.
#include "Gx/Font/GxuFontGlyph.h"

#include "Gx/GxApi/GxApi.h"
#include "SErr.h"
#include "SMem.h"

// Clearing the pointer makes a second call do nothing. It also makes this call harmless after
// TakeBitmap, which leaves m_data null in the record it took from.
void GLYPHRENDERDATA::Free() {
  if (m_data) SMEM_FREE(m_data);
  m_data = nullptr;
}

// Moves the rendered bitmap out of the record instead of copying it: the old bitmap is freed
// first, and the record's pointer is nulled so that just one of the two frees the block. The
// metrics are plain copies and stay readable in the record.
void GLYPHBITMAPDATA::TakeBitmap(GLYPHRENDERDATA* record, uint32_t margin) {
  FreeBitmap();
  m_data = record->m_data;
  record->m_data = nullptr;
  m_dataSize = record->m_size;
  m_glyphWidth = record->m_width;
  m_glyphHeight = record->m_height;
  m_glyphPitch = record->m_pitch;
  m_positionX = record->m_bearing;
  m_yOffset = record->m_yOffset;
  m_yStart = static_cast<uint32_t>(record->m_yStart);
  m_glyphAdvance = record->m_advance;
  // The cell is wider than the glyph by the margin: 10 pixels with a margin of 2 take 12 columns.
  // Row allocation and texture coordinates both use this width.
  m_glyphCellWidth = m_glyphWidth + margin;
  m_flags |= GLYPH_WAITING_DRAW;
  if (record->m_advanceInPixels) m_flags |= GLYPH_ADVANCE_PIXELS;
}

void GLYPHBITMAPDATA::FreeBitmap() {
  if (m_data) SMEM_FREE(m_data);
  m_data = nullptr;
}

// Converts the cell's pixel place to fractions of a 256-pixel page. Row 2 with glyphSide 16 spans
// v from 32/256 = 0.125 to 48/256 = 0.1875.
void CHARCODEDESC::SetTextureCoords(uint32_t row, uint32_t glyphSide) {
  BRASK_ASSERT(bitmapData);
  BRASK_ASSERT(glyphSide);
  BRASK_ASSERT(bitmapData->m_glyphCellWidth);
  // Read once: whether the device samples texel centres on pixel edges.
  static const bool s_correct = !GxCaps().m_pixelCenterOnEdge;
  bitmapData->m_topV = static_cast<float>(row * glyphSide) / 256.0f;
  bitmapData->m_bottomV = static_cast<float>((row + 1) * glyphSide) / 256.0f;
  bitmapData->m_leftU = static_cast<float>(glyphStartPixel) / 256.0f;
  bitmapData->m_rightU = static_cast<float>(glyphStartPixel + bitmapData->m_glyphCellWidth) / 256.0f;
  // 1/512 is half a texel, so both side edges move inwards to texel centres. A cell of 12 columns
  // starting at 10 then runs from 10.5/256 to 21.5/256.
  if (s_correct) {
    bitmapData->m_leftU += 1.0f / 512.0f;
    bitmapData->m_rightU -= 1.0f / 512.0f;
  }
  bitmapData->m_flags |= GLYPH_TEXCOORDS_VALID;
}

TEXTURECACHEROW::~TEXTURECACHEROW() { Clear(); }

void TEXTURECACHEROW::Clear() {
  // The font frees the cells themselves (they are in its tables); the row only forgets them.
  m_head = m_tail = nullptr;
  m_widestFreeSlot = 256;
}

// Both end points are inclusive, hence the extra 1: an end at 19 and a next start at 25 leave the
// 5 pixels 20 to 24. The arithmetic is unsigned, so cells must stay sorted and must not overlap.
uint32_t TEXTURECACHEROW::GapAfter(const CHARCODEDESC* c) const {
  BRASK_ASSERT(c->ValidBlockEndPoints());
  if (!c->m_rowNext) return 255 - c->glyphEndPixel;
  BRASK_ASSERT(c->m_rowNext->ValidBlockEndPoints());
  return c->m_rowNext->glyphStartPixel - c->glyphEndPixel - 1;
}

uint32_t TEXTURECACHEROW::GapBefore(const CHARCODEDESC* c) const {
  BRASK_ASSERT(c->ValidBlockEndPoints());
  if (!c->m_rowPrev) return c->glyphStartPixel;
  BRASK_ASSERT(c->m_rowPrev->ValidBlockEndPoints());
  return c->glyphStartPixel - c->m_rowPrev->glyphEndPixel - 1;
}

// Takes the gap before the head once, then the gap after each cell, so no gap is missed.
// AllocateCell refuses requests on this figure alone, so it must not be smaller than the true
// widest gap.
void TEXTURECACHEROW::RecomputeWidest() {
  if (!m_head) {
    m_widestFreeSlot = 256;
    return;
  }
  uint32_t widest = GapBefore(m_head);
  for (CHARCODEDESC* c = m_head; c; c = c->m_rowNext) {
    uint32_t gap = GapAfter(c);
    if (gap > widest) widest = gap;
  }
  m_widestFreeSlot = widest;
}

// Where a neighbour is missing, the row's head or tail is updated in its place. The cell is not
// deleted and m_widestFreeSlot is left stale, so the caller must recompute it.
void TEXTURECACHEROW::Unlink(CHARCODEDESC* c) {
  (c->m_rowPrev ? c->m_rowPrev->m_rowNext : m_head) = c->m_rowNext;
  (c->m_rowNext ? c->m_rowNext->m_rowPrev : m_tail) = c->m_rowPrev;
  c->m_rowPrev = c->m_rowNext = nullptr;
}

// A null before appends at the tail. The new cell's own links are set first because they read the
// old neighbour, which the last two lines overwrite.
void TEXTURECACHEROW::InsertBefore(CHARCODEDESC* c, CHARCODEDESC* before) {
  c->m_rowNext = before;
  c->m_rowPrev = before ? before->m_rowPrev : m_tail;
  (c->m_rowPrev ? c->m_rowPrev->m_rowNext : m_head) = c;
  (before ? before->m_rowPrev : m_tail) = c;
}

// First fit: the gap before the head is tried first, then the gaps after each cell from left to
// right. Returns null, with the row's cells unchanged, when none is wide enough.
CHARCODEDESC* TEXTURECACHEROW::AllocateCell(GLYPHBITMAPDATA* data, uint32_t rowNumber, uint32_t cellHeight) {
  uint32_t w = data->m_glyphCellWidth;
  BRASK_ASSERT(w);
  if (m_widestFreeSlot < w) return nullptr;
  uint32_t first = 0;
  CHARCODEDESC* before = nullptr;
  if (!m_head) {
    first = 0;
  } else if (GapBefore(m_head) >= w) {
    BRASK_ASSERT(m_head->glyphStartPixel >= 1);
    // The cell is placed against the head, not at pixel 0. With the head at 30 and w = 12 it
    // covers 18 to 29, and 0 to 17 stay free in one piece.
    first = m_head->glyphStartPixel - w;
    before = m_head;
  } else {
    CHARCODEDESC* current = m_head;
    for (;;) {
      BRASK_ASSERT(current->ValidTextureCoords());
      if (GapAfter(current) >= w) break;
      // Getting here means the recorded widest gap was too large; correcting it lets the next
      // request of this width fail at once.
      if (!current->m_rowNext) {
        RecomputeWidest();
        return nullptr;
      }
      current = current->m_rowNext;
    }
    first = current->glyphEndPixel + 1;
    before = current->m_rowNext;
  }
  CHARCODEDESC* cell = new CHARCODEDESC;
  cell->glyphStartPixel = first;
  cell->glyphEndPixel = first + w - 1;
  InsertBefore(cell, before);
  cell->bitmapData = data;
  cell->rowNumber = rowNumber;
  cell->SetTextureCoords(rowNumber, cellHeight);
  cell->dataValid = 1;
  // An exact figure: the gaps of the whole row.
  RecomputeWidest();
  return cell;
}

// Evicts from the given cell to the right until enough pixels are counted. On return *cellPtr is
// the first cell after the evicted run, or null if the run reached the row's end.
void TEXTURECACHEROW::EvictCells(CHARCODEDESC** cellPtr, uint32_t pixelsNeeded, GxuFontCellFreed freed, void* owner) {
  CHARCODEDESC* cell = *cellPtr;
  BRASK_ASSERT(cell);
  BRASK_ASSERT(cell->bitmapData);
  BRASK_ASSERT(pixelsNeeded);
  CHARCODEDESC* c = m_head;
  while (c && c != cell) c = c->m_rowNext;
  if (!c) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "Error, can't locate cell in the row to evict!", 0, 1);
  uint32_t freedPixels = 0;
  CHARCODEDESC* next = cell;
  while (next && freedPixels < pixelsNeeded) {
    uint32_t usage = next->glyphEndPixel - next->glyphStartPixel + 1;
    BRASK_ASSERT(usage);
    // Must come before Unlink, which clears the links GapAfter reads. A 12-pixel cell followed by
    // a gap of 3 counts as 15.
    freedPixels += usage + GapAfter(next);
    // Read now because Unlink clears m_rowNext and the callback may dispose of the cell.
    CHARCODEDESC* after = next->m_rowNext;
    Unlink(next);
    freed(owner, next);
    next = after;
  }
  // The row's end came first: free from the front, counting the gaps before.
  while (freedPixels < pixelsNeeded && m_head) {
    CHARCODEDESC* front = m_head;
    freedPixels += front->glyphEndPixel - front->glyphStartPixel + 1 + GapBefore(front);
    Unlink(front);
    freed(owner, front);
  }
  BRASK_ASSERT(freedPixels >= pixelsNeeded || !m_head);
  RecomputeWidest();
  *cellPtr = next;
}
