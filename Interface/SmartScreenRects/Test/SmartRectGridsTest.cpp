/*
 * Tests placing rectangles so that they avoid those already recorded in the same grid. PlaceRect
 * searches for a free place, changes the rectangle and records it, so later calls meet it as an
 * obstacle; AddRect records without searching, and the Find functions search without recording.
 * Grids, hooks and screen aspect are shared by the whole program, so the fixture sets them up
 * before each test and puts them back after it.
 */
#include "SmartRectGrids.h"

#include <gtest/gtest.h>

#include "Base/ScreenUnits.h"
#include "SmartRectsInstall.h"
#include "SmartScreenRects.h"
#include "TestConsole.h"

namespace {

// The default 4:3 screen is 0.8 wide (W, computed) and 0.6 high; the usable area runs
// from 0.01875 to 0.5625 in y.
NQuorrel::CRect Rect(float t, float l, float b, float r) {
  // Arguments run top, left, bottom, right, and y grows upwards. Rect(0.3, 0.2, 0.25, 0.4) is thus
  // 0.2 wide and 0.05 high.
  NQuorrel::CRect rect;
  rect.maxy = t;
  rect.minx = l;
  rect.miny = b;
  rect.maxx = r;
  return rect;
}

// Compares to within a few units in the last place, because shifted edges are computed and may
// differ from the written decimals by rounding.
void ExpectRect(const NQuorrel::CRect& got, const NQuorrel::CRect& want) {
  EXPECT_FLOAT_EQ(got.maxy, want.maxy);
  EXPECT_FLOAT_EQ(got.minx, want.minx);
  EXPECT_FLOAT_EQ(got.miny, want.miny);
  EXPECT_FLOAT_EQ(got.maxx, want.maxx);
}

class SmartRectGridsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The grids' setting ends with the program, which saves the settings under a private home.
    ConsoleTestPrefPath();
    ConsoleTestDestroyAtExit();
    ScreenSetAspect(4.0f / 3.0f);
    // Must come before the two calls below, which go through the table it fills.
    SmartScreenRectsInstall();
    SmartScreenRectsHooks().initialize();
    SmartScreenRectsHooks().clearAll();
  }
  void TearDown() override {
    SmartScreenRectsRemove();
    // A test may have changed the aspect, which outlives the fixture.
    ScreenSetAspect(4.0f / 3.0f);
  }
};

TEST_F(SmartRectGridsTest, AFreeRectangleStaysWhereItIs) {
  NQuorrel::CRect r = Rect(0.3f, 0.2f, 0.25f, 0.4f);
  SmartScreenRectsPlaceRect(SMARTRECT_GRID_WORLDTEXT, &r);
  ExpectRect(r, Rect(0.3f, 0.2f, 0.25f, 0.4f));
  EXPECT_EQ(SmartScreenRectsGridCount(SMARTRECT_GRID_WORLDTEXT), 1u);
  EXPECT_EQ(SmartScreenRectsGridCount(SMARTRECT_GRID_FRAMES), 0u);
}

TEST_F(SmartRectGridsTest, ASecondOneOnTopMovesUpByItsHeight) {
  NQuorrel::CRect first = Rect(0.3f, 0.2f, 0.25f, 0.4f);
  SmartScreenRectsPlaceRect(SMARTRECT_GRID_WORLDTEXT, &first);
  NQuorrel::CRect second = first;
  bool moved = false;
  float x = 0.0f;
  float y = 0.0f;
  // The position is the top centre of the free place: x is (0.2 + 0.4) / 2 = 0.3, and y is the
  // first one's top plus the height, 0.3 + 0.05 = 0.35. Asking records nothing, so the placement
  // below still finds the same spot free.
  SmartScreenRectsFindFreePosition(SMARTRECT_GRID_WORLDTEXT, second, &moved, &x, &y);
  EXPECT_TRUE(moved);
  EXPECT_FLOAT_EQ(x, 0.3f);
  EXPECT_FLOAT_EQ(y, 0.35f);
  SmartScreenRectsPlaceRect(SMARTRECT_GRID_WORLDTEXT, &second);
  ExpectRect(second, Rect(0.35f, 0.2f, 0.3f, 0.4f));
  // The other grid does not see them.
  NQuorrel::CRect frame = first;
  SmartScreenRectsPlaceRect(SMARTRECT_GRID_FRAMES, &frame);
  ExpectRect(frame, first);
}

