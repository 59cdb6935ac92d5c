// The day/night records: the light values the map's light table evaluates to, the fog,
// the state the world's drawing reads, and the points of a day curve.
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
