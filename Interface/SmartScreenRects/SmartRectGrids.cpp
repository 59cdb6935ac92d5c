#include "SmartRectGrids.h"

#include <cmath>

#include "BTPLArray.h"
#include "Base/ScreenUnits.h"
#include "ConsoleVar.h"
#include "Frame/CLayoutFrame.h"
#include "SErr.h"
#include "SmartRectIndex.h"
#include "SmartRectNodes.h"
#include "SmartScreenRects.h"

namespace {

// A grid's rectangles and the places its searches have met, with the screen size
// those places were judged for: a resize or emptying the grid forgets them.
struct GRID {
  CSmartRectIndex rects;
  CSmartRectNodes places;
  float width = 0.0f;
  float height = 0.0f;
};
GRID s_grids[NUM_SRECTGRIDS];
// The running search's queue of pushes, each a place's number (into its grid's
// places) times four plus a direction. Its storage is kept between searches, so a
// search allocates only when it needs more room than any before it.
TSGrowableArray<uint32_t> s_queue;

const SRECTDIRECTION s_testDirections[9][NUM_TESTDIRECTIONS] = {
    {SRECTDIR_UP, SRECTDIR_RIGHT, SRECTDIR_DOWN, SRECTDIR_LEFT},     // nothing hit
    {SRECTDIR_LEFT, SRECTDIR_UP, SRECTDIR_RIGHT, SRECTDIR_UP},       // bottom
    {SRECTDIR_LEFT, SRECTDIR_DOWN, SRECTDIR_RIGHT, SRECTDIR_DOWN},   // top
    {SRECTDIR_UP, SRECTDIR_LEFT, SRECTDIR_DOWN, SRECTDIR_LEFT},      // right
    {SRECTDIR_UP, SRECTDIR_RIGHT, SRECTDIR_DOWN, SRECTDIR_RIGHT},    // left
    {SRECTDIR_UP, SRECTDIR_LEFT, SRECTDIR_UP, SRECTDIR_LEFT},        // right and bottom
    {SRECTDIR_UP, SRECTDIR_RIGHT, SRECTDIR_UP, SRECTDIR_RIGHT},      // left and bottom
    {SRECTDIR_DOWN, SRECTDIR_LEFT, SRECTDIR_DOWN, SRECTDIR_LEFT},    // right and top
    {SRECTDIR_DOWN, SRECTDIR_RIGHT, SRECTDIR_DOWN, SRECTDIR_RIGHT},  // left and top
};

float ScreenWidth() { return ScreenNormToDiagonalX(1.0f); }
float ScreenHeight() { return ScreenNormToDiagonalY(1.0f); }

// The usable area's size, from the screen's current size: a resize changes it at once.
float ViewableWidth() { return ScreenWidth(); }
float ViewableHeight() { return (ScreenHeight() - SRECT_BORDER_TOP) - SRECT_BORDER_BOTTOM; }

float Width(const NQuorrel::CRect& r) { return r.maxx - r.minx; }
float Height(const NQuorrel::CRect& r) { return r.maxy - r.miny; }

bool SameRect(const NQuorrel::CRect& a, const NQuorrel::CRect& b) {
  return a.maxy == b.maxy && a.minx == b.minx && a.miny == b.miny && a.maxx == b.maxx;
}

// Searched only when it is a real rectangle that fits the usable area.
bool Searchable(const NQuorrel::CRect& rect) {
  if (!CheckRect(rect, false)) return false;
  const float width = Width(rect);
  const float height = Height(rect);
  return width > 0.0f && height > 0.0f && width < ViewableWidth() && height < ViewableHeight();
}

// The rectangle pushed off g in direction. The leading edge lands exactly on g's edge, so
// rounding cannot leave a sliver of overlap behind.
NQuorrel::CRect Pushed(NQuorrel::CRect rect, const NQuorrel::CRect& g, SRECTDIRECTION direction) {
  switch (direction) {
    case SRECTDIR_UP:
      rect.maxy += g.maxy - rect.miny;
      rect.miny = g.maxy;
      break;
    case SRECTDIR_LEFT:
      rect.minx -= rect.maxx - g.minx;
      rect.maxx = g.minx;
      break;
    case SRECTDIR_RIGHT:
      rect.maxx += g.maxx - rect.minx;
      rect.minx = g.maxx;
      break;
    case SRECTDIR_DOWN:
      rect.miny -= rect.maxy - g.miny;
      rect.maxy = g.miny;
      break;
  }
  return rect;
}

// Brings what place id does when a search takes it up to date with the grid, from
// UNSEEN or FREE: lies outside the usable area, overlaps nothing, or overlaps a first
// rectangle that would push it. A free place has to learn only of rectangles added
// since it was found free.
SMARTRECTNODE::STATE Settle(GRID& grid, uint32_t id) {
  SMARTRECTNODE& node = grid.places[id];
  SMARTRECTNODE::STATE& state = grid.places.State(id);
  if (state == SMARTRECTNODE::UNSEEN && RectOutsideBorder(node.rect, nullptr, true) != 0) {
    state = SMARTRECTNODE::OUTSIDE;
    return state;
  }
  const uint32_t from = state == SMARTRECTNODE::FREE ? node.hit : 0;
  const uint32_t hit = grid.rects.FirstOverlap(node.rect, from);
  state = hit == CSmartRectIndex::NONE ? SMARTRECTNODE::FREE : SMARTRECTNODE::BLOCKED;
  node.hit = hit == CSmartRectIndex::NONE ? grid.rects.Count() : hit;
  return state;
}

// The place that push (a blocked place's number times four plus a direction) leads
// to, made on first need.
uint32_t MakeChild(GRID& grid, uint32_t push) {
  const SMARTRECTNODE& node = grid.places[push >> 2];
  const uint32_t child = grid.places.Intern(Pushed(node.rect, grid.rects[node.hit], SRECTDIRECTION(push & 3)));
  // Interning may have moved the table: the entry is found again.
  grid.places.Child(push) = child;
  return child;
}

uint32_t Child(GRID& grid, uint32_t push) {
  const uint32_t child = grid.places.Child(push);
  return child != SMARTRECTNODE::NONE ? child : MakeChild(grid, push);
}

// The pushes a small text's search may queue before it needs its budget (at most 81).
constexpr uint32_t SRECT_EARLY_QUEUE = 64;

// What identifies a search from a given place: its budget (at most
// SRECT_MAX_SEARCH_NODES) and its pattern; never 0.
uint32_t FailKey(uint32_t budget, uint32_t pattern) { return (budget << 4 | pattern) + 1; }

// Forgets the grid's places when they were judged for another screen size, or when
// they have grown past what a few searches need (a grid that is never emptied).
void Refresh(GRID& grid) {
  const float width = ScreenWidth();
  const float height = ScreenHeight();
  if (width == grid.width && height == grid.height && grid.places.Count() <= SRECT_MAX_SEARCH_NODES) return;
  grid.places.Reset();
  grid.width = width;
  grid.height = height;
}

}  // namespace

