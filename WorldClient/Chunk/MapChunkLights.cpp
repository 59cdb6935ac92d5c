// A terrain chunk's lights: the device slots set from the map's global light and the
// point lights linked to the chunk, and the relighting marks a light's move leaves.
#include "Gx/GxApi/GxApi.h"
#include "MapChunk.h"
#include "MapLightRecord.h"
#include "MapState.h"
#include "WorldSceneView.h"

void MapLightSetGlobalSlot(const NQuorrel::C3Vector& camera) {
  if (CMapState::s_globalLight && CMapState::s_globalLight->m_light.m_isEnabled) {
    GxLightSet(0, CMapState::s_globalLight->m_light, camera, 1);
  } else {
    GxLightEnable(0, 0);
  }
}

void CMapChunk::InvalidateLights() {
  m_flags |= MAPOBJ_FLAG_RELIGHT;
  for (CMapBaseObjLink* link = m_doodadDefLinkList.Head(); link; link = m_doodadDefLinkList.Next(link)) {
    link->m_owner->m_flags |= MAPOBJ_FLAG_RELIGHT;
  }
  for (CMapBaseObjLink* link = m_entityLinkList.Head(); link; link = m_entityLinkList.Next(link)) {
    link->m_owner->m_flags |= MAPOBJ_FLAG_RELIGHT;
  }
}

void CMapChunk::SetupLights(int32_t) {
  m_flags &= uint16_t(~MAPOBJ_FLAG_RELIGHT);
  const NQuorrel::C3Vector& camera = g_worldSceneView.cameraPos;
  MapLightSetGlobalSlot(camera);
  uint32_t slot = 1;
  for (CMapBaseObjLink* link = m_lightLinkList.Head(); link && slot < 4; link = m_lightLinkList.Next(link)) {
    const CMapLight* light = static_cast<const CMapLight*>(link->m_owner);
    if (!light->m_light.m_isEnabled) continue;
    GxLightSet(slot++, light->m_light, camera, 1);
  }
  for (; slot < 4; ++slot) GxLightEnable(slot, 0);
}
