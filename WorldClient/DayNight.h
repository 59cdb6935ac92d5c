// The day/night state: the time of day, the camera, and the light, fog and lighting
// colours the world, its liquids and its objects are drawn with. The map's light
// table (DayNightLights.h) gives the values over the day; without one every light
// colour is white and the fog ends at the far clip.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/CImVector.h"

#define DN_NUM_TRACKS 18

struct LightData;
struct DNOverrideSky;

// Colours indexed by track: 0 direct light, 1 ambient, 2-6 sky bands, 7 fog, 8 shadow
// (its red byte is the shadow opacity), 9 sun, 10-12 clouds, 14-15 ocean, 16-17 water.
// Every evaluated colour has alpha 255.
struct DNLightValues {
  NQuorrel::CImVector trackColors[DN_NUM_TRACKS];
  float fogEnd;  // world units
  float fogStartScale;
  float glowScale;
  float cloudDensity;  // 0..1
};

struct DNFog {
  NQuorrel::CImVector color;
  float start;
  float end;
};

struct DNState {
  int32_t minuteOfDay;
  float dayFraction;  // 0 midnight, 0.5 noon
  float dayNumber;    // days since 1970-01-01
  NQuorrel::C3Vector playerPos;
  NQuorrel::C3Vector cameraPos;
  NQuorrel::C3Vector cameraDir;  // unit length
  float cameraHeading;           // radians 0..2pi, from cameraDir
  float nearDistance;            // three times the near clip
  float farClip;
  float timeSeconds;  // wall clock
  float elapsed;      // since the previous frame
  uint8_t tintAmount;
  NQuorrel::CImVector tintColor;
  LightData* overrideLight;
  DNOverrideSky* overrideSky;
  DNLightValues light;
  DNFog fog;
  uint8_t inMapObjectFog;
  DNFog mapObjectFog;  // valid while inMapObjectFog is 1
  NQuorrel::C3Vector lightDir;
  NQuorrel::CImVector directColor;
  NQuorrel::CImVector ambientColor;
  NQuorrel::CImVector midColorA;  // halfway between direct and ambient
  NQuorrel::CImVector midColorB;  // the other halfway colour, 16 brighter
  NQuorrel::CImVector shadowColor;
  float skySizeFactor;
  int32_t skyShown;
  float nightFactor;  // 1 at night, 0 by day
};

// A point of a cyclic day curve: time 0..1 of the day.
struct DNCurvePoint {
  float time;
  float value;
};

// Set-up for a map (its light file's path) and its end.
void DayNightInitialize(const char* lightFile);
void DayNightShutdown();
// Never null.
DNState* DayNightGetState();
// The per-frame update, and the immediate one that also regenerates all the clouds.
void DayNightUpdate();
void DayNightRefresh();
// Light choice, derived colours, fog, tint and night factor (a step of the update).
void DayNightComputeLight();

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
