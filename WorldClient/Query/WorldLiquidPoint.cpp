// The world's liquid at a point, over the map's position query.
#include "MapQueries.h"
#include "WorldQueries.h"

bool CWorldQueries::GetLiquidAtPoint(const NQuorrel::C3Vector* position, uint32_t* liquidType, float* level,
                                     NQuorrel::C3Vector* surface) {
  uint32_t tileFlag = 0;
  return CMapQueries::QueryLiquidAt(*position, liquidType, level, surface, &tileFlag);
}
