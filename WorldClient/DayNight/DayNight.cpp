/*
 * Holds the one light and fog state and recomputes it from the time of day, the camera and the
 * liquid around it. DayNightUpdate evaluates the light for the current half minute, derives the
 * colours, builds the fog, darkens for the ocean and then tints, each step working on what the one
 * before left in s_state. DayNightRefresh takes the same path but redoes the whole cloud texture.
 * The light can be computed before DayNightInitialize has run; the sun, moon, clouds, stars and
 * sky colours wait for it.
 */
#include "DayNight.h"

#include <cmath>

#include "ChunkLiquid.h"
#include "DayNightInternal.h"
#include "DayNightLights.h"
#include "DayNightSky.h"
#include "DayNightSkyDraw.h"
#include "DayNightWorldCalls.h"
#include "MapObjFile.h"
#include "SErr.h"

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

DNState s_state;
// The scene's camera liquid, as its camera update last gave it.
uint32_t s_cameraLiquid = LQ_NONE;
bool s_initialized = false;

// The fog fade, in DNState::timeSeconds; duration 0 = none.
float s_fogFadeDuration = 0.0f;
float s_fogFadeStart = 0.0f;
float s_fogFadeEnd = 0.0f;
// 1 leaves the fog distances whole and adds no fade colour; 0 pulls the fog in to nothing and
// gives it the fade colour outright.
float s_fogFadeAmount = 1.0f;
CImVector s_fogFadeColor;

constexpr float kPi = 3.14159265f;
constexpr float kDegrees = kPi / 180.0f;
// Half the world's width: 32 map areas of 533.333.
constexpr float kWorldExtent = 17066.666f;

// The light's direction over the day: polar angle from straight up and azimuth.
const DNCurvePoint kLightPolar[] = {{0.0f, 127.0f}, {0.25f, 110.0f}, {0.5f, 127.0f}, {0.75f, 110.0f}};
// The azimuth is the same all day, so the light only tilts: 127 degrees from straight up at
// midnight and noon, 110 at 6:00 and 18:00.
const DNCurvePoint kLightAzimuth[] = {{0.0f, 225.0f}, {0.25f, 225.0f}, {0.5f, 225.0f}, {0.75f, 225.0f}};
// Dark from 21:30 to 6:00, fading over an hour at each end.
const DNCurvePoint kNightFactor[] = {
    {6.0f / 24.0f, 1.0f}, {7.0f / 24.0f, 0.0f}, {20.5f / 24.0f, 0.0f}, {21.5f / 24.0f, 1.0f}};

// The colour's value (brightness) scaled, hue and saturation kept; alpha 255.
CImVector ScaleValue(const CImVector& c, float k) {
  float v = float(c.r > c.g ? (c.r > c.b ? c.r : c.b) : (c.g > c.b ? c.g : c.b)) / 255.0f;
  // Black has no value to scale, and the division by v below would be by zero.
  if (v <= 0.0f) return CImVector(0, 0, 0, 0xFF);
  float scaled = v * k;
  BRASK_ASSERT(scaled * 255.0f >= 0.0f && scaled * 255.0f <= 255.9999f);
  // Scaling the value scales every channel alike.
  float f = scaled / v;
  return CImVector::FromC3Color(C3Color(c.r / 255.0f * f, c.g / 255.0f * f, c.b / 255.0f * f));
}

void DeriveColors() {
  const CImVector c0 = s_state.light.trackColors[0];
  const CImVector c1 = s_state.light.trackColors[1];
  s_state.directColor = c0;
  s_state.ambientColor = c1;
  // The midpoint, rounded down: from 100 to 51 it is 100 + floor(-24.5) = 75. bright adds 16 to
  // that, giving 91, and stops at 255 so that the byte can't wrap.
  auto half = [](int32_t from, int32_t to) { return from + int32_t(std::floor((to - from) / 2.0f)); };
  auto bright = [&](int32_t from, int32_t to) {
    int32_t v = half(from, to) + 16;
    return uint8_t(v > 255 ? 255 : v);
  };
  s_state.midColorA = CImVector(uint8_t(half(c0.b, c1.b)), uint8_t(half(c0.g, c1.g)), uint8_t(half(c0.r, c1.r)), 0);
  s_state.midColorB = CImVector(bright(c1.b, c0.b), bright(c1.g, c0.g), bright(c1.r, c0.r), 0xFF);
  // A third of the ambient colour, rounded so that a channel of 1 stays 1 instead of dropping to
  // 0; 255 gives 85.
  s_state.shadowColor = CImVector(uint8_t((c1.b * 85 + 255) / 256), uint8_t((c1.g * 85 + 255) / 256),
                                  uint8_t((c1.r * 85 + 255) / 256), s_state.light.trackColors[8].r);
}

