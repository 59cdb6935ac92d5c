// The search against the plain one it replaced, on random crowds: every place tried
// walks all the grid's rectangles and every queued copy is tried again. The results
// must agree bit for bit, placement after placement.
#include <gtest/gtest.h>

#include <cmath>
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

NQuorrel::CRect Box(float l, float b, float width, float height) {
  NQuorrel::CRect r;
  r.minx = l;
  r.miny = b;
  r.maxx = l + width;
  r.maxy = b + height;
  return r;
}

// One place expanded by two searches with different patterns: the first, from inside
// the usable area, finds the push up blocked and takes the free one to the right; the
// second starts below the bottom margin, is moved onto the same place and tries left
// first, which is free. What the first learnt must not hide it.
TEST_F(SmartRectSearchTest, APlaceSearchedWithTwoPatternsAgreesWithThePlainSearch) {
  const float w = 0.0625f;
  const float h = 0.03125f;
  const NQuorrel::CRect place = Box(0.25f, SRECT_BORDER_BOTTOM, w, h);
  std::vector<NQuorrel::CRect> grid = {place, Box(0.25f, place.maxy, w, h)};
  for (const NQuorrel::CRect& r : grid) SmartScreenRectsAddRect(SMARTRECT_GRID_WORLDTEXT, r);
  const NQuorrel::CRect right = SmartScreenRectsFindFreeRect(SMARTRECT_GRID_WORLDTEXT, place);
  EXPECT_TRUE(SameBits(right, PlainFindFreeRect(grid, place)));
  EXPECT_EQ(right.minx, place.maxx);
  const NQuorrel::CRect below = Box(0.25f, 0.0f, w, h);
  const NQuorrel::CRect left = SmartScreenRectsFindFreeRect(SMARTRECT_GRID_WORLDTEXT, below);
  EXPECT_TRUE(SameBits(left, PlainFindFreeRect(grid, below)));
  EXPECT_EQ(left.maxx, place.minx);
}

// The whole placement, plainly: the clamp around the plain search (a rectangle that is
// empty or does not fit the usable area is not searched), the found top centre kept on
// the screen, and the result recorded when it lies on the screen.
void PlainPlace(std::vector<NQuorrel::CRect>& grid, NQuorrel::CRect* rect) {
  const float w = ScreenNormToDiagonalX(1.0f);
  const float h = ScreenNormToDiagonalY(1.0f);
  const float height = std::fabs(rect->miny - rect->maxy);
  const float width = std::fabs(rect->maxx - rect->minx);
  SmartScreenRectsClampToScreen(rect);
  const float rw = rect->maxx - rect->minx;
  const float rh = rect->maxy - rect->miny;
  const bool searchable = rw > 0.0f && rh > 0.0f && rw < w && rh < (h - 0.0375f) - 0.01875f;
  const NQuorrel::CRect found = searchable ? PlainFindFreeRect(grid, *rect) : *rect;
  const float x = std::fmin(std::fmax((found.minx + found.maxx) * 0.5f, width * 0.5f), w - width * 0.5f);
  const float y = std::fmin(std::fmax(found.maxy, height * 0.5f), h - height * 0.5f);
  rect->maxy = y;
  rect->minx = x - width * 0.5f;
  rect->miny = y - height;
  rect->maxx = x + width * 0.5f;
  SmartScreenRectsClampToScreen(rect);
  if (rect->minx >= 0.0f && rect->miny >= 0.0f && rect->maxx <= w && rect->maxy <= h) grid.push_back(*rect);
}

// A crowd of the edges: rects[i] is placed with the module and plainly, and both the
// results and the grids must agree.
void PlaceAsPlain(const std::vector<NQuorrel::CRect>& rects) {
  std::vector<NQuorrel::CRect> grid;
  for (uint32_t i = 0; i < rects.size(); ++i) {
    NQuorrel::CRect placed = rects[i];
    NQuorrel::CRect plain = rects[i];
    SmartScreenRectsPlaceRect(SMARTRECT_GRID_WORLDTEXT, &placed);
    PlainPlace(grid, &plain);
    ASSERT_TRUE(SameBits(placed, plain)) << "rectangle " << i;
    ASSERT_EQ(SmartScreenRectsGridCount(SMARTRECT_GRID_WORLDTEXT), grid.size()) << "rectangle " << i;
  }
}

