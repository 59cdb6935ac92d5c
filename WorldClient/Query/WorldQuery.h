// The records the world's geometric queries exchange (segments are CMapSegment of
// MapGeometry.h, hulls CWorldQueryHull of WorldQueryHull.h, facet results, the triangle
// batches and map-object hits WorldQueryResults.h's): the entity query record and the
// grid and segment helpers the queries share.
// The flag word every query takes is CWorld::WQF_* (World.h).
//
// The queries test doodads and entities with the model library's own queries and map
// objects with the map-object groups' (a test may install stand-ins for those); the
// game objects' entity query is registered from above.
//
// Threads: main thread only. Queries share this scratch and must not nest.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"
#include "WorldQueryHull.h"
#include "WorldQueryResults.h"

class CMapObj;
class CMapObjDef;

class CMapChunk;
struct MAPOBJSEGMENTHIT;

// The terrain grid's cells: 8 per chunk edge.
#define MAP_CELLS_PER_SIDE 8192
constexpr float MAP_CELLS_PER_UNIT = 0.24f;

// v - 0.5 to the nearest integer, ties to even; out of range and NaN saturate.
int32_t MapGridRound(float scaled);
// The grid index along one axis for a world coordinate (columns from Y, rows from X),
// perUnit 0.24 for cells, 0.03 for chunks, 1.92 for shadow texels.
int32_t MapGridIndex(float coord, float perUnit);
// The loaded chunk of a global cell; null off the map or not loaded.
CMapChunk* MapChunkAtCell(uint32_t x, uint32_t y);

// The workers behind CMap::IntersectTerrainSegment and CMap::FindMapObjAtSegment.
bool WorldQueryTerrainSegment(const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1, float* t, uint32_t flags,
                              CMapChunk** chunk);
bool WorldQueryMapObjAtSegment(const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1, float* t,
                               MAPOBJSEGMENTHIT* hit);

// Segments shorter than this never hit.
#define WORLD_QUERY_MIN_SEGMENT 0.01f
// Facet queries with CWorld::WQF_walkable keep facets whose normal z is at least this
// (the cosine of 50 degrees).
#define WORLD_QUERY_WALKABLE_Z 0.64278764f
// What the entity query callback fills for one entity: its model and where it stands.
struct CEntityQueryRecord {
  HMODEL model = nullptr;
  NQuorrel::CAaBox bounds;  // world space
  float scale = 1.0f;
  NQuorrel::C44Matrix transform;  // model to world; identity when preset
};

// Answers the geometry of a game object's entity (its three registered values);
// false when the object has none to test.
typedef bool (*ENTITYQUERYCALLBACK)(uint32_t v0, uint32_t v1, uint32_t v2, CEntityQueryRecord* record, uint32_t flags);

// The game objects' entity query: the objects' presentation, above the world, registers
// it (null: entities are not tested). A doodad's and an entity's model is tested by the
// model library's own collision, segment and facet queries.
void WorldQuerySetEntityQuery(ENTITYQUERYCALLBACK query);
ENTITYQUERYCALLBACK WorldQueryEntityQuery();
