// Terrain tiles for the tile and chunk tests, written with the map writer: one tile
// whose chunks use every part of the format (layers with alpha maps, a shadow map,
// liquids, sound emitters, doodad and map-object references), so that damaging it
// reaches every check of the readers.
#pragma once

#include <cstdint>
#include <vector>

#include "MapTerrainWriter.h"

// The record of area (ax, ay): two textures, two doodads, one map object; chunk 0 has
// two layers (the second with an alpha map), a shadow map, water and magma (flags
// 0x14), two sound emitters and references to every placement; other chunks have one
// layer and rising heights.
MapTileRec MapTileFixtureRecord(int ax, int ay);
std::vector<uint8_t> MapTileFixture(int ax, int ay, MapTileLayout* layout = nullptr);