TEST_F(SmartRectGridsTest, SharedEdgesDoNotOverlap) {
  SmartScreenRectsAddRect(SMARTRECT_GRID_FRAMES, Rect(0.3f, 0.2f, 0.25f, 0.4f));
  // In order: directly above, below, to the right and to the left. Each shares one full edge with
  // the recorded rectangle, and only a strict overlap may push.
  const NQuorrel::CRect neighbours[] = {Rect(0.35f, 0.2f, 0.3f, 0.4f), Rect(0.25f, 0.2f, 0.2f, 0.4f),
                                        Rect(0.3f, 0.4f, 0.25f, 0.5f), Rect(0.3f, 0.1f, 0.25f, 0.2f)};
  for (const NQuorrel::CRect& n : neighbours) {
    NQuorrel::CRect r = n;
    EXPECT_FALSE(SmartScreenRectsTestOverlap(SMARTRECT_GRID_FRAMES, &r, SRECTDIR_UP));
    ExpectRect(r, n);
    ExpectRect(SmartScreenRectsFindFreeRect(SMARTRECT_GRID_FRAMES, n), n);
  }
}

TEST_F(SmartRectGridsTest, PatternsFollowTheBorderHits) {
  // A corner hit has a pattern of its own rather than that of either edge. Top alone begins with
  // left, for example, but top with right begins with down, away from the edge it hit.
  const struct {
    uint32_t flags;
    uint32_t pattern;
    SRECTDIRECTION first;
  } cases[] = {
      {0, 0, SRECTDIR_UP},
      {SRECT_HIT_BOTTOM, 1, SRECTDIR_LEFT},
      {SRECT_HIT_TOP, 2, SRECTDIR_LEFT},
      {SRECT_HIT_RIGHT, 3, SRECTDIR_UP},
      {SRECT_HIT_LEFT, 4, SRECTDIR_UP},
      {SRECT_HIT_RIGHT | SRECT_HIT_BOTTOM, 5, SRECTDIR_UP},
      {SRECT_HIT_LEFT | SRECT_HIT_BOTTOM, 6, SRECTDIR_UP},
      {SRECT_HIT_RIGHT | SRECT_HIT_TOP, 7, SRECTDIR_DOWN},
      {SRECT_HIT_LEFT | SRECT_HIT_TOP, 8, SRECTDIR_DOWN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SmartScreenRectsSearchPattern(c.flags), c.pattern) << c.flags;
    EXPECT_EQ(SmartScreenRectsPatternDirections(c.pattern)[0], c.first) << c.flags;
  }
  // No pattern pushed off the bottom tries down.
  for (uint32_t p : {1u, 5u, 6u})
    for (uint32_t d = 0; d < NUM_TESTDIRECTIONS; ++d) EXPECT_NE(SmartScreenRectsPatternDirections(p)[d], SRECTDIR_DOWN);
}

TEST_F(SmartRectGridsTest, ABorderRectangleIsMovedInsideAndNeverDown) {
  const float w = ScreenNormToDiagonalX(1.0f);
  NQuorrel::CRect clipped;
  // The rectangle is shifted whole, not cut. Here the bottom rises from 0 to 0.01875 and the top
  // by the same amount, from 0.05 to 0.06875. In the next case it moves along both axes, down by
  // 0.0375 and right by 0.1.
  EXPECT_EQ(RectOutsideBorder(Rect(0.05f, 0.2f, 0.0f, 0.4f), &clipped, false), SRECT_HIT_BOTTOM);
  ExpectRect(clipped, Rect(0.06875f, 0.2f, 0.01875f, 0.4f));
  EXPECT_EQ(RectOutsideBorder(Rect(0.6f, -0.1f, 0.55f, 0.1f), &clipped, false), SRECT_HIT_TOP | SRECT_HIT_LEFT);
  ExpectRect(clipped, Rect(0.5625f, 0.0f, 0.5125f, 0.2f));
  // On the bottom margin, over another: pushed left or up (pattern 1), never below.
  SmartScreenRectsAddRect(SMARTRECT_GRID_WORLDTEXT, Rect(0.1f, 0.0f, 0.0f, w));
  // The obstacle spans the screen's width, so a push sideways ends outside. Pushing up puts the
  // bottom on the obstacle's top at 0.1, and the height of 0.05 gives a top of 0.15.
  const NQuorrel::CRect found = SmartScreenRectsFindFreeRect(SMARTRECT_GRID_WORLDTEXT, Rect(0.05f, 0.3f, 0.0f, 0.5f));
  ExpectRect(found, Rect(0.15f, 0.3f, 0.1f, 0.5f));
}