void SmartScreenRectsInitialize() {
  CVar_Register("showsmartrects", "Toggle display of SmartScreenRects", 0, "0", nullptr, 0, false, 0);
}

void SmartScreenRectsDestroy() {
  for (GRID& grid : s_grids) {
    grid.rects.Free();
    grid.places.Free();
  }
  s_queue.Clear();
}

void SmartScreenRectsClearAll() {
  for (uint32_t grid = 0; grid < NUM_SRECTGRIDS; ++grid) SmartScreenRectsClearGrid(grid);
}

void SmartScreenRectsClearGrid(uint32_t grid) {
  if (grid >= NUM_SRECTGRIDS) return;
  s_grids[grid].rects.Clear();
  s_grids[grid].places.Reset();
}

uint32_t SmartScreenRectsGridCount(uint32_t grid) {
  BRASK_ASSERT(grid < NUM_SRECTGRIDS);
  return s_grids[grid].rects.Count();
}

bool CheckRect(const NQuorrel::CRect& rect, bool onScreen) {
  if (!(rect.maxy >= rect.miny && rect.minx <= rect.maxx)) return false;
  if (!onScreen) return true;
  const float w = ScreenWidth();
  const float h = ScreenHeight();
  return rect.maxy >= 0.0f && rect.minx >= 0.0f && rect.miny >= 0.0f && rect.maxx >= 0.0f && rect.maxy <= h &&
         rect.miny <= h && rect.minx <= w && rect.maxx <= w;
}

uint32_t RectOutsideBorder(const NQuorrel::CRect& rect, NQuorrel::CRect* clippedRect, bool testOnly) {
  const float w = ScreenWidth();
  const float top = ScreenHeight() - SRECT_BORDER_TOP;
  uint32_t flags = 0;
  if (rect.minx < 0.0f) flags |= SRECT_HIT_LEFT;
  if (rect.maxx > w) flags |= SRECT_HIT_RIGHT;
  if (rect.maxy > top) flags |= SRECT_HIT_TOP;
  if (rect.miny < SRECT_BORDER_BOTTOM) flags |= SRECT_HIT_BOTTOM;
  if (testOnly || !clippedRect) return flags;
  const float width = Width(rect);
  const float height = Height(rect);
  NQuorrel::CRect c = rect;
  if (flags & SRECT_HIT_TOP) {
    c.maxy = top;
    c.miny = top - height;
  } else if (flags & SRECT_HIT_BOTTOM) {
    c.miny = SRECT_BORDER_BOTTOM;
    c.maxy = height + SRECT_BORDER_BOTTOM;
  }
  if (flags & SRECT_HIT_LEFT) {
    c.minx = 0.0f;
    c.maxx = width;
  } else if (flags & SRECT_HIT_RIGHT) {
    c.maxx = w;
    c.minx = w - width;
  }
  *clippedRect = c;
  return flags;
}

