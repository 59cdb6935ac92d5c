/*
 * Checks the noise functions of CRandom, which are called with coordinates alone and no generator.
 * At integer points the expected value is rebuilt from Hash3 by two local helpers; elsewhere the
 * tests look at range, repeatability, continuity at cell borders and the gradient. The fractal
 * form is compared with five octaves summed by hand, each at twice the coordinates of the one
 * before.
 */
#include <gtest/gtest.h>

#include "Quorrel/CRandom.h"

using NQuorrel::C3Vector;
using NQuorrel::CRandom;

namespace {

// Squeezes 0..1 into 0.1875..0.8125 and then applies a smoothstep curve, so 0 gives about 0.092,
// 0.5 gives 0.5 and 1 gives about 0.908.
float Remap3(float value) {
  float r = 0.625f * value + 0.1875f;
  return r * r * (3 - 2 * r);
}

// The top four bits give 16 levels from 0 to 1: a hash whose first hex digit is 6 yields 6 / 15 =
// 0.4.
float LatticeValue(int32_t x, int32_t y, int32_t z) { return float(CRandom::Hash3(x, y, z) >> 28) / 15.0f; }

}  // namespace

TEST(CRandomNoiseTest, LatticePointsDependOnTheValueField) {
  for (int32_t p : {-7, -1, 0, 3, 100}) {
    SCOPED_TRACE(p);
    EXPECT_NEAR(CRandom::Noise3(p, p + 1, -p), Remap3(LatticeValue(p, p + 1, -p)), 1e-4);
  }
}

TEST(CRandomNoiseTest, FractalAtALatticePoint) {
  const int32_t x = 3, y = -2, z = 5;
  float sum = 0, weight = 1;
  // Doubling an integer point lands on another integer point, so each octave has a known lattice
  // value. The weights add up to 1.9375, whose inverse is 0.516129. y is multiplied because it is
  // negative, and shifting a negative int left is undefined before C++20.
  for (int32_t k = 0; k < 5; ++k, weight *= 0.5f) sum += weight * Remap3(LatticeValue(x << k, y * (1 << k), z << k));
  C3Vector g;
  EXPECT_NEAR(CRandom::FractalNoise3(x, y, z, g), sum * 0.516129f, 1e-4);
}

TEST(CRandomNoiseTest, RangeAndRepeatability) {
  for (int32_t i = 0; i < 2000; ++i) {
    double x = i * 0.137 - 50, y = i * 0.071 + 3, z = -i * 0.053;
    float n1 = CRandom::Noise1(x), n2 = CRandom::Noise2(x, y), n3 = CRandom::Noise3(x, y, z);
    ASSERT_TRUE(n1 >= 0.0f && n1 <= 1.0f) << x;
    ASSERT_TRUE(n2 >= 0.0f && n2 <= 1.0f) << x;
    ASSERT_TRUE(n3 >= 0.0f && n3 <= 1.0f) << x;
    ASSERT_EQ(n3, CRandom::Noise3(x, y, z));
  }
}

TEST(CRandomNoiseTest, ContinuousAcrossCellBorders) {
  const double e = 1e-6;
  for (double b : {-3.0, 0.0, 1.0, 17.0}) {
    SCOPED_TRACE(b);
    EXPECT_NEAR(CRandom::Noise1(b - e), CRandom::Noise1(b + e), 1e-4);
    EXPECT_NEAR(CRandom::Noise2(b - e, 0.4), CRandom::Noise2(b + e, 0.4), 1e-4);
    EXPECT_NEAR(CRandom::Noise2(0.4, b - e), CRandom::Noise2(0.4, b + e), 1e-4);
    EXPECT_NEAR(CRandom::Noise3(b - e, 0.3, 0.6), CRandom::Noise3(b + e, 0.3, 0.6), 1e-4);
    EXPECT_NEAR(CRandom::Noise3(0.3, b - e, 0.6), CRandom::Noise3(0.3, b + e, 0.6), 1e-4);
    EXPECT_NEAR(CRandom::Noise3(0.3, 0.6, b - e), CRandom::Noise3(0.3, 0.6, b + e), 1e-4);
  }
}

TEST(CRandomNoiseTest, GradientMatchesFiniteDifferences) {
  // The gradient is that of the interpolant R; the value is r^2(3 - 2r) with
  // r = 0.625 R + 0.1875, so its derivative is (6r - 6r^2) * 0.625 times the gradient.
  const double h = 1e-3;
  C3Vector unused;
  auto N = [&](double a, double b, double c) { return double(CRandom::Noise3Gradient(a, b, c, unused)); };
  for (int32_t i = 0; i < 20; ++i) {
    double x = 0.31 + i * 0.77, y = -1.2 + i * 0.43, z = 2.5 - i * 0.29;
    C3Vector g;
    double v = CRandom::Noise3Gradient(x, y, z, g);
    double lo = 0, hi = 1;  // r from v by bisection
    for (int32_t k = 0; k < 60; ++k) {
      double m = (lo + hi) / 2;
      (m * m * (3 - 2 * m) < v ? lo : hi) = m;
    }
    double chain = (6 * lo - 6 * lo * lo) * 0.625;
    EXPECT_NEAR((N(x + h, y, z) - N(x - h, y, z)) / (2 * h), chain * g.x, 2e-3);
    EXPECT_NEAR((N(x, y + h, z) - N(x, y - h, z)) / (2 * h), chain * g.y, 2e-3);
    EXPECT_NEAR((N(x, y, z + h) - N(x, y, z - h)) / (2 * h), chain * g.z, 2e-3);
  }
}

TEST(CRandomNoiseTest, FractalGradientIsTheSumOfOctaves) {
  C3Vector g, sum(0, 0, 0);
  CRandom::FractalNoise3(0.3, 1.7, -2.2, g);
  for (int32_t k = 0; k < 5; ++k) {
    C3Vector o;
    double s = 1 << k;
    // The octave gradients are added unweighted: the weight 1 / 2^k of an octave cancels the
    // factor 2^k that scaling its coordinates brings in.
    CRandom::Noise3Gradient(0.3 * s, 1.7 * s, -2.2 * s, o);
    sum.x += o.x;
    sum.y += o.y;
    sum.z += o.z;
  }
  EXPECT_FLOAT_EQ(g.x, sum.x);
  EXPECT_FLOAT_EQ(g.y, sum.y);
  EXPECT_FLOAT_EQ(g.z, sum.z);
}
