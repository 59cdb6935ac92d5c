/*
 * Keeps one table of hooks and sends a placement request to its placeRect entry, or to a plain
 * clamp against the screen edges while that entry is null. The table is held by value, so the
 * caller's copy need not outlive the call.
 */
#include "SmartScreenRects.h"

#include "Base/ScreenUnits.h"

namespace {

SMARTSCREENRECTSHOOKS s_hooks = {};

}  // namespace

void SmartScreenRectsSetHooks(const SMARTSCREENRECTSHOOKS* hooks) {
  s_hooks = hooks ? *hooks : SMARTSCREENRECTSHOOKS{};
}

const SMARTSCREENRECTSHOOKS& SmartScreenRectsHooks() { return s_hooks; }

void SmartScreenRectsPlaceRect(uint32_t grid, NQuorrel::CRect* rect) {
  if (!rect) return;
  if (s_hooks.placeRect) {
    s_hooks.placeRect(grid, rect);
    return;
  }
  SmartScreenRectsClampToScreen(rect);
}

void SmartScreenRectsClampToScreen(NQuorrel::CRect* rect) {
  if (!rect) return;
  const float w = ScreenNormToDiagonalX(1.0f);
  const float h = ScreenNormToDiagonalY(1.0f);
  // An upside-down rectangle from a caller's arithmetic is treated as empty rather than
  // stopping the game.
  const float height = rect->maxy > rect->miny ? rect->maxy - rect->miny : 0.0f;
  const float width = rect->maxx > rect->minx ? rect->maxx - rect->minx : 0.0f;
  rect->maxy = rect->miny + height;
  rect->maxx = rect->minx + width;
  // The bottom test comes after the top one and so has the last word: a rectangle taller than the
  // screen keeps miny at 0 and sticks out above. Across, the right edge is tested last: with w =
  // 1.0, a width of 1.2 ends at -0.2 to 1.0.
  if (rect->maxy >= h) {
    rect->maxy = h;
    rect->miny = h - height;
  }
  if (rect->miny < 0.0f) {
    rect->miny = 0.0f;
    rect->maxy = height;
  }
  if (rect->minx < 0.0f) {
    rect->minx = 0.0f;
    rect->maxx = width;
  }
  if (rect->maxx > w) {
    rect->maxx = w;
    rect->minx = w - width;
  }
}
