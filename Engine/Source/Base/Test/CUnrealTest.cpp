/*
 * Checks a number type that holds the bits of a float in an integer, comparing its arithmetic,
 * rounding, functions and text conversion with known values or the standard math library. U and F
 * carry values in and out. Results that must be exact are compared with EXPECT_EQ, often on the
 * bits, while approximated functions get a tolerance. Inputs outside a function's domain or range
 * have fixed results of their own, which callers can rely on.
 */
#include "Base/CUnreal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Base/CDataStore.h"

namespace {

CUnreal U(float f) { return CUnreal::FromFloat(f); }
float F(CUnreal u) { return u.AsFloat(); }

}  // namespace

TEST(CUnrealTest, FromIntAndToInt) {
  EXPECT_EQ(CUnreal::FromInt(1).bits, 0x3F800000u);
  // -3 is -1.5 times 2: the sign bit, an exponent field of 128 and a fraction of one half.
  EXPECT_EQ(CUnreal::FromInt(-3).bits, 0xC0400000u);
  EXPECT_EQ(CUnreal::FromInt(0).bits, 0u);
  // This value has no positive counterpart in int32_t, so taking its magnitude needs care.
  EXPECT_EQ(F(CUnreal::FromInt(INT32_MIN)), -2147483648.0f);
  // Above 2^24 the low bits are truncated.
  EXPECT_EQ(F(CUnreal::FromInt((1 << 24) + 1)), 16777216.0f);
  // Conversion cuts toward zero; a floor would give -8.
  EXPECT_EQ(CUnreal::ToInt(U(-7.9f)), -7);
  EXPECT_EQ(CUnreal::ToInt(U(0.99f)), 0);
  EXPECT_EQ(CUnreal::ToInt(U(1e8f)), 100000000);
  CUnreal::ToInt(U(3e38f));  // out of range: any value, but defined behaviour
}

TEST(CUnrealTest, Arithmetic) {
  EXPECT_EQ((U(1.5f) * U(1.5f)).bits, U(2.25f).bits);
  EXPECT_EQ((U(3) / U(3)).bits, 0x3F800000u);
  // 2^-30 is far below the last fraction bit of 1.0, which is 2^-23, so the sum stays 1.
  EXPECT_EQ((U(1) + U(std::ldexp(1.0f, -30))).bits, 0x3F800000u);
  EXPECT_EQ(F(U(1) + U(2)), 3.0f);
  EXPECT_EQ(F(U(1) - U(1)), 0.0f);
  EXPECT_EQ(F(U(5) - U(7.5f)), -2.5f);
  EXPECT_EQ(F(U(0) + U(4)), 4.0f);
  EXPECT_EQ(F(U(-2) * U(0.25f)), -0.5f);
  EXPECT_EQ((U(1e-30f) * U(1e-30f)).bits, 0u);  // underflow gives +0
  EXPECT_NEAR(F(U(1) / U(3)), 1.0f / 3, 1e-6);
  EXPECT_NEAR(F(CUnreal::Recip(U(-7))), -1.0f / 7, 1e-6);
  EXPECT_EQ(F(CUnreal::Recip(U(4))), 0.25f);
}

TEST(CUnrealDeathTest, DivisionByZero) {
  // The check looks at the exponent field alone, so a denormal divisor is refused just as zero is.
  EXPECT_DEATH(CUnreal::Recip(CUnreal()), "\\(a.bits & \\(0xff << 23\\)\\) != 0");
  EXPECT_DEATH(U(1) / U(0), "\\(a.bits & \\(0xff << 23\\)\\) != 0");
}

