// The day/night update of one frame over the sample's light table, the camera walking
// past the hut's local light as the day runs on, and its light step alone (light
// choice, local lights, derived colours, fog), against a plain copy of one frame's
// light values from a table precomputed for every half-minute of the day.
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
    DayNightInitialize(nullptr);
    const MapFile file = MapSampleLightFile(Spawn());
    DayNightParseLights(file.bytes.data(), file.bytes.size(), DayNightGetLights());
    DayNightConvertLights(DayNightGetLights(), 17066.666f);
    return true;
  }();
  (void)s_loaded;
}

// The camera once round the hut in 600 frames, from its centre out past its light, as
// the day runs on.
void Walk(DNState* dn, uint32_t frame) {
  const MapSampleBox hut = MapSampleHutBox(Spawn());
  const float angle = float(frame % 600) * (6.2831853f / 600.0f);
  const float radius = float(frame % 30);
  dn->cameraPos = NQuorrel::C3Vector((hut.min[0] + hut.max[0]) / 2 + radius * std::cos(angle),
                                     (hut.min[1] + hut.max[1]) / 2 + radius * std::sin(angle), Spawn().z);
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

void BM_ReferenceLightTableCopy(benchmark::State& state) {
  LoadSampleLights();
  std::vector<DNLightValues> table(2880);
  for (uint32_t t = 0; t < 2880; ++t) LightParamsEvaluate(t, &table[t], DayNightGetLights()[0].params[0]);
  DNLightValues values;
  uint32_t frame = 0;
  for (auto _ : state) {
    values = table[frame % 2880];
    benchmark::DoNotOptimize(values);
    ++frame;
  }
}
BENCHMARK(BM_ReferenceLightTableCopy);

BENCH_COMPARE(BM_DayNightUpdate, BM_ReferenceLightTableCopy);
BENCH_COMPARE(BM_DayNightComputeLight, BM_ReferenceLightTableCopy);

}  // namespace
