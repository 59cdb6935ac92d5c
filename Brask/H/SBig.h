// Big numbers: arbitrary-precision arithmetic on non-negative integers.
//
// Every function takes object pointers; a result may be the same object as an
// operand. Temporaries come from the result object's own scratch stack (16
// numbers), so no operation creates objects of its own. An object belongs to one
// thread at a time.
//
// Values that come from outside (bytes, text, counted forms, moduli, bounds) never
// reach a fatal assertion: malformed input and a zero divisor make the function
// return 0 and leave a defined result. Fatal assertions are kept for broken
// assumptions of the caller: subtracting a larger number ("!borrow"), a single-word
// operand above 2^32, running out of scratch numbers.
#pragma once

#include <cstdint>

struct BigData;
template <class T>
class TSGrowableArray;

// *num = a new object holding 0.
void SBigNew(BigData** num);
// Frees the object with its scratch stack and byte buffer; null is ignored.
void SBigDel(BigData* num);

// a = b.
void SBigCopy(BigData* a, const BigData* b);
// a = 0 (no stored words), a = 1, a = 2^bit.
void SBigSetZero(BigData* a);
void SBigSetOne(BigData* a);
void SBigSet2Exp(BigData* a, uint32_t bit);
// a = value, stored as one word (also for 0).
void SBigFromUnsigned(BigData* a, uint32_t value);
// *value = the lowest word of a (0 for an empty number).
void SBigToUnsigned(const BigData* a, uint32_t* value);

// a = the little-endian number of the given bytes (bytes may be null when count is 0).
void SBigFromBinary(BigData* a, const void* bytes, uint32_t count);
// Byte output: the stored words least significant first, the top stored word only
// up to its highest nonzero byte (0 gives no bytes). Replaces or appends to output.
void SBigToBinaryArray(BigData* a, TSGrowableArray<unsigned char>* output, int32_t append);
// Writes the first min(n, size) of the n output bytes; *count (when given) = the bytes written.
void SBigToBinaryBuffer(BigData* a, unsigned char* buffer, uint32_t size, uint32_t* count);
// *pointer = the object's byte buffer holding the byte output, valid until its next
// conversion; *count (when given) = its length.
void SBigToBinaryPointer(BigData* a, unsigned char** pointer, uint32_t* count);

// a = the decimal text. Returns 1 when text is one or more digits '0'-'9'; otherwise
// 0, with a holding the value of the digits before the first other character.
int32_t SBigFromStr(BigData* a, const char* text);
// Decimal text with its terminating zero byte.
void SBigToStrArray(BigData* a, TSGrowableArray<unsigned char>* output, int32_t append);
// Copies at most size - 1 characters and terminates; size 0 writes nothing.
void SBigToStrBuffer(BigData* a, char* buffer, uint32_t size);
void SBigToStrPointer(BigData* a, char** pointer);

// The length-prefixed form: the byte-output length in base 255, least significant
// digit first, a 255 byte, then the byte output.
// Reads it from count bytes. Returns 1 when the form was complete; 0 when the prefix
// has no 255 byte (a = 0, everything consumed) or the length exceeds the bytes left
// (a = the bytes that are there). *consumed (when given) = the bytes used.
int32_t SBigFromCounted(BigData* a, const void* bytes, uint32_t count, uint32_t* consumed);
void SBigToCountedArray(BigData* a, TSGrowableArray<unsigned char>* output, int32_t append);
void SBigToCountedBuffer(BigData* a, unsigned char* buffer, uint32_t size, uint32_t* count);
// Neither out-pointer may be null.
void SBigToCountedPointer(BigData* a, unsigned char** pointer, uint32_t* count);

// a = b + c, b + 1, b - 1, b - c (b must not be below c), b * c, b * b.
void SBigAdd(BigData* a, const BigData* b, const BigData* c);
void SBigInc(BigData* a, const BigData* b);
void SBigDec(BigData* a, const BigData* b);
void SBigSub(BigData* a, const BigData* b, const BigData* c);
void SBigMul(BigData* a, const BigData* b, const BigData* c);
void SBigSquare(BigData* a, const BigData* b);

// a = floor(b / c), b mod c, b * c mod d, b^exponent mod modulus. A zero divisor or
// modulus gives a = 0 and returns 0; otherwise 1.
int32_t SBigDiv(BigData* a, const BigData* b, const BigData* c);
int32_t SBigMod(BigData* a, const BigData* b, const BigData* c);
int32_t SBigMulMod(BigData* a, const BigData* b, const BigData* c, const BigData* d);
int32_t SBigPowMod(BigData* a, const BigData* base, const BigData* exponent, const BigData* modulus);
// a = b^exponent without modulus (0^0 = 1).
void SBigPow(BigData* a, const BigData* b, uint32_t exponent);
// a = gcd(b, c); gcd(x, 0) = x.
void SBigGcd(BigData* a, const BigData* b, const BigData* c);
// a = the inverse of b modulo m. Returns 0 (a = 0) when there is none: m is 0 or
// gcd(b, m) is not 1.
int32_t SBigModInverse(BigData* a, const BigData* b, const BigData* m);

// 1 if a > b, 0 if equal, -1 if a < b; stored zero words do not matter.
int32_t SBigCompare(const BigData* a, const BigData* b);
// *length = the number of significant bits (0 for 0).
void SBigBitLen(const BigData* a, uint32_t* length);
int32_t SBigIsZero(const BigData* a);
int32_t SBigIsOne(const BigData* a);
int32_t SBigIsOdd(const BigData* a);
// 0 counts as even.
int32_t SBigIsEven(const BigData* a);

// Word by word over the longer operand, missing words being 0.
void SBigAnd(BigData* a, const BigData* b, const BigData* c);
void SBigOr(BigData* a, const BigData* b, const BigData* c);
void SBigXor(BigData* a, const BigData* b, const BigData* c);
// Every stored word of b complemented.
void SBigNot(BigData* a, const BigData* b);
// a = b * 2^bits, floor(b / 2^bits).
void SBigShl(BigData* a, const BigData* b, uint32_t bits);
void SBigShr(BigData* a, const BigData* b, uint32_t bits);

// Trial division by the odd primes to 1021, Miller-Rabin with the bases 3 to 17 and
// a base-2 Fermat test. 0, 1 and every even number (2 too) count as not prime.
// Uses a's scratch stack.
int32_t SBigIsPrime(BigData* a);
// a = a prime of exactly bits bits (bits >= 2) searched upward from a start derived
// from source; unless e is 1, gcd(prime - 1, e) = 1. e must be odd (else no prime fits).
void SBigFindPrime(BigData* a, uint32_t bits, const BigData* source, const BigData* e);
// a = a pseudo-random number below bound; state is read and advanced. Returns 0
// (a = 0, state unchanged) when bound is 0.
int32_t SBigRand(BigData* a, const BigData* bound, BigData* state);
