// Division with remainder and what is built on it: modular products and powers,
// greatest common divisor, modular inverse.
#include "BigOps.h"

#include "SErr.h"

namespace {

// True when the n words of w from index start are below the n words of d.
bool WindowBelow(const BigBuffer& w, uint32_t start, const BigBuffer& d, uint32_t n) {
  for (uint32_t i = n; i-- > 0;) {
    uint32_t ww = w.Word(start + i);
    uint32_t dw = d.Word(i);
    if (ww != dw) return ww < dw;
  }
  return false;
}

// Long division of the normalised w (na + 1 words) by the normalised d (n words, top
// bit set); w is left holding the shifted remainder. quotient may be null.
void DivideNormalised(BigBuffer* quotient, BigBuffer& w, const BigBuffer& d, uint32_t na, uint32_t n) {
  uint64_t top = d.Word(n - 1);
  if (quotient) {
    quotient->SetCount(0);
    quotient->SetCount(na - n + 1);
  }
  for (uint32_t j = na - n + 1; j-- > 0;) {
    // The window W = w[j .. j + n] is below d * 2^32, so the estimate fits one word;
    // dividing by top + 1 never overestimates, the loop below makes up the rest.
    uint64_t high = w.Word(j + n);
    uint64_t estimate = top == 0xFFFFFFFFu ? high : ((high << 32) | w.Word(j + n - 1)) / (top + 1);
    if (estimate) {
      uint64_t carry = 0;
      uint64_t borrow = 0;
      for (uint32_t i = 0; i < n; ++i) {
        uint64_t product = estimate * d.Word(i) + carry;
        carry = product >> 32;
        uint64_t diff = uint64_t(w.Word(j + i)) - uint32_t(product) - borrow;
        w.At(j + i) = uint32_t(diff);
        borrow = diff >> 63;
      }
      w.At(j + n) = uint32_t(high - carry - borrow);
    }
    while (w.Word(j + n) != 0 || !WindowBelow(w, j, d, n)) {
      ++estimate;
      uint64_t borrow = 0;
      for (uint32_t i = 0; i < n; ++i) {
        uint64_t diff = uint64_t(w.Word(j + i)) - d.Word(i) - borrow;
        w.At(j + i) = uint32_t(diff);
        borrow = diff >> 63;
      }
      w.At(j + n) = uint32_t(w.Word(j + n) - borrow);
    }
    if (quotient) quotient->At(j) = uint32_t(estimate);
  }
}

bool IsOne(const BigBuffer& a) { return a.TrimmedCount() == 1 && a.Word(0) == 1; }

}  // namespace

void BigDiv(BigBuffer& quotient, uint32_t* remainder, const BigBuffer& a, uint64_t d) {
  BRASK_ASSERT(d <= SMALL_BOUND);
  BRASK_ASSERT(d != 0);
  uint32_t n = a.TrimmedCount();
  // Top down: word i of a is read before the quotient's word i is written.
  quotient.SetCount(n);
  uint64_t rest = 0;
  for (uint32_t i = n; i-- > 0;) {
    uint64_t value = (rest << 32) | a.Word(i);
    quotient.At(i) = uint32_t(value / d);
    rest = value % d;
  }
  if (remainder) *remainder = uint32_t(rest);
}

uint32_t BigModSmall(const BigBuffer& a, uint64_t d) {
  BRASK_ASSERT(d <= SMALL_BOUND);
  BRASK_ASSERT(d != 0);
  uint64_t rest = 0;
  for (uint32_t i = a.TrimmedCount(); i-- > 0;) rest = ((rest << 32) | a.Word(i)) % d;
  return uint32_t(rest);
}

void BigDiv(BigBuffer* quotient, BigBuffer* remainder, const BigBuffer& a, const BigBuffer& b, BigStack& stack) {
  uint32_t na = a.TrimmedCount();
  uint32_t nb = b.TrimmedCount();
  BRASK_ASSERT(nb != 0);
  if (na < nb) {
    // The remainder is written first: the quotient may be a.
    if (remainder) {
      remainder->CopyFrom(a);
      remainder->Trim();
    }
    if (quotient) quotient->SetZero();
    return;
  }
  if (nb == 1) {
    uint32_t d = b.Word(0);
    uint32_t rest;
    if (quotient) {
      BigDiv(*quotient, &rest, a, d);
    } else {
      rest = BigModSmall(a, d);
    }
    if (remainder) remainder->SetWord(rest);
    return;
  }
  BigScratch scratch(stack);
  BigBuffer& w = scratch.Take();
  BigBuffer& d = scratch.Take();
  uint32_t shift = __builtin_clz(b.Word(nb - 1));
  BigShl(w, a, shift);
  w.SetCount(na + 1);
  BigShl(d, b, shift);
  // a and b are copied: quotient and remainder may be either of them from here on.
  DivideNormalised(quotient, w, d, na, nb);
  if (remainder) {
    BigShr(*remainder, w, shift);
    remainder->Trim();
  }
}

