// The big-number operations of the SRP arithmetic: thin wrappers over the base
// library's numbers (SBig.h) in the forms the computation uses. Numbers are made
// with BigNew or BigFromBytes and freed with BigDelete around each computation.
// Byte strings are little-endian: byte i holds bits 8i to 8i + 7.
#pragma once

#include <cstdint>

struct BigData;

// A new number holding value.
BigData* BigNew(uint32_t value);
// A new number from count little-endian bytes (bytes may be null when count is 0).
BigData* BigFromBytes(const void* bytes, uint32_t count);
// Writes the number's little-endian bytes into buffer and fills the rest of its
// length with zeros. Returns the number of significant bytes; when that exceeds
// length only the low length bytes were written (the caller decides whether that
// is acceptable).
uint32_t BigToBytes(BigData* number, uint8_t* buffer, uint32_t length);
// Sign of a - b, of a - value.
int32_t BigCompare(const BigData* a, const BigData* b);
int32_t BigCompareU32(const BigData* a, uint32_t value);
// r = a + b, a + value, a - b (a must not be below b: fatal otherwise), a × b.
void BigAdd(BigData* r, const BigData* a, const BigData* b);
void BigAddU32(BigData* r, const BigData* a, uint32_t value);
void BigSub(BigData* r, const BigData* a, const BigData* b);
void BigMul(BigData* r, const BigData* a, const BigData* b);
// r = a mod m, base^exponent mod m. A zero modulus gives r = 0 and false.
bool BigMod(BigData* r, const BigData* a, const BigData* m);
bool BigPowMod(BigData* r, const BigData* base, const BigData* exponent, const BigData* m);
// Number of significant bits (0 for 0).
uint32_t BigBitLength(const BigData* a);
// Frees a number; null is ignored. The base library overwrites freed memory.
void BigDelete(BigData* a);
