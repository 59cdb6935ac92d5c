// Map-object liquid drawing: a group's MLIQ grid as one triangle strip built every
// frame into the device's stream buffers, with the animated texture of its type. The
// members are CMapObj's (MapObj.h).
//
// The grid is file data: a liquid without tiles, a grid of more than 0x7FFF vertices,
// tiles that do not fit inside the vertex grid, or a type without textures draws
// nothing. Main thread only.
#pragma once

#include <cstdint>

constexpr uint32_t MAPOBJ_LIQUID_MAX_VERTICES = 0x7FFF;
// Tile bytes: the low nibble is the type (LIQUID_NONE: none); bit 7 tiles are drawn
// only when the group was reached at the parity of the walk's first liquid.
#define MLIQ_TILE_PARITY 0x80u

// The parity flag the walk reported for the group about to be drawn (RenderGroup
// hands it over before the liquid).
void MapObjSetLiquidParity(bool sameParity);
