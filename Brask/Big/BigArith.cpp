// Addition, subtraction, multiplication, shifts and bit operations.
#include "BigOps.h"

#include "SErr.h"

namespace {

uint32_t Max(uint32_t a, uint32_t b) { return a > b ? a : b; }

}  // namespace

int32_t BigCompare(const BigBuffer& a, const BigBuffer& b) {
  uint32_t na = a.TrimmedCount();
  uint32_t nb = b.TrimmedCount();
  if (na != nb) return na > nb ? 1 : -1;
  for (uint32_t i = na; i-- > 0;) {
    uint32_t wa = a.Word(i);
    uint32_t wb = b.Word(i);
    if (wa != wb) return wa > wb ? 1 : -1;
  }
  return 0;
}

uint32_t BigBitLen(const BigBuffer& a) {
  uint32_t n = a.TrimmedCount();
  if (n == 0) return 0;
  return 32 * (n - 1) + (32 - __builtin_clz(a.Word(n - 1)));
}

void BigAdd(BigBuffer& a, const BigBuffer& b, const BigBuffer& c) {
  uint32_t n = Max(b.Count(), c.Count());
  // Both operands are read at index i before a's word i is written, so a may be
  // either of them; words a gains here are 0 like the missing ones.
  a.SetCount(n);
  uint64_t carry = 0;
  for (uint32_t i = 0; i < n; ++i) {
    carry += uint64_t(b.Word(i)) + c.Word(i);
    a.At(i) = uint32_t(carry);
    carry >>= 32;
  }
  if (carry) {
    a.SetCount(n + 1);
    a.At(n) = uint32_t(carry);
  }
}

void BigAdd(BigBuffer& a, const BigBuffer& b, uint32_t c) {
  uint32_t n = b.Count();
  a.SetCount(n);
  uint64_t carry = c;
  for (uint32_t i = 0; i < n; ++i) {
    carry += b.Word(i);
    a.At(i) = uint32_t(carry);
    carry >>= 32;
  }
  if (carry) {
    a.SetCount(n + 1);
    a.At(n) = uint32_t(carry);
  }
}

void BigSub(BigBuffer& a, const BigBuffer& b, const BigBuffer& c) {
  uint32_t n = Max(b.Count(), c.Count());
  a.SetCount(n);
  uint64_t borrow = 0;
  for (uint32_t i = 0; i < n; ++i) {
    uint64_t diff = uint64_t(b.Word(i)) - c.Word(i) - borrow;
    a.At(i) = uint32_t(diff);
    borrow = diff >> 63;
  }
  BRASK_ASSERT(!borrow);
}

void BigSub(BigBuffer& a, const BigBuffer& b, uint32_t c) {
  uint32_t n = b.Count();
  a.SetCount(n);
  uint64_t borrow = c;
  for (uint32_t i = 0; i < n; ++i) {
    uint64_t diff = uint64_t(b.Word(i)) - borrow;
    a.At(i) = uint32_t(diff);
    borrow = diff >> 63;
  }
  BRASK_ASSERT(!borrow);
}

void BigMul(BigBuffer& a, const BigBuffer& b, const BigBuffer& c, BigStack& stack) {
  BigScratch scratch(stack);
  BigBuffer& r = (&a == &b || &a == &c) ? scratch.Take() : a;
  uint32_t nb = b.Count();
  uint32_t nc = c.Count();
  r.SetCount(0);
  r.SetCount(nb + nc);
  for (uint32_t i = 0; i < nb; ++i) {
    uint64_t bi = b.Word(i);
    uint64_t carry = 0;
    for (uint32_t j = 0; j < nc; ++j) {
      // (2^32 - 1)^2 + 2 (2^32 - 1) still fits 64 bits.
      carry += bi * c.Word(j) + r.At(i + j);
      r.At(i + j) = uint32_t(carry);
      carry >>= 32;
    }
    r.At(i + nc) = uint32_t(carry);
  }
  if (&r != &a) a.CopyFrom(r);
}

