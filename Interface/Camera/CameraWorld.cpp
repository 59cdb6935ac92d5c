// The camera's questions of the world and its clock. Its own object, so a test's
// double can take its place at link time.
#include "Camera/CameraWorld.h"

#include "Map.h"
#include "Os/OsTime.h"
#include "World.h"
#include "WorldQuery.h"

bool CameraWorldIntersectSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* t,
                                 uint32_t flags) {
  NQuorrel::C3Vector hit;
  return CWorld::IntersectSegment(&start, &end, &hit, t, flags);
}

bool CameraWorldQueryVolumeFacets(const CWorldQueryHull& hull, CWorldFacetResult* result, uint32_t flags) {
  return CMap::QueryVolumeFacets(hull, result, flags, nullptr);
}

uint32_t CameraWorldLiquidAtPoint(const NQuorrel::C3Vector& point) { return CWorld::GetLiquidAtPoint(point); }

uint32_t CameraWorldNow() { return OsGetMilliseconds(); }
