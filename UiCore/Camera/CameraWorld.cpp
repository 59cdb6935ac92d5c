/*
 * Holds the table of queries the camera uses, each entry defaulting to the world's or the system
 * clock's function.
 */
#include "Camera/CameraWorld.h"

#include "Map.h"
#include "Os/OsTime.h"
#include "World.h"
#include "WorldQuery.h"

namespace {

// Fits the world's query to the table's signature; the hit point is dropped because the caller
// works from the fraction in *t.
bool IntersectSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* t, uint32_t flags) {
  NQuorrel::C3Vector hit;
  return CWorld::IntersectSegment(&start, &end, &hit, t, flags);
}

bool QueryVolumeFacets(const CWorldQueryHull& hull, CWorldFacetResult* result, uint32_t flags) {
  return CMap::QueryVolumeFacets(hull, result, flags, nullptr);
}

uint32_t LiquidAtPoint(const NQuorrel::C3Vector& point) { return CWorld::GetLiquidAtPoint(point); }

const CAMERAWORLDQUERIES kDefaults = {IntersectSegment, QueryVolumeFacets, LiquidAtPoint, OsGetMilliseconds};

CAMERAWORLDQUERIES s_queries = kDefaults;

}  // namespace

void CameraSetWorldQueries(const CAMERAWORLDQUERIES* queries) {
  // Starting from the defaults each time keeps entries of an earlier table from lingering when the
  // new one leaves them null.
  s_queries = kDefaults;
  if (!queries) return;
  if (queries->intersectSegment) s_queries.intersectSegment = queries->intersectSegment;
  if (queries->queryVolumeFacets) s_queries.queryVolumeFacets = queries->queryVolumeFacets;
  if (queries->liquidAtPoint) s_queries.liquidAtPoint = queries->liquidAtPoint;
  if (queries->now) s_queries.now = queries->now;
}

const CAMERAWORLDQUERIES& CameraWorld() { return s_queries; }