TEST_F(SmartRectGridsTest, AFullGridKeepsTheCallersRectangleAndRecordsIt) {
  SmartScreenRectsAddRect(SMARTRECT_GRID_WORLDTEXT,
                          Rect(ScreenNormToDiagonalY(1.0f), 0.0f, 0.0f, ScreenNormToDiagonalX(1.0f)));
  ASSERT_EQ(SmartScreenRectsGridCount(SMARTRECT_GRID_WORLDTEXT), 1u);
  const NQuorrel::CRect want = Rect(0.3f, 0.2f, 0.25f, 0.4f);
  // With the whole screen covered, every push leads outside it. A failed search returns the
  // rectangle it was asked about.
  ExpectRect(SmartScreenRectsFindFreeRect(SMARTRECT_GRID_WORLDTEXT, want), want);
  // Above the screen: clamped to it, then its top kept half its height below the edge.
  NQuorrel::CRect r = Rect(0.65f, 0.2f, 0.6f, 0.4f);
  SmartScreenRectsPlaceRect(SMARTRECT_GRID_WORLDTEXT, &r);
  // The clamp lowers the top from 0.65 to 0.6; half the height, 0.025, then brings it to 0.575.
  // The rectangle is recorded even though it overlaps the one that fills the grid.
  ExpectRect(r, Rect(0.575f, 0.2f, 0.525f, 0.4f));
  EXPECT_EQ(SmartScreenRectsGridCount(SMARTRECT_GRID_WORLDTEXT), 2u);
}

TEST_F(SmartRectGridsTest, EmptyUpsideDownAndOversizedRectanglesAreNotSearched) {
  const float w = ScreenNormToDiagonalX(1.0f);
  SmartScreenRectsAddRect(SMARTRECT_GRID_FRAMES, Rect(0.3f, 0.2f, 0.2f, 0.4f));
  const NQuorrel::CRect cases[] = {
      Rect(0.25f, 0.3f, 0.25f, 0.35f),  // no height: would divide by zero
      Rect(0.3f, 0.3f, 0.25f, 0.3f),    // no width
      Rect(0.2f, 0.3f, 0.3f, 0.35f),    // upside down
      Rect(0.59f, 0.3f, 0.01f, 0.35f),  // higher than the usable area
      Rect(0.3f, 0.0f, 0.25f, w),       // as wide as the screen
  };
  for (const NQuorrel::CRect& c : cases) {
    // The node budget is zero exactly when a side is zero or negative. The two oversized cases do
    // have a budget, so it is their size that must keep them from being searched.
    EXPECT_EQ(SmartScreenRectsMaxSearchNodes(c) == 0, c.maxy - c.miny <= 0.0f || c.maxx - c.minx <= 0.0f);
    ExpectRect(SmartScreenRectsFindFreeRect(SMARTRECT_GRID_FRAMES, c), c);
    NQuorrel::CRect r = c;
    SmartScreenRectsPlaceRect(SMARTRECT_GRID_FRAMES, &r);
    EXPECT_TRUE(CheckRect(r, true));
  }
  // Larger than the whole screen: placed as it is, recorded nowhere.
  NQuorrel::CRect huge = Rect(0.7f, 0.1f, 0.0f, 0.3f);
  const uint32_t before = SmartScreenRectsGridCount(SMARTRECT_GRID_FRAMES);
  SmartScreenRectsPlaceRect(SMARTRECT_GRID_FRAMES, &huge);
  EXPECT_EQ(SmartScreenRectsGridCount(SMARTRECT_GRID_FRAMES), before);
}