CImVector FromWord(uint32_t bgra) {
  return CImVector(uint8_t(bgra), uint8_t(bgra >> 8), uint8_t(bgra >> 16), uint8_t(bgra >> 24));
}

void ComputeMapObjectFog(uint32_t liquid) {
  MOFOGSETTING fogs[2] = {};
  float f = 0.0f;
  const DAYNIGHTWORLDCALLS& world = DayNightWorldCalls();
  s_state.inMapObjectFog = world.queryMapObjFog && world.queryMapObjFog(fogs, &f) ? 1 : 0;
  if (!s_state.inMapObjectFog) return;
  // LQ_NONE is kept out of the masking: 15 & 3 is 3, which would no longer compare equal to it.
  uint32_t kind = liquid == LQ_NONE ? liquid : liquid & 3u;
  if (kind == LQ_MAGMA || kind == LQ_SLIME) {
    s_state.mapObjectFog = s_state.fog;
    return;
  }
  const MOFOGSETTING& r = fogs[kind == LQ_NONE ? 0 : 1];
  const DNFog& fog = s_state.fog;
  float e = s_state.farClip < r.end ? s_state.farClip : r.end;
  DNFog& out = s_state.mapObjectFog;
  out.end = fog.end + f * (e - fog.end);
  // The start is a fraction of the end, and both are blended by f. With ends 500 and 300,
  // fractions 0.2 and 0.6 and f = 0.5, the fog ends at 400 and starts at 400 * 0.4 = 160.
  out.start = out.end * (s_state.light.fogStartScale + f * (r.startFactor - s_state.light.fogStartScale));
  out.color = fog.color;
  DayNightMoveColor(&out.color, FromWord(r.color), uint32_t(f * 255.0f));
}

void ApplyFogFade() {
  if (s_fogFadeDuration == 0.0f) return;
  if (s_state.timeSeconds > s_fogFadeEnd) {
    s_fogFadeDuration = 0.0f;
    s_fogFadeAmount = 1.0f;
    return;
  }
  // Fast at first, then slow: the amount is 0 at the start, about 0.92 halfway and 0.993 at the
  // end, where the test above drops the fade.
  float k = std::exp(-5.0f * (s_state.timeSeconds - s_fogFadeStart) / s_fogFadeDuration);
  k = k < 0.0f ? 0.0f : k > 1.0f ? 1.0f : k;
  s_fogFadeAmount = 1.0f - k;
  for (DNFog* fog : {&s_state.fog, &s_state.mapObjectFog}) {
    fog->start *= s_fogFadeAmount;
    fog->end *= s_fogFadeAmount;
    // Reads s_fogFadeAmount, so the amount has to be set before this loop.
    DayNightFadeColor(&fog->color);
  }
}

void ComputeFog(uint32_t liquid) {
  DNFog& fog = s_state.fog;
  fog.end = s_state.farClip < s_state.light.fogEnd ? s_state.farClip : s_state.light.fogEnd;
  fog.start = fog.end * s_state.light.fogStartScale;
  fog.color = s_state.light.trackColors[7];
  // Blends from the outdoor fog just computed, and the fade follows so that it acts on both fogs.
  ComputeMapObjectFog(liquid);
  ApplyFogFade();
}

// Darker under water, and the deeper in the ocean the darker, down to 30 below.
void ApplyUnderwater(uint32_t liquid) {
  if (liquid != LQ_WATER && liquid != LQ_OCEAN) return;
  float x = 1.0f;
  // At 15 below, x is 0.5: fog and ambient are scaled by 0.75, direct light by 0.875. In LQ_WATER
  // x stays 1 and the brightness is unchanged.
  if (liquid == LQ_OCEAN) x = 1.0f + (s_state.cameraPos.z > -30.0f ? s_state.cameraPos.z : -30.0f) / 30.0f;
  // Above height 0 x would pass 1 and brighten the colours, which could trip ScaleValue's
  // assertion.
  if (x > 1.0f) x = 1.0f;
  s_state.fog.color = ScaleValue(s_state.fog.color, 0.5f * x + 0.5f);
  s_state.ambientColor = ScaleValue(s_state.ambientColor, 0.5f * x + 0.5f);
  s_state.directColor = ScaleValue(s_state.directColor, 0.25f * x + 0.75f);
}

