// A link-time double of what the world scene calls below it: the building code's
// portal walks and group drawing (MapObj.h), the world's segment and liquid queries
// (MapQueries.h, WorldQueries.h), the day and night's sky and override sky
// (DayNightSkyDraw.h) and the far low-detail terrain (MapRender.h). A test linking WorldSceneDouble has
// each call of those handed to the entry it sets (the linker wraps the functions); a
// null entry, and every entry while none are set, runs the world's own code.
#pragma once

#include <cstdint>

#include "MapQueries.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CRect.h"
#include "WorldFrustum.h"

class CMapAreaLow;
class CMapChunk;
class CMapObj;

struct WORLDSCENEDOUBLE {
  // The walks narrow the scene's frustum stack to each portal they pass and call the
  // registered group callback for each group reached.
  void (*cullPortalsInside)(CMapObj* mapObj, const uint32_t* groups, uint32_t groupCount,
                            const NQuorrel::C44Matrix& world);
  void (*cullPortalsOutside)(CMapObj* mapObj, const NQuorrel::C44Matrix& world, const NQuorrel::CRect& rect);
  void (*renderGroup)(CMapObj* mapObj, uint32_t groupIndex, uint32_t value, const NQuorrel::C44Matrix& invWorld,
                      const CWFrustumList& frustums);
  bool (*intersectTerrain)(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction,
                           uint32_t flags, CMapChunk** chunk);
  bool (*findMapObj)(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction,
                     MAPOBJSEGMENTHIT* hit);
  uint32_t (*terrainLiquid)(const NQuorrel::C3Vector& point);
  // The override sky showing, and installing one by model name (null removes it),
  // which answers the new one.
  void* (*overrideSky)();
  void* (*setOverrideSky)(const char* modelName);
  void (*dayNightRender)();
  void (*renderAreaLow)(CMapAreaLow* area);
};
// Copies the table; null puts the world's own code back.
void WorldSceneDoubleSet(const WORLDSCENEDOUBLE* calls);
