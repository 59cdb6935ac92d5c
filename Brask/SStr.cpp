#include "SStr.h"

#include <cstdio>

// Placeholder until the string module lands in full.
void SStrFormatCount(uint64_t count, char* dest, uint32_t destChars) {
  if (destChars) snprintf(dest, destChars, "%llu", static_cast<unsigned long long>(count));
}
