/*
 * Exercises the region calls through their public handles: combining, queries, capacities, stale
 * handles, duplication, threads and fatal argument checks. Most cases use a small owning wrapper
 * that creates a region, asks for counts before values, and deletes the region at the end of the
 * scope. Hand-made cases pin down edges and ordering, and a randomized case compares the results
 * with a grid of cells after every step.
 */
#include "SRgn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <thread>
#include <vector>

namespace {

// Owns one region for the length of a scope. Copying is off because two owners would delete the
// same handle.
class Region {
public:
  Region() { SRgnCreate(&m_handle, 0); }
  ~Region() { SRgnDelete(m_handle); }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  operator HSRGN() const { return m_handle; }

  void Combine(float minx, float miny, float maxx, float maxy, int32_t mode, uint32_t param = 0) {
    RECTF r = {minx, miny, maxx, maxy};
    SRgnCombineRectf(m_handle, &r, param, mode);
  }
  RECTF Bounds() const {
    RECTF r;
    SRgnGetBoundingRectf(m_handle, &r);
    return r;
  }
  // Asks for the count, then for the values. The last resize follows the number the second call
  // stored. For an empty region data() may be null, which only makes the second call another count
  // query, again giving 0.
  std::vector<RECTF> Rects() const {
    uint32_t count = 0;
    SRgnGetRectsf(m_handle, &count, nullptr);
    std::vector<RECTF> rects(count);
    SRgnGetRectsf(m_handle, &count, rects.data());
    rects.resize(count);
    return rects;
  }
  std::vector<uint32_t> Params(float minx, float miny, float maxx, float maxy) const {
    RECTF q = {minx, miny, maxx, maxy};
    uint32_t count = 0;
    SRgnGetRectParamsf(m_handle, &q, &count, nullptr);
    std::vector<uint32_t> params(count);
    SRgnGetRectParamsf(m_handle, &q, &count, params.data());
    params.resize(count);
    return params;
  }

private:
  HSRGN m_handle = nullptr;
};

// Compares exactly, which works because the fractions passed in, such as 0.5 and 2.25, have exact
// float values.
void ExpectRect(const RECTF& r, float minx, float miny, float maxx, float maxy) {
  EXPECT_EQ(r.minx, minx);
  EXPECT_EQ(r.miny, miny);
  EXPECT_EQ(r.maxx, maxx);
  EXPECT_EQ(r.maxy, maxy);
}

TEST(SRgnTest, SubtractingALayerLeavesTheVisiblePart) {
  Region rgn;
  rgn.Combine(0, 0, 1, 1, SRGN_OR);
  // The old square is cut at y = 0.5. Its lower part is marked as overlap and the new rectangle as
  // new, and SRGN_DIFF removes both, leaving only the upper part.
  rgn.Combine(0, 0, 1, 0.5f, SRGN_DIFF);
  ExpectRect(rgn.Bounds(), 0, 0.5f, 1, 1);
  auto rects = rgn.Rects();
  ASSERT_EQ(rects.size(), 1u);
  ExpectRect(rects[0], 0, 0.5f, 1, 1);
}

TEST(SRgnTest, NeighboursMergeIntoOneRectangle) {
  Region rgn;
  rgn.Combine(0, 0, 1, 1, SRGN_OR);
  // The two squares share the edge x = 1 and have equal heights, so Merge joins them.
  rgn.Combine(1, 0, 2, 1, SRGN_OR);
  auto rects = rgn.Rects();
  ASSERT_EQ(rects.size(), 1u);
  ExpectRect(rects[0], 0, 0, 2, 1);
}

// An empty rectangle adds no source and marks nothing. SRGN_DIFF removes marked sources, so all
// stay; SRGN_AND removes those without an overlap mark, so all go.
TEST(SRgnTest, EmptyRectangleInAndAndDiff) {
  Region rgn;
  rgn.Combine(0, 0, 4, 4, SRGN_OR);
  rgn.Combine(1, 1, 1, 3, SRGN_DIFF);  // empty: the area stays
  ExpectRect(rgn.Bounds(), 0, 0, 4, 4);
  rgn.Combine(2, 2, 2, 2, SRGN_AND);  // empty: nothing is in both
  ExpectRect(rgn.Bounds(), 0, 0, 0, 0);
  EXPECT_TRUE(rgn.Rects().empty());
}

TEST(SRgnTest, ParameterOnlyRectanglesHaveNoAreaUntilACombineClearsTheirFlag) {
  Region rgn;
  rgn.Combine(0, 0, 2, 2, SRGN_PARAMONLY, 7);
  // The parameter search ignores the flags, so 7 is found although the rectangle has no area.
  EXPECT_EQ(rgn.Params(1, 1, 3, 3), std::vector<uint32_t>{7});
  EXPECT_FALSE(SRgnIsPointInRegionf(rgn, 1, 1));
  RECTF q = {0, 0, 1, 1};
  EXPECT_FALSE(SRgnIsRectInRegionf(rgn, &q));
  ExpectRect(rgn.Bounds(), 0, 0, 0, 0);
  EXPECT_TRUE(rgn.Rects().empty());

  rgn.Combine(5, 5, 5, 5, SRGN_DIFF);  // empty rectangle: only clears the flags
  EXPECT_TRUE(SRgnIsPointInRegionf(rgn, 1, 1));
  EXPECT_TRUE(SRgnIsRectInRegionf(rgn, &q));
  ExpectRect(rgn.Bounds(), 0, 0, 2, 2);
  EXPECT_EQ(rgn.Rects().size(), 1u);
}

TEST(SRgnTest, ParametersComeOnceInTheOrderOfTheirAdds) {
  Region rgn;
  rgn.Combine(0, 0, 10, 10, SRGN_OR, 100);
  rgn.Combine(2, 2, 4, 4, SRGN_XOR, 200);  // cuts the first rectangle into pieces
  rgn.Combine(6, 6, 8, 8, SRGN_OR, 300);
  // The overlap was removed under SRGN_XOR, and parameter 200 went with it. The four pieces left
  // of the first rectangle share its sequence number, so 100 is reported once.
  EXPECT_EQ(rgn.Params(0, 0, 10, 10), (std::vector<uint32_t>{100, 300}));
  EXPECT_EQ(rgn.Params(7, 7, 7.5f, 7.5f), (std::vector<uint32_t>{100, 300}));
  EXPECT_EQ(rgn.Params(2.5f, 2.5f, 3, 3), std::vector<uint32_t>{});
  EXPECT_EQ(rgn.Params(1, 1, 1, 5), std::vector<uint32_t>{});  // empty query

  // A capacity below the count stores that many.
  RECTF all = {0, 0, 10, 10};
  uint32_t params[1] = {};
  uint32_t count = 1;
  SRgnGetRectParamsf(rgn, &all, &count, params);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(params[0], 100u);

  // Moving the region drops the cached answer.
  SRgnOffsetf(rgn, 100, 0);
  // The same rectangle was the last query before the move, so an answer that was still cached
  // would return 100 and 300 here.
  EXPECT_EQ(rgn.Params(0, 0, 10, 10), std::vector<uint32_t>{});
  EXPECT_EQ(rgn.Params(100, 0, 110, 10), (std::vector<uint32_t>{100, 300}));
}

TEST(SRgnTest, PointTestIsInclusiveAtMinAndExclusiveAtMax) {
  Region rgn;
  rgn.Combine(1, 1, 3, 3, SRGN_OR);
  struct {
    float x, y;
    int32_t in;
  } const cases[] = {{1, 1, 1}, {2.9f, 2.9f, 1}, {3, 2, 0}, {2, 3, 0}, {0.99f, 2, 0}};
  for (const auto& c : cases) EXPECT_EQ(SRgnIsPointInRegionf(rgn, c.x, c.y), c.in) << c.x << "," << c.y;
  EXPECT_EQ(SRgnIsPointInRegion(rgn, 1, 2), 1);
  // Shares only the edge x = 3 with the region, so there is no area in common.
  RECTF touching = {3, 1, 4, 3};
  EXPECT_FALSE(SRgnIsRectInRegionf(rgn, &touching));
}

TEST(SRgnTest, NegativeCoordinatesAndIntegerForms) {
  Region rgn;
  rgn.Combine(-5.5f, -4, -2.25f, -1, SRGN_OR);
  ExpectRect(rgn.Bounds(), -5.5f, -4, -2.25f, -1);
  RECT b;
  SRgnGetBoundingRect(rgn, &b);
  // -5.5 becomes -5, so an integer bound can lie inside the float one.
  EXPECT_EQ(b.minx, -5);  // toward zero
  EXPECT_EQ(b.maxx, -2);
  EXPECT_EQ(b.maxy, -1);

  RECT r = {0, 0, 3, 2};
  // SRGN_COPY keeps only what the new rectangle brings, so the negative rectangle is gone and one
  // rectangle with parameter 9 remains.
  SRgnCombineRect(rgn, &r, 9, SRGN_COPY);
  RECT rects[4];
  uint32_t count = 4;
  SRgnGetRects(rgn, &count, rects);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(rects[0].maxx, 3);
  EXPECT_EQ(rects[0].maxy, 2);
  uint32_t param = 0;
  count = 1;
  SRgnGetRectParams(rgn, &r, &count, &param);
  EXPECT_EQ(param, 9u);
  EXPECT_EQ(SRgnIsRectInRegion(rgn, &r), 1);

  // Coordinates beyond int32_t saturate.
  rgn.Combine(-1e20f, 0, 1e20f, 1, SRGN_COPY);
  SRgnGetBoundingRect(rgn, &b);
  EXPECT_EQ(b.minx, INT32_MIN);
  EXPECT_EQ(b.maxx, INT32_MAX);
}

TEST(SRgnTest, RectCapacity) {
  Region rgn;
  rgn.Combine(0, 0, 1, 1, SRGN_OR);
  // The gaps between the three squares keep them from being merged, so the count stays 3.
  rgn.Combine(0, 2, 1, 3, SRGN_OR);
  rgn.Combine(0, 4, 1, 5, SRGN_OR);
  uint32_t count = 0;
  SRgnGetRectsf(rgn, &count, nullptr);
  EXPECT_EQ(count, 3u);
  RECTF rects[2];
  count = 2;
  SRgnGetRectsf(rgn, &count, rects);
  EXPECT_EQ(count, 2u);
  ExpectRect(rects[0], 0, 0, 1, 1);  // sorted by maxy
  ExpectRect(rects[1], 0, 2, 1, 3);
}

TEST(SRgnTest, HandlesThatNameNoRegionDoNothing) {
  HSRGN handle;
  SRgnCreate(&handle, 0);
  SRgnDelete(handle);
  RECTF r = {0, 0, 1, 1};
  SRgnCombineRectf(handle, &r, 1, SRGN_OR);
  // The outputs in this test start with values other than the expected ones, so that a call that
  // writes nothing would be noticed.
  uint32_t count = 5;
  SRgnGetRectsf(handle, &count, nullptr);
  EXPECT_EQ(count, 0u);
  count = 5;
  SRgnGetRectParamsf(handle, &r, &count, nullptr);
  EXPECT_EQ(count, 0u);
  RECTF b = {1, 2, 3, 4};
  SRgnGetBoundingRectf(handle, &b);
  ExpectRect(b, 0, 0, 0, 0);
  EXPECT_FALSE(SRgnIsPointInRegionf(handle, 0.5f, 0.5f));
  SRgnOffsetf(handle, 1, 1);
  SRgnClear(handle);
  HSRGN copy = reinterpret_cast<HSRGN>(1);
  SRgnDuplicate(handle, &copy, 0);
  EXPECT_EQ(copy, nullptr);
  SRgnDelete(handle);

  // A reused entry comes back empty.
  Region other;
  // Gives the entry some area before it is released, so that contents left over after reuse would
  // make the point test succeed.
  other.Combine(0, 0, 1, 1, SRGN_OR);
  HSRGN again;
  SRgnDelete(other);
  SRgnCreate(&again, 0);
  EXPECT_FALSE(SRgnIsPointInRegionf(again, 0.5f, 0.5f));
  SRgnDelete(again);
}

TEST(SRgnTest, DuplicateCopiesTheRegion) {
  Region rgn;
  rgn.Combine(0, 0, 2, 2, SRGN_OR, 4);
  rgn.Combine(1, 1, 3, 3, SRGN_OR, 5);
  HSRGN copy;
  SRgnDuplicate(rgn, &copy, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, static_cast<HSRGN>(rgn));
  // Clearing the original shows that the copy has its own storage. The point (2.5, 2.5) lies only
  // in the second rectangle, so that one must have been copied too.
  SRgnClear(rgn);
  EXPECT_TRUE(SRgnIsPointInRegionf(copy, 2.5f, 2.5f));
  RECTF q = {0, 0, 3, 3};
  uint32_t params[2];
  uint32_t count = 2;
  SRgnGetRectParamsf(copy, &q, &count, params);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(params[0], 4u);
  EXPECT_EQ(params[1], 5u);
  SRgnDelete(copy);
}

// Random combines on an integer grid against a model of its cells: the region's
// area, its non-overlapping cover and its bounding rectangle must all agree.
TEST(SRgnTest, CombinesMatchACellModel) {
  constexpr int N = 8;
  // The fixed seed gives the same sequence in each run, so a failure can be repeated from the
  // printed trial and step.
  std::mt19937 rng(12345);
  for (int trial = 0; trial < 150; ++trial) {
    Region rgn;
    bool cells[N][N] = {};
    for (int step = 0; step < 10; ++step) {
      // x1 and y1 can reach N, the far edge of the grid. They can also fall at or below x0 and y0,
      // which mixes in empty rectangles; inR is then false for every cell.
      int x0 = int(rng() % N), x1 = int(rng() % (N + 1)), y0 = int(rng() % N), y1 = int(rng() % (N + 1));
      int mode = 1 + int(rng() % 5);
      // Starts with some area where the rectangle is not empty, since SRGN_AND or SRGN_DIFF on an
      // empty region would leave it empty.
      if (step == 0) mode = SRGN_OR;
      rgn.Combine(float(x0), float(y0), float(x1), float(y1), mode, uint32_t(step));
      for (int x = 0; x < N; ++x) {
        for (int y = 0; y < N; ++y) {
          bool inR = x >= x0 && x < x1 && y >= y0 && y < y1;
          bool& c = cells[x][y];
          c = mode == SRGN_AND    ? c && inR
              : mode == SRGN_OR   ? c || inR
              : mode == SRGN_XOR  ? c != inR
              : mode == SRGN_DIFF ? c && !inR
                                  : inR;
        }
      }
      auto rects = rgn.Rects();
      int minx = N, miny = N, maxx = 0, maxy = 0;
      for (int x = 0; x < N; ++x) {
        for (int y = 0; y < N; ++y) {
          // All coordinates are whole numbers and cutting adds no others, so a cell is wholly
          // inside or wholly outside and its centre speaks for all of it.
          float px = x + 0.5f, py = y + 0.5f;
          ASSERT_EQ(SRgnIsPointInRegionf(rgn, px, py), cells[x][y]) << trial << "/" << step << " " << x << "," << y;
          int covering = 0;
          // Counts the cover's rectangles over this point. Demanding exactly 1 finds gaps as well
          // as overlaps.
          for (const RECTF& r : rects) covering += r.minx <= px && px < r.maxx && r.miny <= py && py < r.maxy;
          ASSERT_EQ(covering, cells[x][y] ? 1 : 0) << trial << "/" << step << " " << x << "," << y;
          if (cells[x][y]) {
            minx = std::min(minx, x);
            miny = std::min(miny, y);
            maxx = std::max(maxx, x + 1);
            maxy = std::max(maxy, y + 1);
          }
        }
      }
      // The cover is sorted by maxy, then by minx among equals.
      for (size_t i = 1; i < rects.size(); ++i) {
        ASSERT_TRUE(rects[i - 1].maxy < rects[i].maxy ||
                    (rects[i - 1].maxy == rects[i].maxy && rects[i - 1].minx <= rects[i].minx));
      }
      // The sources may hold area-less pieces at the edges, but never area beyond the cells.
      RECTF b = rgn.Bounds();
      // With no cell set, minx is still 8 and maxx 0, so the check is skipped. With only column 3
      // set they are 3 and 4.
      if (minx < maxx) {
        EXPECT_LE(b.minx, minx);
        EXPECT_GE(b.maxx, maxx);
      }
    }
  }
}

TEST(SRgnTest, RegionsCanBeUsedFromSeveralThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) {
        Region rgn;
        rgn.Combine(0, 0, 4, 4, SRGN_OR, uint32_t(t));
        rgn.Combine(1, 1, 2, 2, SRGN_DIFF);
        // The hole leaves a full-width strip below, one above, and a piece on each side. No two of
        // them share a whole edge, so nothing merges. The threads have separate regions, but share
        // the handle table.
        EXPECT_EQ(rgn.Rects().size(), 4u);
      }
    });
  }
  for (auto& thread : threads) thread.join();
}

