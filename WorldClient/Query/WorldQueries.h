// The world's queries as the callers above the world ask them: segments, hit planes,
// facets in a box or hull, triangle batches, the zone id, an entity's ground type,
// liquid, water sounds and building fog, and the liquid at a point. The facade
// (CWorld, World.h) derives from CWorldQueries, so CWorld::QueryFacets and
// CWorldQueries::QueryFacets are one function. Records in WorldQuery.h; flag bits
// are CWorldState::WQF_* (WorldState.h).
//
// Threads: main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/C4Plane.h"

class CMapEntity;
struct CMapSegment;
struct CWorldFacetResult;
struct CWorldQueryHull;
struct MOFOGSETTING;
namespace NQuorrel {
class CAaBox;
}

class CWorldQueries {
public:
  // The first hit of start..end below *t (within [0, 1], fatal otherwise): *t lowered
  // to its fraction and hitPoint written.
  static bool IntersectSegment(const NQuorrel::C3Vector* start, const NQuorrel::C3Vector* end,
                               NQuorrel::C3Vector* hitPoint, float* t, uint32_t flags);
  // Map objects and terrain only; the plane of the nearest surface is written on a hit.
  static bool Intersect(const CMapSegment* segment, float* t, NQuorrel::C4Plane* plane, uint32_t flags);
  // Facets inside the box (the result emptied first); false when part of the region
  // could not be examined. status (may be null) receives the overflow bits.
  static bool QueryFacets(const NQuorrel::CAaBox* box, CWorldFacetResult* result, uint32_t flags, int32_t* status);
  static bool QueryHullFacets(const CWorldQueryHull* hull, CWorldFacetResult* result, uint32_t flags, int32_t* status);
  // Triangles inside the box into the query batch list, which the caller resets first.
  static bool QueryBatches(const NQuorrel::CAaBox* box, uint8_t* overflow, uint32_t flags);
  // One facet per triangle of the query batch list, appended with the owner given.
  static void BuildBatchFacets(CWorldFacetResult* result, uint32_t ownerLow, uint32_t ownerHigh);
  // The zone id at a position: the building's area record when a building lies nearer
  // below than the terrain, else the terrain's; 0 off the map or over unloaded terrain.
  static int32_t GetAreaId(const NQuorrel::C3Vector* position);
  // The liquid the entity's last move found it in: false when it stands in none.
  static bool GetEntityLiquid(CMapEntity* entity, int32_t* liquidType, float* level, NQuorrel::C3Vector* surface,
                              int32_t* flag);
  // The ground type under the entity: the building face below it (its group when
  // inside, any placement's outdoor faces otherwise), else the terrain's; false when
  // nothing names one.
  static bool GetEntityGroundType(CMapEntity* entity, int32_t* groundType);
  // The liquids of each of the 12 kinds around the entity (0 < radius < 16): present
  // flags and the vector to the nearest vertex. Inside a building its groups are
  // searched, and the terrain's too when an exterior group lies within one portal.
  static int32_t QueryLiquidSounds(CMapEntity* entity, float radius, int32_t* present, NQuorrel::C3Vector* deltas);

  // True when the position lies below a liquid surface: map objects first, then the
  // terrain (CMapQueries::QueryLiquidAt); the liquid's kind, its surface height and current.
  static bool GetLiquidAtPoint(const NQuorrel::C3Vector* position, uint32_t* liquidType, float* level,
                               NQuorrel::C3Vector* surface);
  // The liquid kind at a point (15: none), as the four-argument form answers it.
  static uint32_t GetLiquidAtPoint(const NQuorrel::C3Vector& point);
};
