// The map's geometric queries: segment walks over the terrain cells and the map-object
// placements, the hit plane for collision responses, the chunk, zone, ground type,
// liquid and shadow under a position, and the facets and batches in a box or hull.
// They read the map's state (CMapState) and keep their own scratch here. The map
// (CMap, Map.h) derives from CMapQueries, so CMap::Intersect and CMapQueries::Intersect
// are one function. Flags are CWorldState::WQF_* words.
//
// Threads: main thread only. Queries share this scratch and must not nest.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "MapObjWalk.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C4Plane.h"
#include "Quorrel/CImVector.h"

class CMapChunk;
class CMapObj;
class CMapObjDef;
struct CMapObjSegmentHit;
struct CMapSegment;
struct CWorldFacetResult;
struct CWorldQueryHull;
namespace NQuorrel {
class C44Matrix;
class CAaBox;
class CFacet;
}  // namespace NQuorrel

// What the segment probes of the scene, the sky and the entities report: the
// placement and the groups the segment ends in.
struct MAPOBJSEGMENTHIT {
  CMapObjDef* def = nullptr;
  uint32_t groups[2] = {MAPOBJ_NO_GROUP, MAPOBJ_NO_GROUP};
};

class CMapQueries {
public:
  // The segment probes: the fraction along start..end of the first hit (below the one
  // given in *fraction) and what was hit; false when nothing was. A test of the scene
  // stands in for them through WorldSceneDouble.
  static bool IntersectTerrainSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction,
                                      uint32_t flags, CMapChunk** chunk);
  static bool FindMapObjAtSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction,
                                  MAPOBJSEGMENTHIT* hit);
  // Records the facet's triangle (through transform when given) in the frame's debug
  // triangles (QueryDebugTriangles.h); once a frame holds DEBUG_MAX_VERTICES vertices
  // further ones are dropped.
  static void AddDebugTriangle(const NQuorrel::CFacet& facet, NQuorrel::CImVector colour,
                               const NQuorrel::C44Matrix* transform);

  // The first hit of p0..p1 below *t over map objects, terrain, doodads and entities.
  static bool IntersectSegment(const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1, NQuorrel::C3Vector* hitPoint,
                               float* t, uint32_t flags);
  // Every map-object placement; groupFilter goes to the map objects' tests unchanged.
  static bool IntersectMapObjDefs(const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1, uint32_t flags,
                                  uint32_t groupFilter, float* t, CMapObjSegmentHit* hit, CMapObj** mapObj,
                                  CMapObjDef** def);
  // Map objects and terrain triangles with the plane of the nearest surface.
  static bool Intersect(const CMapSegment& segment, float* t, NQuorrel::C4Plane* plane, uint32_t flags);
  // The terrain cells p0..p1 crosses, in walk order, into s_segmentCells.
  static void BuildSegmentCells(const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1);
  // The terrain chunk under a position, null off the map or when not loaded.
  static CMapChunk* ChunkAt(const NQuorrel::C3Vector& position);
  static int32_t GetAreaIdAt(const NQuorrel::C3Vector& position);
  // The ground type of the cell's texture layer; false over holes, cells without a
  // layer effect or an effect without a row.
  static bool GetGroundTypeAt(const NQuorrel::C3Vector& position, uint32_t* groundType);
  // Whether the position lies in liquid: map-object liquids first (tile flag 0), then the
  // terrain's four kinds; kind, surface height and current of the first found.
  static bool QueryLiquidAt(const NQuorrel::C3Vector& position, uint32_t* kind, float* level,
                            NQuorrel::C3Vector* current, uint32_t* tileFlag);
  static bool FindMapObjLiquidAt(const NQuorrel::C3Vector& position, uint32_t* kind, float* level,
                                 NQuorrel::C3Vector* current);
  static bool IsInTerrainShadow(const NQuorrel::C3Vector& position);
  static bool QueryFacets(const NQuorrel::CAaBox& box, CWorldFacetResult* result, uint32_t flags, int32_t* status);
  static bool QueryVolumeFacets(const CWorldQueryHull& hull, CWorldFacetResult* result, uint32_t flags,
                                int32_t* status);
  static bool QueryBatches(const NQuorrel::CAaBox& box, uint8_t* result, uint32_t flags);

  // Query scratch: the segment walk's cells (sized by the map's initialisation; fewer
  // than two entries means no map state and no ground), the stamp that visits each
  // doodad once per query and the frame's count of facet queries.
  static TSGrowableArray<uint32_t> s_segmentCells;
  static uint32_t s_segmentCellCount;
  static int32_t s_queryStamp;
  static int32_t s_facetQueryCount;
};
