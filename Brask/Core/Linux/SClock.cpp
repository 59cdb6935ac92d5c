#include "SClock.h"

#include <time.h>

namespace {

// Atomic so that a test may swap the source while other threads read the clock.
SCLOCKSOURCE s_source;

}  // namespace

uint64_t SClockReadMonotonic() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

uint64_t SClockGetMicroseconds() {
  SCLOCKSOURCE source = __atomic_load_n(&s_source, __ATOMIC_ACQUIRE);
  return source ? source() : SClockReadMonotonic();
}

void SClockSetSource(SCLOCKSOURCE source) { __atomic_store_n(&s_source, source, __ATOMIC_RELEASE); }
