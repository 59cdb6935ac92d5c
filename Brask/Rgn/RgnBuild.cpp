// Combining rectangles into a region, the non-overlapping cover and the parameter
// query.
#include "RgnData.h"

#include <algorithm>

namespace {

// Overlap or contact along a's upper or right edge.
bool Meets(const RECTF& a, const RECTF& b) {
  return a.minx < b.maxx && a.miny < b.maxy && a.maxx >= b.minx && a.maxy >= b.miny;
}

bool IsDead(const RECTF& r) { return RgnEqual(r, RGN_DEAD_RECT); }

void Kill(_SOURCE& s) {
  s.rect = RGN_DEAD_RECT;
  s.param = 0;
  s.sequence = 0xFFFFFFFFu;
}

void AppendSource(RGN* rgn, const RECTF& rect, uint32_t param, uint32_t sequence, uint32_t flags) {
  *rgn->m_source.New() = _SOURCE{rect, param, sequence, flags};
}

// The five pieces of r and s: below and above the common band, then the band's
// left part, right part and the overlap. Each piece lies wholly inside or wholly
// outside each of the two.
void Cut(const RECTF& r, const RECTF& s, RECTF pieces[5]) {
  const RECTF& lower = r.miny <= s.miny ? r : s;
  const RECTF& taller = r.maxy >= s.maxy ? r : s;
  float maxMiny = std::max(r.miny, s.miny);
  float minMaxy = std::min(r.maxy, s.maxy);
  pieces[0] = {lower.minx, lower.miny, lower.maxx, maxMiny};
  pieces[1] = {taller.minx, minMaxy, taller.maxx, taller.maxy};
  pieces[2] = {std::min(r.minx, s.minx), maxMiny, std::max(r.minx, s.minx), minMaxy};
  pieces[3] = {std::min(r.maxx, s.maxx), maxMiny, std::max(r.maxx, s.maxx), minMaxy};
  pieces[4] = {std::max(r.minx, s.minx), maxMiny, std::min(r.maxx, s.maxx), minMaxy};
}

// Cuts r against the old sources from index i up to end and appends its pieces,
// marked SOURCE_NEW, plus SOURCE_OVERLAP for those inside an old source. The old
// sources are left as they are here: cutting them as well while r's pieces are still
// on their way would hide the cut parts from r's later pieces, and those parts
// would miss their overlap marks.
void SplitNew(RGN* rgn, uint32_t i, uint32_t end, const RECTF& r, uint32_t param, uint32_t sequence, bool inside) {
  for (; i < end; ++i) {
    const RECTF s = rgn->m_source[i].rect;
    if (IsDead(s) || !Meets(r, s)) continue;
    if (RgnEqual(r, s)) {
      inside = true;
      continue;
    }
    RECTF pieces[5];
    Cut(r, s, pieces);
    for (const RECTF& piece : pieces) {
      if (!RgnIsEmpty(piece) && RgnIntersects(piece, r))
        SplitNew(rgn, i + 1, end, piece, param, sequence, inside || RgnIntersects(piece, s));
    }
    return;
  }
  AppendSource(rgn, r, param, sequence, SOURCE_NEW | (inside ? SOURCE_OVERLAP : 0));
}

// Cuts every old source that overlaps r into the part inside r (marked
// SOURCE_OVERLAP) and the parts outside, which keep their flags.
void SplitOld(RGN* rgn, uint32_t end, const RECTF& r) {
  for (uint32_t i = 0; i < end; ++i) {
    _SOURCE s = rgn->m_source[i];
    if (IsDead(s.rect) || !RgnIntersects(r, s.rect)) continue;
    uint32_t flags = s.flags & ~(SOURCE_NEW | SOURCE_OVERLAP);
    if (s.rect.minx >= r.minx && s.rect.miny >= r.miny && s.rect.maxx <= r.maxx && s.rect.maxy <= r.maxy) {
      rgn->m_source[i].flags = flags | SOURCE_OVERLAP;
      continue;
    }
    RECTF pieces[5];
    Cut(r, s.rect, pieces);
    for (const RECTF& piece : pieces) {
      if (!RgnIsEmpty(piece) && RgnIntersects(piece, s.rect))
        AppendSource(rgn, piece, s.param, s.sequence, flags | (RgnIntersects(piece, r) ? SOURCE_OVERLAP : 0));
    }
    Kill(rgn->m_source[i]);
  }
}

bool KilledBy(int32_t combinemode, uint32_t flags) {
  switch (combinemode) {
    case SRGN_AND: return !(flags & SOURCE_OVERLAP);
    case SRGN_XOR: return flags & SOURCE_OVERLAP;
    case SRGN_DIFF: return flags & (SOURCE_NEW | SOURCE_OVERLAP);
    default:  // SRGN_COPY
      return !(flags & SOURCE_NEW);
  }
}

// Adds n to the cover without overlapping the rectangles from index i up to end.
void AddWithoutOverlap(TSGrowableArray<RECTF>& combined, uint32_t i, uint32_t end, const RECTF& n) {
  for (; i < end; ++i) {
    RECTF e = combined[i];
    if (!Meets(n, e)) continue;
    float bandMin = std::max(e.miny, n.miny);
    float bandMax = std::min(e.maxy, n.maxy);
    const RECTF pieces[4] = {
        {n.minx, n.miny, n.maxx, e.miny},    // below e
        {n.minx, e.maxy, n.maxx, n.maxy},    // above e
        {n.minx, bandMin, e.minx, bandMax},  // left of e
        {e.maxx, bandMin, n.maxx, bandMax},  // right of e
    };
    for (const RECTF& piece : pieces) {
      if (!RgnIsEmpty(piece)) AddWithoutOverlap(combined, i + 1, end, piece);
    }
    return;
  }
  *combined.New() = n;
}

// Joins neighbours that share a whole edge; side by side neighbours with
// overlapping heights are cut so that their common band becomes one rectangle.
void Merge(TSGrowableArray<RECTF>& combined) {
  for (uint32_t i = 1; i < combined.Count(); ++i) {
    for (uint32_t j = 0; j < i; ++j) {
      RECTF a = combined[i];
      RECTF b = combined[j];
      if (IsDead(a)) break;
      if (IsDead(b)) continue;
      if (a.minx == b.minx && a.maxx == b.maxx && (a.miny == b.maxy || b.miny == a.maxy)) {
        combined[i].miny = std::min(a.miny, b.miny);
        combined[i].maxy = std::max(a.maxy, b.maxy);
        combined[j] = RGN_DEAD_RECT;
        break;
      }
      if (a.minx != b.maxx && b.minx != a.maxx) continue;
      if (a.miny == b.miny && a.maxy == b.maxy) {
        combined[i].minx = std::min(a.minx, b.minx);
        combined[i].maxx = std::max(a.maxx, b.maxx);
        combined[j] = RGN_DEAD_RECT;
        break;
      }
      if (b.maxy > a.miny && a.maxy > b.miny) {
        const RECTF pieces[5] = {
            {a.minx, a.miny, a.maxx, b.miny},
            {b.minx, b.miny, b.maxx, a.miny},
            {a.minx, b.maxy, a.maxx, a.maxy},
            {b.minx, a.maxy, b.maxx, b.maxy},
            {std::min(a.minx, b.minx), std::max(a.miny, b.miny), std::max(a.maxx, b.maxx), std::min(a.maxy, b.maxy)},
        };
        for (const RECTF& piece : pieces) {
          if (!RgnIsEmpty(piece)) *combined.New() = piece;
        }
        combined[i] = RGN_DEAD_RECT;
        combined[j] = RGN_DEAD_RECT;
        break;
      }
    }
  }
}

}  // namespace