TEST_F(SmartRectSearchTest, PlacesTheEdgesAsThePlainPlacement) {
  // Nothing, and one text.
  PlaceAsPlain({});
  PlaceAsPlain({Box(0.3f, 0.3f, 0.08f, 0.02f)});
  SmartScreenRectsClearGrid(SMARTRECT_GRID_WORLDTEXT);
  // 260 texts at one point: the spot fills, then every later search finds nothing.
  PlaceAsPlain(std::vector<NQuorrel::CRect>(260, Box(0.3f, 0.3f, 0.08f, 0.02f)));
  SmartScreenRectsClearGrid(SMARTRECT_GRID_WORLDTEXT);
  // Points inside the bottom margin and on it: each pair starts from the same place,
  // with different patterns (one never pushes down), among texts that fill the spot.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (uint32_t crowd = 0; crowd < 40; ++crowd) {
    std::vector<NQuorrel::CRect> margin;
    const float width = 0.04f + 0.1f * unit(random);
    const float height = 0.02f + 0.04f * unit(random);
    for (uint32_t i = 0; i < 120; ++i) {
      const float x = 0.1f + 0.1f * float(i % 3);
      margin.push_back(i % 4 == 3 ? Box(x + 0.2f * unit(random), 0.01f + 0.3f * unit(random), width, height)
                                  : Box(x, i % 2 ? 0.005f : SRECT_BORDER_BOTTOM, width, height));
    }
    PlaceAsPlain(margin);
    SmartScreenRectsClearGrid(SMARTRECT_GRID_WORLDTEXT);
    if (HasFatalFailure()) return;
  }
  // Rectangles as large as the screen or larger, between texts: placed unsearched.
  std::vector<NQuorrel::CRect> large;
  for (uint32_t i = 0; i < 60; ++i) {
    large.push_back(Box(0.2f, 0.2f, 0.06f, 0.02f));
    large.push_back(i % 3 == 0   ? Box(-0.1f, -0.1f, 1.2f, 0.9f)
                    : i % 3 == 1 ? Box(0.0f, 0.1f, ScreenNormToDiagonalX(1.0f), 0.02f)
                                 : Box(0.3f, 0.0f, 0.05f, ScreenNormToDiagonalY(1.0f)));
  }
  PlaceAsPlain(large);
}

// Seeded random crowds of mixed sizes over few spots, through the whole placement.
TEST_F(SmartRectSearchTest, PlacesRandomCrowdsAsThePlainPlacement) {
  for (uint32_t seed = 11; seed < 31; ++seed) {
    SmartScreenRectsClearGrid(SMARTRECT_GRID_WORLDTEXT);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const uint32_t spots = 1 + seed % 7;
    std::vector<NQuorrel::CRect> rects;
    for (uint32_t i = 0; i < 220 + seed * 5; ++i) {
      const uint32_t spot = i % spots;
      const float x = float(spot) * 0.11f - 0.02f + unit(random) * 0.01f;
      const float y = float(spot % 3) * 0.2f - 0.01f + unit(random) * 0.01f;
      rects.push_back(Box(x, y, 0.03f + 0.03f * float(i % 3), 0.015f + 0.005f * float(i % 2)));
    }
    PlaceAsPlain(rects);
    if (HasFatalFailure()) return;
  }
}

