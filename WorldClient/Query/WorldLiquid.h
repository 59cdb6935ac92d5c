// Liquid questions about the world: which liquid types lie around a position and how
// far the nearest vertex of each type is (the water sounds), over terrain chunk
// liquids and over map-object group liquids reached through portals.
//
// Result arrays are the caller's, one entry per liquid type: present flags (start
// them at 0), the vector from the position to the nearest vertex and its squared
// length (start it at the largest float). An entry changes only for a strictly nearer
// vertex. Tiles of type 15 (none) and of types past the table are skipped.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

class CChunkLiquid;
class CMapChunk;
class CMapEntity;
class CMapObj;
struct CiRect;

constexpr uint32_t LIQUID_SOUND_TYPES = 12;
// Map-object groups are searched this many portals deep.
constexpr uint32_t LIQUID_SOUND_MAX_DEPTH = 2;
// The smallest exterior depth before a map-object search has met an exterior group.
constexpr uint32_t LIQUID_SOUND_NO_EXTERIOR = 9999;

struct LIQUIDSOUNDS {
  int32_t* present;
  NQuorrel::C3Vector* delta;
  float* distSq;
};

// The terrain liquids of the chunks within the radius (in whole cells) of the
// position's chunk, in the position's area and its eight neighbours that the circle
// meets. A position off the map finds nothing. radius * 0.24 must stay below 256.
void QueryTerrainLiquidSounds(const NQuorrel::C3Vector& position, float radius, const LIQUIDSOUNDS& out);

// The liquids of group groupIndex (reached from group fromGroup, depth portals away)
// and of the groups behind its portals, position in the map object's space. Only
// loaded groups whose box strictly holds the position count; minExteriorDepth takes
// the smallest depth of an exterior group met.
void QueryMapObjLiquidSounds(const CMapObj* mapObj, uint32_t groupIndex, uint32_t fromGroup, uint32_t depth,
                             uint32_t* minExteriorDepth, const NQuorrel::C3Vector& position, const LIQUIDSOUNDS& out);
// The liquids around an entity for the water sounds, searched from each group it is
// linked to (nothing outside map objects); minExteriorDepth as the search keeps it.
void MapEntityQueryLiquidSounds(const CMapEntity* entity, const LIQUIDSOUNDS& out, uint32_t* minExteriorDepth);

// Adds the triangles of the layer's tiles in rect that reach above the box bottom (corner
// is the box's lower corner relative to the chunk) to the query batch list as one batch.
// True when any triangle reaches, even if the full list kept it out.
bool ChunkLiquidCollectQueryBatch(CChunkLiquid* liquid, const NQuorrel::C3Vector& corner, const CiRect& rect);
// The world's box queries over a chunk's liquid layers: each layer adds its batch of
// the triangles in cells (the chunk's tiles in the box) reaching above corner (the
// box's lower corner relative to the chunk). True when any triangle reached.
bool ChunkLiquidCollectBatches(CMapChunk* chunk, const NQuorrel::C3Vector& corner, const CiRect& cells);
