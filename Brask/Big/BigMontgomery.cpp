// Modular exponentiation for odd moduli in Montgomery form: each product is reduced by
// adding multiples of the modulus that clear its low words, then dropping those words,
// instead of a long division. The numbers are held in 64-bit limbs for the walk.
#include "BigOps.h"

#include <cstring>

namespace {

using Limb = uint64_t;
using Wide = unsigned __int128;

// Moduli up to 4,096 bits; larger ones keep the long division.
constexpr uint32_t MAX_LIMBS = 64;

struct MONTGOMERY {
  uint32_t n;         // limbs of the modulus
  Limb m[MAX_LIMBS];  // the modulus, least significant limb first
  Limb negInverse;    // -m^-1 mod 2^64
};

// -m0^-1 mod 2^64 for odd m0: m0 is its own inverse mod 8, and every Newton step
// doubles the correct low bits (3, 6, 12, 24, 48, 96).
Limb NegInverse(Limb m0) {
  Limb x = m0;
  for (int i = 0; i < 5; ++i) x *= 2 - m0 * x;
  return 0 - x;
}

void Load(Limb* out, const BigBuffer& x, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) out[i] = Limb(x.Word(2 * i)) | Limb(x.Word(2 * i + 1)) << 32;
}

void Store(BigBuffer& out, const Limb* x, uint32_t n) {
  out.SetCount(2 * n);
  for (uint32_t i = 0; i < n; ++i) {
    out.At(2 * i) = uint32_t(x[i]);
    out.At(2 * i + 1) = uint32_t(x[i] >> 32);
  }
  out.Trim();
}

// r = a b 2^(-64 n) mod m for a, b below m; r may be a or b. The running sum stays
// below 2m, so one conditional subtraction completes it.
void MontMul(Limb* r, const Limb* a, const Limb* b, const MONTGOMERY& mont) {
  const uint32_t n = mont.n;
  const Limb* m = mont.m;
  Limb t[MAX_LIMBS + 2];
  memset(t, 0, (n + 2) * sizeof(Limb));
  for (uint32_t i = 0; i < n; ++i) {
    // t += a b[i]; (2^64 - 1)^2 + 2 (2^64 - 1) still fits 128 bits.
    Limb carry = 0;
    const Limb bi = b[i];
    for (uint32_t j = 0; j < n; ++j) {
      Wide s = Wide(a[j]) * bi + t[j] + carry;
      t[j] = Limb(s);
      carry = Limb(s >> 64);
    }
    Wide s = Wide(t[n]) + carry;
    t[n] = Limb(s);
    t[n + 1] = Limb(s >> 64);
    // t = (t + q m) / 2^64 with q chosen to clear the low limb.
    const Limb q = t[0] * mont.negInverse;
    s = Wide(q) * m[0] + t[0];
    carry = Limb(s >> 64);
    for (uint32_t j = 1; j < n; ++j) {
      s = Wide(q) * m[j] + t[j] + carry;
      t[j - 1] = Limb(s);
      carry = Limb(s >> 64);
    }
    s = Wide(t[n]) + carry;
    t[n - 1] = Limb(s);
    t[n] = t[n + 1] + Limb(s >> 64);
  }
  bool subtract = t[n] != 0;
  if (!subtract) {
    subtract = true;
    for (uint32_t i = n; i-- > 0;) {
      if (t[i] != m[i]) {
        subtract = t[i] > m[i];
        break;
      }
    }
  }
  if (subtract) {
    Limb borrow = 0;
    for (uint32_t i = 0; i < n; ++i) {
      Wide d = Wide(t[i]) - m[i] - borrow;
      t[i] = Limb(d);
      borrow = Limb(d >> 64) & 1;
    }
  }
  memcpy(r, t, n * sizeof(Limb));
}

// out = x 2^(64 n) mod m in limbs: the one long division of the walk's entry.
void ToMontgomery(Limb* out, const BigBuffer& x, const BigBuffer& m, const MONTGOMERY& mont, BigStack& stack) {
  BigScratch scratch(stack);
  BigBuffer& shifted = scratch.Take();
  BigShl(shifted, x, 64 * mont.n);
  BigMod(shifted, shifted, m, stack);
  Load(out, shifted, mont.n);
}

}  // namespace

bool BigPowModOdd(BigBuffer& a, const BigBuffer& base, const BigBuffer& exponent, const BigBuffer& m, BigStack& stack) {
  const uint32_t words = m.TrimmedCount();
  const uint32_t ne = exponent.TrimmedCount();
  if (words < 2 || !(m.Word(0) & 1) || ne == 0) return false;
  MONTGOMERY mont;
  mont.n = (words + 1) / 2;
  if (mont.n > MAX_LIMBS) return false;
  Load(mont.m, m, mont.n);
  mont.negInverse = NegInverse(mont.m[0]);

  // The same walk as the long division's: the table of base, base^2 and base^3, then
  // two squarings and a table product for every pair of exponent bits from the top.
  Limb table[4][MAX_LIMBS];
  Limb r[MAX_LIMBS];
  ToMontgomery(table[1], base, m, mont, stack);
  MontMul(table[2], table[1], table[1], mont);
  MontMul(table[3], table[2], table[1], mont);
  BigScratch scratch(stack);
  BigBuffer& one = scratch.Take();
  one.SetWord(1);
  ToMontgomery(r, one, m, mont, stack);
  for (uint32_t i = ne; i-- > 0;) {
    uint32_t word = exponent.Word(i);
    uint32_t pairs = 16;
    if (i == ne - 1) {
      while ((word >> 30) == 0) {
        word <<= 2;
        --pairs;
      }
    }
    for (; pairs; --pairs, word <<= 2) {
      MontMul(r, r, r, mont);
      MontMul(r, r, r, mont);
      uint32_t pair = word >> 30;
      if (pair) MontMul(r, r, table[pair], mont);
    }
  }
  // Out of Montgomery form: a product with 1.
  Limb unit[MAX_LIMBS] = {1};
  MontMul(r, r, unit, mont);
  Store(a, r, mont.n);
  return true;
}
