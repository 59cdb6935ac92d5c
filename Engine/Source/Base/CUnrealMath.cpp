// Exponentials, logarithms, roots and trigonometry of CUnreal.
#include "Base/CUnreal.h"

#include "Base/CUnrealTables.h"

using NUnrealTables::s_acos;
using NUnrealTables::s_acosNearOne;
using NUnrealTables::s_sine;

namespace {

constexpr uint32_t kSign = 0x80000000u;
constexpr uint32_t kExp = 0x7F800000u;
constexpr uint32_t kFrac = 0x007FFFFFu;
constexpr uint32_t kOne = 0x3F800000u;
constexpr uint32_t kMax = 0x7F7FFFFFu;     // 3.4028235e38
constexpr int32_t kHalfPi29 = 0x3243F6A8;  // pi/2 * 2^29, as the arccosine table has it
constexpr int32_t kPi29 = 2 * kHalfPi29;

CUnreal F(float f) { return CUnreal::FromFloat(f); }
// 2^n for a small n, exactly.
CUnreal Pow2(int32_t n) { return CUnreal::FromBits(uint32_t(127 + n) << 23); }
CUnreal Abs(CUnreal x) { return CUnreal::FromBits(x.bits & ~kSign); }
bool Negative(CUnreal x) { return (x.bits & kSign) && (x.bits & kExp); }
uint32_t Clz(uint32_t m) { return m ? uint32_t(__builtin_clz(m)) : 32u; }

// ln m for m near 1: 2t(1 + c1 t^2) / (1 + c2 t^2), t = (m - 1) / (m + 1).
CUnreal LnCore(CUnreal m) {
  CUnreal one = CUnreal::FromBits(kOne);
  CUnreal t = (m - one) / (m + one);
  CUnreal t2 = t * t;
  return (t + t) * (one + F(-0.26724350f) * t2) / (one + F(-0.60057598f) * t2);
}

// Sine of a 20-bit turn count, times 2^31.
int32_t SineFixed(uint32_t n) {
  uint32_t q = (n >> 18) & 3;
  uint32_t idx = (n >> 8) & 0x3FF;
  uint64_t f = uint64_t(n & 0xFF) * 0x01010101u;
  int64_t t0, t1;
  if (q & 1) {
    // Second and fourth quarter: the table read backwards.
    t0 = s_sine[1024 - idx];
    t1 = s_sine[1023 - idx];
  } else {
    t0 = s_sine[idx];
    t1 = s_sine[idx + 1];
  }
  int64_t v = t0 + (((t1 - t0) * int64_t(f)) >> 32);
  return int32_t(q >= 2 ? -v : v);
}

// The turn count of an angle; angles too large for the 32-bit count are first reduced.
uint32_t TurnCount(CUnreal x) {
  if (Abs(x) > CUnreal::FromInt(12865)) x = CUnreal::Mod(x, F(6.2831855f));
  return uint32_t(CUnreal::ToInt(x * F(166886.05f))) & 0xFFFFF;
}

CUnreal FromFixedSine(int32_t v) { return CUnreal::FromInt(v) * Pow2(-31); }

// acos(|x|) * 2^29 for |x| at most 0x3F7E8000 (the main table).
int32_t AcosMainFixed(CUnreal ax) {
  int32_t u = CUnreal::ToInt(ax * Pow2(30));
  if (u > (1 << 30) - 1) u = (1 << 30) - 1;
  uint32_t idx = uint32_t(u) >> 20;
  uint64_t f = uint64_t(uint32_t(u) & 0xFFFFF) << 12;
  int64_t t0 = s_acos[idx];
  int64_t t1 = s_acos[idx + 1];
  return int32_t(t0 - (((t0 - t1) * int64_t(f)) >> 32));
}

// acos(|x|) for bits of |x| above 0x3F7E8000 and below 1.0 (the near-one table).
CUnreal AcosNearOne(uint32_t ax) {
  uint32_t r = kOne - ax;  // steps of 2^-24 below 1
  uint32_t c = Clz(r);     // 15 .. 31
  uint32_t b = uint32_t(((uint64_t(r) << (c + 1)) & 0xFFFFFFFFu) >> 29);
  uint32_t k = 7 - b;
  uint32_t idx = 8 * (c - 15) + k;
  // Entry idx belongs to the top of r's interval and entry idx + 1 to its bottom; f is
  // the position of r above the bottom, so f = 0 gives the bottom entry exactly.
  uint64_t f = (uint64_t(r) << (c + 4)) & 0xFFFFFFFFu;
  int64_t top = s_acosNearOne[idx];
  int64_t bottom = s_acosNearOne[idx + 1];
  int64_t v = bottom + (((top - bottom) * int64_t(f)) >> 32);
  return CUnreal::FromInt(int32_t(v)) * Pow2(-34);
}

}  // namespace

CUnreal CUnreal::Exp(CUnreal x) {
  if (Negative(x)) return Recip(Exp(-x));
  // e^88.72 is the largest finite single; beyond, the powers would wrap the exponent.
  if (x > F(88.72f)) return FromBits(kMax);
  CUnreal four = x * FromInt(4);
  int32_t n = ToInt(four);
  CUnreal u = (four - FromInt(n)) * F(0.25f);
  CUnreal one = FromBits(kOne);
  CUnreal p =
      one + u * (one + u * (F(0.49999800f) + u * (F(0.16670407f) + u * (F(0.041365419f) + u * F(0.0094192736f)))));
  return p * PowInt(F(1.2840254f), uint32_t(n));
}

