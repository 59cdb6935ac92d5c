// Scalar helpers of the math library: tolerant float comparisons, checked roots and
// conversions, ramps and shaping functions, fast trigonometry, bit-pattern estimates,
// and (out of line, CMath.cpp) the numerical routines and integer filters.
//
// Checks on arguments are program assumptions and end the program with a formatted
// report showing the condition, the variable and its value. All helpers are static
// and free of shared state, so any thread may use them.
#pragma once

#include "SErr.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Fatal report of a failed argument check in the form "\"cond\", name = value".
#define CMATH_CHECK(cond, name, value) BRASK_ASSERTF(cond, "\"%s\", %s = %f", #cond, name, static_cast<double>(value))

namespace NQuorrel {

class CMath {
public:
  static constexpr float s_infinity = std::numeric_limits<float>::infinity();
  // Tolerance of fequal_ (twice the single-precision epsilon).
  static constexpr float s_equalTolerance = 2.3841858e-7f;
  // Lengths must exceed these to be normalised.
  static constexpr float s_minLength = 1.1920929e-7f;
  static constexpr double s_minLengthD = 2.2204460492503131e-16;

  // ---- comparisons ----

  // True when |a - b| < 2.3841858e-7 (strict).
  static bool fequal_(float a, float b) { return std::fabs(a - b) < s_equalTolerance; }
  static bool fnotequal_(float a, float b) { return !fequal_(a, b); }
  // True when |a - b| < tolerance; a tolerance of 0 is never met.
  static bool fequalz_(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }

  // ---- checked roots, normalisation and conversions ----

  // Square root; fatal unless x >= 0 (a NaN fails too).
  static float sqrt(float x) {
    CMATH_CHECK(x >= .0f, "x", x);
    return std::sqrt(x);
  }
  static double sqrt(double x) {
    CMATH_CHECK(x >= .0, "x", x);
    return std::sqrt(x);
  }

  // Scales the components to unit length; fatal unless the length exceeds s_minLength
  // (s_minLengthD for doubles).
  static void normalize(float& x, float& y) {
    float s = CMath::sqrt(x * x + y * y);
    CMATH_CHECK(s > s_minLength, "s", s);
    float r = 1.0f / s;
    x *= r;
    y *= r;
  }
  static void normalize(float& x, float& y, float& z) {
    float s = CMath::sqrt(x * x + y * y + z * z);
    CMATH_CHECK(s > s_minLength, "s", s);
    float r = 1.0f / s;
    x *= r;
    y *= r;
    z *= r;
  }
  static void normalize(double& x, double& y) {
    double s = CMath::sqrt(x * x + y * y);
    CMATH_CHECK(s > s_minLengthD, "s", s);
    double r = 1.0 / s;
    x *= r;
    y *= r;
  }
  static void normalize(double& x, double& y, double& z) {
    double s = CMath::sqrt(x * x + y * y + z * z);
    CMATH_CHECK(s > s_minLengthD, "s", s);
    double r = 1.0 / s;
    x *= r;
    y *= r;
    z *= r;
  }

  // The whole part of x as a byte; fatal unless 0 <= x <= 255.9999. A fraction within
  // 2^-15 of the next integer rounds up (the sum x + 512 is rounded once to a float).
  static uint8_t fuint8(float x) {
    CMATH_CHECK(x >= 0.0f, "x", x);
    CMATH_CHECK(x <= 255.9999f, "x", x);
    float biased = x + 512.0f;  // one rounding to single precision puts the whole part in bits 14-21
    return static_cast<uint8_t>((Bits(biased) >> 14) & 0xFF);
  }

