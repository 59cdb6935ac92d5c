/*
 * Checks the scalar maths helpers: tolerant comparisons, checked conversions and roots, ramps,
 * fast estimates, polynomial solvers, integer division and small filters. Most cases compare a
 * result with a hand-worked value or with the standard library over a sweep of inputs. The edge
 * cases record behaviour that callers can depend on, such as which side of a boundary is included,
 * how ties and rounding go, and whether bad input is fatal or yields a special value.
 */
#include "Quorrel/CMath.h"

#include "Quorrel/C3Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using NQuorrel::C3Vector;
using NQuorrel::CMath;

TEST(CMath, ComparisonsAreStrict) {
  EXPECT_TRUE(CMath::fequal_(1.0f, 1.0f));
  // The difference equals the tolerance, 2^-22, and a strict comparison rejects it. For the same
  // reason a tolerance of 0 rejects even equal values below.
  EXPECT_FALSE(CMath::fequal_(0.0f, 2.3841858e-7f));
  EXPECT_TRUE(CMath::fequal_(0.0f, 2.0e-7f));
  EXPECT_TRUE(CMath::fnotequal_(0.0f, 3.0e-7f));
  EXPECT_FALSE(CMath::fequalz_(1.0f, 1.0f, 0.0f));
  EXPECT_TRUE(CMath::fequalz_(1.0f, 1.05f, 0.1f));
}

TEST(CMath, Fuint8TakesWholePartRoundingUpNearNextInteger) {
  EXPECT_EQ(CMath::fuint8(255.9999f), 255);
  // 0.99995 is 5e-5 short of 1 and is cut to 0, while 0.99999, only 1e-5 short, counts as 1.
  EXPECT_EQ(CMath::fuint8(0.99995f), 0);
  EXPECT_EQ(CMath::fuint8(0.99999f), 1);
  EXPECT_EQ(CMath::fuint8(127.5f), 127);
  EXPECT_EQ(CMath::fuint8(0.0f), 0);
}

TEST(CMathDeathTest, Fuint8RangeIsChecked) {
  EXPECT_DEATH(CMath::fuint8(256.0f), "x <= 255.9999f");
  EXPECT_DEATH(CMath::fuint8(-0.0001f), "x >= 0.0f");
  // Comparisons with NaN are false, so NaN fails the lower bound check.
  EXPECT_DEATH(CMath::fuint8(std::nanf("")), "x >= 0.0f");
}

TEST(CMath, FuintTruncatesAndSaturates) {
  EXPECT_EQ(CMath::fuint(3.99f), 3);
  // 3.0e9 is beyond the int32_t range and stops at its maximum.
  EXPECT_EQ(CMath::fuint(3.0e9f), 2147483647);
}

TEST(CMathDeathTest, CheckedRootsAndNormalisation) {
  EXPECT_DEATH(CMath::sqrt(-1.0f), "\"x >= .0f\", x = -1.0");
  EXPECT_DEATH(CMath::sqrt(-1.0), "x >= .0");
  EXPECT_DEATH(CMath::fuint(-1.0f), "r >= .0f");
  float x = 0.0f, y = 0.0f;
  EXPECT_DEATH(CMath::normalize(x, y), "s > s_minLength");
}

TEST(CMath, Normalize) {
  float x = 3.0f, y = 4.0f;
  CMath::normalize(x, y);
  EXPECT_FLOAT_EQ(x, 0.6f);
  EXPECT_FLOAT_EQ(y, 0.8f);
  double a = 0.0, b = 0.0, c = 2.0;
  CMath::normalize(a, b, c);
  EXPECT_DOUBLE_EQ(c, 1.0);
}

TEST(CMath, Split) {
  struct Case {
    float x, fraction;
    int32_t whole;
  } cases[] = {{-2.0f, 1.0f, -3}, {2.75f, 0.75f, 2}, {-0.25f, 0.75f, -1}, {0.0f, 0.0f, 0}};
  for (const Case& c : cases) {
    float f, wf;
    int32_t w;
    CMath::split(c.x, f, w);
    EXPECT_EQ(w, c.whole) << c.x;
    EXPECT_FLOAT_EQ(f, c.fraction) << c.x;
    CMath::split(c.x, f, wf);
    EXPECT_EQ(wf, static_cast<float>(c.whole)) << c.x;
    double fd, wd;
    CMath::split(static_cast<double>(c.x), fd, wd);
    EXPECT_EQ(wd, c.whole) << c.x;
    EXPECT_DOUBLE_EQ(fd, c.fraction) << c.x;
  }
}

