// The day/night state: the light, fog and lighting colours the world, its liquids
// and its objects are drawn with. Until the map's light table is read this is the
// state of a map without lights: every light colour white, the fog ending at the
// far clip and starting halfway there.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/CImVector.h"

#define DN_NUM_TRACKS 18

// Colour tracks: 0 direct light, 1 ambient, 2-6 sky bands, 7 fog, 8 shadow (its red
// byte is the shadow opacity), 9 sun, 10-12 clouds, 14-15 ocean, 16-17 water.
struct DNLightValues {
  NQuorrel::CImVector trackColors[DN_NUM_TRACKS];
  float fogEnd;
  float fogStartScale;
  float glowScale;
  float cloudDensity;
};

struct DNFog {
  NQuorrel::CImVector color;
  float start;
  float end;
};

struct DNState {
  int32_t minuteOfDay;
  float dayFraction;
  float dayNumber;
  NQuorrel::C3Vector playerPos;
  NQuorrel::C3Vector cameraPos;
  NQuorrel::C3Vector cameraDir;
  float cameraHeading;
  float nearDistance;
  float farClip;
  float timeSeconds;
  float elapsed;
  DNLightValues light;
  DNFog fog;
  NQuorrel::C3Vector lightDir;
  NQuorrel::CImVector directColor;
  NQuorrel::CImVector ambientColor;
  NQuorrel::CImVector shadowColor;
  int32_t skyShown;
  float nightFactor;
};

// Set-up for a map (its light file's path) and its end.
void DayNightInitialize(const char* lightFile);
void DayNightShutdown();
// Never null.
DNState* DayNightGetState();
// The per-frame update and the immediate one; the same without a light table.
void DayNightUpdate();
void DayNightRefresh();
