/*
 * Checks the Catmull-Rom and cubic Bezier splines on short paths whose results can be worked out
 * by hand. SetPoints normally comes first, since it fills the cached segment lengths, and a later
 * call replaces the path. Positions, derivatives and frames are then read at a fraction of the
 * whole curve, counted by segments or by length. Other cases cover fatal misuse, unknown modes,
 * and repeated or non-finite points.
 */
#include "Quorrel/C3Spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace NQuorrel;

namespace {

// As a Catmull-Rom path these six points make three segments, running from point 1 to point 4;
// points 0 and 5 shape the end tangents.
const C3Vector kPath[6] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 1}, {4, 0, 1}, {5, 0, 0}};

void ExpectNear(const C3Vector& v, const C3Vector& w, float tol = 1e-5f) {
  EXPECT_NEAR(v.x, w.x, tol);
  EXPECT_NEAR(v.y, w.y, tol);
  EXPECT_NEAR(v.z, w.z, tol);
}

}  // namespace

TEST(C3Spline, CatmullRomGoldenValues) {
  C3Spline_CatmullRom s;
  s.SetPoints(kPath, 6);
  ASSERT_EQ(s.cachedSegLength.Count(), 3u);
  EXPECT_NEAR(s.cachedSegLength[0], 1.43630f, 1e-4f);
  EXPECT_NEAR(s.cachedSegLength[1], 1.45541f, 1e-4f);
  EXPECT_NEAR(s.cachedSegLength[2], 1.45541f, 1e-4f);
  EXPECT_NEAR(s.totalLength, 4.34711f, 1e-4f);
  C3Vector p;
  // Half of three segments is 1.5, so segment 1 at u = 0.5, between points 2 and 3. The weights
  // (-1, 9, 9, -1) / 16 give x = (-1 + 18 + 27 - 4) / 16 = 2.5 and y = 18 / 16 = 1.125.
  s.Evaluate(0.5f, p, C3Spline::MODE_SEGMENT);
  ExpectNear(p, C3Vector(2.5f, 1.125f, 0.5f));
  s.Evaluate(0.0f, p, C3Spline::MODE_LENGTH);
  EXPECT_EQ(p, kPath[0]);
  // Exactly 1 returns the last control point, although the curve itself ends at point 4; exactly 0
  // likewise returns point 0.
  s.Evaluate(1.0f, p, C3Spline::MODE_SEGMENT);
  EXPECT_EQ(p, kPath[5]);
  s.Evaluate(1e-6f, p, C3Spline::MODE_LENGTH);
  ExpectNear(p, kPath[1], 1e-4f);  // the curve starts at point 1
  for (uint32_t mode : {0u, 1u}) {
    // The end tangent is half the step from point 3 to point 5: ((5, 0, 0) - (3, 1, 1)) / 2. A
    // parameter of 2 is clamped to the same place.
    s.EvaluateDerivative(1.0f, p, mode);
    ExpectNear(p, C3Vector(1, -0.5f, -0.5f));
    C3Vector q;
    s.EvaluateDerivative(2.0f, q, mode);
    EXPECT_EQ(p, q);
  }
  EXPECT_EQ(s.LengthToPoint(0), 0.0f);
  EXPECT_EQ(s.LengthToPoint(1), 0.0f);
  EXPECT_EQ(s.LengthToPoint(2), s.cachedSegLength[0]);
  // A d exactly at the end of segment 0 lies in segment 1 at u = 0, which is point 2.
  s.PositionByLength(s.cachedSegLength[0] / s.totalLength, p);
  ExpectNear(p, kPath[2], 1e-5f);
}