TEST(CMath, Ramps) {
  EXPECT_EQ(CMath::step(1.0f, 1.0f), 1.0f);
  EXPECT_EQ(CMath::step(0.9f, 1.0f), 0.0f);
  // The pulse includes its lower edge and excludes its upper one.
  EXPECT_EQ(CMath::pulse(1.0f, 1.0f, 2.0f), 1.0f);
  EXPECT_EQ(CMath::pulse(2.0f, 1.0f, 2.0f), 0.0f);
  EXPECT_EQ(CMath::linearstep(1.0f, 1.0f, 1.0f), 0.0f);  // 0/0
  EXPECT_FLOAT_EQ(CMath::linearstep(1.5f, 1.0f, 2.0f), 0.5f);
  EXPECT_EQ(CMath::linearstep(3.0f, 1.0f, 2.0f), 1.0f);
  EXPECT_EQ(CMath::smoothstep(2.0f, 1.0f, 2.0f), 1.0f);
  EXPECT_EQ(CMath::smoothstep(0.9999f, 1.0f, 2.0f), 0.0f);
  EXPECT_FLOAT_EQ(CMath::smoothstep(1.5f, 1.0f, 2.0f), 0.5f);
  // Bias maps 0.5 to its second argument, and a gain of 0.5 leaves the value as it is.
  EXPECT_NEAR(CMath::bias(0.5f, 0.25f), 0.25f, 1e-6f);
  EXPECT_NEAR(CMath::gain(0.25f, 0.5f), 0.25f, 1e-6f);
  EXPECT_NEAR(CMath::gamma(0.25f, 2.0f), 0.5f, 1e-6f);
}

TEST(CMath, FastTrig) {
  EXPECT_FLOAT_EQ(CMath::fastcos(1.0f, 0.0f), 1.0f);
  // The result follows cos(pi * x * f) for arguments x and f, so x = 1 and f = 0.5 is a quarter
  // turn.
  EXPECT_NEAR(CMath::fastcos(1.0f, 0.5f), 0.0f, 1e-7f);
  EXPECT_FLOAT_EQ(CMath::fastcos(1.0f, 1.0f), -1.0f);
  EXPECT_FLOAT_EQ(CMath::fastsin(1.0f, 0.5f), 1.0f);
  for (float x = -3.0f; x <= 3.0f; x += 0.01f) {
    EXPECT_NEAR(CMath::fastcos(x, 1.0f), std::cos(3.14159265f * x), 0.021f) << x;
    EXPECT_NEAR(CMath::fastsin(x, 1.0f), std::sin(3.14159265f * x), 0.021f) << x;
  }
  EXPECT_NEAR(CMath::sinc(0.5), 2.0 / 3.141592653589793, 1e-12);
  // 0 / 0 at the origin is passed on as NaN, not replaced by the limit 1.
  EXPECT_TRUE(std::isnan(CMath::sinc(0.0f)));
}

TEST(CMath, Estimates) {
  EXPECT_NEAR(CMath::rsqrt_estimate(4.0f, 0x5F3997BBu), 0.5f, 0.03f);
  float v = 4.0f;
  // The pointer form overwrites v with the estimate and returns it too. The assertion holds v by
  // reference, so it compares the value after the call.
  EXPECT_EQ(CMath::rsqrt_estimate(&v, 0x5F3997BBu), v);
  EXPECT_NEAR(v, 0.5f, 0.03f);
  EXPECT_NEAR(CMath::recip_estimate(4.0, 0x7FDE61EEu), 0.25, 0.03);
  EXPECT_NEAR(CMath::rsqrt_estimate(4.0, 0x5FE732F7u), 0.5, 0.03);
  EXPECT_EQ(CMath::mulhi(-1, 1), -1);
  // 2^30 * 8 = 2^33, whose upper 32 bits are 2.
  EXPECT_EQ(CMath::mulhi(0x40000000, 8), 2);
  // (2^32 - 1) * 6 is 6 less than 6 * 2^32, so the upper half is 5.
  EXPECT_EQ(CMath::umulhi(0xFFFFFFFFu, 6u), 5u);
}