  // r truncated toward zero; fatal unless r >= 0. Values beyond the 32-bit range
  // saturate at 2147483647 (the conversion itself would be undefined there).
  static int32_t fuint(float r) {
    CMATH_CHECK(r >= .0f, "r", r);
    if (r >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
  }

  // Splits x into whole = floor-like part and fraction = x - whole: whole is x truncated
  // toward zero, minus 1 when x < 0, so a negative whole number -n gives -n - 1 and 1.
  // Integer forms saturate at the 32-bit range.
  static void split(double x, double& fraction, int32_t& whole) {
    double w = std::trunc(x);
    if (x < 0.0) w -= 1.0;
    whole = SaturateToInt(w);
    fraction = x - static_cast<double>(whole);
  }
  static void split(float x, float& fraction, int32_t& whole) {
    whole = (x > 0.0f) ? SaturateToInt(static_cast<double>(x)) : -fuint(-x);
    if (x < 0.0f) whole -= 1;
    fraction = x - static_cast<float>(whole);
  }
  static void split(double x, double& fraction, double& whole) {
    whole = std::trunc(x);
    if (x < 0.0) whole -= 1.0;
    fraction = x - whole;
  }
  static void split(float x, float& fraction, float& whole) {
    if (!(x > 0.0f)) CMATH_CHECK(-x >= .0f, "r", -x);  // the check of fuint on a non-positive x
    whole = std::trunc(x);
    if (x < 0.0f) whole -= 1.0f;
    fraction = x - whole;
  }

  // ---- ramps and shaping functions ----

  static float step(float a, float edge) { return a >= edge ? 1.0f : 0.0f; }
  static float pulse(float a, float lo, float hi) { return step(a, lo) - step(a, hi); }
  // 0 below lo (and for a NaN ratio), 1 above hi, linear between.
  static float linearstep(float a, float lo, float hi) {
    float t = (a - lo) / (hi - lo);
    if (!(t >= 0.0f)) return 0.0f;
    if (t > 1.0f) return 1.0f;
    return t;
  }
  static float smoothstep(float a, float lo, float hi) {
    if (!(a >= lo)) return 0.0f;
    if (a >= hi) return 1.0f;
    float t = (a - lo) / (hi - lo);
    return t * t * (3.0f - 2.0f * t);
  }
  static float pow(float base, float exponent) { return powf(base, exponent); }
  static float gamma(float x, float g) { return powf(x, 1.0f / g); }
  static float bias(float t, float b) { return powf(t, static_cast<float>(-log2(static_cast<double>(b)))); }
  static float gain(float t, float g) {
    float b = 1.0f - g;
    if (t < 0.5f) return bias(2.0f * t, b) * 0.5f;
    return 1.0f - bias(2.0f - 2.0f * t, b) * 0.5f;
  }
  static double exp2(double x) { return std::pow(2.0, x); }

  // ---- trigonometry ----

  // sin(pi x)/(pi x); no special case for 0 (the quotient is then 0/0).
  static double sinc(double x) {
    double px = 3.141592653589793 * x;
    return std::sin(px) / px;
  }
  static double sinc(double x, double s) { return sinc(x * s); }
  static float sinc(float x) {
    float px = 3.1415927f * x;
    return sinf(px) / px;
  }
  static float sinc(float x, float s) {
    float px = 3.1415927f * s * x;
    return sinf(px) / px;
  }
  // Follows cos(pi a s) within about 0.02.
  static float fastcos(float a, float s) { return FastCosPi(a * s); }
  // Follows sin(pi a s) within about 0.02.
  static float fastsin(float a, float s) { return FastCosPi(a * s - 0.5f); }

  // ---- bit-pattern estimates for a caller-chosen magic word m ----

  // Estimate of 1/sqrt(x): the float with bit pattern m - ((bits(x) >> 1) & 0x3FFFFFFF).
  static float rsqrt_estimate(float x, uint32_t m) { return FromBits(m - ((Bits(x) >> 1) & 0x3FFFFFFFu)); }
  // In-place form: writes the estimate into *x and returns it.
  static float rsqrt_estimate(float* x, uint32_t m) { return *x = rsqrt_estimate(*x, m); }
  // The same rule on the high 32-bit word of a double; the low word stays.
  static double rsqrt_estimate(double x, uint32_t m) { return WithHigh(x, m - ((High(x) >> 1) & 0x3FFFFFFFu)); }
  static double rsqrt_estimate(double* x, uint32_t m) { return *x = rsqrt_estimate(*x, m); }
  // Estimate of 1/x: bit pattern m - bits(x) (the high word for doubles).
  static float recip_estimate(float x, uint32_t m) { return FromBits(m - Bits(x)); }
  static float recip_estimate(float* x, uint32_t m) { return *x = recip_estimate(*x, m); }
  static double recip_estimate(double x, uint32_t m) { return WithHigh(x, m - High(x)); }
  static double recip_estimate(double* x, uint32_t m) { return *x = recip_estimate(*x, m); }
  // 1/sqrt(x) from the bit pattern alone, without a refinement step (within about 5 %
  // for x > 0): for shading that can afford it.
  static float InvSqrtApprox(float x) { return rsqrt_estimate(x, 0x5F3997BBu); }

  // ---- roots ----

  // Real roots of a x^2 + b x + c = 0, smaller first; returns how many (0, 1 or 2; a
  // double root counts once). a = 0 is the linear equation.
  static uint32_t SolveQuadratic(float a, float b, float c, float* r0, float* r1) {
    if (a == 0.0f) {
      if (b == 0.0f) return 0;
      *r0 = *r1 = -c / b;
      return 1;
    }
    float d = b * b - 4.0f * a * c;
    if (d < 0.0f) return 0;
    if (d == 0.0f) {
      *r0 = *r1 = -b / (2.0f * a);
      return 1;
    }
    // The root away from cancellation first, the other from the product of the roots.
    float q = -0.5f * (b + std::copysign(std::sqrt(d), b));
    float x0 = q / a, x1 = c / q;
    *r0 = x0 < x1 ? x0 : x1;
    *r1 = x0 < x1 ? x1 : x0;
    return 2;
  }

  // ---- integer products ----

  // High 32 bits of the signed 64-bit product.
  static int32_t mulhi(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint64_t>(static_cast<int64_t>(a) * b) >> 32);
  }
  // High 32 bits of the unsigned 64-bit product.
  static uint32_t umulhi(uint32_t a, uint32_t b) { return static_cast<uint32_t>((static_cast<uint64_t>(a) * b) >> 32); }

