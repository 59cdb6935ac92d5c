// The search against the plain one it replaced, on random crowds: every place tried
// walks all the grid's rectangles and every queued copy is tried again. The results
// must agree bit for bit, placement after placement.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <vector>

#include "Base/ScreenUnits.h"
#include "SmartRectGrids.h"
#include "SmartRectsInstall.h"
#include "SmartScreenRects.h"
#include "TestConsole.h"

namespace {

bool Overlaps(const NQuorrel::CRect& a, const NQuorrel::CRect& g) {
  return a.maxx > g.minx && a.minx < g.maxx && a.maxy > g.miny && a.miny < g.maxy;
}

// The first rectangle of grid that rect overlaps pushes it in direction.
bool TestOverlap(const std::vector<NQuorrel::CRect>& grid, NQuorrel::CRect* rect, SRECTDIRECTION direction) {
  for (const NQuorrel::CRect& g : grid) {
    if (!Overlaps(*rect, g)) continue;
    switch (direction) {
      case SRECTDIR_UP:
        rect->maxy += g.maxy - rect->miny;
        rect->miny = g.maxy;
        break;
      case SRECTDIR_LEFT:
        rect->minx -= rect->maxx - g.minx;
        rect->maxx = g.minx;
        break;
      case SRECTDIR_RIGHT:
        rect->maxx += g.maxx - rect->minx;
        rect->minx = g.maxx;
        break;
      case SRECTDIR_DOWN:
        rect->miny -= rect->maxy - g.miny;
        rect->maxy = g.miny;
        break;
    }
    return true;
  }
  return false;
}

// The plain search over rectangles the test makes searchable (sized, inside the usable area's size).
NQuorrel::CRect PlainFindFreeRect(const std::vector<NQuorrel::CRect>& grid, const NQuorrel::CRect& rect) {
  NQuorrel::CRect clipped;
  const SRECTDIRECTION* directions =
      SmartScreenRectsPatternDirections(SmartScreenRectsSearchPattern(RectOutsideBorder(rect, &clipped, false)));
  std::deque<NQuorrel::CRect> queue{clipped};
  const uint32_t budget = SmartScreenRectsMaxSearchNodes(rect);
  for (uint32_t n = 0; n < budget && !queue.empty(); ++n) {
    const NQuorrel::CRect node = queue.front();
    queue.pop_front();
    if (RectOutsideBorder(node, nullptr, true) != 0) continue;
    for (uint32_t d = 0; d < NUM_TESTDIRECTIONS; ++d) {
      NQuorrel::CRect moved = node;
      if (!TestOverlap(grid, &moved, directions[d])) return moved;
      queue.push_back(moved);
    }
  }
  return rect;
}

bool SameBits(const NQuorrel::CRect& a, const NQuorrel::CRect& b) { return memcmp(&a, &b, sizeof(a)) == 0; }

struct CROWD {
  float aspect;
  uint32_t seed;
  uint32_t count;
  uint32_t spots;  // the places the texts start around
};

class SmartRectSearchTest : public ::testing::TestWithParam<CROWD> {
protected:
  void SetUp() override {
    ConsoleTestPrefPath();
    ConsoleTestDestroyAtExit();
    SmartScreenRectsInstall();
    SmartScreenRectsHooks().initialize();
    SmartScreenRectsHooks().clearAll();
  }
  void TearDown() override {
    SmartScreenRectsRemove();
    ScreenSetAspect(4.0f / 3.0f);
  }
};

// Places each rectangle with the search and with the plain one over grid, a copy of
// the grid's rectangles; the number of rectangles the search moved.
uint32_t PlaceAll(const std::vector<NQuorrel::CRect>& rects, std::vector<NQuorrel::CRect>& grid) {
  uint32_t moved = 0;
  for (uint32_t i = 0; i < rects.size(); ++i) {
    NQuorrel::CRect r = rects[i];
    const NQuorrel::CRect found = SmartScreenRectsFindFreeRect(SMARTRECT_GRID_WORLDTEXT, r);
    const NQuorrel::CRect plain = PlainFindFreeRect(grid, r);
    EXPECT_TRUE(SameBits(found, plain)) << "rectangle " << i;
    if (!SameBits(found, plain)) return moved;
    moved += !SameBits(found, r);
    // The placing steps around the search record the rectangle (when it is on the screen).
    const uint32_t before = SmartScreenRectsGridCount(SMARTRECT_GRID_WORLDTEXT);
    SmartScreenRectsPlaceRect(SMARTRECT_GRID_WORLDTEXT, &r);
    if (SmartScreenRectsGridCount(SMARTRECT_GRID_WORLDTEXT) > before) grid.push_back(r);
  }
  return moved;
}

uint32_t PlaceAll(const std::vector<NQuorrel::CRect>& rects) {
  std::vector<NQuorrel::CRect> grid;
  return PlaceAll(rects, grid);
}

TEST_P(SmartRectSearchTest, PlacesAsThePlainSearch) {
  const CROWD crowd = GetParam();
  ScreenSetAspect(crowd.aspect);
  const float w = ScreenNormToDiagonalX(1.0f);
  const float h = ScreenNormToDiagonalY(1.0f);
  std::mt19937 random(crowd.seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Spots over the whole screen and a little beyond its edges, so every pattern starts.
  std::vector<NQuorrel::CRect> spots;
  for (uint32_t i = 0; i < crowd.spots; ++i) {
    NQuorrel::CRect spot;
    spot.minx = unit(random) * (w + 0.1f) - 0.05f;
    spot.miny = unit(random) * (h + 0.1f) - 0.05f;
    spots.push_back(spot);
  }
  std::vector<NQuorrel::CRect> rects;
  for (uint32_t i = 0; i < crowd.count; ++i) {
    const NQuorrel::CRect& spot = spots[i % spots.size()];
    NQuorrel::CRect r;
    r.minx = spot.minx + unit(random) * 0.02f;
    r.miny = spot.miny + unit(random) * 0.01f;
    r.maxx = r.minx + 0.02f + unit(random) * 0.1f;
    r.maxy = r.miny + 0.01f + unit(random) * 0.03f;
    rects.push_back(r);
  }
  // The crowd is dense enough that many texts had to move.
  EXPECT_GT(PlaceAll(rects), crowd.count / 4);
}

// Texts of one size starting on a lattice as wide as they are: pushes land exactly on
// other texts' edges, and many searches run out of their budget.
std::vector<NQuorrel::CRect> Lattice() {
  std::vector<NQuorrel::CRect> rects;
  for (uint32_t i = 0; i < 240; ++i) {
    NQuorrel::CRect r;
    r.minx = 0.1f + 0.08f * float(i % 8);
    r.miny = 0.1f + 0.05f * float((i / 8) % 8);
    r.maxx = r.minx + 0.08f;
    r.maxy = r.miny + 0.02f;
    rects.push_back(r);
  }
  return rects;
}

TEST_F(SmartRectSearchTest, PlacesALatticeAsThePlainSearch) { EXPECT_GT(PlaceAll(Lattice()), 100u); }

// The search remembers what it learnt of a grid's places: emptying the grid and
// resizing the screen while it holds rectangles must leave no trace of it.
TEST_F(SmartRectSearchTest, AgreesAcrossClearsAndResizes) {
  const std::vector<NQuorrel::CRect> rects = Lattice();
  const std::vector<NQuorrel::CRect> first(rects.begin(), rects.begin() + 120);
  const std::vector<NQuorrel::CRect> rest(rects.begin() + 120, rects.end());
  EXPECT_GT(PlaceAll(first), 40u);
  SmartScreenRectsClearGrid(SMARTRECT_GRID_WORLDTEXT);
  std::vector<NQuorrel::CRect> grid;
  EXPECT_GT(PlaceAll(first, grid), 40u);
  // Lower: places the texts were pushed to near the top now lie above the usable area.
  ScreenSetAspect(16.0f / 9.0f);
  EXPECT_GT(PlaceAll(rest, grid), 30u);
}

INSTANTIATE_TEST_SUITE_P(Crowds, SmartRectSearchTest,
                         ::testing::Values(CROWD{4.0f / 3.0f, 1, 200, 8}, CROWD{4.0f / 3.0f, 2, 300, 3},
                                           CROWD{4.0f / 3.0f, 3, 250, 40}, CROWD{16.0f / 9.0f, 4, 250, 12},
                                           CROWD{5.0f / 4.0f, 5, 120, 1}));

}  // namespace