TEST(CMath, InvSqrtApproxIsTheUnrefinedEstimate) {
  for (float x : {0.01f, 1.0f, 4.0f, 1000.0f}) {
    // Exact equality shows that no refinement step follows the estimate; the next line bounds its
    // relative error at 5 percent.
    EXPECT_EQ(CMath::InvSqrtApprox(x), CMath::rsqrt_estimate(x, 0x5F3997BBu)) << x;
    EXPECT_NEAR(CMath::InvSqrtApprox(x) * std::sqrt(x), 1.0f, 0.05f) << x;
  }
}

// The return value counts distinct roots, but with a single root both outputs receive it. For x^2
// + 10000x + 1, b * b - 4 rounds back to b * b in float, so the textbook formula would give 0 for
// the small root instead of -0.0001.
TEST(CMath, SolveQuadratic) {
  struct {
    float a, b, c;
    uint32_t roots;
    float r0, r1;
  } const cases[] = {
      {1, -3, 2, 2, 1, 2},  // (x - 1)(x - 2)
      {1, 0, -0.5f, 2, -0.70710677f, 0.70710677f},
      {1, 2, 1, 1, -1, -1},  // a double root counts once
      {1, 0, 1, 0, 0, 0},    // no real root
      {0, 2, -4, 1, 2, 2},   // linear
      {0, 0, 1, 0, 0, 0},
      {1, 1e4f, 1, 2, -1e4f, -1e-4f},  // the small root without cancellation
  };
  for (const auto& c : cases) {
    float r0 = 0, r1 = 0;
    ASSERT_EQ(c.roots, CMath::SolveQuadratic(c.a, c.b, c.c, &r0, &r1)) << c.a << " " << c.b << " " << c.c;
    if (!c.roots) continue;
    // The tolerance is relative, with a small absolute part for roots close to zero.
    EXPECT_NEAR(c.r0, r0, std::fabs(c.r0) * 1e-5f + 1e-7f);
    EXPECT_NEAR(c.r1, r1, std::fabs(c.r1) * 1e-5f + 1e-7f);
  }
}

TEST(CMath, AxisQueries) {
  // On a full tie the major axis is z and the minor axis is y.
  EXPECT_EQ(C3Vector(1, 1, 1).MajorAxis(), 2u);
  EXPECT_EQ(C3Vector(1, 1, 1).MinorAxis(), 1u);
  // Components are compared by magnitude: -5 is the largest here, and 2 is the smallest.
  EXPECT_EQ(C3Vector(-5, 2, 3).MajorAxis(), 0u);
  EXPECT_EQ(C3Vector(-5, 2, 3).MinorAxis(), 1u);
  EXPECT_EQ(C3Vector(1, 3, 2).MajorAxis(), 1u);
  EXPECT_EQ(C3Vector(3, 2, 1).MinorAxis(), 2u);
  EXPECT_EQ(C3Vector(1, 3, 2).MinorAxis(), 0u);
}

TEST(CMathDeathTest, VectorSubscriptIsChecked) {
  C3Vector v;
  EXPECT_DEATH(v[3], "sub < eComponents");
}

// ---- numerical routines ----

TEST(CMath, Isqrt) {
  const uint32_t in[] = {0, 1, 255, 256, 65535, 65536, 4294967295u};
  const uint32_t out[] = {0, 1, 15, 16, 255, 256, 65535};
  for (size_t i = 0; i < sizeof(in) / sizeof(in[0]); ++i) EXPECT_EQ(CMath::isqrt(in[i]), out[i]) << in[i];
  for (uint32_t a = 0; a < 200000; a += 7) {
    uint32_t r = CMath::isqrt(a);
    // r is at most 447 in this loop, so (r + 1)^2 cannot overflow. For the largest uint32_t it
    // would wrap to 0, which is why that input is only in the table.
    ASSERT_TRUE(r * r <= a && (r + 1) * (r + 1) > a) << a;
  }
}

TEST(CMath, Atan) {
  const float h = 1.5707964f;
  EXPECT_NEAR(CMath::atan(1.0f, h), 0.78539816f, 1e-4f);
  // Beyond 1 the identity atan(x) = h - atan(1 / x) is used, with h the half pi passed in. Here p
  // is the polynomial at 1 / 2, about 0.46365, and the sign is put back afterwards.
  float p = 0.5f + 0.016148888f * 0.25f - 0.44026104f * 0.125f + 0.25906625f * 0.0625f - 0.04955592f * 0.03125f;
  EXPECT_FLOAT_EQ(CMath::atan(-2.0f, h), -(h - p));
  for (float x = -10.0f; x <= 10.0f; x += 0.05f) EXPECT_NEAR(CMath::atan(x, h), std::atan(x), 1.5e-4f) << x;
}