  // ---- numerical routines (CMath.cpp) ----

  // floor(sqrt(a)) by integer Newton steps.
  static uint32_t isqrt(uint32_t a);
  // Polynomial arctangent; h = pi/2 gives atan(x) (error below 1e-4).
  static float atan(float x, float h);
  // e + c3 m^3 + c2 m^2 + c1 m + c0 for x = m 2^e, m in [1, 2); 0 when x <= 1e-307.
  static double log2(double x, double c3, double c2, double c1, double c0);
  // The cubic form times k (k = ln 2 or log10 2 gives natural or decimal logarithms).
  static double log2(double x, double c3, double c2, double c1, double c0, double k);
  // Table-driven base-2 logarithm, about double precision; -infinity when x <= 1e-307.
  static double log2(double x);
  // Real roots of a x^2 + b x + c (a must not be 0). False, and nothing written, unless
  // b^2 > 4ac; otherwise r1 <= r2 receive the two roots.
  static bool quadratic(double a, double b, double c, double& r1, double& r2);
  static bool quadratic(float a, float b, float c, float& r1, float& r2);
  // In place over n doubles: 1/x, sqrt(x), 1/sqrt(x). Whole groups of three use Newton
  // refinement of a bit-pattern estimate and are not checked; the last n mod 3 elements
  // are computed exactly, sqrts and rsqrts being fatal on a negative (rsqrts: a zero) element.
  static void reciprocals(double* values, uint32_t n);
  static void sqrts(double* values, uint32_t n);
  static void rsqrts(double* values, uint32_t n);
  // Uniform Catmull-Rom spline through the table p of n values at t in [0, 1] (clamped; a
  // NaN t counts as 0); t = 0 gives p[1], t = 1 gives p[n - 2]. Fatal when n < 4.
  static double catmullrom(double t, const double* p, uint32_t n);
  static float catmullrom(float t, const float* p, uint32_t n);

  // ---- integer filters (CMath.cpp) ----

  // floor(a/3) for every a.
  static uint32_t div3(uint32_t a);
  // floor(a/3) for a >= 0; for negative multiples of 3 one less than a/3.
  static int32_t div3(int32_t a);
  // floor(a/5), floor(a/9): exact for a below 2^22.
  static uint32_t div5(uint32_t a);
  static uint32_t div9(uint32_t a);
  // ceil(a/5), ceil(a/9): exact for |a| below 2^22. Wrap-around (never undefined) beyond.
  static int32_t div5(int32_t a);
  static int32_t div9(int32_t a);

  static int32_t min3(int32_t a, int32_t b, int32_t c);
  static int32_t max3(int32_t a, int32_t b, int32_t c);
  static int32_t med3(int32_t a, int32_t b, int32_t c);
  static int32_t range3(int32_t a, int32_t b, int32_t c);
  static int32_t mean3(int32_t a, int32_t b, int32_t c);
  static int32_t min5(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5);
  static int32_t max5(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5);
  static int32_t med5(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5);
  static int32_t range5(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5);
  static int32_t mean5(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5);
  static int32_t min9(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7, int32_t v8,
                      int32_t v9);
  static int32_t max9(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7, int32_t v8,
                      int32_t v9);
  static int32_t med9(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7, int32_t v8,
                      int32_t v9);
  static uint32_t range9(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7, int32_t v8,
                         int32_t v9);
  static int32_t mean9(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7, int32_t v8,
                       int32_t v9);

private:
  static uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof(u));
    return u;
  }
  static float FromBits(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof(f));
    return f;
  }
  static uint32_t High(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof(u));
    return static_cast<uint32_t>(u >> 32);
  }
  static double WithHigh(double d, uint32_t high) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof(u));
    u = (u & 0xFFFFFFFFull) | (static_cast<uint64_t>(high) << 32);
    std::memcpy(&d, &u, sizeof(d));
    return d;
  }
  static int32_t SaturateToInt(double w) {
    if (w >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (w <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(w);
  }
  // Piecewise cubic that follows cos(pi x).
  static float FastCosPi(float x) {
    float f;
    int32_t w;
    split(x, f, w);
    float c = 1.0f - f * f * (6.0f - 4.0f * f);
    return (w & 1) ? -c : c;
  }
};

}  // namespace NQuorrel
