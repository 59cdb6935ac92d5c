/*
 * Checks where a screen rectangle ends up, first with the built-in clamp that shifts it back on
 * screen and then with an installed hook that takes the clamp's place.
 */
#include "SmartScreenRects.h"

#include <gtest/gtest.h>

namespace {

// The default 4:3 screen is 0.8 by 0.6 layout units.
struct ClampCase {
  // The values run miny, minx, maxy, maxx, so {0.55, 0.1, 0.65, 0.3} is 0.05 above the 0.6 top and
  // moves down to 0.5..0.6.
  NQuorrel::CRect in;
  NQuorrel::CRect out;
};

TEST(SmartScreenRectsTest, KeepsRectanglesOnScreenWithoutResizing) {
  const ClampCase cases[] = {
      {{0.1f, 0.1f, 0.2f, 0.3f}, {0.1f, 0.1f, 0.2f, 0.3f}},     // inside: unchanged
      {{0.55f, 0.1f, 0.65f, 0.3f}, {0.5f, 0.1f, 0.6f, 0.3f}},   // above the top
      {{-0.05f, 0.1f, 0.05f, 0.3f}, {0.0f, 0.1f, 0.1f, 0.3f}},  // below the bottom
      {{0.1f, -0.2f, 0.2f, 0.1f}, {0.1f, 0.0f, 0.2f, 0.3f}},    // left of the screen
      {{0.1f, 0.7f, 0.2f, 0.9f}, {0.1f, 0.6f, 0.2f, 0.8f}},     // right of it
      {{0.0f, 0.0f, 0.9f, 0.1f}, {0.0f, 0.0f, 0.9f, 0.1f}},     // taller: on the bottom
      {{0.2f, 0.2f, 0.1f, 0.1f}, {0.2f, 0.2f, 0.2f, 0.2f}},     // upside down: empty
  };
  for (const ClampCase& c : cases) {
    NQuorrel::CRect r = c.in;
    SmartScreenRectsPlaceRect(SMARTRECT_GRID_WORLDTEXT, &r);
    EXPECT_FLOAT_EQ(r.miny, c.out.miny);
    EXPECT_FLOAT_EQ(r.minx, c.out.minx);
    EXPECT_FLOAT_EQ(r.maxy, c.out.maxy);
    EXPECT_FLOAT_EQ(r.maxx, c.out.maxx);
  }
}

// The hook is a plain function pointer, so it reports the grid it was handed through this
// variable.
uint32_t s_grid = 99;

void PlaceAtOrigin(uint32_t grid, NQuorrel::CRect* rect) {
  s_grid = grid;
  *rect = NQuorrel::CRect{};
}

TEST(SmartScreenRectsTest, InstalledPlacementReplacesTheClamp) {
  SMARTSCREENRECTSHOOKS hooks = {};
  hooks.placeRect = PlaceAtOrigin;
  SmartScreenRectsSetHooks(&hooks);
  NQuorrel::CRect r{0.55f, 0.1f, 0.65f, 0.3f};
  SmartScreenRectsPlaceRect(SMARTRECT_GRID_WORLDTEXT, &r);
  EXPECT_EQ(s_grid, SMARTRECT_GRID_WORLDTEXT);
  EXPECT_EQ(r.maxx, 0.0f);
  // Null brings the clamp back, and keeps the hook from reaching into later tests.
  SmartScreenRectsSetHooks(nullptr);
  r = {0.55f, 0.1f, 0.65f, 0.3f};
  SmartScreenRectsPlaceRect(SMARTRECT_GRID_WORLDTEXT, &r);
  EXPECT_FLOAT_EQ(r.maxy, 0.6f);
}

}  // namespace
