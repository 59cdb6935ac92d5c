// The records the world's geometric queries exchange (segments are CMapSegment of
// MapGeometry.h): facet results, query
// hulls, the entity query record, and the one shared list of triangle batches that
// map-object groups, terrain and liquids fill for facet, shadow and ripple queries.
// The flag word every query takes is CWorld::WQF_* (World.h).
//
// The queries test doodads and entities with the model library's own queries and map
// objects with the map-object groups' (a test may install stand-ins for those); the
// game objects' entity query is registered from above.
//
// Threads: main thread only. Queries share this scratch and must not nest.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/C4Plane.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CFacet.h"

class CMapBaseObj;
class CMapObj;
class CMapObjDef;
class CMapObjGroup;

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

// The map-object area record of (map-object id, name set, group id; -1 for the whole
// object) in the sorted table; false and null when there is none.
bool WMOAreaTableLookup(int32_t key1, int32_t key2, int32_t key3, const struct WMOAreaTableRec** record);
// Its name in the client's locale; the empty string when there is none.
const char* WMOAreaTableGetName(int32_t key1, int32_t key2, int32_t key3);

// Segments shorter than this never hit.
#define WORLD_QUERY_MIN_SEGMENT 0.01f
// Facet queries with CWorld::WQF_walkable keep facets whose normal z is at least this
// (the cosine of 50 degrees).
#define WORLD_QUERY_WALKABLE_Z 0.64278764f
// A vertex counts as outside a face of a query box or hull beyond this margin.
#define WORLD_QUERY_OUTCODE_EPSILON 0.019444445f

// Facets and their owners at equal counts; the owner is a game object's GUID for
// facets of its entity, 0 otherwise.
struct CWorldFacetResult {
  TSGrowableArray<NQuorrel::CFacet> facets;
  TSGrowableArray<uint64_t> owners;
};

// A convex query volume: six inward-facing planes (a point p is inside plane i when
// planes[i].normal · p + planes[i].d <= 0 for each i), its eight corners and their box.
struct CWorldQueryHull {
  NQuorrel::C4Plane planes[6];
  NQuorrel::C3Vector corners[8];
  NQuorrel::CAaBox box;
};

// Corners ordered as the box's: bit 0 of the index picks max x, bit 1 max y, bit 2 max z.
void WorldQueryVolumeInit(CWorldQueryHull* hull, const NQuorrel::C3Vector corners[8]);
void WorldQueryVolumeTranslate(CWorldQueryHull* hull, const NQuorrel::C3Vector& offset);
// Bit i set when p lies more than WORLD_QUERY_OUTCODE_EPSILON outside plane i.
uint32_t WorldQueryVolumeOutcode(const CWorldQueryHull& hull, const NQuorrel::C3Vector& p);
bool WorldQueryVolumeTestBox(const CWorldQueryHull& hull, const NQuorrel::CAaBox& box);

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

#define QUERY_BATCH_MAX 32
#define QUERY_BATCH_INDEX_MAX 49152
#define QUERY_BATCH_ATTR_MAX 16384
// Set in queryOverflow when a batch, transform or index range could not be handed out.
#define QUERY_OVERFLOW 0x1u

struct SQueryBatch {
  const NQuorrel::C44Matrix* xform;    // local to world
  const NQuorrel::C3Vector* vertices;  // local space
  const NQuorrel::C3Vector* normals;
  uint16_t* indices;    // three per triangle
  uint16_t* faceAttrs;  // one per triangle, or null
  uint16_t indexCount;
  uint16_t triangleCount;
  uint16_t minIndex;  // 0xFFFF while empty
  uint16_t maxIndex;
  CMapBaseObj* owner;  // a chunk for terrain
};

struct CWorldQueryBatchList {
  uint32_t nXforms;
  NQuorrel::C44Matrix xforms[QUERY_BATCH_MAX];
  uint32_t nIndices;
  uint16_t indices[QUERY_BATCH_INDEX_MAX];
  uint32_t nFaceAttrs;
  uint16_t faceAttrs[QUERY_BATCH_ATTR_MAX];
  uint32_t nBatches;
  SQueryBatch batches[QUERY_BATCH_MAX];
  uint32_t queryOverflow;
};

extern CWorldQueryBatchList g_queryBatchList;

// Clears the counters and the overflow bit.
void QueryBatchReset();
// The next batch with its own copy of xform, empty; null (and the overflow bit) when no
// batch or transform is left.
SQueryBatch* QueryBatchAdd(const NQuorrel::C44Matrix& xform, const NQuorrel::C3Vector* vertices,
                           const NQuorrel::C3Vector* normals, CMapBaseObj* owner);
// Reserves room for triangleCount triangles (and their attribute words when withAttrs);
// false (and the overflow bit) when the indices or attributes run out.
bool QueryBatchReserve(SQueryBatch* batch, uint32_t triangleCount, bool withAttrs);
// Appends one triangle into the reserved room (fatal past it).
void QueryBatchAddTriangle(SQueryBatch* batch, uint16_t i0, uint16_t i1, uint16_t i2, uint16_t attr);
// Batch b of the list; fatal "b < nBatches" past the batches in use.
const SQueryBatch& QueryBatchAt(uint32_t b);

// Which group of a map object a segment hit, and its polygon.
struct CMapObjSegmentHit {
  CMapObjGroup* group = nullptr;
  uint32_t groupIndex = 0xFFFFu;
  uint32_t polyIndex = 0xFFFFFFFFu;
};

// The game objects' entity query: the objects' presentation, above the world, registers
// it (null: entities are not tested). A doodad's and an entity's model is tested by the
// model library's own collision, segment and facet queries.
void WorldQuerySetEntityQuery(ENTITYQUERYCALLBACK query);
ENTITYQUERYCALLBACK WorldQueryEntityQuery();
