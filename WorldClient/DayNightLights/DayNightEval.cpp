// The light table's key-framed tracks evaluated at a time of day, the local lights
// blended over the global one, and the fixed lights (magma, slime, none, death).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "DayNightLights.h"

using NQuorrel::CImVector;

namespace {

// Key times and evaluated times count half minutes from midnight, so noon is 1440 and a full turn
// of the day is 2880.
constexpr int64_t kHalfMinutesPerDay = 2880;

// A heap entry for a local light in reach. It holds the light's index in the table, so the light
// itself isn't copied while the heap is reordered.
struct LightQE {
  float distance;
  uint32_t index;
};

// Used as the heap's less-than, which puts the greatest distance on top.
bool Nearer(const LightQE& a, const LightQE& b) { return a.distance < b.distance; }

// Kinds below DN_NUM_TRACKS are colour tracks with their own keys. The real-valued kinds have no
// times of their own: the fog pair borrows the times of track 7 and the sky values those of track
// 9, so entry i of the block belongs to marker i of that track.
const TSFixedArray<LightMarker>& KeyTrack(const LightParams& params, int32_t kind) {
  if (kind < DN_NUM_TRACKS) return params.tracks[kind];
  return params.tracks[kind <= LIGHT_KIND_FOG_START_SCALE ? 7 : 9];
}

// The real value of kind 18-23 at entry i, or false when the block lacks the entry.
bool RealValue(const LightParams& params, int32_t kind, uint32_t i, float* v) {
  if (kind <= LIGHT_KIND_FOG_START_SCALE) {
    if (i >= params.fog.Count()) return false;
    *v = kind == LIGHT_KIND_FOG_END ? params.fog[i].fogEnd : params.fog[i].fogStartScale;
    return true;
  }
  if (i >= params.sky.Count()) return false;
  const LightDataSky& sky = params.sky[i];
  // In the order of kinds 20 to 23; cloud density is kind 21.
  const float values[4] = {sky.sky0, sky.cloudDensity, sky.sky2, sky.sky3};
  *v = values[kind - 20];
  return true;
}

uint8_t Lerp(int64_t from, int64_t to, int64_t d, int64_t s) { return uint8_t(from + (to - from) * d / s); }

// Blend for light over light, rounding down where Lerp leans to its start: from 200 to 100 at a
// third gives 166. The comparisons are arranged so that a value that is not a number ends as 0
// before the cast to a byte.
uint8_t LerpReal(uint8_t from, uint8_t to, float w) {
  float v = std::floor(float(from) + w * (float(to) - float(from)));
  return uint8_t(v >= 0.0f ? (v < 255.0f ? v : 255.0f) : 0.0f);
}

// CImVector's constructor takes blue first; this lets the constants below be written in red,
// green, blue order.
constexpr CImVector Rgb(uint8_t r, uint8_t g, uint8_t b) { return CImVector(b, g, r, 0xFF); }

DNLightValues FixedLight(CImVector direct, CImVector ambient, CImVector fog, float fogEnd, float fogStartScale) {
  DNLightValues v = {};
  v.trackColors[0] = direct;
  v.trackColors[1] = ambient;
  v.trackColors[7] = fog;
  v.trackColors[8] = Rgb(128, 128, 128);
  v.fogEnd = fogEnd;
  v.fogStartScale = fogStartScale;
  return v;
}

// The death light's colour per track (tracks 14 and 15 have none).
struct DeathColor {
  uint32_t track;
  uint8_t r, g, b;
};

const DeathColor kDeathColors[] = {
    {0, 94, 153, 198}, {1, 26, 56, 85}, {2, 0, 0, 0},     {3, 0, 86, 107},    {4, 21, 125, 157}, {5, 0, 121, 154},
    {6, 4, 97, 130},   {7, 0, 83, 111}, {8, 88, 88, 88},  {9, 224, 247, 255}, {10, 34, 97, 109}, {11, 22, 68, 102},
    {12, 0, 0, 0},     {13, 0, 48, 58}, {16, 30, 48, 62}, {17, 0, 19, 23},
};

}  // namespace