TEST(CUnrealTest, Rounding) {
  // Round takes halves upward, like a floor of x + 0.5: 1.5 gives 2, but -1.5 gives -1 and -0.5
  // gives 0. At 1e9 a float has no fraction bits left, so all four return it unchanged.
  struct Case {
    float x, floor, ceil, trunc, round;
  } cases[] = {
      {-1.5f, -2, -1, -1, -1},  {-0.5f, -1, 0, 0, 0},
      {1.5f, 1, 2, 1, 2},       {1.25f, 1, 2, 1, 1},
      {-1.25f, -2, -1, -1, -1}, {0.0f, 0, 0, 0, 0},
      {0.3f, 0, 1, 0, 0},       {-1.0f, -1, -1, -1, -1},
      {-3.75f, -4, -3, -3, -4}, {1e9f, 1e9f, 1e9f, 1e9f, 1e9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(F(CUnreal::Floor(U(c.x))), c.floor);
    EXPECT_EQ(F(CUnreal::Ceil(U(c.x))), c.ceil);
    EXPECT_EQ(F(CUnreal::Trunc(U(c.x))), c.trunc);
    EXPECT_EQ(F(CUnreal::Round(U(c.x))), c.round);
  }
  // Frac keeps the sign: -2.75 less its truncation -2 is -0.75.
  EXPECT_EQ(F(CUnreal::Frac(U(-2.75f))), -0.75f);
  EXPECT_EQ(F(CUnreal::Frac(U(0.5f))), 0.5f);
  EXPECT_EQ(CUnreal::Frac(U(1e9f)).bits, 0u);
}

TEST(CUnrealTest, ModAndPowers) {
  EXPECT_NEAR(F(CUnreal::Mod(U(7), U(3))), 1.0f, 1e-5);
  // The result takes the sign of the dividend: -7 less 3 times -2 is -1.
  EXPECT_NEAR(F(CUnreal::Mod(U(-7), U(3))), -1.0f, 1e-5);
  EXPECT_EQ(CUnreal::IntPow(3, 4), 81);
  EXPECT_EQ(CUnreal::IntPow(7, 0), 1);
  EXPECT_EQ(F(CUnreal::PowInt(U(2), 10)), 1024.0f);
  EXPECT_EQ(F(CUnreal::Pow(U(3), U(2))), 9.0f);
  EXPECT_EQ(F(CUnreal::Pow(U(0), U(0.5f))), 0.0f);
  EXPECT_NEAR(F(CUnreal::Pow(U(2), U(0.5f))), std::sqrt(2.0f), 1e-4);
}

TEST(CUnrealTest, ExpLnSqrt) {
  for (float x : {0.001f, 0.5f, 0.75f, 1.0f, 2.0f, 10.0f, 12345.0f}) {
    SCOPED_TRACE(x);
    // The tolerance grows with the logarithm but not below 2e-5, since a purely relative one would
    // be zero at x = 1.
    EXPECT_NEAR(F(CUnreal::Ln(U(x))), std::log(x), 2e-5 * std::fmax(1.0f, std::fabs(std::log(x))));
    EXPECT_NEAR(F(CUnreal::Sqrt(U(x))), std::sqrt(x), 1e-4 * std::sqrt(x));
  }
  for (float x : {-5.0f, -0.5f, 0.0f, 0.3f, 1.0f, 4.0f, 20.0f}) {
    SCOPED_TRACE(x);
    // The ratio is compared because the results run from about 0.007 to 4.9e8, where one absolute
    // tolerance would not suit both ends.
    EXPECT_NEAR(F(CUnreal::Exp(U(x))) / std::exp(x), 1.0f, 1e-4);
  }
  EXPECT_EQ(F(CUnreal::Sqrt(U(4))), 2.0f);
  // A negative input gives 0, where std::sqrt would give NaN.
  EXPECT_EQ(F(CUnreal::Sqrt(U(-4))), 0.0f);
  EXPECT_NEAR(F(CUnreal::RSqrt(U(16))), 0.25f, 1e-6);
  // Far outside the range the exponential saturates instead of wrapping into a zero.
  EXPECT_EQ(F(CUnreal::Exp(U(1000))), 3.4028235e38f);
  EXPECT_EQ(F(CUnreal::Exp(U(-1000))), 0.0f);
}

TEST(CUnrealTest, Trigonometry) {
  for (float a : {-7.0f, -1.0f, 0.0f, 0.5f, 1.5707964f, 2.0f, 3.0f, 4.5f, 100.0f, 20000.0f}) {
    SCOPED_TRACE(a);
    EXPECT_NEAR(F(CUnreal::Sin(U(a))), std::sin(a), 2e-3);
    EXPECT_NEAR(F(CUnreal::Cos(U(a))), std::cos(a), 2e-3);
  }
  EXPECT_NEAR(F(CUnreal::Tan(U(0.5f))), std::tan(0.5f), 1e-4);
  // Where the cosine is exactly zero the tangent is large rather than a division by zero.
  CUnreal s, c;
  CUnreal::SinCos(U(1.5707964f), &s, &c);
  // The angle is only a rounded half pi, so the sine and cosine are asked first; the large value
  // is expected only for a cosine of exactly zero.
  if (c.bits == 0) {
    EXPECT_EQ(F(CUnreal::Tan(U(1.5707964f))), 3.4028235e38f);
  }
  // Including the edges of the near-one intervals (1 - 2^-8, 1 - 2^-9, 1 - 2^-24).
  for (float x : {-0.999f, -0.7f, -0.2f, 0.1f, 0.5f, 0.99f, 0.995f, 0.99609375f, -0.998046875f, 0.9999f, 0.99999994f}) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(F(CUnreal::Acos(U(x))), std::acos(x), 1e-4);
    EXPECT_NEAR(F(CUnreal::Asin(U(x))), std::asin(x), 1e-4);
  }
  EXPECT_EQ(F(CUnreal::Acos(U(1))), 0.0f);
  // Inputs above 1 are treated as 1, so rounding errors in a caller's dot product do not matter.
  EXPECT_EQ(F(CUnreal::Acos(U(1.02f))), 0.0f);
  EXPECT_EQ(F(CUnreal::Acos(U(5))), 0.0f);
  EXPECT_NEAR(F(CUnreal::Acos(U(-1))), 3.1415927f, 1e-6);
  EXPECT_NEAR(F(CUnreal::Asin(U(1))), 1.5707964f, 1e-6);
  EXPECT_EQ(F(CUnreal::Asin(U(0))), 0.0f);
  for (float x : {-10.0f, -1.0f, -0.2f, 0.0f, 0.3f, 1.0f, 3.0f}) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(F(CUnreal::Atan(U(x))), std::atan(x), 1e-5);
  }
  EXPECT_NEAR(F(CUnreal::Atan2(U(1), U(-1))), std::atan2(1.0f, -1.0f), 1e-5);
  EXPECT_NEAR(F(CUnreal::Atan2(U(-2), U(1))), std::atan2(-2.0f, 1.0f), 1e-5);
  // With x = 0 the quotient y / x would hit the fatal division check, so this axis needs its own
  // answer, minus half pi for a negative y.
  EXPECT_NEAR(F(CUnreal::Atan2(U(-1), U(0))), -1.5707964f, 1e-6);
}

