// Arithmetic on BigBuffer numbers. A result may be the same number as an operand;
// temporaries come from the given stack. Counts of stored result words follow the
// object interface (see SBig.h): sums one word longer than the longer operand,
// products the sum of the lengths, remainders trimmed.
#pragma once

#include "BigBuffer.h"

#include <cstdint>

// Single-word operands of multiplication and division must not exceed this.
constexpr uint64_t SMALL_BOUND = 0x100000000ull;

int32_t BigCompare(const BigBuffer& a, const BigBuffer& b);
uint32_t BigBitLen(const BigBuffer& a);

void BigAdd(BigBuffer& a, const BigBuffer& b, const BigBuffer& c);
void BigAdd(BigBuffer& a, const BigBuffer& b, uint32_t c);
// b must not be below c ("!borrow").
void BigSub(BigBuffer& a, const BigBuffer& b, const BigBuffer& c);
void BigSub(BigBuffer& a, const BigBuffer& b, uint32_t c);
void BigMul(BigBuffer& a, const BigBuffer& b, const BigBuffer& c, BigStack& stack);
// c <= SMALL_BOUND.
void BigMul(BigBuffer& a, const BigBuffer& b, uint64_t c);
void BigSquare(BigBuffer& a, const BigBuffer& b, BigStack& stack);

void BigShl(BigBuffer& a, const BigBuffer& b, uint32_t bits);
void BigShr(BigBuffer& a, const BigBuffer& b, uint32_t bits);
void BigAnd(BigBuffer& a, const BigBuffer& b, const BigBuffer& c);
void BigOr(BigBuffer& a, const BigBuffer& b, const BigBuffer& c);
void BigXor(BigBuffer& a, const BigBuffer& b, const BigBuffer& c);
void BigNot(BigBuffer& a, const BigBuffer& b);
void BigSet2Exp(BigBuffer& a, uint32_t bit);

// Quotient and remainder of a / b; either out may be null. b must not be 0 (the
// object interface checks it first).
void BigDiv(BigBuffer* quotient, BigBuffer* remainder, const BigBuffer& a, const BigBuffer& b, BigStack& stack);
// Division by one word d (0 < d <= SMALL_BOUND); the remainder goes to *remainder.
void BigDiv(BigBuffer& quotient, uint32_t* remainder, const BigBuffer& a, uint64_t d);
// Remainder of a / d for one word d (0 < d <= SMALL_BOUND).
uint32_t BigModSmall(const BigBuffer& a, uint64_t d);
void BigMod(BigBuffer& a, const BigBuffer& b, const BigBuffer& m, BigStack& stack);
void BigMulMod(BigBuffer& a, const BigBuffer& b, const BigBuffer& c, const BigBuffer& m, BigStack& stack);
// m must not be 0.
void BigPowMod(BigBuffer& a, const BigBuffer& base, const BigBuffer& exponent, const BigBuffer& m, BigStack& stack);
// The same power in Montgomery form, for an odd modulus of 2 to 128 words and a nonzero
// exponent; false, with a untouched, for any other operands.
bool BigPowModOdd(BigBuffer& a, const BigBuffer& base, const BigBuffer& exponent, const BigBuffer& m, BigStack& stack);
void BigPow(BigBuffer& a, const BigBuffer& b, uint32_t exponent, BigStack& stack);
void BigGcd(BigBuffer& a, const BigBuffer& b, const BigBuffer& c, BigStack& stack);
// False (a = 0) when m is 0 or b and m are not coprime.
bool BigInverseMod(BigBuffer& a, const BigBuffer& b, const BigBuffer& m, BigStack& stack);

bool BigIsPrime(const BigBuffer& n, BigStack& stack);
void BigFindPrime(BigBuffer& a, uint32_t bits, const BigBuffer& source, const BigBuffer& e, BigStack& stack);
// bound must not be 0.
void BigRand(BigBuffer& a, const BigBuffer& bound, BigBuffer& state, BigStack& stack);
