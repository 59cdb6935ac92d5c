// Shared within the day/night module.
#pragma once

#include <cstdint>

#include "Quorrel/CImVector.h"

// Moves red, green and blue towards the target by b/255 (b = 0 keeps the colour,
// 255 or more takes the target's); alpha unchanged.
void DayNightMoveColor(NQuorrel::CImVector* color, const NQuorrel::CImVector& target, uint32_t b);
// The time of day in half-minutes, 0-2879.
uint32_t DayNightHalfMinute(float dayFraction);
// The light for a camera in a liquid kind (15: none); DayNightComputeLight takes the
// world scene's.
void DayNightComputeLightIn(uint32_t liquid);
// The sky's console commands and its cloud detail setting (once; the setting applies
// its value at every call).
void DayNightRegisterCommands();
void DayNightUnregisterCommands();
