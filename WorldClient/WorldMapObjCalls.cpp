/*
 * Hands the map's segment probes to their WorldQuery workers, and reduces the full liquid query to
 * the liquid's type alone.
 */
#include "WorldMapObjCalls.h"

#include "Map.h"
#include "World.h"
#include "WorldQuery.h"

bool CMap::IntersectTerrainSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction,
                                   uint32_t flags, CMapChunk** chunk) {
  return WorldQueryTerrainSegment(start, end, fraction, flags, chunk);
}

bool CMap::FindMapObjAtSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction,
                               MAPOBJSEGMENTHIT* hit) {
  return WorldQueryMapObjAtSegment(start, end, fraction, hit);
}

uint32_t CWorld::GetLiquidAtPoint(const NQuorrel::C3Vector& point) {
  uint32_t type;
  float level;
  NQuorrel::C3Vector current;
  // When no liquid is found, type is not read and 15 is returned instead.
  return GetLiquidAtPoint(&point, &type, &level, &current) ? type : 15u;
}
