// The sample installation's map "Sample": a world table with the areas 31-33 x 31-33,
// their low-detail heights and nine terrain tiles of smooth hills around a flat
// plateau at the spawn, grass and rock layers blended by alpha maps, shadow maps and
// one chunk holding a pond; no holes (no map object lies under one to stand on). The
// tests use the same map as their 3 x 3 fixture; a two-group map object completes the
// fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MapSampleSpawn {
  uint32_t map = 0;
  float x = 0;
  float y = 0;
  float z = 0;  // the plateau's height
  float facing = 0;
};

// Reads the spawn from a file of "name value" lines (map, x, y, z, facing; '#' starts
// a comment). False, with a message on standard error, when a value is missing or
// a line does not read.
bool MapSampleReadSpawn(const char* path, MapSampleSpawn* spawn);

struct MapFile {
  std::string name;  // the archive path, with backslashes
  std::vector<uint8_t> bytes;
};

// Where the map's special chunks are.
struct MapSampleFeature {
  int ax, ay, cx, cy;
};
constexpr MapSampleFeature kMapSamplePond = {32, 32, 7, 6};  // in sight of the spawn
constexpr int kMapSampleFirstArea = 31;
constexpr int kMapSampleLastArea = 33;
// The low-detail heights reach further, for far terrain around the streamed tiles.
constexpr int kMapSampleFirstLowArea = 28;
constexpr int kMapSampleLastLowArea = 36;
constexpr const char* kMapSampleDir = "World\\Maps\\Sample";
constexpr const char* kMapSampleGrass = "Tileset\\Sample\\Grass.tga";
constexpr const char* kMapSampleRock = "Tileset\\Sample\\Rock.tga";

// The terrain height at world (x, y) and the pond's water level.
float MapSampleHeight(const MapSampleSpawn& spawn, float x, float y);
float MapSampleWaterLevel(const MapSampleSpawn& spawn);

// Sample.wdt, Sample.wdl and the nine Sample_<ax>_<ay>.adt, named below kMapSampleDir.
std::vector<MapFile> MapSampleFiles(const MapSampleSpawn& spawn);

// A two-group map object named rootName (root, then <root>_000.wmo and _001.wmo): an
// interior group with vertex colours, a BSP node and a light reference, an exterior
// group with a liquid surface and triangle strips, and a portal between them.
std::vector<MapFile> MapSampleWmoFiles(const std::string& rootName);