void BigMul(BigBuffer& a, const BigBuffer& b, uint64_t c) {
  BRASK_ASSERT(c <= SMALL_BOUND);
  // One row of the schoolbook product, bottom up: word i of b is read before a's
  // word i is written, so this works in place.
  uint32_t n = b.Count();
  a.SetCount(n + 1);
  uint64_t carry = 0;
  for (uint32_t i = 0; i < n; ++i) {
    // (2^32 - 1) * 2^32 + (2^32 - 1) < 2^64.
    uint64_t product = b.Word(i) * c + carry;
    a.At(i) = uint32_t(product);
    carry = product >> 32;
  }
  a.At(n) = uint32_t(carry);
}

void BigSquare(BigBuffer& a, const BigBuffer& b, BigStack& stack) {
  BigScratch scratch(stack);
  BigBuffer& r = (&a == &b) ? scratch.Take() : a;
  uint32_t n = b.Count();
  r.SetCount(0);
  r.SetCount(2 * n);
  // The cross products a[i] * a[j] (j < i) once, then doubled, then the squares:
  // doubling a single product could overflow the 64-bit carry.
  for (uint32_t i = 1; i < n; ++i) {
    uint64_t bi = b.Word(i);
    uint64_t carry = 0;
    for (uint32_t j = 0; j < i; ++j) {
      carry += bi * b.Word(j) + r.At(i + j);
      r.At(i + j) = uint32_t(carry);
      carry >>= 32;
    }
    r.At(2 * i) = uint32_t(carry);
  }
  uint32_t top = 0;
  for (uint32_t i = 0; i < 2 * n; ++i) {
    uint32_t word = r.At(i);
    r.At(i) = (word << 1) | top;
    top = word >> 31;
  }
  uint64_t carry = 0;
  for (uint32_t i = 0; i < n; ++i) {
    uint64_t bi = b.Word(i);
    carry += bi * bi + r.At(2 * i);
    r.At(2 * i) = uint32_t(carry);
    carry >>= 32;
    carry += r.At(2 * i + 1);
    r.At(2 * i + 1) = uint32_t(carry);
    carry >>= 32;
  }
  if (&r != &a) a.CopyFrom(r);
}

void BigShl(BigBuffer& a, const BigBuffer& b, uint32_t bits) {
  uint32_t words = bits / 32;
  uint32_t shift = bits % 32;
  uint32_t n = b.Count();
  a.SetCount(n + words + 1);
  // From the top down: every source word lies at or below the word written.
  for (uint32_t i = n + words + 1; i-- > words;) {
    uint32_t high = b.Word(i - words);
    uint32_t low = i - words > 0 ? b.Word(i - words - 1) : 0;
    a.At(i) = shift ? (high << shift) | (low >> (32 - shift)) : high;
  }
  for (uint32_t i = 0; i < words; ++i) a.At(i) = 0;
  a.Trim();
}

void BigShr(BigBuffer& a, const BigBuffer& b, uint32_t bits) {
  uint32_t words = bits / 32;
  uint32_t shift = bits % 32;
  uint32_t n = b.Count() > words ? b.Count() - words : 0;
  // From the bottom up: every source word lies at or above the word written. When a
  // is b, its words above n are still needed and go only after the loop.
  if (&a != &b) a.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t low = b.Word(i + words);
    uint32_t high = b.Word(i + words + 1);
    a.At(i) = shift ? (low >> shift) | (high << (32 - shift)) : low;
  }
  a.SetCount(n);
}

void BigAnd(BigBuffer& a, const BigBuffer& b, const BigBuffer& c) {
  uint32_t n = Max(b.Count(), c.Count());
  a.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) a.At(i) = b.Word(i) & c.Word(i);
}

void BigOr(BigBuffer& a, const BigBuffer& b, const BigBuffer& c) {
  uint32_t n = Max(b.Count(), c.Count());
  a.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) a.At(i) = b.Word(i) | c.Word(i);
}

void BigXor(BigBuffer& a, const BigBuffer& b, const BigBuffer& c) {
  uint32_t n = Max(b.Count(), c.Count());
  a.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) a.At(i) = b.Word(i) ^ c.Word(i);
}

void BigNot(BigBuffer& a, const BigBuffer& b) {
  uint32_t n = b.Count();
  a.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) a.At(i) = ~b.Word(i);
}

void BigSet2Exp(BigBuffer& a, uint32_t bit) {
  a.SetCount(0);
  a.SetCount(bit / 32 + 1);
  a.At(bit / 32) = 1u << (bit % 32);
}