TEST_F(SmartRectGridsTest, AResizeTakesEffectAtOnce) {
  // 16:9 is wider and lower: 0.8716 by 0.4903.
  ScreenSetAspect(16.0f / 9.0f);
  const float w = ScreenNormToDiagonalX(1.0f);
  // Beyond the old width of 0.8 but inside 0.8716, so it comes back unmoved only if the search
  // uses the new width.
  const NQuorrel::CRect wide = Rect(0.3f, 0.82f, 0.25f, 0.86f);  // off a 4:3 screen
  ExpectRect(SmartScreenRectsFindFreeRect(SMARTRECT_GRID_WORLDTEXT, wide), wide);
  // Fits the old usable height (0.54375) but not the new one (0.434): placed as it is.
  NQuorrel::CRect tall = Rect(0.47f, 0.1f, 0.02f, 0.2f);
  SmartScreenRectsPlaceRect(SMARTRECT_GRID_WORLDTEXT, &tall);
  EXPECT_TRUE(CheckRect(tall, true));
  EXPECT_NEAR(tall.maxy - tall.miny, 0.45f, 1e-6f);
  // The search pushes within the new width.
  SmartScreenRectsClearAll();
  SmartScreenRectsAddRect(SMARTRECT_GRID_WORLDTEXT, Rect(0.3f, 0.0f, 0.25f, w));
  // The obstacle now lies at the same height across the full width. Up is tried first and is free,
  // so the bottom goes from 0.25 to 0.3.
  const NQuorrel::CRect found = SmartScreenRectsFindFreeRect(SMARTRECT_GRID_WORLDTEXT, wide);
  ExpectRect(found, Rect(0.35f, 0.82f, 0.3f, 0.86f));
}

TEST_F(SmartRectGridsTest, ClearingEmptiesGridsAndIgnoresUnknownOnes) {
  SmartScreenRectsAddRect(SMARTRECT_GRID_FRAMES, Rect(0.3f, 0.2f, 0.25f, 0.4f));
  SmartScreenRectsAddRect(SMARTRECT_GRID_WORLDTEXT, Rect(0.3f, 0.2f, 0.25f, 0.4f));
  // There is no grid 2. The text grid is emptied next, so the frames grid's count of 1 is what
  // shows that this call left it alone.
  SmartScreenRectsHooks().clearGrid(2);
  SmartScreenRectsHooks().clearGrid(SMARTRECT_GRID_WORLDTEXT);
  EXPECT_EQ(SmartScreenRectsGridCount(SMARTRECT_GRID_WORLDTEXT), 0u);
  EXPECT_EQ(SmartScreenRectsGridCount(SMARTRECT_GRID_FRAMES), 1u);
  SmartScreenRectsHooks().clearAll();
  EXPECT_EQ(SmartScreenRectsGridCount(SMARTRECT_GRID_FRAMES), 0u);
  // Off-screen rectangles are not recorded.
  SmartScreenRectsAddRect(SMARTRECT_GRID_FRAMES, Rect(0.3f, -0.1f, 0.25f, 0.1f));
  EXPECT_EQ(SmartScreenRectsGridCount(SMARTRECT_GRID_FRAMES), 0u);
}

TEST_F(SmartRectGridsTest, ManyTextsAtOnePlaceSpreadWithoutOverlap) {
  // Placing recomputes the edges from the centre: neighbours may share an edge to
  // within rounding.
  const float e = 1e-6f;
  NQuorrel::CRect placed[24];
  for (NQuorrel::CRect& p : placed) {
    // Each text starts from the same spot, and the ones placed before it are its obstacles.
    p = Rect(0.3f, 0.35f, 0.28f, 0.45f);
    SmartScreenRectsPlaceRect(SMARTRECT_GRID_WORLDTEXT, &p);
  }
  for (uint32_t i = 0; i < 24; ++i)
    for (uint32_t j = i + 1; j < 24; ++j) {
      const NQuorrel::CRect& a = placed[i];
      const NQuorrel::CRect& b = placed[j];
      // Two rectangles overlap only if they do so on both axes, here by more than e.
      EXPECT_FALSE(a.maxx > b.minx + e && a.minx + e < b.maxx && a.maxy > b.miny + e && a.miny + e < b.maxy)
          << i << " " << j << ": " << a.miny << " " << a.maxy << " " << a.minx << " " << a.maxx << " / " << b.miny
          << " " << b.maxy << " " << b.minx << " " << b.maxx;
    }
}

}  // namespace