TEST(C3Spline, StraightMode) {
  C3Spline_CatmullRom s;
  // Set before SetPoints so that the cached lengths are those of straight chords: points 1 and 2
  // differ by (1, 1, 0), hence sqrt(2).
  s.curved = 0;
  s.SetPoints(kPath, 6);
  EXPECT_FLOAT_EQ(s.cachedSegLength[0], std::sqrt(2.0f));
  C3Vector p;
  s.Evaluate(0.5f, p, C3Spline::MODE_SEGMENT);
  ExpectNear(p, C3Vector(2.5f, 1.0f, 0.5f));
  s.EvaluateDerivative(1.0f, p, C3Spline::MODE_SEGMENT);
  ExpectNear(p, C3Vector(1, -0.5f, -0.5f));  // still the Catmull-Rom tangent
}

TEST(C3Spline, FourPointsHaveOneSegment) {
  C3Spline_CatmullRom s;
  s.SetPoints(kPath, 4);
  EXPECT_EQ(s.cachedSegLength.Count(), 1u);
  C3Vector p, q;
  s.PositionByLength(0.5f, p);
  s.PositionBySegment(0.5f, q);
  EXPECT_EQ(p, q);
}

TEST(C3Spline, BezierCounts) {
  C3Spline_Bezier3 b;
  b.SetPoints(kPath, 4);
  EXPECT_EQ(b.points.Count(), 4u);
  // Bezier segments share their end points, so a path uses 3n + 1 points; the fifth is dropped
  // here.
  b.SetPoints(kPath, 5);
  EXPECT_EQ(b.points.Count(), 4u);
  std::vector<C3Vector> seven(kPath, kPath + 6);
  seven.push_back(C3Vector(6, 0, 0));
  b.SetPoints(seven.data(), 7);
  EXPECT_EQ(b.cachedSegLength.Count(), 2u);
  C3Vector p;
  b.Evaluate(0.5f, p, C3Spline::MODE_SEGMENT);
  ExpectNear(p, seven[3]);  // the shared end point
}

TEST(C3SplineDeathTest, CountsModesAndIndices) {
  C3Spline_CatmullRom s;
  EXPECT_DEATH(s.SetPoints(kPath, 3), "count > 3");
  C3Spline_Bezier3 b;
  // Six points are not cut down to four as five were: the number required comes out above the
  // number given.
  EXPECT_DEATH(b.SetPoints(kPath, 6), "nPoints <= count");
  EXPECT_DEATH(b.SetPoints(kPath, 2), "nPoints <= count");
  s.SetPoints(kPath, 6);
  C44Matrix m;
  // MODE_SEGMENT is fatal for frames, whereas the unknown mode 2 is ignored.
  EXPECT_DEATH(s.EvaluateFrame(0.5f, m, C3Spline::MODE_SEGMENT), "0");
  EXPECT_DEATH(s.SetPoint(6, C3Vector()), "index \\(0x00000006\\), array size \\(0x00000006\\)");
  C3Spline_CatmullRom empty;
  C3Vector p;
  EXPECT_DEATH(empty.Evaluate(0.0f, p, 0), "array size");
}

TEST(C3Spline, UnknownModeLeavesOutputAlone) {
  C3Spline_CatmullRom s;
  s.SetPoints(kPath, 6);
  C3Vector p(7, 7, 7);
  s.Evaluate(0.5f, p, 2);
  s.EvaluateDerivative(0.5f, p, 2);
  EXPECT_EQ(p, C3Vector(7, 7, 7));
  C44Matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16), m0 = m;
  s.EvaluateFrame(0.5f, m, 2);
  EXPECT_EQ(m, m0);
}