void UpdateLightDirection() {
  float a = DayNightCurve(kLightPolar, 4, s_state.dayFraction) * kDegrees;
  float b = DayNightCurve(kLightAzimuth, 4, s_state.dayFraction) * kDegrees;
  // Both polar angles are past 90 degrees, so z is negative: the vector points down, the way the
  // light travels.
  s_state.lightDir = C3Vector(std::sin(a) * std::cos(b), std::sin(a) * std::sin(b), std::cos(a));
}

void UpdateHeading() {
  const C3Vector& d = s_state.cameraDir;
  // Looking almost straight up or down leaves too little horizontal direction for a steady angle,
  // so z stands in for y.
  float y = d.x * d.x + d.y * d.y > 0.0001f ? d.y : d.z;
  float heading = std::atan2(y, d.x);
  s_state.cameraHeading = heading < 0.0f ? heading + 2.0f * kPi : heading;
}

}  // namespace

void DayNightMoveColor(CImVector* color, const CImVector& target, uint32_t b) {
  if (b == 0) return;
  // The blend below divides by 256, so 255 would stop just short of the target; here it lands on
  // it exactly. Alpha is left alone on both paths.
  if (b >= 255) {
    color->r = target.r;
    color->g = target.g;
    color->b = target.b;
    return;
  }
  auto move = [b](int32_t c, int32_t t) {
    return uint8_t(c + int32_t(std::floor(float((t - c) * int32_t(b)) / 256.0f)));
  };
  color->r = move(color->r, target.r);
  color->g = move(color->g, target.g);
  color->b = move(color->b, target.b);
}

uint32_t DayNightHalfMinute(float dayFraction) {
  float a = std::floor(dayFraction * 2880.0f);
  // A day fraction of 1.0 gives 2880, one past the last half minute, and is held at 2879; 0.5
  // gives 1440.
  return a < 0.0f ? 0u : a > 2879.0f ? 2879u : uint32_t(a);
}

void DayNightInitialize(const char* lightFile, bool globalMapObject) {
  // Drops the previous map's time, camera and overrides. The camera liquid is kept outside the
  // state and survives.
  s_state = DNState();
  TSFixedArray<LightData>& lights = DayNightGetLights();
  DayNightReadLights(lightFile, lights);
  DayNightConvertLights(lights, globalMapObject ? 0.0f : kWorldExtent);
  DayNightRegisterCommands();
  DayNightSkyInitialize();
  s_state.skyShown = 1;
  s_state.tintAmount = 0;
  DayNightBuildDeathLight(DayNightGetDeathLight());
  s_initialized = true;
}

void DayNightShutdown() {
  // The flag makes a shutdown without a set-up, or a second one, skip the sky and the commands.
  if (s_initialized) {
    DayNightSkyShutdown();
    DayNightUnregisterCommands();
  }
  s_state.overrideSky = nullptr;
  s_initialized = false;
}

DNState* DayNightGetState() { return &s_state; }

void DayNightComputeLight() { DayNightComputeLightIn(s_cameraLiquid); }

void DayNightSetCameraLiquid(uint32_t liquid) { s_cameraLiquid = liquid; }

uint32_t DayNightCameraLiquid() { return s_cameraLiquid; }