// Finds the segment between neighbouring markers that holds the time and blends its ends. A track
// without markers, a missing output pointer or a missing fog or sky entry leaves the output as it
// was, and DayNightBlendLocalLights relies on that for its defaults. On a marker's exact time two
// segments can match, and both give that marker's value.
void LightTrackEvaluate(uint32_t time, int32_t kind, const LightParams& params, CImVector* color, float* value) {
  const TSFixedArray<LightMarker>& markers = KeyTrack(params, kind);
  const uint32_t n = markers.Count();
  int64_t a = time;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t next = (i + 1) % n;
    const int64_t u = markers[i].time;
    int64_t w = markers[next].time;
    if (w > u) {
      // A time outside this segment is left for another one; both ends belong to it.
      if (a < u || a > w) continue;
    } else {
      // The segment over midnight (the only one of a single marker).
      if (a > w && a < u) continue;
      // Unrolls the day so that the segment runs forwards. Markers at 2400 and 480 with time 240:
      // the end becomes 3360 and the time 3120, so d is 720 of s 960, three quarters of the way. A
      // single marker spans 2880 with the same value at both ends and so holds all day.
      w += kHalfMinutesPerDay;
      if (a < u) a += kHalfMinutesPerDay;
    }
    const int64_t d = a - u;
    const int64_t s = w - u;
    // Times past the day in the file can make a segment empty: its start holds.
    const bool flat = s <= 0;
    if (kind < DN_NUM_TRACKS) {
      if (!color) continue;
      const CImVector& c0 = markers[i].color;
      const CImVector& c1 = markers[next].color;
      *color = flat ? CImVector(c0.b, c0.g, c0.r, 0xFF)
                    : CImVector(Lerp(c0.b, c1.b, d, s), Lerp(c0.g, c1.g, d, s), Lerp(c0.r, c1.r, d, s), 0xFF);
    } else {
      float v0, v1;
      if (!value || !RealValue(params, kind, i, &v0) || !RealValue(params, kind, next, &v1)) continue;
      *value = flat ? v0 : v0 + (v1 - v0) * float(d) / float(s);
    }
  }
}

// Fills the colours, fog, cloud density and glow for one block. Whatever the block has no keys for
// keeps the value the caller put in, so the values must be initialised beforehand.
void LightParamsEvaluate(uint32_t time, DNLightValues* values, const LightParams& params) {
  for (int32_t k = 0; k < DN_NUM_TRACKS; ++k) LightTrackEvaluate(time, k, params, &values->trackColors[k], nullptr);
  LightTrackEvaluate(time, LIGHT_KIND_FOG_END, params, nullptr, &values->fogEnd);
  LightTrackEvaluate(time, LIGHT_KIND_FOG_START_SCALE, params, nullptr, &values->fogStartScale);
  LightTrackEvaluate(time, LIGHT_KIND_CLOUD_DENSITY, params, nullptr, &values->cloudDensity);
  // The clouds take a density of 0..1; the file's floats may hold anything.
  float& density = values->cloudDensity;
  // Written so that a density that is not a number fails the first test and becomes 0.
  density = density >= 0.0f ? (density <= 1.0f ? density : 1.0f) : 0.0f;
  values->glowScale = float(params.glow);
}

// Moves the values towards the target by the weight: 0 keeps them and 1 reaches the target.
// Colours come out opaque whatever alpha went in.
void DNLightValuesLerp(DNLightValues* values, const DNLightValues& target, float weight) {
  for (int32_t k = 0; k < DN_NUM_TRACKS; ++k) {
    CImVector& c = values->trackColors[k];
    const CImVector& t = target.trackColors[k];
    c = CImVector(LerpReal(c.b, t.b, weight), LerpReal(c.g, t.g, weight), LerpReal(c.r, t.r, weight), 0xFF);
  }
  values->fogEnd += weight * (target.fogEnd - values->fogEnd);
  values->fogStartScale += weight * (target.fogStartScale - values->fogStartScale);
  values->glowScale += weight * (target.glowScale - values->glowScale);
  values->cloudDensity += weight * (target.cloudDensity - values->cloudDensity);
}

// Clears the colours only; fog, glow and cloud density stay, which the local light blend depends
// on.
void DNLightValuesClear(DNLightValues* values) {
  for (CImVector& c : values->trackColors) c = CImVector(0, 0, 0, 0);
}

void DNLightValuesCopy(DNLightValues* to, const DNLightValues& from) { *to = from; }

