#include "SampleLights.h"

#include "LightTableWriter.h"
#include "MapTerrainWriter.h"
#include "SampleHut.h"

namespace {

// File units are a 36th of the world's.
constexpr float kFileUnits = 36.0f;
constexpr float kFogEnd = 400.0f;
constexpr float kUnderwaterFogEnd = 60.0f;
constexpr float kFogStartScale = 0.5f;
constexpr float kCloudDensity = 0.5f;
constexpr float kHutInnerRadius = 8.0f;
constexpr float kHutOuterRadius = 20.0f;

// The day's markers, in half-minutes: midnight, 6:00, noon, 19:00.
constexpr uint32_t kTimes[4] = {0, 720, 1440, 2280};

struct Rgb {
  uint8_t r, g, b;
};

uint32_t Word(const Rgb& c) { return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

// Each track's colours at night, dawn, noon and dusk.
const Rgb kDay[kLightTracks][4] = {
    {{40, 45, 80}, {220, 180, 150}, {255, 255, 245}, {240, 130, 90}},  // direct light
    {{30, 35, 65}, {150, 140, 140}, {230, 230, 235}, {160, 100, 90}},  // ambient
    {{2, 4, 16}, {60, 90, 150}, {20, 70, 200}, {60, 40, 90}},          // zenith
    {{4, 6, 22}, {90, 110, 160}, {40, 100, 210}, {120, 60, 80}},       // sky rings
    {{6, 8, 28}, {120, 130, 165}, {70, 130, 220}, {170, 80, 70}},
    {{8, 10, 32}, {150, 140, 160}, {100, 160, 230}, {200, 90, 60}},
    {{9, 11, 34}, {165, 145, 155}, {130, 180, 235}, {210, 100, 60}},
    {{10, 12, 36}, {170, 150, 150}, {170, 195, 225}, {215, 105, 60}},      // fog, the horizon
    {{128, 128, 128}, {128, 128, 128}, {128, 128, 128}, {128, 128, 128}},  // shadow opacity in red: half
    {{180, 190, 220}, {255, 200, 150}, {255, 250, 230}, {255, 140, 80}},   // sun
    {{24, 24, 36}, {200, 170, 150}, {255, 255, 255}, {255, 170, 120}},     // clouds lit
    {{10, 10, 16}, {140, 125, 125}, {180, 190, 205}, {190, 120, 100}},     // clouds base
    {{5, 5, 8}, {70, 65, 70}, {90, 100, 120}, {90, 60, 60}},               // clouds ambient
    {{5, 5, 8}, {70, 65, 70}, {90, 100, 120}, {90, 60, 60}},
    {{5, 10, 40}, {30, 70, 170}, {30, 80, 200}, {40, 60, 150}},  // ocean, shallow and deep
    {{2, 5, 25}, {10, 35, 130}, {10, 40, 160}, {20, 30, 110}},
    {{6, 12, 45}, {40, 80, 180}, {40, 90, 220}, {50, 70, 160}},  // water, shallow and deep
    {{3, 6, 30}, {15, 45, 140}, {15, 50, 170}, {25, 35, 120}},
};

const Rgb kHutDirect = {255, 170, 90};
const Rgb kHutAmbient = {140, 100, 70};
const Rgb kWaterFog = {30, 70, 90};

LightBlockRec DayBlock(float fogEnd, bool underwater) {
  LightBlockRec block;
  for (int k = 0; k < kLightTracks; ++k)
    for (int i = 0; i < 4; ++i) {
      const Rgb& c = k == 7 && underwater ? kWaterFog : kDay[k][i];
      block.tracks[size_t(k)].push_back({kTimes[i], Word(c)});
    }
  block.fogs.assign(4, {fogEnd * kFileUnits, kFogStartScale});
  block.skies.assign(4, {1.0f, kCloudDensity, 1.0f, 1.0f});
  return block;
}

// One marker a track: the noon colours, warmer direct and ambient light.
LightBlockRec HutBlock(float fogEnd) {
  LightBlockRec block;
  for (int k = 0; k < kLightTracks; ++k) {
    const Rgb& c = k == 0 ? kHutDirect : k == 1 ? kHutAmbient : kDay[k][2];
    block.tracks[size_t(k)].push_back({0, Word(c)});
  }
  block.fogs.assign(1, {fogEnd * kFileUnits, kFogStartScale});
  block.skies.assign(1, {1.0f, kCloudDensity, 1.0f, 1.0f});
  return block;
}

}  // namespace

MapFile MapSampleLightFile(const MapSampleSpawn& spawn) {
  LightRec global;
  global.name = "Sample";
  global.blocks = {DayBlock(kFogEnd, false), DayBlock(kFogEnd, false), DayBlock(kUnderwaterFogEnd, true),
                   DayBlock(kUnderwaterFogEnd, true)};
  LightRec hut;
  hut.name = "Hut";
  const MapSampleBox box = MapSampleHutBox(spawn);
  const float x = (box.min[0] + box.max[0]) / 2;
  const float y = (box.min[1] + box.max[1]) / 2;
  // World (x, y, z) is file (E - y, z, E - x) in file units.
  hut.position[0] = (MapFormat::kHalfMapSize - y) * kFileUnits;
  hut.position[1] = spawn.z * kFileUnits;
  hut.position[2] = (MapFormat::kHalfMapSize - x) * kFileUnits;
  hut.innerRadius = kHutInnerRadius * kFileUnits;
  hut.outerRadius = kHutOuterRadius * kFileUnits;
  hut.blocks = {HutBlock(kFogEnd), HutBlock(kFogEnd), HutBlock(kUnderwaterFogEnd), HutBlock(kUnderwaterFogEnd)};
  return {std::string(kMapSampleDir) + "\\lights.lit", MapWriteLights({global, hut})};
}