TEST(CMath, Log2) {
  EXPECT_EQ(CMath::log2(1.0), 0.0);
  EXPECT_DOUBLE_EQ(CMath::log2(8.0), 3.0);
  EXPECT_NEAR(CMath::log2(0.75), -0.4150375, 1e-7);
  EXPECT_EQ(CMath::log2(0.0), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(CMath::log2(-1.0), -std::numeric_limits<double>::infinity());
  for (double x = 1e-5; x < 1e6; x *= 1.37) EXPECT_NEAR(CMath::log2(x), std::log2(x), 1e-12) << x;
  // Cubic forms: with m = 1 (a power of two) only e and c0 remain.
  EXPECT_DOUBLE_EQ(CMath::log2(4.0, 0.0, 0.0, 0.0, 0.0), 2.0);
  EXPECT_DOUBLE_EQ(CMath::log2(4.0, 1.0, 1.0, 1.0, 1.0, 0.5), 3.0);
  // The form with coefficients returns 0 for an input of 0, where the plain form returns minus
  // infinity.
  EXPECT_EQ(CMath::log2(0.0, 1.0, 1.0, 1.0, 1.0), 0.0);
}

TEST(CMath, Quadratic) {
  double r1 = 9, r2 = 9;
  EXPECT_TRUE(CMath::quadratic(1.0, -3.0, 2.0, r1, r2));
  EXPECT_DOUBLE_EQ(r1, 1.0);
  EXPECT_DOUBLE_EQ(r2, 2.0);
  // Unlike SolveQuadratic, a double root counts as no solution here, and the outputs keep their
  // old values.
  EXPECT_FALSE(CMath::quadratic(1.0, 2.0, 1.0, r1, r2));
  EXPECT_EQ(r1, 1.0);  // untouched
  float f1, f2;
  // Dividing by a negative leading coefficient would swap the roots; they still come out in
  // ascending order.
  EXPECT_TRUE(CMath::quadratic(-2.0f, 0.0f, 8.0f, f1, f2));
  EXPECT_FLOAT_EQ(f1, -2.0f);
  EXPECT_FLOAT_EQ(f2, 2.0f);
}

TEST(CMath, BatchedRoots) {
  double r[5] = {2, 4, 0.5, 8, 10};
  double s[5] = {2, 4, 0.5, 8, 10};
  double q[5] = {2, 4, 0.5, 8, 10};
  CMath::reciprocals(r, 5);
  CMath::sqrts(s, 5);
  CMath::rsqrts(q, 5);
  // The routines work in place, so the inputs are kept separately for comparison.
  const double in[5] = {2, 4, 0.5, 8, 10};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(r[i], 1.0 / in[i], 1e-14) << i;
    EXPECT_NEAR(s[i], std::sqrt(in[i]), 1e-14) << i;
    EXPECT_NEAR(q[i], 1.0 / std::sqrt(in[i]), 1e-14) << i;
  }
}

TEST(CMathDeathTest, BatchedRootsCheckTheExactTail) {
  // The bad value is the last element in both arrays, and the messages are those of the checked
  // single-value roots.
  double v[5] = {1, 1, 1, 4, 0};
  EXPECT_DEATH(CMath::rsqrts(v, 5), "s > s_minLengthD");
  double w[4] = {1, 1, 1, -4};
  EXPECT_DEATH(CMath::sqrts(w, 4), "x >= .0");
}

TEST(CMath, CatmullRomTable) {
  // Four values span a single segment, from p[1] = 1 to p[2] = 5.
  const double p[4] = {0, 1, 5, 9};
  EXPECT_EQ(CMath::catmullrom(0.0, p, 4), 1.0);
  EXPECT_EQ(CMath::catmullrom(1.0, p, 4), 5.0);
  // NaN is treated like 0, so a table lookup does not spread it.
  EXPECT_EQ(CMath::catmullrom(std::nan(""), p, 4), 1.0);
  const float f[6] = {0, 0, 1, 2, 3, 3};
  // Half of three segments is the middle of f[2] and f[3]: (-0 + 9 * 1 + 9 * 2 - 3) / 16 = 1.5.
  // Parameters above 1 are clamped to f[4].
  EXPECT_FLOAT_EQ(CMath::catmullrom(0.5f, f, 6), 1.5f);
  EXPECT_FLOAT_EQ(CMath::catmullrom(2.0f, f, 6), 3.0f);
}

