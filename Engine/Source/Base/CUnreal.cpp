/*
 * Breaks a 32-bit number into sign, exponent field and fraction, works on them as integers and
 * packs the result again. Addition and multiplication carry much of the rest: subtraction flips a
 * sign bit and adds, division multiplies by Recip, and Mod, PowInt and Pow chain these steps.
 * Recip interpolates in a constant table, so results depend on the arguments alone.
 */
#include "Base/CUnreal.h"

#include "Base/CDataStore.h"
#include "SErr.h"

namespace {

constexpr uint32_t kSign = 0x80000000u;
constexpr uint32_t kExp = 0x7F800000u;
constexpr uint32_t kFrac = 0x007FFFFFu;
constexpr uint32_t kOne = 0x3F800000u;

uint32_t Clz(uint32_t m) { return m ? uint32_t(__builtin_clz(m)) : 32u; }

// Reciprocal table: entry i is the 23-bit fraction of 2 / (1 + i / 1024), rounded.
struct RecipTable {
  // Entry 1024 exists because Recip also reads i + 1. Entry 0 is 2^23, one more than a fraction
  // can hold, and entry 1024 is 0.
  uint32_t v[1025];
  constexpr RecipTable() : v() {
    for (uint64_t i = 0; i <= 1024; ++i) {
      uint64_t d = 1024 + i;
      v[i] = uint32_t(((uint64_t(1) << 35) + d) / (2 * d) - (uint64_t(1) << 23));
    }
  }
};
constexpr RecipTable kRecip;

// Mask keeping the sign, the exponent and the fraction bits worth 1 or more, for an
// exponent field e in [127, 150).
uint32_t IntMask(uint32_t e) { return uint32_t(int32_t(kSign) >> (e - 119)); }

}  // namespace

CUnreal operator*(CUnreal a, CUnreal b) {
  uint32_t sign = (a.bits ^ b.bits) & kSign;
  uint32_t ea = a.bits & kExp;
  uint32_t eb = b.bits & kExp;
  if (!ea || !eb) return CUnreal();
  uint32_t e = ea + eb;  // at most 0xFF000000: fits
  if (e < (128u << 23)) return CUnreal();
  uint32_t fa = a.bits & kFrac;
  uint32_t fb = b.bits & kFrac;
  if (!fa) return CUnreal::FromBits(sign | (e - (127u << 23)) | fb);
  if (!fb) return CUnreal::FromBits(sign | (e - (127u << 23)) | fa);
  uint64_t ma = (fa << 8) | kSign;
  uint64_t mb = (fb << 8) | kSign;
  // Both mantissas have bit 31 set, so the top word has bit 31 set just when their product reaches
  // 2; s then raises the exponent. For 1.5 * 1.5, h is 0x90000000 and s is 1, giving 1.125 * 2.
  uint32_t h = uint32_t((ma * mb) >> 32);
  uint32_t s = h >> 31;
  return CUnreal::FromBits(sign | (e + (s << 23) - (127u << 23)) | (((h >> s) >> 7) & kFrac));
}

CUnreal operator+(CUnreal a, CUnreal b) {
  if (!(a.bits & kExp)) return b;
  if (!(b.bits & kExp)) return a;
  // One extra low bit is kept, so 1.0 becomes 2^24 and the sum of two mantissas still fits an
  // int32_t.
  int32_t ma = int32_t(((a.bits & kFrac) << 1) + (1u << 24));
  int32_t mb = int32_t(((b.bits & kFrac) << 1) + (1u << 24));
  if (a.bits & kSign) ma = -ma;
  if (b.bits & kSign) mb = -mb;
  int32_t ea = int32_t((a.bits >> 23) & 0xFF);
  int32_t eb = int32_t((b.bits >> 23) & 0xFF);
  int32_t diff = ea - eb;
  if (diff >= 23) return a;
  if (diff <= -23) return b;
  int32_t e;
  if (diff >= 0) {
    mb >>= diff;
    e = ea;
  } else {
    ma >>= -diff;
    e = eb;
  }
  int32_t sum = ma + mb;
  if (sum == 0) return CUnreal();
  uint32_t sign = sum < 0 ? kSign : 0;
  uint32_t m = sum < 0 ? uint32_t(-sum) : uint32_t(sum);
  int32_t z = int32_t(Clz(m));
  // A leading one at bit 24 (z = 7) leaves the exponent alone. 1 + 1 sums to 2^25, z = 6, and the
  // exponent rises by one; 1.5 - 1 gives 2^23, z = 8, and it drops by one.
  int32_t re = e - z + 7;
  if (re <= 0) return CUnreal();
  uint32_t frac = (z < 9 ? m >> (8 - z) : m << (z - 8)) & kFrac;
  return CUnreal::FromBits(sign | (uint32_t(re) << 23) | frac);
}

CUnreal operator-(CUnreal a, CUnreal b) { return a + CUnreal::FromBits(b.bits ^ kSign); }

CUnreal operator/(CUnreal a, CUnreal b) {
  if (a.bits == b.bits) return CUnreal::FromBits(kOne);
  return a * CUnreal::Recip(b);
}

