// The day/night update of one frame over the sample's light table, the camera walking
// past the hut's local light as the day runs on, and its light step alone (light
// choice, local lights, derived colours, fog), against the plain way to the same
// light: every light's values precomputed for each half-minute of the day, each frame
// the global light's blended toward the local lights around the camera by their
// distance, and the sky dome's colours blended toward the glow by a table. The whole
// update (clouds, sun and moons, stars as well) is measured alone: the light's
// reference is no measure of it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchCompare.h"
#include "DayNight.h"
#include "DayNightInternal.h"
#include "DayNightLights.h"
#include "SampleHut.h"
#include "SampleLights.h"
#include "WorldScene.h"

namespace {

MapSampleSpawn Spawn() {
  MapSampleSpawn spawn;
  spawn.x = 16900.0f;
  spawn.y = 16900.0f;
  spawn.z = 20.0f;
  return spawn;
}

// The sample's table in place of a map's, read from memory.
void LoadSampleLights() {
  static const bool s_loaded = [] {
    DayNightInitialize(nullptr, false);
    const MapFile file = MapSampleLightFile(Spawn());
    DayNightParseLights(file.bytes.data(), file.bytes.size(), DayNightGetLights());
    DayNightConvertLights(DayNightGetLights(), 17066.666f);
    return true;
  }();
  (void)s_loaded;
}

// The camera once round the hut in 600 frames, from its centre out past its light, as
// the day runs on.
NQuorrel::C3Vector CameraAt(uint32_t frame) {
  const MapSampleBox hut = MapSampleHutBox(Spawn());
  const float angle = float(frame % 600) * (6.2831853f / 600.0f);
  const float radius = float(frame % 30);
  return NQuorrel::C3Vector((hut.min[0] + hut.max[0]) / 2 + radius * std::cos(angle),
                            (hut.min[1] + hut.max[1]) / 2 + radius * std::sin(angle), Spawn().z);
}

void Walk(DNState* dn, uint32_t frame) {
  dn->cameraPos = CameraAt(frame);
  dn->dayFraction = float(frame % 2880) / 2880.0f;
  dn->timeSeconds = float(frame) / 60.0f;
}

void BM_DayNightUpdate(benchmark::State& state) {
  LoadSampleLights();
  DNState* dn = DayNightGetState();
  dn->farClip = 350.0f;
  dn->elapsed = 1.0f / 60.0f;
  dn->cameraDir = NQuorrel::C3Vector(0.6f, 0.8f, 0.0f);
  uint32_t frame = 0;
  for (auto _ : state) {
    Walk(dn, frame++);
    DayNightUpdate();
    benchmark::DoNotOptimize(dn->fog);
  }
}
BENCHMARK(BM_DayNightUpdate);

void BM_DayNightComputeLight(benchmark::State& state) {
  LoadSampleLights();
  DNState* dn = DayNightGetState();
  dn->farClip = 350.0f;
  uint32_t frame = 0;
  for (auto _ : state) {
    Walk(dn, frame++);
    DayNightComputeLightIn(WORLD_SCENE_NO_LIQUID);
    benchmark::DoNotOptimize(dn->fog);
  }
}
BENCHMARK(BM_DayNightComputeLight);

// The values of every light at every half-minute, made before the run; per frame the
// global light's are taken and moved toward each local light in reach, by a weight
// that falls from 1 at its inner radius to 0 at its outer one; then the dome's four
// rings of 24 colours, each its ring's colour moved toward the glow colour by the
// glow's share at its bearing, from a table of 256 bearings.
void BM_ReferenceLightBlend(benchmark::State& state) {
  LoadSampleLights();
  const TSFixedArray<LightData>& lights = DayNightGetLights();
  std::vector<std::vector<DNLightValues>> tables(lights.Count(), std::vector<DNLightValues>(2880));
  for (uint32_t i = 0; i < lights.Count(); ++i)
    for (uint32_t t = 0; t < 2880; ++t) LightParamsEvaluate(t, &tables[i][t], lights[i].params[0]);
  float glow[256];
  for (uint32_t i = 0; i < 256; ++i) {
    const float u = float(i) / 256.0f;
    glow[i] = u < 0.375f ? 1.0f - u / 0.375f : u < 0.5f ? -(u - 0.375f) * 4.0f : -0.5f + (u - 0.5f);
  }
  NQuorrel::CImVector dome[4 * 24];
  uint32_t frame = 0;
  for (auto _ : state) {
    const NQuorrel::C3Vector camera = CameraAt(frame);
    const uint32_t t = frame % 2880;
    DNLightValues values = tables[0][t];
    for (uint32_t i = 1; i < lights.Count(); ++i) {
      const NQuorrel::C3Vector v = camera - lights[i].position;
      const float d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
      if (!(d < lights[i].outerRadius)) continue;
      const float w = d <= lights[i].innerRadius
                          ? 1.0f
                          : 1.0f - (d - lights[i].innerRadius) / (lights[i].outerRadius - lights[i].innerRadius);
      const DNLightValues& local = tables[i][t];
      for (uint32_t k = 0; k < DN_NUM_TRACKS; ++k) {
        NQuorrel::CImVector& c = values.trackColors[k];
        const NQuorrel::CImVector& l = local.trackColors[k];
        c = NQuorrel::CImVector(uint8_t(c.b + w * (l.b - c.b)), uint8_t(c.g + w * (l.g - c.g)),
                                uint8_t(c.r + w * (l.r - c.r)), 0xFF);
      }
      values.fogEnd += w * (local.fogEnd - values.fogEnd);
      values.fogStartScale += w * (local.fogStartScale - values.fogStartScale);
      values.glowScale += w * (local.glowScale - values.glowScale);
      values.cloudDensity += w * (local.cloudDensity - values.cloudDensity);
    }
    const float g = values.glowScale * 0.5f;
    const float heading = float(frame % 360) / 360.0f;
    for (uint32_t ring = 0; ring < 4; ++ring) {
      const NQuorrel::CImVector& t = values.trackColors[ring + 3];
      const NQuorrel::CImVector& l = values.trackColors[3];
      for (uint32_t j = 0; j < 24; ++j) {
        float u = heading + 0.25f - float(j) / 24.0f;
        u -= std::floor(u);
        const float o = glow[uint32_t(u * 256.0f) & 255];
        const float f = o >= 0.0f ? g * (1.0f - o) : -o * g;
        dome[ring * 24 + j] = NQuorrel::CImVector(uint8_t(t.b + f * (l.b - t.b)), uint8_t(t.g + f * (l.g - t.g)),
                                                  uint8_t(t.r + f * (l.r - t.r)), 0xFF);
      }
    }
    benchmark::DoNotOptimize(values);
    benchmark::DoNotOptimize(dome);
    ++frame;
  }
  state.counters["lights"] = double(lights.Count());
}
BENCHMARK(BM_ReferenceLightBlend);

BENCH_COMPARE(BM_DayNightComputeLight, BM_ReferenceLightBlend);

}  // namespace
