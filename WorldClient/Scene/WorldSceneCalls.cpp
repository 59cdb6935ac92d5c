/*
 * Picks a drawn object's lights by comparing its stored distance with the frame's fog end, and
 * forwards visibility reports to one installable hook. Models reach the same choice through the
 * light callback, whose user value must be a CMapBaseObj or null.
 */
#include "WorldSceneCalls.h"

#include "Gx/CGxDevice/CGxTypes.h"
#include "MapBaseObj.h"
#include "MapState.h"
#include "Model/Render/ModelRender.h"
#include "WorldState.h"

namespace {
WORLDMAPOBJHOOKS s_hooks;
}  // namespace

void WorldMapObjSetHooks(const WORLDMAPOBJHOOKS* hooks) { s_hooks = hooks ? *hooks : WORLDMAPOBJHOOKS(); }

void MapBaseObjRender(CMapBaseObj* object) {
  GX_ASSERTT(object, "baseObj");
  // Beyond the light distance (the frame's fog end) only the outdoor light is taken.
  if (object->m_distance >= CWorldState::s_fogEnd) {
    // An object exactly at the fog end counts as far and leaves s_lightTarget as it was.
    object->SetupLights(1);
    return;
  }
  CMapState::s_lightTarget = object;
  object->SetupLights(0);
}

void WorldModelLightCallback(void* user, const NQuorrel::C3Vector& position, const NQuorrel::C3Vector& viewPos,
                             uint32_t lightCount) {
  CMapBaseObj* object = static_cast<CMapBaseObj*>(user);
  if (!object) {
    CMapState::s_lightTarget = nullptr;
    ModelDefaultEnvironmentCallback(nullptr, position, viewPos, lightCount);
    return;
  }
  MapBaseObjRender(object);
}

void WorldObjectVisible(const uint32_t ownerValues[3], uint32_t state) {
  if (s_hooks.objectVisible) s_hooks.objectVisible(state, ownerValues);
}
