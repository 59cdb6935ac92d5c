// The sample's hut: a map object of an exterior shell (brick walls with a doorway, a
// thatched roof) and one room inside it (a wooden floor with vertex colours and a BSP
// leaf, a lamp, a water basin) joined to the shell by a portal in the doorway. Local
// space: the floor's centre at the origin, the doorway in the wall facing -X.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SampleMap.h"

constexpr const char* kMapSampleHut = "World\\wmo\\Sample\\Hut.wmo";
// Where the hut stands: this far from the spawn in world X and Y, on the plateau at
// the spawn's height, turned so that local and world axes agree (the doorway faces the
// spawn).
// The area whose tile places the hut.
constexpr int kMapSampleHutArea = 32;
constexpr float kMapSampleHutOffsetX = 40.0f;
constexpr float kMapSampleHutOffsetY = -10.0f;
// The ids the area tables key the hut and its room by.
constexpr uint32_t kMapSampleHutId = 2;
constexpr uint32_t kMapSampleHutShellGroupId = 20;
constexpr uint32_t kMapSampleHutRoomGroupId = 21;
// The zones: the hut's surroundings, the pond's chunk (the vale's cold subzone) and
// the rest of the map.
constexpr uint32_t kMapSampleHutAreaId = 13;
constexpr uint32_t kMapSamplePondAreaId = 15;
constexpr uint32_t kMapSampleValeAreaId = 12;
// Half the shell's width and its height to the eaves and the roof's top.
constexpr float kMapSampleHutHalfWidth = 5.0f;
constexpr float kMapSampleHutEaves = 4.5f;
constexpr float kMapSampleHutTop = 6.5f;
// The room's water basin: one liquid tile from this corner, at this height.
constexpr float kMapSampleHutBasinX = 0.5f;
constexpr float kMapSampleHutBasinY = 0.5f;
constexpr float kMapSampleHutBasinZ = 0.3f;
// The materials' textures.
constexpr const char* kMapSampleHutBrick = "World\\wmo\\Sample\\Brick.tga";
constexpr const char* kMapSampleHutThatch = "World\\wmo\\Sample\\Thatch.tga";
constexpr const char* kMapSampleHutFloor = "World\\wmo\\Sample\\Planks.tga";

// Hut.wmo, Hut_000.wmo (the shell) and Hut_001.wmo (the room).
std::vector<MapFile> MapSampleHutFiles();

// The hut's world box (with the roof's overhang) for a spawn.
struct MapSampleBox {
  float min[3];
  float max[3];
};
MapSampleBox MapSampleHutBox(const MapSampleSpawn& spawn);
