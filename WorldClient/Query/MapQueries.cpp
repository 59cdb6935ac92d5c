// The queries' scratch, and the probes a test of the scene stands in for at link time
// (WorldSceneDouble): they forward to the walks in other units, so the queries' own
// calls of them reach a stand-in too, and they sit beside the scratch every query
// reads, so a program that queries at all links them.
#include "MapQueries.h"
#include "WorldQueries.h"
#include "WorldQuery.h"

TSGrowableArray<uint32_t> CMapQueries::s_segmentCells;
uint32_t CMapQueries::s_segmentCellCount = 0;
int32_t CMapQueries::s_queryStamp = 0;
int32_t CMapQueries::s_facetQueryCount = 0;

bool CMapQueries::IntersectTerrainSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end,
                                          float* fraction, uint32_t flags, CMapChunk** chunk) {
  return WorldQueryTerrainSegment(start, end, fraction, flags, chunk);
}

bool CMapQueries::FindMapObjAtSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction,
                                      MAPOBJSEGMENTHIT* hit) {
  return WorldQueryMapObjAtSegment(start, end, fraction, hit);
}

uint32_t CWorldQueries::GetLiquidAtPoint(const NQuorrel::C3Vector& point) {
  uint32_t type;
  float level;
  NQuorrel::C3Vector current;
  return GetLiquidAtPoint(&point, &type, &level, &current) ? type : 15u;
}
