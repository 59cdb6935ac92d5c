#include "WorldMapObjCalls.h"

#include "Gx/CGxDevice/CGxTypes.h"
#include "Map.h"
#include "MapBaseObj.h"
#include "MapObj.h"
#include "MapObjGroup.h"
#include "Model/Render/ModelRender.h"
#include "World.h"
#include "WorldQuery.h"

WORLDMAPOBJSTATE g_mapObjScene;

namespace {
WORLDMAPOBJHOOKS s_hooks;
}  // namespace

void WorldMapObjSetHooks(const WORLDMAPOBJHOOKS* hooks) { s_hooks = hooks ? *hooks : WORLDMAPOBJHOOKS(); }

void MapObjRenderBeginFrame() {
  g_mapObjScene.outdoorRectCount = 0;
  g_mapObjScene.outdoorsVisible = false;
  g_mapObjScene.skyName = nullptr;
}

bool MapObjAddOutdoorRect(const NQuorrel::CRect& rect) {
  if (g_mapObjScene.outdoorRectCount >= MAPOBJ_MAX_OUTDOOR_RECTS) return false;
  g_mapObjScene.outdoorRects[g_mapObjScene.outdoorRectCount++] = rect;
  return true;
}

void MapBaseObjRender(CMapBaseObj* object) {
  GX_ASSERTT(object, "baseObj");
  // Beyond the light distance (the frame's fog end) only the outdoor light is taken.
  if (object->m_distance >= CWorld::s_fogEnd) {
    object->SetupLights(1);
    return;
  }
  CMap::s_lightTarget = object;
  object->SetupLights(0);
}

void WorldModelLightCallback(void* user, const NQuorrel::C3Vector& position, const NQuorrel::C3Vector& viewPos,
                             uint32_t lightCount) {
  CMapBaseObj* object = static_cast<CMapBaseObj*>(user);
  if (!object) {
    CMap::s_lightTarget = nullptr;
    ModelDefaultEnvironmentCallback(nullptr, position, viewPos, lightCount);
    return;
  }
  MapBaseObjRender(object);
}

void CMapObj::SetGroupCallback(MAPOBJGROUPCALLBACK callback, CMapObjDef* def) {
  g_mapObjScene.groupCallback = callback;
  g_mapObjScene.callbackDef = def;
}

bool WorldMapObjSubstituteWalkInside(CMapObj* mapObj, const uint32_t* groups, uint32_t groupCount,
                                     const NQuorrel::C44Matrix& world) {
  if (!s_hooks.cullPortalsInside) return false;
  s_hooks.cullPortalsInside(mapObj, groups, groupCount, world);
  return true;
}

bool WorldMapObjSubstituteWalkOutside(CMapObj* mapObj, const NQuorrel::C44Matrix& world, const NQuorrel::CRect& rect) {
  if (!s_hooks.cullPortalsOutside) return false;
  s_hooks.cullPortalsOutside(mapObj, world, rect);
  return true;
}

bool WorldMapObjSubstituteRenderGroup(CMapObj* mapObj, uint32_t groupIndex, uint32_t value,
                                      const NQuorrel::C44Matrix& invWorld, const CWFrustumList& frustums) {
  if (!s_hooks.renderGroup) return false;
  s_hooks.renderGroup(mapObj, groupIndex, value, invWorld, frustums);
  return true;
}

uint32_t CMapObjGroup::GetLiquid(const NQuorrel::C3Vector& local) {
  if (s_hooks.groupLiquid) return s_hooks.groupLiquid(this, local);
  uint32_t liquid = LIQUID_NONE;
  float level = 0.0f;
  NQuorrel::C3Vector current;
  return GetLiquidLevel(local, &liquid, &level, &current) ? liquid : LIQUID_NONE;
}

bool CMap::IntersectTerrainSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction,
                                   uint32_t flags, CMapChunk** chunk) {
  if (s_hooks.intersectTerrain) return s_hooks.intersectTerrain(start, end, fraction, flags, chunk);
  return WorldQueryTerrainSegment(start, end, fraction, flags, chunk);
}

bool CMap::FindMapObjAtSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction,
                               MAPOBJSEGMENTHIT* hit) {
  if (s_hooks.findMapObj) return s_hooks.findMapObj(start, end, fraction, hit);
  return WorldQueryMapObjAtSegment(start, end, fraction, hit);
}

bool WorldMapObjSubstituteOverrideSky(void** current) {
  if (!s_hooks.overrideSky) return false;
  *current = s_hooks.overrideSky();
  return true;
}

bool WorldMapObjSubstituteSetOverrideSky(const char* modelName, void** installed) {
  if (!s_hooks.setOverrideSky) return false;
  *installed = s_hooks.setOverrideSky(modelName);
  return true;
}

bool WorldMapObjSubstituteDayNightRender() {
  if (!s_hooks.dayNightRender) return false;
  s_hooks.dayNightRender();
  return true;
}

bool WorldMapObjSubstituteRenderAreaLow(CMapAreaLow* area) {
  if (!s_hooks.renderAreaLow) return false;
  s_hooks.renderAreaLow(area);
  return true;
}

uint32_t CWorld::GetLiquidAtPoint(const NQuorrel::C3Vector& point) {
  if (s_hooks.terrainLiquid) return s_hooks.terrainLiquid(point);
  uint32_t type;
  float level;
  NQuorrel::C3Vector current;
  return GetLiquidAtPoint(&point, &type, &level, &current) ? type : 15u;
}

void WorldObjectVisible(const CMapEntity* entity, uint32_t state) {
  if (s_hooks.objectVisible) s_hooks.objectVisible(state, entity->m_ownerValues);
}
