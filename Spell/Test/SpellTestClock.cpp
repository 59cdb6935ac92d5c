/*
 * Feeds the program's clock source from one static microsecond count that tests set in
 * milliseconds.
 */
#include "SpellTestClock.h"

#include "SClock.h"

static uint64_t s_micros;

static uint64_t Clock() { return s_micros; }

void SpellTestSetTicks(uint32_t ms) {
  // Widened before the multiplication: in 32 bits the product would wrap from 4,294,968 ms on.
  s_micros = uint64_t(ms) * 1000u;
  SClockSetSource(Clock);
}

void SpellTestRestoreClock() { SClockSetSource(nullptr); }
