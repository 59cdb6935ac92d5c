// Bounded string functions, hashes and conversions of the base library.
// Destination sizes are in characters including the terminator; 0x7FFFFFFF means
// no bound.
#pragma once

#include <cstdint>

// Writes count with thousands separators into dest (at most destChars characters
// including the terminator).
void SStrFormatCount(uint64_t count, char* dest, uint32_t destChars);
