/*
 * Implements the handle-based region calls on top of the geometry in RgnData.h. A call that works
 * on a region looks its handle up in one process-wide table and holds the table's lock until it
 * returns. Point, overlap and bounding queries read the source list directly, while the rectangle
 * list comes from the cover, which is rebuilt on demand after a change. The integer forms convert
 * their arguments and pass on to the float forms. A handle that names no region gives empty
 * answers.
 */
#include "SRgn.h"

#include "BTPLExport.h"
#include "RgnData.h"
#include "SErr.h"
#include "SLock.h"

#include <cmath>
#include <cstring>

// Gives the lock token a pointer type of its own, so that the compiler tells it apart from an
// HSRGN.
struct HLOCKEDRGN__ {
  int unused;
};
typedef HLOCKEDRGN__* HLOCKEDRGN;

namespace {

using RgnTable = TSExportTableSyncReuse<RGN, HSRGN, HLOCKEDRGN, CCritSect>;

// The process-wide table. Regions still alive when the program exits go with it.
struct RgnTableHolder {
  RgnTable m_table;
  ~RgnTableHolder() { m_table.Clear(); }
};

RgnTable& Table() {
  // Built on the first call, so it is ready even for a static constructor elsewhere that creates a
  // region.
  static RgnTableHolder s_holder;
  return s_holder.m_table;
}

// Holds the table's lock for one call, with the region of the handle (or null).
class LockedRgn {
public:
  explicit LockedRgn(HSRGN handle) { m_rgn = Table().Lock(handle, &m_locked); }
  ~LockedRgn() { Table().Unlock(m_locked); }
  // A copy would unlock the same token a second time.
  LockedRgn(const LockedRgn&) = delete;
  LockedRgn& operator=(const LockedRgn&) = delete;
  RGN* operator->() const { return m_rgn; }
  explicit operator bool() const { return m_rgn != nullptr; }
  RGN* Get() const { return m_rgn; }

private:
  RGN* m_rgn;
  HLOCKEDRGN m_locked;
};

// A float holds every integer only up to 2^24; beyond that the conversion rounds, so 16777217
// becomes 16777216.
RECTF ToFloat(const RECT& r) { return RECTF{float(r.minx), float(r.miny), float(r.maxx), float(r.maxy)}; }

// Truncation toward zero; a value beyond int32_t (which a float coordinate can
// easily be) saturates instead of being undefined, and NaN gives 0.
int32_t ToInt(float v) {
  if (std::isnan(v)) return 0;
  // The limit is 2^31 because INT32_MAX itself has no exact float value. The largest float below
  // it, 2147483520, still fits the cast.
  if (v >= 2147483648.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return int32_t(v);
}

RECT ToInt(const RECTF& r) { return RECT{ToInt(r.minx), ToInt(r.miny), ToInt(r.maxx), ToInt(r.maxy)}; }

}  // namespace

void SRgnCreate(HSRGN* handle, uint32_t reserved) {
  BRASK_VALIDATE(handle, "handle");
  *handle = nullptr;
  BRASK_VALIDATE(!reserved, "!reserved");
  HLOCKEDRGN locked;
  // The new entry comes back locked, so no other thread can use the region before it is cleared.
  RGN* rgn = Table().NewLock(handle, &locked);
  // A reused entry still holds its last contents.
  RgnClear(rgn);
  Table().Unlock(locked);
}

void SRgnDelete(HSRGN handle) {
  BRASK_VALIDATE(handle, "handle");
  Table().Delete(handle);
}

void SRgnClear(HSRGN handle) {
  BRASK_VALIDATE(handle, "handle");
  LockedRgn rgn(handle);
  if (rgn) RgnClear(rgn.Get());
}

void SRgnDuplicate(HSRGN orighandle, HSRGN* handle, uint32_t reserved) {
  BRASK_VALIDATE(handle, "handle");
  *handle = nullptr;
  BRASK_VALIDATE(orighandle, "orighandle");
  BRASK_VALIDATE(!reserved, "!reserved");
  LockedRgn orig(orighandle);
  if (!orig) return;
  HLOCKEDRGN locked;
  RGN* rgn = Table().NewLock(handle, &locked);
  // Every field goes across, the cached parameter answer and m_dirty included: without m_dirty the
  // copy would take an outdated cover for a current one. A field added to RGN must be added here
  // too.
  rgn->m_source = orig->m_source;
  rgn->m_combined = orig->m_combined;
  rgn->m_foundParams = orig->m_foundParams;
  rgn->m_foundParamsRect = orig->m_foundParamsRect;
  rgn->m_sequence = orig->m_sequence;
  rgn->m_dirty = orig->m_dirty;
  Table().Unlock(locked);
}

void SRgnCombineRectf(HSRGN handle, const RECTF* rect, uint32_t param, int32_t combinemode) {
  BRASK_VALIDATE(handle, "handle");
  BRASK_VALIDATE(rect, "rect");
  // The range has to be checked here, since KilledBy handles a mode it does not know like
  // SRGN_COPY.
  BRASK_VALIDATE(combinemode >= 1, "combinemode >= 1");
  BRASK_VALIDATE(combinemode <= 6, "combinemode <= 6");
  LockedRgn rgn(handle);
  if (rgn) RgnCombine(rgn.Get(), *rect, param, combinemode);
}

void SRgnCombineRect(HSRGN handle, const RECT* rect, uint32_t param, int32_t combinemode) {
  BRASK_VALIDATE(rect, "rect");
  RECTF r = ToFloat(*rect);
  SRgnCombineRectf(handle, &r, param, combinemode);
}

void SRgnGetBoundingRectf(HSRGN handle, RECTF* rect) {
  BRASK_VALIDATE(handle, "handle");
  BRASK_VALIDATE(rect, "rect");
  // Starts inside out, so that the first rectangle sets all four sides. If no source has area, the
  // box stays empty and the result is all zeros.
  RECTF bound = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
  LockedRgn rgn(handle);
  if (rgn) {
    for (uint32_t i = 0; i < rgn->m_source.Count(); ++i) {
      const _SOURCE& s = rgn->m_source[i];
      if (s.flags & SOURCE_PARAMONLY) continue;
      bound.minx = std::fmin(bound.minx, s.rect.minx);
      bound.miny = std::fmin(bound.miny, s.rect.miny);
      bound.maxx = std::fmax(bound.maxx, s.rect.maxx);
      bound.maxy = std::fmax(bound.maxy, s.rect.maxy);
    }
  }
  *rect = RgnIsEmpty(bound) ? RECTF{0, 0, 0, 0} : bound;
}

void SRgnGetBoundingRect(HSRGN handle, RECT* rect) {
  BRASK_VALIDATE(rect, "rect");
  RECTF r;
  SRgnGetBoundingRectf(handle, &r);
  *rect = ToInt(r);
}

void SRgnGetRectParamsf(HSRGN handle, const RECTF* rect, uint32_t* numparams, uint32_t* params) {
  BRASK_VALIDATE(handle, "handle");
  BRASK_VALIDATE(rect, "rect");
  BRASK_VALIDATE(numparams, "numparams");
  LockedRgn rgn(handle);
  // An empty query must stop here. RgnFindParams marks "no answer" with an empty rectangle, and a
  // query equal to that mark would be answered from outdated results.
  if (!rgn || RgnIsEmpty(*rect)) {
    *numparams = 0;
    return;
  }
  RgnUpdateCombined(rgn.Get());
  // The answer is kept for this rectangle, so asking for the count first and the values next scans
  // the sources once, unless the region changes in between.
  RgnFindParams(rgn.Get(), *rect);
  uint32_t found = rgn->m_foundParams.Count();
  if (!params) {
    *numparams = found;
    return;
  }
  // *numparams is the capacity on entry and the number stored on return: with 2 found and room for
  // 1, the earliest add is stored and 1 is reported.
  uint32_t n = found < *numparams ? found : *numparams;
  for (uint32_t i = 0; i < n; ++i) params[i] = rgn->m_foundParams[i].param;
  *numparams = n;
}

void SRgnGetRectParams(HSRGN handle, const RECT* rect, uint32_t* numparams, uint32_t* params) {
  BRASK_VALIDATE(rect, "rect");
  RECTF r = ToFloat(*rect);
  SRgnGetRectParamsf(handle, &r, numparams, params);
}

void SRgnGetRectsf(HSRGN handle, uint32_t* numrects, RECTF* buffer) {
  BRASK_VALIDATE(handle, "handle");
  BRASK_VALIDATE(numrects, "numrects");
  LockedRgn rgn(handle);
  if (!rgn) {
    *numrects = 0;
    return;
  }
  RgnUpdateCombined(rgn.Get());
  uint32_t total = rgn->m_combined.Count();
  if (!buffer) {
    *numrects = total;
    return;
  }
  uint32_t n = total < *numrects ? total : *numrects;
  // memcpy must not get a null pointer even for zero bytes, and an empty array may have no
  // storage.
  if (n) memcpy(buffer, rgn->m_combined.Ptr(), n * sizeof(RECTF));
  *numrects = n;
}

void SRgnGetRects(HSRGN handle, uint32_t* numrects, RECT* buffer) {
  static_assert(sizeof(RECT) == sizeof(RECTF), "the integer buffer holds the float rectangles first");
  BRASK_VALIDATE(numrects, "numrects");
  if (!buffer) {
    SRgnGetRectsf(handle, numrects, nullptr);
    return;
  }
  // The float rectangles go into the caller's buffer and are converted in place;
  // memcpy keeps the two views of each element apart.
  SRgnGetRectsf(handle, numrects, reinterpret_cast<RECTF*>(buffer));
  // *numrects is now the number stored, so elements past it are left alone.
  for (uint32_t i = 0; i < *numrects; ++i) {
    RECTF f;
    memcpy(&f, &buffer[i], sizeof(f));
    RECT r = ToInt(f);
    memcpy(&buffer[i], &r, sizeof(r));
  }
}

int32_t SRgnIsPointInRegionf(HSRGN handle, float x, float y) {
  BRASK_VALIDATE(handle, "handle");
  LockedRgn rgn(handle);
  if (!rgn) return 0;
  for (uint32_t i = 0; i < rgn->m_source.Count(); ++i) {
    const _SOURCE& s = rgn->m_source[i];
    if (s.flags & SOURCE_PARAMONLY) continue;
    // Half-open on both axes: where [0,1) and [1,2) meet, x = 1 belongs to the second only.
    if (s.rect.minx <= x && x < s.rect.maxx && s.rect.miny <= y && y < s.rect.maxy) return 1;
  }
  return 0;
}

int32_t SRgnIsPointInRegion(HSRGN handle, int32_t x, int32_t y) {
  return SRgnIsPointInRegionf(handle, float(x), float(y));
}

// Tells whether the rectangle overlaps any source with positive area; it need not lie wholly
// inside, and touching an edge does not count.
int32_t SRgnIsRectInRegionf(HSRGN handle, const RECTF* rect) {
  BRASK_VALIDATE(handle, "handle");
  BRASK_VALIDATE(rect, "rect");
  LockedRgn rgn(handle);
  if (!rgn) return 0;
  for (uint32_t i = 0; i < rgn->m_source.Count(); ++i) {
    const _SOURCE& s = rgn->m_source[i];
    if (!(s.flags & SOURCE_PARAMONLY) && RgnIntersects(*rect, s.rect)) return 1;
  }
  return 0;
}

int32_t SRgnIsRectInRegion(HSRGN handle, const RECT* rect) {
  BRASK_VALIDATE(rect, "rect");
  RECTF r = ToFloat(*rect);
  return SRgnIsRectInRegionf(handle, &r);
}

void SRgnOffsetf(HSRGN handle, float dx, float dy) {
  BRASK_VALIDATE(handle, "handle");
  LockedRgn rgn(handle);
  if (!rgn) return;
  for (uint32_t i = 0; i < rgn->m_source.Count(); ++i) {
    RECTF& r = rgn->m_source[i].rect;
    r.minx += dx;
    r.maxx += dx;
    r.miny += dy;
    r.maxy += dy;
  }
  // Only the sources were moved, so both the cover and the cached parameter answer are out of
  // date.
  rgn->m_dirty = 1;
  rgn->m_foundParamsRect = RGN_DEAD_RECT;
}

void SRgnOffset(HSRGN handle, int32_t dx, int32_t dy) { SRgnOffsetf(handle, float(dx), float(dy)); }

void SRgnDestroy() { Table().Clear(); }
