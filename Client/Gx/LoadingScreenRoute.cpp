#include "LoadingScreenRoute.h"

#include <algorithm>

#include "DBClient.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;
using NQuorrel::CImVector;

void LoadingScreenRouteComputeTiles(LOADINGSCREENTILE tiles[12]) {
  const float invWidth = 1.0f / 1002.0f;
  const float invHeight = 1.0f / 668.0f;
  const CImVector white(255, 255, 255, 255);
  for (uint32_t r = 0; r < 3; ++r) {
    for (uint32_t c = 0; c < 4; ++c) {
      float left = float(256 * c) * invWidth;
      float right = float(std::min(256u * c + 256u, 1002u)) * invWidth;
      float bottom = 1.0f - float(std::min(256u * r + 256u, 668u)) * invHeight;
      float top = 1.0f - float(256 * r) * invHeight;
      // The last column and row hold only 234 and 156 pixels of picture.
      float uMax = c == 3 ? 234.0f / 256.0f : 1.0f;
      float vMax = r == 2 ? 156.0f / 256.0f : 1.0f;
      DYNAMICELEMENTVERT* v = tiles[r * 4 + c].vertices;
      v[0] = {C3Vector(left, bottom, 0.0f), C2Vector(0.0f, vMax), white};
      v[1] = {C3Vector(right, bottom, 0.0f), C2Vector(uMax, vMax), white};
      v[2] = {C3Vector(left, top, 0.0f), C2Vector(0.0f, 0.0f), white};
      v[3] = {C3Vector(right, top, 0.0f), C2Vector(uMax, 0.0f), white};
    }
  }
}

bool WorldMapWorldToContinentPicture(int32_t mapId, float worldX, float worldY, float* pictureX, float* pictureY) {
  const WorldMapContinentRec* found = nullptr;
  for (int32_t i = g_worldMapContinentDB.GetNumRecords() - 1; i >= 0 && !found; --i) {
    const WorldMapContinentRec* row = g_worldMapContinentDB.GetRecordByIndex(i);
    if (row->m_mapID == mapId) found = row;
  }
  if (!found) return false;
  *pictureX = found->m_offsetX * 0.015968064f + 0.5f - worldY * found->m_scale * 0.00002994012f;
  *pictureY = 1.0f - (found->m_offsetY * 0.023952097f + 0.5f - worldX * found->m_scale * 0.000044910183f);
  return true;
}
