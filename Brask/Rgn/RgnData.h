// The region record and the geometry that builds it.
#pragma once

#include "BTPLArray.h"
#include "BTPLHash.h"
#include "SRgn.h"

#include <cfloat>
#include <cstdint>

#define SOURCE_NEW 0x1u            // from the rectangle being combined (combine-time mark)
#define SOURCE_OVERLAP 0x2u        // in both the old region and that rectangle (combine-time mark)
#define SOURCE_PARAMONLY 0x10000u  // carries its parameter but no area

// One added rectangle, or a piece of one.
struct _SOURCE {
  RECTF rect;
  uint32_t param;
  uint32_t sequence;  // the number of the add that created it
  uint32_t flags;
};

struct _FOUNDPARAM {
  uint32_t param;
  uint32_t sequence;
};

struct RGN : TSHashObject<RGN, HASHKEY_NONE> {
  TSGrowableArray<_SOURCE> m_source;           // the definition
  TSGrowableArray<RECTF> m_combined;           // non-overlapping cover, rebuilt when m_dirty
  TSGrowableArray<_FOUNDPARAM> m_foundParams;  // the answer for m_foundParamsRect
  RECTF m_foundParamsRect;                     // dead value when there is no answer
  uint32_t m_sequence;                         // non-empty rectangles added since clearing
  int32_t m_dirty;
};

// The value that marks a dead entry; it is empty like any rectangle with maxx <= minx.
constexpr RECTF RGN_DEAD_RECT = {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};

inline bool RgnIsEmpty(const RECTF& r) { return !(r.maxx > r.minx) || !(r.maxy > r.miny); }
inline bool RgnEqual(const RECTF& a, const RECTF& b) {
  return a.minx == b.minx && a.miny == b.miny && a.maxx == b.maxx && a.maxy == b.maxy;
}
// Overlap with a positive area.
inline bool RgnIntersects(const RECTF& a, const RECTF& b) {
  return a.minx < b.maxx && a.miny < b.maxy && b.minx < a.maxx && b.miny < a.maxy;
}

void RgnClear(RGN* rgn);
void RgnCombine(RGN* rgn, const RECTF& rect, uint32_t param, int32_t combinemode);
// Rebuilds m_combined when m_dirty is set.
void RgnUpdateCombined(RGN* rgn);
// Fills m_foundParams for a non-empty query rectangle (or keeps the cached answer).
void RgnFindParams(RGN* rgn, const RECTF& query);
