// The screen resolutions scripts choose from: built once per run on first use (kept
// over interface reloads) from the device's full-screen modes when the variable
// "widescreen" allows them, else four fixed sizes. Main thread only.
#pragma once

#include <cstdint>

struct CGxMonitorMode;

struct SCRIPTRESOLUTION {
  int32_t width;
  int32_t height;
};

// Room for the distinct sizes a display offers; more are not listed.
#define SCRIPT_RESOLUTIONS_MAX 64u

// The list from modes (in their order): sizes with a width / height ratio of 1.248
// to 1.7797778, above 799 x 599, a repeat of the previous kept size entering once.
// Without widescreen, or when none passes, the fixed sizes. Answers the count.
uint32_t ScriptResolutionsFromModes(bool widescreen, const CGxMonitorMode* modes, uint32_t count,
                                    SCRIPTRESOLUTION out[SCRIPT_RESOLUTIONS_MAX]);
// The run's list (built on the first call); count out.
const SCRIPTRESOLUTION* ScriptResolutions(uint32_t* count);
// Forgets the run's list, so that the next use builds it again (tests).
void ScriptResolutionsReset();