TEST(SRgnTest, DestroyDeletesEveryRegion) {
  HSRGN a, b;
  SRgnCreate(&a, 0);
  SRgnCreate(&b, 0);
  RECTF r = {0, 0, 1, 1};
  SRgnCombineRectf(a, &r, 0, SRGN_OR);
  // Empties the table for the whole process, so both handles name nothing afterwards.
  SRgnDestroy();
  EXPECT_FALSE(SRgnIsPointInRegionf(a, 0.5f, 0.5f));
  uint32_t count = 3;
  SRgnGetRectsf(b, &count, nullptr);
  EXPECT_EQ(count, 0u);
}

// Each EXPECT_DEATH runs its statement in a child process, so the fatal check does not end the
// test run. The second argument is a pattern searched for in the child's error output, here the
// text given to BRASK_VALIDATE.
TEST(SRgnDeathTest, ArgumentErrorsAreFatal) {
  Region rgn;
  RECTF r = {0, 0, 1, 1};
  HSRGN h;
  EXPECT_DEATH(SRgnCreate(nullptr, 0), "handle");
  EXPECT_DEATH(SRgnCreate(&h, 1), "!reserved");
  EXPECT_DEATH(SRgnCombineRectf(rgn, &r, 0, 0), "combinemode >= 1");
  EXPECT_DEATH(SRgnCombineRectf(rgn, &r, 0, 7), "combinemode <= 6");
  EXPECT_DEATH(SRgnCombineRectf(rgn, nullptr, 0, 2), "rect");
  EXPECT_DEATH(SRgnCombineRectf(nullptr, &r, 0, 2), "handle");
  EXPECT_DEATH(SRgnGetRectParamsf(rgn, &r, nullptr, nullptr), "numparams");
  EXPECT_DEATH(SRgnGetRectsf(rgn, nullptr, nullptr), "numrects");
  EXPECT_DEATH(SRgnDuplicate(nullptr, &h, 0), "orighandle");
}

}  // namespace
