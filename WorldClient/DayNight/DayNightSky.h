// What the day/night update asks of the sky: its objects' set-up and release, the
// per-frame sun, moon and star steps, the dome's colours, and the cloud layer.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/CImVector.h"

// The dome and cloud meshes, the cloud density and falloff, the glares, discs and
// stars of a map; and their release at its unload (override skies included).
void DayNightSkyInitialize();
void DayNightSkyShutdown();
void DayNightUpdateSunMoon();
void DayNightUpdateStars();
// The dome's colours from DNState.light (after the fog and its fade are known).
void DayNightUpdateSkyColors();
// The sun colour to the sun and moon discs and glares; the discs then take the tint
// (DayNightTintColor).
void DayNightSetCelestialColor(const NQuorrel::CImVector& sun);
// The glares' switch ("SkySunGlare").
void DayNightSetGlareEnabled(int32_t enabled);

void DNCloudsStep();
void DNCloudsRefreshAll();
void DNCloudsSetEnabled(int32_t enabled);
void DNCloudsSetDensityOverride(float density);
// Rebuilds the cloud texture at level 0 or 1 (rowsPerStep 0: 32 rows a step).
void DNCloudsSetLod(int32_t level, int32_t rowsPerStep);
