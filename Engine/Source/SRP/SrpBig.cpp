/*
 * Each function forwards to the SBig library and adds what the SRP arithmetic needs around it:
 * creation and filling in one call, zero padding on export, 32-bit operands. BigNew and
 * BigFromBytes hand ownership to the caller, who ends it with BigDelete. The 32-bit variants build
 * a temporary number and free it before they return.
 */
#include "SRP/SrpBig.h"

#include <cstring>

#include "SBig.h"

BigData* BigNew(uint32_t value) {
  BigData* number = nullptr;
  SBigNew(&number);
  SBigFromUnsigned(number, value);
  return number;
}

BigData* BigFromBytes(const void* bytes, uint32_t count) {
  BigData* number = nullptr;
  SBigNew(&number);
  SBigFromBinary(number, bytes, count);
  return number;
}

// The result is the bit length rounded up to bytes: 0 bits give 0, 255 or 256 give 32, 257 give
// 33. A result above length therefore means the buffer holds a truncated value.
uint32_t BigToBytes(BigData* number, uint8_t* buffer, uint32_t length) {
  uint32_t written = 0;
  SBigToBinaryBuffer(number, buffer, length, &written);
  if (written < length) memset(buffer + written, 0, length - written);
  // written is capped at length; the significant byte count tells whether it fit.
  return (BigBitLength(number) + 7) / 8;
}

int32_t BigCompare(const BigData* a, const BigData* b) { return SBigCompare(a, b); }

int32_t BigCompareU32(const BigData* a, uint32_t value) {
  BigData* other = BigNew(value);
  int32_t result = SBigCompare(a, other);
  BigDelete(other);
  return result;
}

void BigAdd(BigData* r, const BigData* a, const BigData* b) { SBigAdd(r, a, b); }

void BigAddU32(BigData* r, const BigData* a, uint32_t value) {
  BigData* other = BigNew(value);
  SBigAdd(r, a, other);
  BigDelete(other);
}

void BigSub(BigData* r, const BigData* a, const BigData* b) { SBigSub(r, a, b); }

void BigMul(BigData* r, const BigData* a, const BigData* b) { SBigMul(r, a, b); }

bool BigMod(BigData* r, const BigData* a, const BigData* m) { return SBigMod(r, a, m) != 0; }

bool BigPowMod(BigData* r, const BigData* base, const BigData* exponent, const BigData* m) {
  return SBigPowMod(r, base, exponent, m) != 0;
}

uint32_t BigBitLength(const BigData* a) {
  uint32_t bits = 0;
  SBigBitLen(a, &bits);
  return bits;
}

void BigDelete(BigData* a) { SBigDel(a); }
