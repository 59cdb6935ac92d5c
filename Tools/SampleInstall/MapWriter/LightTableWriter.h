// Writer of the light table file (lights.lit) from plain records: the version, the
// count, every light's 64-byte header, then four 5,456-byte blocks per light (marker
// counts, 32 marker slots for each of 18 tracks, fog ends and start scales keyed by
// track 7, the glow, four sky value arrays keyed by track 9, a reserved word).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kLightFileVersion = 0x80000004u;
constexpr size_t kLightBlockBytes = 5456;
constexpr size_t kLightHeaderBytes = 64;
constexpr int kLightTracks = 18;

struct LightMarkerRec {
  uint32_t time = 0;  // half-minutes of the day
  uint32_t bgra = 0;  // 0xAARRGGBB as a little-endian word
};

struct LightBlockRec {
  std::array<std::vector<LightMarkerRec>, kLightTracks> tracks;  // at most 32 each
  std::vector<std::array<float, 2>> fogs;                        // {end, start scale} per track-7 marker
  std::vector<std::array<float, 4>> skies;                       // per track-9 marker; [1] cloud density
  int32_t glow = 0;
  uint32_t reserved = 0;
};

struct LightRec {
  uint32_t words[3] = {0, 0, 0};
  float position[3] = {0, 0, 0};  // file units and axes
  float innerRadius = 0;
  float outerRadius = 0;
  std::string name;  // at most 31 characters
  std::array<LightBlockRec, 4> blocks;
};

std::vector<uint8_t> MapWriteLights(const std::vector<LightRec>& lights);