CUnreal CUnreal::Ln(CUnreal x) {
  uint32_t e = (x.bits >> 23) & 0xFF;
  if (!e) return FromBits(kSign | kMax);
  // x = 2^k * m with m in [0.5, 1), the range the three reductions below cover.
  int32_t k = int32_t(e) - 126;
  CUnreal m = FromBits((x.bits & kFrac) | (126u << 23));
  CUnreal lm;
  if (m >= F(0.87956f)) {
    lm = LnCore(m);
  } else if (m >= F(0.65975f)) {
    lm = LnCore(m * F(1.3195079f)) - F(0.27725887f);  // 2^0.4, 0.4 ln 2
  } else {
    lm = LnCore(m * F(1.7411011f)) - F(0.55451774f);  // 2^0.8, 0.8 ln 2
  }
  return (lm * F(1.4426950f) + FromInt(k)) * F(0.69314718f);
}

CUnreal CUnreal::Sqrt(CUnreal x) {
  if (!(x.bits & kExp) || (x.bits & kSign)) return CUnreal();
  int32_t ex = int32_t((x.bits >> 23) & 0xFF) - 127;
  int32_t half = ex >> 1;  // floor
  bool odd = ex & 1;
  // Integer root of the mantissa as 1.f * 2^30: 16 steps of two bits give sqrt(1.f) * 2^15.
  uint32_t a = ((x.bits & kFrac) | (1u << 23)) << 7;
  uint32_t root = 0, rem = 0;
  for (int32_t i = 0; i < 16; ++i) {
    rem = (rem << 2) | (a >> 30);
    a <<= 2;
    uint32_t trial = (root << 2) | 1;
    root <<= 1;
    if (rem >= trial) {
      rem -= trial;
      root |= 1;
    }
  }
  CUnreal r = FromInt(int32_t(root)) * Pow2(-15);
  r = FromBits(r.bits + (uint32_t(half) << 23));
  return odd ? r * F(1.4142135f) : r;
}

CUnreal CUnreal::RSqrt(CUnreal x) { return Recip(Sqrt(x)); }

CUnreal CUnreal::Sin(CUnreal x) { return FromFixedSine(SineFixed(TurnCount(x))); }

CUnreal CUnreal::Cos(CUnreal x) { return FromFixedSine(SineFixed(TurnCount(x) + (1u << 18))); }

void CUnreal::SinCos(CUnreal x, CUnreal* sinOut, CUnreal* cosOut) {
  uint32_t n = TurnCount(x);
  *sinOut = FromFixedSine(SineFixed(n));
  *cosOut = FromFixedSine(SineFixed(n + (1u << 18)));
}

CUnreal CUnreal::Tan(CUnreal x) {
  CUnreal s, c;
  SinCos(x, &s, &c);
  // A zero cosine would be a division by zero, which is fatal.
  if (!(c.bits & kExp)) return FromBits((s.bits & kSign) | kMax);
  return s / c;
}

CUnreal CUnreal::Acos(CUnreal x) {
  uint32_t ax = x.bits & ~kSign;
  bool neg = Negative(x);
  if (ax > 0x3F7E8000u) {
    if (ax >= kOne) return neg ? F(3.14159265f) : CUnreal();
    CUnreal v = AcosNearOne(ax);
    return neg ? F(3.14159265f) - v : v;
  }
  int32_t v = AcosMainFixed(FromBits(ax));
  return FromInt(neg ? kPi29 - v : v) * Pow2(-29);
}

CUnreal CUnreal::Asin(CUnreal x) {
  uint32_t ax = x.bits & ~kSign;
  bool neg = Negative(x);
  CUnreal r;
  if (ax > 0x3F7E8000u) {
    r = ax >= kOne ? F(1.57079633f) : F(1.57079633f) - AcosNearOne(ax);
  } else {
    // The difference is taken on the table's scale, so that Asin(0) is exactly 0.
    r = FromInt(kHalfPi29 - AcosMainFixed(FromBits(ax))) * Pow2(-29);
  }
  return neg ? -r : r;
}

CUnreal CUnreal::Atan(CUnreal x) {
  CUnreal one = FromBits(kOne);
  CUnreal t = Abs(x);
  bool inverted = t > one;
  if (inverted) t = Recip(t);
  bool shifted = t > F(0.26794919f);
  if (shifted) t = (t - F(0.57735027f)) / (one + t * F(0.57735027f));
  CUnreal t2 = t * t;
  CUnreal r = t * (F(0.99999905f) + F(0.25797766f) * t2) / (one + F(0.59120452f) * t2);
  if (shifted) r = r + F(0.52359878f);
  if (inverted) r = F(1.57079633f) - r;
  return Negative(x) ? -r : r;
}

CUnreal CUnreal::Atan2(CUnreal y, CUnreal x) {
  CUnreal r = (x.bits & kExp) ? Atan(Abs(y / x)) : F(1.57079633f);
  if (Negative(x)) r = F(3.14159265f) - r;
  return Negative(y) ? -r : r;
}
