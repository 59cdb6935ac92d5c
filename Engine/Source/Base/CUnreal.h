// CUnreal: a 32-bit floating-point number with the layout of an IEEE 754 single whose
// arithmetic is done with integer operations on its bits, so that every machine
// computes the same results.
//
// Rules for every operation unless stated: an exponent field of 0 is zero (no
// subnormals) and a result whose exponent would be 0 or less is +0; results are
// truncated, not rounded; infinities and NaNs are not recognised and exponent
// overflow is not detected. Comparisons take the bits as a float. Everything is pure.
#pragma once

#include <cstdint>
#include <cstring>

class CDataStore;

class CUnreal {
public:
  uint32_t bits = 0;

  constexpr CUnreal() = default;
  static constexpr CUnreal FromBits(uint32_t b) {
    CUnreal u;
    u.bits = b;
    return u;
  }
  // The same bits as f.
  static CUnreal FromFloat(float f) {
    CUnreal u;
    memcpy(&u.bits, &f, 4);
    return u;
  }
  float AsFloat() const {
    float f;
    memcpy(&f, &bits, 4);
    return f;
  }

  // Exact for |n| up to 2^24; larger integers lose their low bits.
  static CUnreal FromInt(int32_t n);
  // Integer part, truncated toward zero; magnitudes of 2^31 and more give unspecified bits.
  static int32_t ToInt(CUnreal x);
  // 1 / x; fatal for a zero x.
  static CUnreal Recip(CUnreal x);

  static CUnreal Trunc(CUnreal x);
  static CUnreal Floor(CUnreal x);
  static CUnreal Ceil(CUnreal x);
  // Floor(x + 0.5).
  static CUnreal Round(CUnreal x);
  // x - Trunc(x), with the sign of x.
  static CUnreal Frac(CUnreal x);
  // Remainder of x / y with the sign of x, magnitude below |y|; y must not be zero.
  static CUnreal Mod(CUnreal x, CUnreal y);

  // base^n in wrapping 32-bit integer arithmetic.
  static int32_t IntPow(int32_t base, uint32_t n);
  // x^n by squaring.
  static CUnreal PowInt(CUnreal x, uint32_t n);
  // PowInt for a non-negative integral y, 0 for a zero x, else Exp(y * Ln(x)).
  static CUnreal Pow(CUnreal x, CUnreal y);
  // e^x; saturates at the largest finite single above about 88.72 (and so gives +0
  // below about -88.72).
  static CUnreal Exp(CUnreal x);
  // Natural logarithm of |x|; the most negative finite single for zero.
  static CUnreal Ln(CUnreal x);
  // Square root, 0 for x <= 0; RSqrt is its reciprocal (fatal for x <= 0).
  static CUnreal Sqrt(CUnreal x);
  static CUnreal RSqrt(CUnreal x);

  // Angles in radians. Tan gives the largest finite single, signed like the sine,
  // where the cosine is zero.
  static CUnreal Sin(CUnreal x);
  static CUnreal Cos(CUnreal x);
  static void SinCos(CUnreal x, CUnreal* sinOut, CUnreal* cosOut);
  static CUnreal Tan(CUnreal x);
  // Arguments beyond +-1 count as +-1.
  static CUnreal Asin(CUnreal x);
  static CUnreal Acos(CUnreal x);
  static CUnreal Atan(CUnreal x);
  // Atan(|y / x|) placed in the quadrant of (x, y); pi/2 (signed like y) for a zero x.
  static CUnreal Atan2(CUnreal y, CUnreal x);

  // Decimal text "%s%*d.%0*d" of x: the integer part padded to width - digits
  // (at least 1), then `precision` fraction digits (at most 9); a negative precision
  // means 6 digits with trailing zeros dropped down to one. "inf" and "-inf" beyond
  // the finite range. At most bufferChars characters including the terminator are
  // written; bufferChars must not be 0. Returns buffer.
  static char* ToText(CUnreal x, char* buffer, uint32_t bufferChars, int32_t width, int32_t precision);
  // Value of an optionally signed decimal text without exponent, read up to a zero,
  // tab, space, ';' or any other non-digit (a second '.'). The first 9 significant
  // digits count; the magnitude saturates at the largest finite single.
  static CUnreal FromText(const char* text);

  // The 32 bits through CDataStore::Put32 and Get32.
  void Put(CDataStore& store) const;
  void Get(CDataStore& store);
};

CUnreal operator*(CUnreal a, CUnreal b);
CUnreal operator+(CUnreal a, CUnreal b);
CUnreal operator-(CUnreal a, CUnreal b);
// Exactly 1 for equal bits, else a * Recip(b); fatal for a zero b.
CUnreal operator/(CUnreal a, CUnreal b);
inline CUnreal operator-(CUnreal a) { return CUnreal::FromBits(a.bits ^ 0x80000000u); }

inline bool operator<(CUnreal a, CUnreal b) { return a.AsFloat() < b.AsFloat(); }
inline bool operator>(CUnreal a, CUnreal b) { return a.AsFloat() > b.AsFloat(); }
inline bool operator<=(CUnreal a, CUnreal b) { return a.AsFloat() <= b.AsFloat(); }
inline bool operator>=(CUnreal a, CUnreal b) { return a.AsFloat() >= b.AsFloat(); }
inline bool operator==(CUnreal a, CUnreal b) { return a.AsFloat() == b.AsFloat(); }
inline bool operator!=(CUnreal a, CUnreal b) { return a.AsFloat() != b.AsFloat(); }

// Named constants, made during static initialisation. Names: n = minus, a '_' between
// digits = the decimal point, "over" = a fraction.
extern const CUnreal u_0, u_0_5, u_n0_5, u_n1, u_n1_5, u_n2, u_n2_5, u_n0_01, u_0_00001, u_0_0001, u_0_001, u_0_01,
    u_0_02, u_1over30, u_0_04, u_0_05, u_0_0625, u_1over12, u_0_03125, u_0_1, u_0_125, u_1over6, u_0_1875, u_0_2,
    u_0_25, u_0_3, u_1over3, u_0_4, u_0_49, u_0_6, u_0_625, u_0_7, u_0_75, u_0_8, u_0_9, u_1, u_1_01, u_n1_01, u_1_02,
    u_1_2, u_1_5, u_2, u_2_5;
extern const CUnreal u_3, u_4, u_5, u_6, u_7, u_8, u_9, u_10, u_11, u_12, u_13, u_14, u_15, u_16, u_18, u_20, u_22,
    u_24, u_26, u_28, u_30, u_31, u_32, u_50, u_60, u_90, u_100, u_128, u_150, u_180, u_200, u_250, u_256, u_270, u_300,
    u_400, u_500, u_512, u_600, u_700, u_800, u_900, u_1000, u_1200, u_2000, u_9999;
extern const CUnreal u_sqrthalf, u_sqrt2, u_log10e, u_ln2, u_log2e, u_npi, u_npi_2, u_pi_180, u_1over2pi, u_1overpi,
    u_pi_6, u_pi_4, u_pi_2, u_pi, u_3pi_2, u_2pi, u_180_pi;
extern const CUnreal u_1e_7, u_2e_7, u_4e_7, u_8e_7, u_max, u_nmax;
// 2^20 / (2 pi), and the angles (in radians, as integers) beyond which that factor
// times the angle leaves the 32-bit range.
extern const CUnreal u_anglefactor, u_12865, u_n12865;
