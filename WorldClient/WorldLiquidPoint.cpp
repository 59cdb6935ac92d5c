// The world's liquid at a point, over the map's position query.
#include "Map.h"
#include "World.h"

bool CWorld::GetLiquidAtPoint(const NQuorrel::C3Vector* position, uint32_t* liquidType, float* level,
                              NQuorrel::C3Vector* surface) {
  uint32_t tileFlag = 0;
  return CMap::QueryLiquidAt(*position, liquidType, level, surface, &tileFlag);
}