void BigMod(BigBuffer& a, const BigBuffer& b, const BigBuffer& m, BigStack& stack) { BigDiv(nullptr, &a, b, m, stack); }

void BigMulMod(BigBuffer& a, const BigBuffer& b, const BigBuffer& c, const BigBuffer& m, BigStack& stack) {
  BigScratch scratch(stack);
  BigBuffer& product = scratch.Take();
  if (&b == &c) {
    BigSquare(product, b, stack);
  } else {
    BigMul(product, b, c, stack);
  }
  BigMod(a, product, m, stack);
}

void BigPowMod(BigBuffer& a, const BigBuffer& base, const BigBuffer& exponent, const BigBuffer& m, BigStack& stack) {
  uint32_t ne = exponent.TrimmedCount();
  if (ne == 0) {
    // x^0 = 1, reduced like every other result: 0 for modulus 1.
    if (IsOne(m)) {
      a.SetZero();
    } else {
      a.SetWord(1);
    }
    return;
  }
  // An odd modulus (the login's) takes the Montgomery walk, whose products need no division.
  if (BigPowModOdd(a, base, exponent, m, stack)) return;
  BigScratch scratch(stack);
  BigBuffer* table[4] = {nullptr, &scratch.Take(), &scratch.Take(), &scratch.Take()};
  table[1]->CopyFrom(base);
  BigMulMod(*table[2], *table[1], *table[1], m, stack);
  BigMulMod(*table[3], *table[2], *table[1], m, stack);
  // The base is in the table now; exponent and modulus are read to the end.
  BigBuffer& r = (&a == &exponent || &a == &m) ? scratch.Take() : a;
  r.SetWord(1);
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
      BigMulMod(r, r, r, m, stack);
      BigMulMod(r, r, r, m, stack);
      uint32_t pair = word >> 30;
      if (pair) BigMulMod(r, r, *table[pair], m, stack);
    }
  }
  if (&r != &a) a.CopyFrom(r);
}

void BigPow(BigBuffer& a, const BigBuffer& b, uint32_t exponent, BigStack& stack) {
  BigScratch scratch(stack);
  BigBuffer& r = (&a == &b) ? scratch.Take() : a;
  r.SetWord(1);
  for (uint32_t bit = 32; bit-- > 0;) {
    if (r.TrimmedCount() > 1 || r.Word(0) > 1) {
      BigSquare(r, r, stack);
      r.Trim();
    }
    if ((exponent >> bit) & 1) {
      BigMul(r, r, b, stack);
      r.Trim();
    }
  }
  if (&r != &a) a.CopyFrom(r);
}

void BigGcd(BigBuffer& a, const BigBuffer& b, const BigBuffer& c, BigStack& stack) {
  BigScratch scratch(stack);
  BigBuffer* larger = &scratch.Take();
  BigBuffer* smaller = &scratch.Take();
  bool bLarger = BigCompare(b, c) >= 0;
  larger->CopyFrom(bLarger ? b : c);
  smaller->CopyFrom(bLarger ? c : b);
  while (!smaller->IsZero()) {
    BigMod(*larger, *larger, *smaller, stack);
    BigBuffer* t = larger;
    larger = smaller;
    smaller = t;
  }
  a.CopyFrom(*larger);
  a.Trim();
}

bool BigInverseMod(BigBuffer& a, const BigBuffer& b, const BigBuffer& m, BigStack& stack) {
  if (m.IsZero()) {
    a.SetZero();
    return false;
  }
  BigScratch scratch(stack);
  // Extended Euclid keeping only the coefficient of b, as a magnitude whose sign
  // alternates with every step.
  BigBuffer* r = &scratch.Take();
  BigBuffer* s = &scratch.Take();
  BigBuffer* x = &scratch.Take();
  BigBuffer* y = &scratch.Take();
  BigBuffer* q = &scratch.Take();
  BigBuffer* t = &scratch.Take();
  r->CopyFrom(b);
  s->CopyFrom(m);
  x->SetWord(1);
  y->SetZero();
  bool positive = true;
  while (!s->IsZero()) {
    BigDiv(q, t, *r, *s, stack);  // q = r / s, t = r mod s
    BigMul(*q, *q, *y, stack);
    BigAdd(*q, *q, *x);  // q = x + q y
    // (x, y) = (y, x + q y), (r, s) = (s, r mod s); the freed numbers become q and t.
    BigBuffer* oldX = x;
    x = y;
    y = q;
    q = oldX;
    BigBuffer* oldR = r;
    r = s;
    s = t;
    t = oldR;
    positive = !positive;
  }
  if (!IsOne(*r)) {
    a.SetZero();
    return false;
  }
  BigMod(*x, *x, m, stack);
  if (!positive && !x->IsZero()) {
    BigSub(*x, m, *x);
    x->Trim();
  }
  a.CopyFrom(*x);
  return true;
}