uint32_t SmartScreenRectsSearchPattern(uint32_t flags) {
  if (flags & SRECT_HIT_LEFT) {
    if (flags & SRECT_HIT_TOP) return 8;
    if (flags & SRECT_HIT_BOTTOM) return 6;
    return 4;
  }
  if (flags & SRECT_HIT_TOP) return (flags & SRECT_HIT_RIGHT) ? 7 : 2;
  if (flags & SRECT_HIT_RIGHT) return (flags & SRECT_HIT_BOTTOM) ? 5 : 3;
  return (flags & SRECT_HIT_BOTTOM) ? 1 : 0;
}

const SRECTDIRECTION* SmartScreenRectsPatternDirections(uint32_t pattern) {
  BRASK_ASSERT(pattern < 9);
  return s_testDirections[pattern];
}

bool SmartScreenRectsTestOverlap(uint32_t grid, NQuorrel::CRect* rect, SRECTDIRECTION direction) {
  BRASK_ASSERT(grid < NUM_SRECTGRIDS);
  const uint32_t hit = s_grids[grid].rects.FirstOverlap(*rect);
  if (hit == CSmartRectIndex::NONE) return false;
  *rect = Pushed(*rect, s_grids[grid].rects[hit], direction);
  return true;
}

uint32_t SmartScreenRectsMaxSearchNodes(const NQuorrel::CRect& rect) {
  const float height = Height(rect);
  const float width = Width(rect);
  // An empty rectangle would divide by zero: it gets no search.
  if (!(height > 0.0f) || !(width > 0.0f)) return 0;
  const double rows = std::floor(double(ScreenHeight()) / height) + 1.0;
  const double columns = std::floor(double(ScreenWidth()) / width) + 1.0;
  const double nodes = rows * columns;
  return nodes < double(SRECT_MAX_SEARCH_NODES) ? uint32_t(nodes) : SRECT_MAX_SEARCH_NODES;
}

NQuorrel::CRect SmartScreenRectsFindFreeRect(uint32_t grid, const NQuorrel::CRect& rect) {
  BRASK_ASSERT(grid < NUM_SRECTGRIDS);
  if (!Searchable(rect)) return rect;
  NQuorrel::CRect clipped;
  const uint32_t pattern = SmartScreenRectsSearchPattern(RectOutsideBorder(rect, &clipped, false));
  const SRECTDIRECTION* directions = SmartScreenRectsPatternDirections(pattern);
  GRID& g = s_grids[grid];
  // Most texts start somewhere free, and the search would take that first: it is
  // answered without the search's bookkeeping. A place that once found nothing free is
  // never free again (the grid only fills), so no failed search is skipped.
  if (RectOutsideBorder(clipped, nullptr, true) == 0 && g.rects.FirstOverlap(clipped) == CSmartRectIndex::NONE)
    return clipped;
  // Each place taken from the queue counts against the budget, its copies too. The
  // queue holds pushes, a place's number and a direction, and a push is worked out
  // when it is taken: most searches end long before their last entries. The search
  // takes at most budget entries, so nothing is queued beyond them.
  // The budget's two divisions were a sixth of a short search: a text an eighth of the
  // screen or smaller each way has a budget of at least 81 (9 rows by 9 columns), so
  // its search works it out only when it has queued SRECT_EARLY_QUEUE pushes.
  const bool small = Height(rect) * 8.0f <= ScreenHeight() && Width(rect) * 8.0f <= ScreenWidth();
  uint32_t budget = small ? 0 : SmartScreenRectsMaxSearchNodes(rect);
  if (!small && budget == 0) return rect;
  uint32_t limit = small ? SRECT_EARLY_QUEUE : budget;
  Refresh(g);
  if (s_queue.Count() < limit) s_queue.SetCount(limit);
  uint32_t* queue = s_queue.Ptr();
  const uint32_t start = g.places.Intern(clipped);
  // A search like one from here that found nothing free finds nothing again: places
  // only become blocked until the grid is emptied, and a blocked place keeps its first
  // rectangle, so the search takes the same entries. A crowd's later texts at a full
  // spot end here.
  const uint32_t failed = g.places[start].failed;
  if (failed != 0) {
    if (budget == 0) budget = SmartScreenRectsMaxSearchNodes(rect);
    if (failed == FailKey(budget, pattern)) return rect;
  }
  uint32_t head = 0;
  uint32_t tail = 1;
  while (head < tail) {
    const uint32_t push = queue[head];
    const uint32_t id = head++ == 0 ? start : Child(g, push);
    SMARTRECTNODE::STATE state = g.places.State(id);
    if (state == SMARTRECTNODE::UNSEEN || state == SMARTRECTNODE::FREE) state = Settle(g, id);
    if (state == SMARTRECTNODE::FREE) return g.places[id].rect;
    if (state == SMARTRECTNODE::OUTSIDE) continue;
    const uint32_t base = id << 2;
    if (tail + NUM_TESTDIRECTIONS > limit && limit != budget) {
      // Below the small text's least budget yet: nothing was queued or taken past it.
      if (budget == 0) budget = SmartScreenRectsMaxSearchNodes(rect);
      limit = budget;
      if (s_queue.Count() < limit) s_queue.SetCount(limit);
      queue = s_queue.Ptr();
    }
    if (tail + NUM_TESTDIRECTIONS <= limit) {
      // The usual case, unrolled: a failing search queues its whole budget this way.
      queue[tail] = base | directions[0];
      queue[tail + 1] = base | directions[1];
      queue[tail + 2] = base | directions[2];
      queue[tail + 3] = base | directions[3];
      tail += NUM_TESTDIRECTIONS;
    } else {
      for (uint32_t d = 0; tail < limit; ++d) queue[tail++] = base | directions[d];
    }
  }
  // The queue ran dry below the limit: a small text's budget was never needed until now.
  if (budget == 0) budget = SmartScreenRectsMaxSearchNodes(rect);
  g.places[start].failed = FailKey(budget, pattern);
  return rect;
}