// Lays each local light in reach over the state's light, the farthest first, so that the nearest
// has the last word: at full weight it replaces the colours the farther ones left. Expects the
// global light to be in state->light already.
void DayNightBlendLocalLights(DNState* state, const TSFixedArray<LightData>& lights, uint32_t time, bool underwater) {
  TSGrowableArray<LightQE> queue;
  // Entry 0 is the global light, which has no place and is not blended here.
  for (uint32_t i = 1; i < lights.Count(); ++i) {
    const LightData& light = lights[i];
    const NQuorrel::C3Vector v = state->cameraPos - light.position;
    const float d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Negated so that a distance or radius that is not a number also drops the light.
    if (!(d < light.outerRadius)) continue;
    if (queue.Count() == queue.Capacity()) queue.Reserve(32, false);
    *queue.New() = {d, i};
    // The new entry has to be last in the array before push_heap sifts it into place.
    std::push_heap(queue.Ptr(), queue.Ptr() + queue.Count(), Nearer);
  }
  while (queue.Count()) {
    // pop_heap moves the farthest entry to the end, where it is read and then cut off.
    std::pop_heap(queue.Ptr(), queue.Ptr() + queue.Count(), Nearer);
    const LightQE farthest = queue[queue.Count() - 1];
    queue.SetCount(queue.Count() - 1);
    const LightData& light = lights[farthest.index];
    // A light without fog or sky keys takes the current fog and cloud density.
    DNLightValues scratch = state->light;
    // Tracks without keys in this light therefore blend towards black rather than keep the current
    // colour.
    DNLightValuesClear(&scratch);
    LightParamsEvaluate(time, &scratch, light.params[underwater ? 2 : 0]);
    // Full weight up to the inner radius, then a linear fall to 0 at the outer one. With radii 10
    // and 30, a distance of 15 gives 1 - 5 / 20 = 0.75.
    float w = 1.0f;
    if (farthest.distance > light.innerRadius)
      w = 1.0f - (farthest.distance - light.innerRadius) / (light.outerRadius - light.innerRadius);
    // Radii from the file that give no weight (infinite, not a number) leave the light out.
    if (!(w >= 0.0f && w <= 1.0f)) continue;
    DNLightValuesLerp(&state->light, scratch, w);
  }
}

// Gives all the light's blocks the same contents, with one marker at time 0 per listed track, so
// the light doesn't change over the day.
void DayNightBuildDeathLight(LightData* light) {
  memset(light->name, 0, sizeof(light->name));
  strcpy(light->name, "DeathLight");
  for (LightParams& params : light->params) {
    params.glow = 0;
    params.reserved = 0;
    params.sky.SetCount(1);
    params.sky[0] = {1.0f, 0.5f, 0.95f, 1.0f};
    for (const DeathColor& c : kDeathColors) {
      params.tracks[c.track].SetCount(1);
      params.tracks[c.track][0].time = 0;
      // The alpha of 0 doesn't matter, as evaluation writes 0xFF.
      params.tracks[c.track][0].color = CImVector(c.b, c.g, c.r, 0);
    }
    params.fog.SetCount(1);
    // Already in world units, about 180.6, so this light must not go through
    // DayNightConvertLights.
    params.fog[0] = {6500.0f / 36.0f, 0.1f};
  }
}

// One shared object, made on the first call and without keys until DayNightBuildDeathLight has
// filled it.
LightData* DayNightGetDeathLight() {
  static LightData s_death;
  return &s_death;
}

const DNLightValues& DayNightMagmaLight() {
  // The start is a fraction of the end, so the negative scale puts it behind the eye: -2 x 27 is
  // -54.
  static const DNLightValues s_magma = FixedLight(Rgb(255, 85, 0), Rgb(111, 32, 0), Rgb(200, 52, 0), 27.0f, -2.0f);
  return s_magma;
}

const DNLightValues& DayNightSlimeLight() {
  static const DNLightValues s_slime = FixedLight(Rgb(78, 147, 20), Rgb(0, 96, 0), Rgb(0, 255, 0), 50.0f, -1.0f);
  return s_slime;
}

const DNLightValues& DayNightNoLight() {
  static const DNLightValues s_none = [] {
    DNLightValues v = {};
    for (CImVector& c : v.trackColors) c = Rgb(255, 255, 255);
    // Far beyond any view, so that the far clip sets where the fog ends.
    v.fogEnd = 10000000000.0f;
    v.fogStartScale = 0.5f;
    return v;
  }();
  return s_none;
}
