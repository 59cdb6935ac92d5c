// Creating the terrain chunks of a loaded area from the tile: each chunk is checked as
// a whole, filled from its MCNK block, linked with its neighbours, given its
// placements, layers, shadow and lights, and entered into its area. Main thread only.
#pragma once

#include <cstdint>

class CMapArea;
class CMapChunk;

// Creates the chunk (cx, cy) of the area, which must not exist yet (fatal). False when
// the chunk is damaged (anything outside the tile or against its counts): it is left
// out, logged once in World.log, and later calls for it answer false at once while the
// area stays.
bool PrepareMapChunk(CMapArea* area, int32_t cx, int32_t cy);
// Links the chunk with its existing neighbours, both ways.
void LinkChunkNeighbours(CMapChunk* chunk);
// A chunk's texture layer from its entry in the tile: the area's texture textureId
// (below the area's count, fatal otherwise) on a layer from the map's pool, added to
// the chunk as MapChunkAddLayer does (MapChunkTexCreate.h). Fatal for a null chunk or
// area and for a fifth layer.
void MapChunkCreateLayer(CMapChunk* chunk, CMapArea* area, uint32_t textureId, uint32_t flags, uint32_t effectId,
                         const uint8_t* alpha);