void RgnClear(RGN* rgn) {
  // SetCount(0) keeps the storage for the region's next use.
  rgn->m_source.SetCount(0);
  rgn->m_combined.SetCount(0);
  rgn->m_foundParams.SetCount(0);
  rgn->m_foundParamsRect = RGN_DEAD_RECT;
  rgn->m_sequence = 0;
  rgn->m_dirty = 0;
}

void RgnCombine(RGN* rgn, const RECTF& rect, uint32_t param, int32_t combinemode) {
  if (combinemode == SRGN_OR || combinemode == SRGN_PARAMONLY) {
    if (!RgnIsEmpty(rect)) {
      ++rgn->m_sequence;
      AppendSource(rgn, rect, param, rgn->m_sequence, combinemode == SRGN_PARAMONLY ? SOURCE_PARAMONLY : 0);
    }
  } else {
    if (!RgnIsEmpty(rect)) {
      ++rgn->m_sequence;
      uint32_t end = rgn->m_source.Count();
      SplitNew(rgn, 0, end, rect, param, rgn->m_sequence, false);
      SplitOld(rgn, end, rect);
    }
    for (uint32_t i = 0; i < rgn->m_source.Count(); ++i) {
      _SOURCE& s = rgn->m_source[i];
      if (KilledBy(combinemode, s.flags)) Kill(s);
      s.flags = 0;
    }
    for (uint32_t i = 0; i < rgn->m_source.Count();) {
      if (RgnIsEmpty(rgn->m_source[i].rect)) {
        uint32_t last = rgn->m_source.Count() - 1;
        rgn->m_source[i] = rgn->m_source[last];
        rgn->m_source.SetCount(last);
      } else {
        ++i;
      }
    }
  }
  rgn->m_dirty = 1;
  rgn->m_foundParamsRect = RGN_DEAD_RECT;
}

void RgnUpdateCombined(RGN* rgn) {
  if (!rgn->m_dirty) return;
  TSGrowableArray<RECTF>& combined = rgn->m_combined;
  combined.SetCount(0);
  for (uint32_t i = 0; i < rgn->m_source.Count(); ++i) {
    const _SOURCE& s = rgn->m_source[i];
    if (!(s.flags & SOURCE_PARAMONLY)) AddWithoutOverlap(combined, 0, combined.Count(), s.rect);
  }
  Merge(combined);
  std::sort(combined.Ptr(), combined.Ptr() + combined.Count(), [](const RECTF& a, const RECTF& b) {
    bool deadA = IsDead(a);
    bool deadB = IsDead(b);
    if (deadA != deadB) return deadB;
    if (a.maxy != b.maxy) return a.maxy < b.maxy;
    return a.minx < b.minx;
  });
  uint32_t count = combined.Count();
  while (count && RgnIsEmpty(combined[count - 1])) --count;
  combined.SetCount(count);
  rgn->m_dirty = 0;
}

void RgnFindParams(RGN* rgn, const RECTF& query) {
  if (RgnEqual(query, rgn->m_foundParamsRect)) return;
  TSGrowableArray<_FOUNDPARAM>& found = rgn->m_foundParams;
  found.SetCount(0);
  for (uint32_t i = 0; i < rgn->m_source.Count(); ++i) {
    const _SOURCE& s = rgn->m_source[i];
    if (!RgnIntersects(query, s.rect)) continue;
    bool seen = false;
    for (uint32_t k = 0; k < found.Count() && !seen; ++k) seen = found[k].sequence == s.sequence;
    if (!seen) *found.New() = _FOUNDPARAM{s.param, s.sequence};
  }
  std::sort(found.Ptr(), found.Ptr() + found.Count(),
            [](const _FOUNDPARAM& a, const _FOUNDPARAM& b) { return a.sequence < b.sequence; });
  rgn->m_foundParamsRect = query;
}