TEST(CUnrealTest, ToText) {
  // Precision -1 drops trailing zeros but keeps one decimal, so 2 gives 2.0. With a fixed
  // precision, rounding can carry into the whole part, as 1.9999999 does at six places.
  struct Case {
    float x;
    int32_t width, precision;
    const char* text;
  } cases[] = {
      {1.5f, 1, -1, "1.5"},     {2.0f, 1, -1, "2.0"},         {-0.25f, 1, -1, "-0.25"},
      {0.1f, 1, -1, "0.1"},     {100.0f, 1, -1, "100.0"},     {1.9999999f, 1, 6, "2.000000"},
      {3.25f, 6, 2, "   3.25"}, {3.4028235e38f, 1, 2, "inf"}, {-3.4028235e38f, 1, 2, "-inf"},
      {NAN, 1, 2, "-inf"},
  };
  for (const Case& c : cases) {
    char buf[32];
    EXPECT_STREQ(CUnreal::ToText(U(c.x), buf, sizeof(buf), c.width, c.precision), c.text);
  }
  char small[4];
  // Four bytes hold three characters and the terminator.
  EXPECT_STREQ(CUnreal::ToText(U(12345.5f), small, sizeof(small), 1, 2), "123");  // bounded
}

TEST(CUnrealTest, FromText) {
  EXPECT_EQ(F(CUnreal::FromText("12.5")), 12.5f);
  EXPECT_NEAR(F(CUnreal::FromText("-0.001")), -0.001f, 1e-9);
  // Reading stops at the first character that cannot belong to the number, here a semicolon.
  EXPECT_EQ(F(CUnreal::FromText("+3;4")), 3.0f);
  EXPECT_EQ(F(CUnreal::FromText("7 8")), 7.0f);
  EXPECT_EQ(CUnreal::FromText("1.2.3").bits, CUnreal::FromText("1.2").bits);  // a second point ends the number
  // Eleven digits: the first nine count, scaled by 100.
  EXPECT_EQ(F(CUnreal::FromText("12345678999")), F(CUnreal::FromInt(123456789) * CUnreal::FromInt(100)));
  EXPECT_EQ(F(CUnreal::FromText("")), 0.0f);
  // Absurd lengths neither divide by a wrapped zero nor wrap the value.
  std::string tiny = "0." + std::string(200, '0') + "1";
  // 201 decimals would need a divisor of 10^201, far beyond a float, so the result is 0.
  EXPECT_EQ(F(CUnreal::FromText(tiny.c_str())), 0.0f);
  std::string huge = "9" + std::string(200, '9');
  // Too many digits stop at the largest finite float, and the sign is kept in the next check.
  EXPECT_EQ(F(CUnreal::FromText(huge.c_str())), 3.4028235e38f);
  EXPECT_EQ(F(CUnreal::FromText(("-" + huge).c_str())), -3.4028235e38f);
}

TEST(CUnrealTest, NamedConstants) {
  EXPECT_EQ(F(u_1), 1.0f);
  EXPECT_EQ(F(u_n2_5), -2.5f);
  EXPECT_EQ(F(u_9999), 9999.0f);
  EXPECT_NEAR(F(u_1_01), 1.01f, 1e-6);
  EXPECT_NEAR(F(u_n1_01), -1.01f, 1e-6);
  EXPECT_EQ(F(u_pi), 3.14159265f);
}

TEST(CUnrealTest, DataStoreCarriesTheBits) {
  CDataStore store;
  U(-1.75f).Put(store);
  store.Finalize();
  CUnreal back;
  back.Get(store);
  // Comparing bits shows that the value went through the store without any conversion.
  EXPECT_EQ(back.bits, U(-1.75f).bits);
}
