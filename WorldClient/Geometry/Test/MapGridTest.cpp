#include "MapGrid.h"

#include <gtest/gtest.h>

#include "MapGeometry.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;

TEST(MapGrid, WorldToChunkIndex) {
  struct Case {
    float coord;
    int32_t index;
  } cases[] = {
      {17066.666f, 0},
      {17066.666f - 33.333332f * 1023.5f, 1023},
      {16966.666f, 2},  // f exactly 3.0: 2.5 rounds to even
      {16866.666f, 6},  // f exactly 6.0: 5.5 rounds to even
      {17066.666f - 33.333332f * 10.25f, 10},
      {-17066.666f + 1.0f, 1023},
  };
  for (const Case& c : cases) EXPECT_EQ(MapChunkIndexFromWorld(c.coord), c.index) << c.coord;
  // Off the map the index leaves 0..1023 instead of wrapping.
  EXPECT_LT(MapChunkIndexFromWorld(17100.0f), 0);
  EXPECT_GT(MapChunkIndexFromWorld(-17100.0f), 1023);
}

TEST(MapGrid, AreaAndChunkCorners) {
  float x, y;
  MapAreaCorner(0, 0, &x, &y);
  EXPECT_EQ(x, 17066.666f);
  EXPECT_EQ(y, 17066.666f);
  MapAreaCorner(63, 63, &x, &y);
  EXPECT_NEAR(x, -16533.33f, 0.01f);
  EXPECT_NEAR(y, -16533.33f, 0.01f);
  // Columns run along Y, rows along X.
  MapAreaCorner(32, 31, &x, &y);
  EXPECT_NEAR(x, 533.3333f, 0.001f);
  EXPECT_NEAR(y, 0.0f, 0.001f);
  MapChunkCorner(16 * 32 + 1, 16 * 31, &x, &y);
  EXPECT_NEAR(x, 533.3333f, 0.001f);
  EXPECT_NEAR(y, -33.333332f, 0.001f);
}

TEST(MapGeometry, SegmentAgainstBox) {
  const CAaBox box(C3Vector(0, 0, 0), C3Vector(1, 1, 1));
  struct Case {
    C3Vector start, end;
    bool hits;
  } cases[] = {
      {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, true},      // inside, zero length
      {{-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, true},           // through
      {{-1, 0.99999f, 0.5f}, {1, 1.00002f, 0.5f}, true},   // enters 0.000005 beyond on another axis
      {{-1, 0.99999f, 0.5f}, {1, 1.00005f, 0.5f}, false},  // enters 0.00002 beyond
      {{-2, 0.5f, 0.5f}, {-1, 0.5f, 0.5f}, false},         // wholly on one side
      {{2, 0.5f, 0.5f}, {3, -5, 9}, false},
      {{-1, -1, 0.5f}, {0.5f, 0.5f, 0.5f}, true},  // enters at an edge
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentIntersectsBox(box, c.start, c.end), c.hits) << c.start.x << " " << c.start.y;
    EXPECT_EQ(SegmentRecordIntersectsBox(box, CMapSegment{c.start, c.end}), c.hits);
  }
}

TEST(MapGeometry, RayTriangleFromBothSides) {
  const C3Vector a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
  float t = 0;
  EXPECT_TRUE(RayTriangleIntersect(C3Vector(0.25f, 0.25f, 2), C3Vector(0, 0, -1), a, b, c, &t));
  EXPECT_FLOAT_EQ(t, 2.0f);
  EXPECT_TRUE(RayTriangleIntersect(C3Vector(0.25f, 0.25f, -2), C3Vector(0, 0, 2), a, b, c, &t));
  EXPECT_FLOAT_EQ(t, 1.0f);
  EXPECT_TRUE(RayTriangleIntersect(C3Vector(0.25f, 0.25f, 2), C3Vector(0, 0, 1), a, b, c, &t));
  EXPECT_FLOAT_EQ(t, -2.0f);  // behind the origin
  EXPECT_FALSE(RayTriangleIntersect(C3Vector(0.75f, 0.75f, 2), C3Vector(0, 0, -1), a, b, c, &t));
  EXPECT_FALSE(RayTriangleIntersect(C3Vector(0.25f, 0.25f, 2), C3Vector(1, 0, 0), a, b, c, &t));  // parallel
}

TEST(MapGeometry, PointTriangleDistanceByRegion) {
  const C3Vector a(0, 0, 0), e0(2, 0, 0), e1(0, 2, 0);
  struct Case {
    C3Vector point;
    float squared;
  } cases[] = {
      {{0.5f, 0.5f, 3}, 9},  // above the inside
      {{-1, -1, 0}, 2},      // beyond corner A
      {{3, -1, 0}, 2},       // beyond corner B
      {{-1, 3, 0}, 2},       // beyond corner C
      {{1, -2, 0}, 4},       // beyond edge AB
      {{-2, 1, 0}, 4},       // beyond edge AC
      {{2, 2, 0}, 2},        // beyond edge BC
      {{1, 1, 0}, 0},        // on edge BC
  };
  for (const Case& c : cases)
    EXPECT_NEAR(PointTriangleDistanceSquared(c.point, a, e0, e1), c.squared, 1e-5f) << c.point.x << " " << c.point.y;
}

TEST(MapGeometry, BoxTransforms) {
  const CAaBox box(C3Vector(-1, -2, -3), C3Vector(1, 2, 3));
  C44Matrix move;
  move.d0 = 10;
  move.d1 = 20;
  move.d2 = 30;
  CAaBox out;
  TransformBoundingBox(move, box, &out);
  EXPECT_EQ(out.min.x, 9);
  EXPECT_EQ(out.min.y, 18);
  EXPECT_EQ(out.min.z, 27);
  EXPECT_EQ(out.max.x, 11);
  EXPECT_EQ(out.max.z, 33);
  // A quarter turn about Z swaps the X and Y extents; rotation ignores translation.
  const float quarter[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
  RotateBoundingBox(quarter, box, &out);
  EXPECT_EQ(out.min.x, -2);
  EXPECT_EQ(out.max.x, 2);
  EXPECT_EQ(out.min.y, -1);
  EXPECT_EQ(out.max.y, 1);
  EXPECT_EQ(out.max.z, 3);
}