// Seeded crowds of a few hundred over clusters that overlap, in the corners and on the
// edges of the screen and past them, with copies of earlier texts and empty ones (no
// width, no height or neither): an empty one is not searched but, recorded, still
// blocks a text that straddles it.
TEST_F(SmartRectSearchTest, PlacesEdgeAndEmptyCrowdsAsThePlainPlacement) {
  const float w = ScreenNormToDiagonalX(1.0f);
  const float h = ScreenNormToDiagonalY(1.0f);
  const float corners[][2] = {{0.0f, 0.0f},
                              {w, 0.0f},
                              {0.0f, h},
                              {w, h},
                              {0.5f * w, 0.0f},
                              {0.0f, 0.5f * h},
                              {w, 0.5f * h},
                              {0.5f * w, h},
                              {0.5f * w, 0.5f * h},
                              {0.52f * w, 0.51f * h}};
  for (uint32_t seed = 40; seed < 52; ++seed) {
    SmartScreenRectsClearGrid(SMARTRECT_GRID_WORLDTEXT);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<NQuorrel::CRect> rects;
    const uint32_t count = 150 + 20 * (seed % 10);
    for (uint32_t i = 0; i < count; ++i) {
      const float* at = corners[(i * 7 + seed) % 10];
      const uint32_t kind = uint32_t(unit(random) * 10.0f);
      if (kind == 0 && !rects.empty()) {
        rects.push_back(rects[uint32_t(unit(random) * float(rects.size() - 1))]);
        continue;
      }
      const float width = kind == 1 || kind == 3 ? 0.0f : 0.02f + 0.1f * unit(random);
      const float height = kind == 2 || kind == 3 ? 0.0f : 0.01f + 0.04f * unit(random);
      rects.push_back(Box(at[0] + 0.1f * (unit(random) - 0.5f) - 0.5f * width,
                          at[1] + 0.06f * (unit(random) - 0.5f) - 0.5f * height, width, height));
    }
    PlaceAsPlain(rects);
    if (HasFatalFailure()) return;
  }
}

// The bench's crowd, 400 texts around 64 spots that overfill the screen, pinned to the
// placements the search made when it was last changed: the digest of every result's
// bits, in order, and a few of them written out.
TEST_F(SmartRectSearchTest, PlacesTheBenchCrowdAsPinned) {
  uint64_t digest = 14695981039346656037ull;
  std::vector<NQuorrel::CRect> placed;
  for (uint32_t i = 0; i < 400; ++i) {
    NQuorrel::CRect r = Box(0.1f + 0.08f * float(i % 8), 0.1f + 0.05f * float((i / 8) % 8), 0.08f, 0.02f);
    SmartScreenRectsPlaceRect(SMARTRECT_GRID_WORLDTEXT, &r);
    placed.push_back(r);
    uint8_t bytes[sizeof(r)];
    memcpy(bytes, &r, sizeof(r));
    for (uint8_t b : bytes) digest = (digest ^ b) * 1099511628211ull;
  }
  EXPECT_EQ(digest, 0xE51A8654B47FD361ull);
  struct PIN {
    uint32_t index;
    float minx, miny, maxx, maxy;
  };
  const PIN pins[] = {
      {0, 0x1.999998p-4f, 0x1.99999ap-4f, 0x1.70a3d8p-3f, 0x1.eb852p-4f},
      {64, 0x1.999998p-4f, 0x1.eb8522p-4f, 0x1.70a3d8p-3f, 0x1.1eb854p-3f},
      {130, 0x1.0a3d7p-2f, 0x1.47ae14p-4f, 0x1.5c28f4p-2f, 0x1.99999ap-4f},
      {399, 0x1.51eb88p-1f, 0x1.333334p-3f, 0x1.7ae148p-1f, 0x1.5c28f6p-3f},
  };
  for (const PIN& pin : pins) {
    const NQuorrel::CRect& r = placed[pin.index];
    EXPECT_EQ(r.minx, pin.minx) << pin.index;
    EXPECT_EQ(r.maxx, pin.maxx) << pin.index;
    EXPECT_EQ(r.miny, pin.miny) << pin.index;
    EXPECT_EQ(r.maxy, pin.maxy) << pin.index;
  }
}

INSTANTIATE_TEST_SUITE_P(Crowds, SmartRectSearchTest,
                         ::testing::Values(CROWD{4.0f / 3.0f, 1, 200, 8}, CROWD{4.0f / 3.0f, 2, 300, 3},
                                           CROWD{4.0f / 3.0f, 3, 250, 40}, CROWD{16.0f / 9.0f, 4, 250, 12},
                                           CROWD{5.0f / 4.0f, 5, 120, 1}));

}  // namespace