void SmartScreenRectsFindFreePosition(uint32_t grid, const NQuorrel::CRect& rect, bool* repositioned, float* x,
                                      float* y) {
  const NQuorrel::CRect found = SmartScreenRectsFindFreeRect(grid, rect);
  if (repositioned) *repositioned = !SameRect(found, rect);
  *x = (found.minx + found.maxx) * 0.5f;
  *y = found.maxy;
}

void SmartScreenRectsAddRect(uint32_t grid, const NQuorrel::CRect& rect) {
  BRASK_ASSERT(grid < NUM_SRECTGRIDS);
  // One larger than the screen stays where it was put but blocks no other.
  if (CheckRect(rect, true)) s_grids[grid].rects.Add(rect);
}

namespace {

// Places and records rect; (x, y) is the top centre the search chose, kept on the screen.
void PlaceSteps(uint32_t grid, NQuorrel::CRect* rect, float* xOut, float* yOut) {
  const float height = std::fabs(rect->miny - rect->maxy);
  const float width = std::fabs(rect->maxx - rect->minx);
  const float halfW = width * 0.5f;
  const float halfH = height * 0.5f;
  SmartScreenRectsClampToScreen(rect);
  float x = 0.0f;
  float y = 0.0f;
  SmartScreenRectsFindFreePosition(grid, *rect, nullptr, &x, &y);
  x = std::fmin(std::fmax(x, halfW), ScreenWidth() - halfW);
  y = std::fmin(std::fmax(y, halfH), ScreenHeight() - halfH);
  rect->maxy = y;
  rect->minx = x - halfW;
  rect->miny = y - height;
  rect->maxx = x + halfW;
  SmartScreenRectsClampToScreen(rect);
  SmartScreenRectsAddRect(grid, *rect);
  *xOut = x;
  *yOut = y;
}

}  // namespace

void SmartScreenRectsPlaceInGrid(uint32_t grid, NQuorrel::CRect* rect) {
  BRASK_ASSERT(grid < NUM_SRECTGRIDS);
  if (!rect) return;
  float x = 0.0f;
  float y = 0.0f;
  PlaceSteps(grid, rect, &x, &y);
}

bool SmartScreenRectsPlaceFrame(uint32_t grid, CLayoutFrame* frame, CLayoutFrame* relative, float x, float y,
                                bool centered) {
  BRASK_ASSERT(grid < NUM_SRECTGRIDS);
  if (!frame || !relative || !frame->CanAnchorTo(relative)) return false;
  const float halfW = frame->GetWidth() * 0.5f;
  const float height = frame->GetHeight();
  NQuorrel::CRect rect;
  rect.maxy = y;
  rect.minx = x - halfW;
  rect.miny = y - height;
  rect.maxx = x + halfW;
  float placedX = 0.0f;
  float placedY = 0.0f;
  PlaceSteps(grid, &rect, &placedX, &placedY);
  frame->ClearAllPoints(false);
  frame->SetPoint(centered ? FRAMEPOINT_CENTER : FRAMEPOINT_TOP, relative, FRAMEPOINT_BOTTOMLEFT, placedX, placedY,
                  true);
  return true;
}
