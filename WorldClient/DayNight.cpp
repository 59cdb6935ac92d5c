/*
 * Keeps the one lighting state that callers share through DayNightGetState. An update first
 * derives the light direction from the day fraction, then fills the colours and, from them and the
 * far clip, the shadow colour and fog. Initialising resets the state and updates at once, so the
 * pointer leads to filled values from then on.
 */
#include "DayNight.h"

#include <cmath>

namespace {

DNState s_state;

const NQuorrel::CImVector kWhite(0xFF, 0xFF, 0xFF, 0xFF);

// A cyclic day curve of four points: 0:00, 6:00, 12:00 and 18:00.
float DayCurve(const float (&values)[4], float dayFraction) {
  float t = dayFraction * 4.0f;
  // Wraps any time into one day: a fraction of -0.25 becomes t = 3, the 18:00 point.
  t -= 4.0f * std::floor(t / 4.0f);
  // Rounding can lift a tiny negative time to exactly 4; the remainder then brings the index back
  // to 0.
  int32_t i = int32_t(t) % 4;
  float f = t - float(int32_t(t));
  return values[i] + (values[(i + 1) % 4] - values[i]) * f;
}

void SetLightDirection() {
  // Angles from the +z axis; above 90 degrees the direction points downward. At 9:00, t is 1.5 and
  // the angle 118.5.
  static const float kPolar[4] = {127.0f, 110.0f, 127.0f, 110.0f};
  const float degrees = 3.14159265f / 180.0f;
  float polar = DayCurve(kPolar, s_state.dayFraction) * degrees;
  float azimuth = 225.0f * degrees;
  s_state.lightDir =
      NQuorrel::C3Vector(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar));
}

// A map without lights: every colour white, the fog at the far clip.
void ComputeLight() {
  DNLightValues& light = s_state.light;
  for (NQuorrel::CImVector& color : light.trackColors) color = kWhite;
  light.fogEnd = 10000000000.0f;
  light.fogStartScale = 0.5f;
  light.glowScale = 0.0f;
  light.cloudDensity = 0.0f;
  const NQuorrel::CImVector& ambient = light.trackColors[1];
  s_state.directColor = light.trackColors[0];
  s_state.ambientColor = ambient;
  // Scales ambient to about a third: 255 gives (21675 + 255) / 256 = 85.
  s_state.shadowColor =
      NQuorrel::CImVector(uint8_t((ambient.b * 85 + 255) / 256), uint8_t((ambient.g * 85 + 255) / 256),
                          uint8_t((ambient.r * 85 + 255) / 256), light.trackColors[8].r);
  // A far clip of 1000 ends the fog at 1000 and starts it at 500.
  s_state.fog.end = s_state.farClip < light.fogEnd ? s_state.farClip : light.fogEnd;
  s_state.fog.start = s_state.fog.end * light.fogStartScale;
  s_state.fog.color = light.trackColors[7];
}

}  // namespace

void DayNightInitialize(const char*) {
  s_state = DNState();
  s_state.skyShown = 1;
  DayNightRefresh();
}

void DayNightShutdown() {}

DNState* DayNightGetState() { return &s_state; }

void DayNightUpdate() {
  SetLightDirection();
  ComputeLight();
}

// Without a light table there are no clouds to regenerate.
void DayNightRefresh() { DayNightUpdate(); }
