// A link-time double of the units' event timers (UnitTimers.h): a test linking
// UnitTimerDouble has them run by the table it sets (the linker wraps them). While
// none is set the event context's timers run; a set table's null entry adds no
// timer (0), kills nothing or has no time left (0).
#pragma once

#include "UnitTimers.h"

struct UNITTIMERDOUBLE {
  uint32_t (*add)(uint32_t delayMs, UNITTIMERFUNC handler, uint64_t guid);
  void (*kill)(uint32_t timerId);
  float (*remainingSeconds)(uint32_t timerId);
};
// Copies the table; null puts the event context's timers back.
void UnitTimerDoubleSet(const UNITTIMERDOUBLE* timers);
