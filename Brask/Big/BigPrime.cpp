// Primality test, prime search and the pseudo-random generator.
#include "BigOps.h"

#include "SErr.h"

namespace {

// This must be set before the table is built, as it is both the array size and the stop condition
// of the search; the static_assert below ties it to the last prime.
constexpr uint32_t NUM_SMALL_PRIMES = 171;  // the odd primes from 3 to 1,021

// The constructor runs at compile time and tests each odd n by odd divisors up to its square root.
// A composite d does no harm, since its own prime factor divides n too. For n = 9, d = 3 still
// meets 9 <= 9 and strikes it out.
struct SmallPrimes {
  uint32_t value[NUM_SMALL_PRIMES] = {};

  constexpr SmallPrimes() {
    uint32_t count = 0;
    for (uint32_t n = 3; count < NUM_SMALL_PRIMES; n += 2) {
      bool prime = true;
      for (uint32_t d = 3; d * d <= n; d += 2) {
        if (n % d == 0) prime = false;
      }
      if (prime) value[count++] = n;
    }
  }
};

constexpr SmallPrimes s_smallPrimes;
static_assert(s_smallPrimes.value[NUM_SMALL_PRIMES - 1] == 1021, "the table ends at 1,021");

// The bases of the strong-probable-prime rounds: the first six of the small primes.
constexpr uint32_t NUM_WITNESSES = 6;

// The generator's fallback state and its multiplier, two words each.
constexpr uint64_t RAND_DEFAULT_STATE = 0x853C49E6748FEA9Bull;
constexpr uint64_t RAND_MULTIPLIER = 0x5851F42D4C957F2Dull;

void SetTwoWords(BigBuffer& a, uint64_t value) {
  a.SetCount(2);
  a.At(0) = uint32_t(value);
  a.At(1) = uint32_t(value >> 32);
}

bool IsSmall(const BigBuffer& a, uint32_t value) { return a.TrimmedCount() <= 1 && a.Word(0) == value; }

}  // namespace

bool BigIsPrime(const BigBuffer& n, BigStack& stack) {
  if (n.IsZero() || (n.Word(0) & 1) == 0) return false;
  // 1 would never get past the n - 1 = 2^k d split below (0 has no odd part).
  if (IsSmall(n, 1)) return false;
  // A table prime divides itself as well, so a zero remainder means composite unless n is that
  // very prime: 3 gives true, 561 = 3 * 187 gives false.
  for (uint32_t i = 0; i < NUM_SMALL_PRIMES; ++i) {
    uint32_t p = s_smallPrimes.value[i];
    if (BigModSmall(n, p) == 0) return IsSmall(n, p);
  }

  BigScratch scratch(stack);
  BigBuffer& nm1 = scratch.Take();
  BigBuffer& d = scratch.Take();
  BigBuffer& x = scratch.Take();
  BigBuffer& base = scratch.Take();
  BigSub(nm1, n, 1u);
  // n is odd and above 1 here, so n - 1 is even and not zero; the count ends and k is at least 1.
  // For n = 1,033, n - 1 = 1,032 = 2^3 * 129 gives k = 3 and d = 129.
  uint32_t k = 0;
  while (((nm1.Word(k / 32) >> (k % 32)) & 1) == 0) ++k;
  BigShr(d, nm1, k);

  for (uint32_t i = 0; i < NUM_WITNESSES; ++i) {
    base.SetWord(s_smallPrimes.value[i]);
    if (BigCompare(base, n) >= 0) break;
    BigPowMod(x, base, d, n, stack);
    if (IsSmall(x, 1) || BigCompare(x, nm1) == 0) continue;
    bool witness = true;
    // Up to k - 1 squarings look for n - 1. Reaching 1 first means that x was a square root of 1
    // other than 1 and n - 1, which no prime modulus has, so the loop stops with witness still
    // set.
    for (uint32_t round = 1; round < k && witness; ++round) {
      BigMulMod(x, x, x, n, stack);
      if (BigCompare(x, nm1) == 0)
        witness = false;
      else if (IsSmall(x, 1))
        break;
    }
    if (witness) return false;
  }

  // By Fermat, 2^n mod n is 2 for a prime n above 2; a number that passed the rounds must meet
  // this too.
  base.SetWord(2);
  BigPowMod(x, base, n, n, stack);
  return IsSmall(x, 2);
}

void BigFindPrime(BigBuffer& a, uint32_t bits, const BigBuffer& source, const BigBuffer& e, BigStack& stack) {
  BRASK_ASSERT(bits >= 2);
  // Every candidate c is odd, so c - 1 is even and shares a factor with an even e.
  BRASK_ASSERT(e.Word(0) & 1);
  BigScratch scratch(stack);
  BigBuffer& quarter = scratch.Take();
  BigBuffer& c = scratch.Take();
  BigBuffer& limit = scratch.Take();
  BigBuffer& g = scratch.Take();
  BigSet2Exp(quarter, bits - 2);
  BigMod(c, source, quarter, stack);
  // Adding three quarters of 2^bits sets the top two bits: for bits = 8, c starts between 192 and
  // 255.
  BigMul(limit, quarter, 3);
  BigAdd(c, c, limit);
  if ((c.Word(0) & 1) == 0) BigAdd(c, c, 1u);
  c.Trim();
  BigSet2Exp(limit, bits);
  BigSub(limit, limit, 2u);
  bool anyE = IsSmall(e, 1);
  for (;;) {
    if (BigIsPrime(c, stack)) {
      if (anyE) break;
      BigSub(g, c, 1u);
      BigGcd(g, g, e, stack);
      if (IsSmall(g, 1)) break;
    }
    BigAdd(c, c, 2u);
    // Stepping back by a quarter keeps the bit length: for bits = 8, 253 steps to 255, exceeds the
    // limit 254 and becomes 191.
    if (BigCompare(c, limit) > 0) BigSub(c, c, quarter);
    c.Trim();
  }
  a.CopyFrom(c);
}

void BigRand(BigBuffer& a, const BigBuffer& bound, BigBuffer& state, BigStack& stack) {
  BigScratch scratch(stack);
  BigBuffer& s = scratch.Take();
  BigBuffer& multiplier = scratch.Take();
  BigBuffer& acc = scratch.Take();
  BigBuffer& t = scratch.Take();
  BigBuffer& r = scratch.Take();
  if (state.TrimmedCount() < 2) {
    SetTwoWords(s, RAND_DEFAULT_STATE);
  } else {
    s.CopyFrom(state);
  }
  SetTwoWords(multiplier, RAND_MULTIPLIER);
  acc.SetZero();
  for (uint32_t i = bound.TrimmedCount(); i-- > 0;) {
    BigMul(s, s, multiplier, stack);
    BigShr(t, s, 16);
    BigAdd(s, s, t);
    // Cutting to two words reduces the state modulo 2^64; a longer state passed in is cut here in
    // the first round.
    s.SetCount(2);
    BigShl(acc, acc, 32);
    BigAdd(acc, acc, s);
    BigAdd(acc, acc, s.Word(1));
  }
  BigMod(r, acc, bound, stack);
  // The state is stored before the result, so when both are the same object the result is what
  // remains.
  state.CopyFrom(s);
  a.CopyFrom(r);
}
