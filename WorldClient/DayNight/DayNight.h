// The day/night state: the time of day, the camera, and the light, fog and lighting
// colours the world, its liquids and its objects are drawn with. The map's light
// table (DayNightLights.h) gives the values over the day; without one every light
// colour is white and the fog ends at the far clip.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

#include "DayNightState.h"
#include "Quorrel/CImVector.h"

// Set-up for a map (its light file's path; whether the map is one global map object,
// whose lights reach everywhere) and its end.
void DayNightInitialize(const char* lightFile, bool globalMapObject);
void DayNightShutdown();
// Never null.
DNState* DayNightGetState();
// The per-frame update, and the immediate one that also regenerates all the clouds.
void DayNightUpdate();
void DayNightRefresh();
// Light choice, derived colours, fog, tint and night factor (a step of the update), for
// the camera liquid last set.
void DayNightComputeLight();
// The liquid type the camera is in (15: none): the scene's camera update hands it down.
void DayNightSetCameraLiquid(uint32_t liquid);
uint32_t DayNightCameraLiquid();

// A light used instead of the map's global one (null: the map's again); refreshes.
void DayNightSetOverrideLight(LightData* light);
// The screen tint; amount 0..1.
void DayNightSetTint(const NQuorrel::CImVector* color, float amount);
// Fades the fog in from the colour over seconds; 0 stops a running fade.
void DayNightStartFogFade(float seconds, const NQuorrel::CImVector* color);
// Moves a colour towards the tint (nothing while there is none) and towards the fog
// fade's colour (nothing while no fade runs), as the fog colour is moved.
void DayNightTintColor(NQuorrel::CImVector* color);
void DayNightFadeColor(NQuorrel::CImVector* color);

// The cyclic curve of n points (ascending times) at x.
float DayNightCurve(const DNCurvePoint* points, uint32_t n, float x);
// The night factor curve at dayFraction + offset.
float DayNightNightFactor(float offset);
