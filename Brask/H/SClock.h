// The program's interval clock.
//
// Every tick count and microsecond reading of the program (the OS layer's tick and
// microsecond clocks, the lock-tracking time stamps) comes from here. It is the
// system's monotonic clock, not the time of day: stepping the wall clock must not
// stall timers or fire them early. Calendar time is not this module's business.
//
// Tests may replace the source to drive the clock by hand. Blocking waits with a
// deadline do not read the replaceable source: their deadlines are measured by the
// kernel on the monotonic clock itself (SClockReadMonotonic).
#pragma once

#include <cstdint>

// A replacement clock: microseconds, never decreasing except when a test wants it to.
typedef uint64_t (*SCLOCKSOURCE)();

// Microseconds from the current source (the monotonic clock unless a test set
// another). Any thread; no lock, no allocation.
uint64_t SClockGetMicroseconds();

// Installs a replacement source; null restores the monotonic clock. Meant for tests:
// callers on other threads see the change at their next reading.
void SClockSetSource(SCLOCKSOURCE source);

// The system's monotonic clock in microseconds, bypassing any replacement. The
// deadlines of timed waits are computed from this value.
uint64_t SClockReadMonotonic();