TEST(CMathDeathTest, CatmullRomNeedsFourValues) {
  const double p[3] = {0, 1, 2};
  EXPECT_DEATH(CMath::catmullrom(0.5, p, 3), "n >= 4");
}

TEST(CMath, Divisions) {
  for (uint32_t a = 0; a < (1u << 22); a += 97) {
    ASSERT_EQ(CMath::div3(a), a / 3);
    ASSERT_EQ(CMath::div5(a), a / 5);
    ASSERT_EQ(CMath::div9(a), a / 9);
    // Shifts the sweep to -2^21 and up, so that both signs are covered.
    int32_t s = static_cast<int32_t>(a) - (1 << 21);
    // The signed forms of div5 and div9 round up, not toward zero: 6 / 5 gives 2, and -6 / 5 gives
    // -1.
    ASSERT_EQ(CMath::div5(s), static_cast<int32_t>(std::ceil(s / 5.0))) << s;
    ASSERT_EQ(CMath::div9(s), static_cast<int32_t>(std::ceil(s / 9.0))) << s;
  }
  EXPECT_EQ(CMath::div3(0xFFFFFFFFu), 0xFFFFFFFFu / 3);
  EXPECT_EQ(CMath::div3(7), 2);
  // Signed div3 does not follow that rounding: -3 gives -2.
  EXPECT_EQ(CMath::div3(-3), -2);
  EXPECT_EQ(CMath::div5(-1), 0);
  EXPECT_EQ(CMath::div5(-6), -1);
  // Out of the exact range the arithmetic wraps instead of overflowing.
  (void)CMath::div9(std::numeric_limits<int32_t>::min());
  (void)CMath::mean9(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 1);
}

TEST(CMath, Filters) {
  EXPECT_EQ(CMath::min3(3, -1, 2), -1);
  EXPECT_EQ(CMath::max3(3, -1, 2), 3);
  EXPECT_EQ(CMath::med3(3, -1, 2), 2);
  EXPECT_EQ(CMath::range3(3, -1, 2), 4);
  EXPECT_EQ(CMath::mean3(3, 3, 3), 3);
  EXPECT_EQ(CMath::min5(5, 1, 4, 2, 3), 1);
  EXPECT_EQ(CMath::max5(5, 1, 4, 2, 3), 5);
  EXPECT_EQ(CMath::range5(5, 1, 4, 2, 3), 4);
  EXPECT_EQ(CMath::mean5(1, 1, 1, 1, 2), 2);  // rounded up
  EXPECT_EQ(CMath::mean9(1, 1, 1, 1, 1, 1, 1, 1, 1), 1);
  // The means round up, so a single 1 among nine values already gives 1.
  EXPECT_EQ(CMath::mean9(0, 0, 0, 0, 1, 0, 0, 0, 0), 1);
  EXPECT_EQ(CMath::min9(9, 8, 7, 6, 5, 4, 3, 2, 1), 1);
  EXPECT_EQ(CMath::max9(9, 8, 7, 6, 5, 4, 3, 2, 1), 9);
  // The span is 2^32 - 1, which fits only in an unsigned result; range3 returns the same bits as
  // -1.
  EXPECT_EQ(CMath::range9(INT32_MIN, 0, 0, 0, 0, 0, 0, 0, INT32_MAX), 0xFFFFFFFFu);
  EXPECT_EQ(CMath::range3(INT32_MIN, 0, INT32_MAX), -1);  // wraps, defined
}

TEST(CMath, MediansOfEveryOrder) {
  // The values must start in ascending order: next_permutation then visits all 362880 orders
  // before it returns false.
  int32_t v[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  do {
    ASSERT_EQ(CMath::med9(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]), 5);
  } while (std::next_permutation(v, v + 9));
  int32_t f[5] = {1, 2, 3, 4, 5};
  do {
    ASSERT_EQ(CMath::med5(f[0], f[1], f[2], f[3], f[4]), 3);
  } while (std::next_permutation(f, f + 5));
}