void DayNightComputeLightIn(uint32_t liquid) {
  DNLightValues& values = s_state.light;
  const TSFixedArray<LightData>& lights = DayNightGetLights();
  // An override wins over the table, whose first entry is the global light; with neither, the
  // no-light values apply whatever the liquid is.
  const LightData* light = s_state.overrideLight ? s_state.overrideLight : lights.Count() ? &lights[0] : nullptr;
  const uint32_t time = DayNightHalfMinute(s_state.dayFraction);
  if (!light) {
    DNLightValuesCopy(&values, DayNightNoLight());
  } else if (liquid == LQ_NONE || liquid == LQ_WATER || liquid == LQ_OCEAN) {
    bool underwater = liquid != LQ_NONE;
    LightParamsEvaluate(time, &values, light->params[underwater ? 2 : 0]);
    // An override stands alone: local lights are blended in only over the map's own global light.
    if (!s_state.overrideLight) DayNightBlendLocalLights(&s_state, lights, time, underwater);
  } else if (liquid == LQ_MAGMA) {
    DNLightValuesCopy(&values, DayNightMagmaLight());
  } else if (liquid == LQ_SLIME) {
    DNLightValuesCopy(&values, DayNightSlimeLight());
  }
  // Other liquid kinds keep the previous values.
  DeriveColors();
  // Has to come before the underwater step, which darkens the fog colour set here.
  ComputeFog(liquid);
  ApplyUnderwater(liquid);
  // The clock may set the time before a map (and its sky) is loaded.
  if (s_initialized) {
    DayNightUpdateSkyColors();
    DayNightSetCelestialColor(values.trackColors[9]);
  }
  // The tint goes on after the darkening, so it isn't scaled by depth. The sky colours above were
  // updated before it.
  DayNightTintColor(&s_state.fog.color);
  DayNightTintColor(&s_state.directColor);
  DayNightTintColor(&s_state.ambientColor);
  s_state.nightFactor = DayNightNightFactor(0.0f);
}

void DayNightUpdate() {
  UpdateHeading();
  DayNightComputeLight();
  UpdateLightDirection();
  if (!s_initialized) return;
  // The clouds are lit from the sun's or moon's position and use the light's density, so both are
  // brought up to date first.
  DayNightUpdateSunMoon();
  DNCloudsStep();
  DayNightUpdateStars();
}

void DayNightRefresh() {
  DayNightComputeLight();
  UpdateLightDirection();
  if (!s_initialized) return;
  DayNightUpdateSunMoon();
  DNCloudsRefreshAll();
}

void DayNightSetOverrideLight(LightData* light) {
  s_state.overrideLight = light;
  DayNightRefresh();
}

void DayNightSetTint(const CImVector* color, float amount) {
  BRASK_ASSERT(amount >= 0.0f && amount <= 1.0f);
  s_state.tintColor = *color;
  s_state.tintAmount = uint8_t(amount * 255.0f);
}

void DayNightStartFogFade(float seconds, const CImVector* color) {
  s_fogFadeDuration = seconds;
  // Stopping a fade never reads the colour; starting one needs a valid pointer.
  if (seconds == 0.0f) {
    s_fogFadeAmount = 1.0f;
    return;
  }
  s_fogFadeStart = s_state.timeSeconds;
  s_fogFadeEnd = s_state.timeSeconds + seconds;
  s_fogFadeColor = *color;
}

void DayNightTintColor(CImVector* color) { DayNightMoveColor(color, s_state.tintColor, s_state.tintAmount); }

void DayNightFadeColor(CImVector* color) {
  if (s_fogFadeDuration == 0.0f) return;
  // The fade colour's share is what the amount leaves: 255 at the start, 20 at 0.92.
  DayNightMoveColor(color, s_fogFadeColor, uint32_t((1.0f - s_fogFadeAmount) * 255.0f));
}

void DayNightGetFogFade(float* duration, float* amount) {
  *duration = s_fogFadeDuration;
  *amount = s_fogFadeAmount;
}

float DayNightCurve(const DNCurvePoint* points, uint32_t n, float x) {
  if (n == 0) return 0.0f;
  x = x < 0.0f ? 0.0f : x > 1.0f ? 1.0f : x;
  uint32_t i = 0;
  while (i < n && x > points[i].time) ++i;
  // Past the last point the curve runs on to the first one. At midnight the night curve lies
  // between 21:30 and 6:00, both 1, so it gives 1.
  if (i == n) i = 0;
  const DNCurvePoint& next = points[i];
  const DNCurvePoint& prev = points[i ? i - 1 : n - 1];
  // Also covers a curve of one point, where both neighbours are the same and the span would be
  // zero.
  if (std::fabs(next.time - prev.time) < 0.001f) return prev.value;
  float span = next.time - prev.time;
  // A stretch over midnight has a negative span: from 0.75 to 0.0 it becomes 0.25.
  if (span < 0.0f) span += 1.0f;
  float offset = x - prev.time;
  if (offset < 0.0f) offset += 1.0f;
  return prev.value + (next.value - prev.value) * (offset / span);
}

float DayNightNightFactor(float offset) { return DayNightCurve(kNightFactor, 4, s_state.dayFraction + offset); }
