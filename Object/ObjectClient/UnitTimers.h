// The event timers the units, their movement and the active player's code run on:
// the current event context's (UnitTimers.cpp). A test that runs the timers itself
// links a double in its place (TestSupport/UnitTimer).
#pragma once

#include <cstdint>

// A unit's timer handler, given the GUID the timer was added for. Returns 0.
typedef int32_t (*UNITTIMERFUNC)(uint64_t guid);

// A one-shot timer after delayMs; its id (0 for none).
uint32_t UnitTimerAdd(uint32_t delayMs, UNITTIMERFUNC handler, uint64_t guid);
void UnitTimerKill(uint32_t timerId);
float UnitTimerRemainingSeconds(uint32_t timerId);
