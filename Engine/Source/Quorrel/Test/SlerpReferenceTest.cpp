// Slerp and Squad against the same formulas evaluated in double precision from the same
// single-precision inputs, over random unit quaternions.
#include "DoubleReference.h"

#include "Quorrel/C4Quaternion.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace NQuorrel;
using namespace NQuorrelTest;

namespace {

const int kCases = 4000;

struct D4 {
  double x, y, z, w;
};

D4 ToDouble(const C4Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

D4 RefSlerp(double t, D4 a, D4 b) {
  double d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  double sign = 1.0;
  if (d < 0) {
    d = -d;
    sign = -1.0;
  }
  double s = std::sqrt(std::fabs(1.0 - d * d));
  if (s < 4.7683716e-7) return a;
  double theta = std::atan2(s, d);
  double k0 = std::sin((1.0 - t) * theta) / s, k1 = sign * std::sin(t * theta) / s;
  return {k0 * a.x + k1 * b.x, k0 * a.y + k1 * b.y, k0 * a.z + k1 * b.z, k0 * a.w + k1 * b.w};
}

C4Quaternion RandomUnit(Floats& rnd) {
  float x, y, z, w, n;
  do {
    x = rnd(-1, 1), y = rnd(-1, 1), z = rnd(-1, 1), w = rnd(-1, 1);
    n = std::sqrt(x * x + y * y + z * z + w * w);
  } while (n < 0.2f || n > 1.0f);
  return {x / n, y / n, z / n, w / n};
}

// A unit quaternion within about `angle` radians of q (on the same side).
C4Quaternion Near(Floats& rnd, const C4Quaternion& q, float angle) {
  C4Quaternion r(q.x + rnd(-angle, angle), q.y + rnd(-angle, angle), q.z + rnd(-angle, angle),
                 q.w + rnd(-angle, angle));
  float n = std::sqrt(Dot(r, r));
  return r * (1.0f / n);
}

void ExpectNear(const C4Quaternion& got, D4 want, double tol, int n) {
  ASSERT_NEAR(got.x, want.x, tol) << "case " << n;
  ASSERT_NEAR(got.y, want.y, tol) << "case " << n;
  ASSERT_NEAR(got.z, want.z, tol) << "case " << n;
  ASSERT_NEAR(got.w, want.w, tol) << "case " << n;
}

}  // namespace

TEST(SlerpReference, RandomPairs) {
  Floats rnd(1);
  for (int n = 0; n < kCases; ++n) {
    C4Quaternion a = RandomUnit(rnd), b = RandomUnit(rnd);
    float t = rnd(0, 1);
    C4Quaternion got = C4Quaternion::Slerp(t, a, b);
    ExpectNear(got, RefSlerp(t, ToDouble(a), ToDouble(b)), 64 * FLT_EPSILON, n);
    ASSERT_NEAR(Dot(got, got), 1.0f, 16 * FLT_EPSILON) << "case " << n;
  }
}

// Pairs a small angle apart. Below about 1e-3 the single-precision dot product of the two
// rounds to 1 and the routine returns q0 as for equal inputs: the result then stays within
// the distance of the two. Above that both weights approach 1 - t and t, and the result is
// as close as for any other pair.
TEST(SlerpReference, NearlyEqualPairs) {
  Floats rnd(2);
  for (int n = 0; n < kCases; ++n) {
    C4Quaternion a = RandomUnit(rnd);
    C4Quaternion b = Near(rnd, a, n % 2 ? 1e-2f : 1e-5f);
    if (n % 3 == 0) b = -b;
    float t = rnd(0, 1);
    D4 da = ToDouble(a), db = ToDouble(b);
    double side = da.x * db.x + da.y * db.y + da.z * db.z + da.w * db.w < 0 ? -1 : 1;
    double chord = std::sqrt(std::pow(da.x - side * db.x, 2) + std::pow(da.y - side * db.y, 2) +
                             std::pow(da.z - side * db.z, 2) + std::pow(da.w - side * db.w, 2));
    double tol = 16 * FLT_EPSILON + (chord < 1e-3 ? chord : 0.0);
    ExpectNear(C4Quaternion::Slerp(t, a, b), RefSlerp(t, da, db), tol, n);
  }
}

TEST(SlerpReference, Squad) {
  Floats rnd(3);
  for (int n = 0; n < kCases; ++n) {
    C4Quaternion p = RandomUnit(rnd), a = RandomUnit(rnd), b = RandomUnit(rnd), q = RandomUnit(rnd);
    float t = rnd(0, 1);
    double td = t;
    D4 outer = RefSlerp(td, ToDouble(p), ToDouble(q)), inner = RefSlerp(td, ToDouble(a), ToDouble(b));
    // The shorter way round flips where the two intermediate results are orthogonal.
    if (std::fabs(outer.x * inner.x + outer.y * inner.y + outer.z * inner.z + outer.w * inner.w) < 1e-3) continue;
    D4 want = RefSlerp(2.0 * td * (1.0 - td), outer, inner);
    ExpectNear(C4Quaternion::Squad(t, p, a, b, q), want, 256 * FLT_EPSILON, n);
  }
}