TEST(C3Spline, RepeatedEndPointIsNotFatal) {
  // Path data with the last point repeated: the last segment has length zero.
  // Straight mode makes its length exactly zero.
  const C3Vector pts[6] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}};
  C3Spline_CatmullRom s;
  s.curved = 0;
  s.SetPoints(pts, 6);
  EXPECT_EQ(s.cachedSegLength[2], 0.0f);
  C3Vector p;
  // The segment lengths are 1, 1 and 0, so 0.999 of the total 2 lies 1.998 past x = 1, at 2.998.
  s.Evaluate(0.999f, p, C3Spline::MODE_LENGTH);
  EXPECT_NEAR(p.x, 3.0f, 1e-2f);
  C44Matrix m;
  s.EvaluateFrame(1.0f, m, C3Spline::MODE_LENGTH);
  EXPECT_FLOAT_EQ(m.d0, 3.0f);
  // All points equal: every segment is empty.
  const C3Vector same[4] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  C3Spline_Bezier3 b;
  b.SetPoints(same, 4);
  b.Evaluate(0.5f, p, C3Spline::MODE_LENGTH);
  EXPECT_EQ(p, C3Vector(1, 1, 1));
  // Non-finite points give non-finite positions, not a fatal report.
  C3Vector bad[6] = {{0, 0, 0}, {1, 0, 0}, {NAN, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
  s.SetPoints(bad, 6);
  // Nothing is asserted on p; the case passes when the call returns.
  s.Evaluate(0.5f, p, C3Spline::MODE_LENGTH);
}

TEST(C3Spline, ManySegmentsAreMapped) {
  std::vector<C3Vector> pts;
  for (int i = 0; i < 1003; ++i) pts.push_back(C3Vector(static_cast<float>(i), 0, 0));
  C3Spline_CatmullRom s;
  s.SetPoints(pts.data(), static_cast<uint32_t>(pts.size()));
  C3Vector p;
  // 1003 points make 1000 segments, so 0.75 is the start of segment 750, which is point 751.
  s.Evaluate(0.75f, p, C3Spline::MODE_SEGMENT);
  EXPECT_NEAR(p.x, 1.0f + 0.75f * 1000.0f, 1e-2f);
  s.EvaluateDerivative(1.0f, p, C3Spline::MODE_SEGMENT);
  ExpectNear(p, C3Vector(1, 0, 0), 1e-4f);
}

TEST(C3Spline, Frames) {
  C3Spline_CatmullRom s;
  const C3Vector line[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  s.SetPoints(line, 4);
  C44Matrix m;
  s.EvaluateFrame(0.5f, m, C3Spline::MODE_LENGTH);
  ExpectNear(C3Vector(m.a0, m.a1, m.a2), C3Vector(1, 0, 0));
  ExpectNear(C3Vector(m.b0, m.b1, m.b2), C3Vector(0, 1, 0));
  ExpectNear(C3Vector(m.c0, m.c1, m.c2), C3Vector(0, 0, 1));
  ExpectNear(C3Vector(m.d0, m.d1, m.d2), C3Vector(1.5f, 0, 0));

  // A path straight along z leaves no unique sideways axis: rows b and c become zero vectors, not
  // NaN, in both classes.
  const C3Vector up[4] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}};
  s.SetPoints(up, 4);
  C3Spline_Bezier3 b;
  b.SetPoints(up, 4);
  for (C3Spline* sp : {static_cast<C3Spline*>(&s), static_cast<C3Spline*>(&b)}) {
    C44Matrix f;
    sp->EvaluateFrame(0.5f, f, C3Spline::MODE_LENGTH);
    ExpectNear(C3Vector(f.a0, f.a1, f.a2), C3Vector(0, 0, 1));
    ExpectNear(C3Vector(f.b0, f.b1, f.b2), C3Vector(0, 0, 0));
    ExpectNear(C3Vector(f.c0, f.c1, f.c2), C3Vector(0, 0, 0));
  }

  // Coincident control points at a Bezier end: the derivative vanishes there and row a stays.
  const C3Vector flat[4] = {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  b.SetPoints(flat, 4);
  // Row a starts with recognisable values, so that leaving it alone can be told from writing
  // zeros.
  C44Matrix f(9, 8, 7, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  b.EvaluateFrame(0.0f, f, C3Spline::MODE_LENGTH);
  EXPECT_EQ(f.a0, 9.0f);
  EXPECT_EQ(f.a2, 7.0f);
  EXPECT_EQ(f.a3, 1.0f);
}