CUnreal CUnreal::Recip(CUnreal a) {
  if ((a.bits & (0xff << 23)) == 0) {
    SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "(a.bits & (0xff << 23)) != 0", 0, 1);
  }
  uint32_t frac = a.bits & kFrac;
  uint32_t i = frac >> 13;
  uint32_t t0 = kRecip.v[i];
  uint32_t t1 = kRecip.v[i + 1];
  uint32_t f = frac & 0x1FFF;
  // Repeats the 13 bits across 32, so that the largest f weighs almost a whole table step.
  uint32_t wide = (f << 19) | (f << 6) | (f >> 7);
  uint32_t interp = t0 - uint32_t((uint64_t(wide) * (t0 - t1)) >> 32);
  int64_t e = (a.bits >> 23) & 0xFF;
  // Added, not OR-ed: for a power of two the 2^23 of entry 0 must carry into the exponent.
  // Recip(2) has e = 128, so 125 + 1 = 126, which is 0.5. Signed 64 bits let the sum go negative
  // for the test below.
  int64_t sum = (253 - e) * (int64_t(1) << 23) + interp;
  if (sum < (int64_t(1) << 23)) return CUnreal();
  return FromBits((a.bits & kSign) | uint32_t(sum));
}

CUnreal CUnreal::FromInt(int32_t n) {
  if (n == 0) return CUnreal();
  uint32_t sign = n < 0 ? kSign : 0;
  // Negated as unsigned so that INT32_MIN is whole.
  uint32_t m = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
  uint32_t z = Clz(m);
  // For 5, z is 29: the exponent field is 129 and the fraction 0x200000, that is 1.25 * 4.
  uint32_t frac = (z < 8 ? m >> (8 - z) : m << (z - 8)) & kFrac;
  return FromBits(sign | ((158 - z) << 23) | frac);
}

int32_t CUnreal::ToInt(CUnreal x) {
  uint32_t e = (x.bits >> 23) & 0xFF;
  if (e < 127) return 0;
  uint32_t m = (x.bits & kFrac) | (1u << 23);
  uint32_t v;
  if (e <= 150) {
    v = m >> (150 - e);
  } else {
    // Out of range anyway; a shift of 32 or more would be undefined.
    v = e - 150 < 32 ? m << (e - 150) : 0;
  }
  return int32_t(x.bits & kSign ? 0u - v : v);
}

CUnreal CUnreal::Trunc(CUnreal x) {
  uint32_t e = (x.bits >> 23) & 0xFF;
  if (e < 127) return CUnreal();
  if (e >= 150) return x;
  return FromBits(x.bits & IntMask(e));
}

CUnreal CUnreal::Floor(CUnreal x) {
  uint32_t e = (x.bits >> 23) & 0xFF;
  if (e < 127) return (x.bits & kSign) && e ? FromBits(kSign | kOne) : CUnreal();
  if (e >= 150) return x;
  uint32_t mask = IntMask(e);
  // A negative value with fraction bits goes on to the addition: -2.5 (0xC0200000) plus
  // 0x003FFFFF, masked, is 0xC0400000, or -3.
  if (!(x.bits & kSign) || !(x.bits & ~mask)) return FromBits(x.bits & mask);
  // Any fraction bit carries into the integer part; a carry out raises the exponent.
  return FromBits((x.bits + ~mask) & mask);
}

CUnreal CUnreal::Ceil(CUnreal x) {
  uint32_t e = (x.bits >> 23) & 0xFF;
  if (e < 127) return !(x.bits & kSign) && e ? FromBits(kOne) : CUnreal();
  if (e >= 150) return x;
  uint32_t mask = IntMask(e);
  if ((x.bits & kSign) || !(x.bits & ~mask)) return FromBits(x.bits & mask);
  return FromBits((x.bits + ~mask) & mask);
}

CUnreal CUnreal::Frac(CUnreal x) {
  uint32_t e = (x.bits >> 23) & 0xFF;
  if (e < 127) return x;
  if (e >= 150) return CUnreal();
  return x - Trunc(x);
}

CUnreal CUnreal::Round(CUnreal x) { return Floor(x + FromBits(0x3F000000u)); }

CUnreal CUnreal::Mod(CUnreal x, CUnreal y) {
  CUnreal ay = FromBits(y.bits & ~kSign);
  CUnreal r = Frac(x * Recip(ay)) * ay;
  CUnreal zero;
  // Truncation in the steps above can leave r a full |y| or more from zero; one step brings it
  // back.
  if (r > zero && !(r < ay)) r = r - ay;
  if (!(r > zero) && !(r > -ay)) r = r + ay;
  return r;
}

int32_t CUnreal::IntPow(int32_t base, uint32_t n) {
  // Unsigned arithmetic: overflow wraps instead of being undefined.
  uint32_t result = 1;
  uint32_t b = uint32_t(base);
  while (n) {
    if (n & 1) result *= b;
    // For 3^5, n is binary 101, so result takes 3 and then 81, giving 243.
    b *= b;
    n >>= 1;
  }
  return int32_t(result);
}

CUnreal CUnreal::PowInt(CUnreal x, uint32_t n) {
  CUnreal result = FromBits(kOne);
  while (n) {
    if (n & 1) result = result * x;
    x = x * x;
    n >>= 1;
  }
  return result;
}

CUnreal CUnreal::Pow(CUnreal x, CUnreal y) {
  // Tested before the zero check, so a zero x to the power +0 gives 1. PowInt also keeps the sign
  // of a negative x, which Ln drops.
  if (!(y.bits & kSign) && Trunc(y).bits == y.bits) return PowInt(x, uint32_t(ToInt(y)));
  if (!(x.bits & kExp)) return CUnreal();
  return Exp(y * Ln(x));
}

void CUnreal::Put(CDataStore& store) const { store.Put32(bits); }

// An over-read leaves bits as they were, so the caller must test the store.
void CUnreal::Get(CDataStore& store) { store.Get32(bits); }
