// Map-object placements and their group placements: construction and destruction,
// the device lights of what stands in a group, and what follows a moved placement.
#include "MapObjDef.h"

#include "Gx/GxApi/GxApi.h"
#include "MapDoodadDef.h"
#include "MapLightRecord.h"
#include "MapPlaceShared.h"
#include "MapState.h"
#include "Model/Render/ModelAnim.h"
#include "SErr.h"
#include "WorldSceneView.h"

// Expands to a bare if without braces, so a use directly before an else would capture that else.
#define MAPOBJDEF_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapObjDef", __LINE__, text, 0, 1)

namespace {

// The loop ends only because freeing a link takes it off the list. The head is read afresh each
// time, since a freed link can no longer lead to the next one.
void FreeChildLinks(CMapBaseObjChildList* list) {
  while (CMapBaseObjLink* link = list->Head()) CMapState::FreeBaseObjLink(link);
}

}  // namespace

// The type bit lets code holding only a CMapBaseObj pointer choose the right static_cast.
CMapObjDefGroup::CMapObjDefGroup() { m_type |= MAPOBJ_TYPE_MAPOBJDEFGROUP; }

CMapObjDefGroup::~CMapObjDefGroup() {
  MAPOBJDEF_CHECK(m_entityLinkList.Head() == nullptr, "entityLinkList.Head() == __null");
  MAPOBJDEF_CHECK(!m_visLink.IsLinked(), "sceneLink.IsLinked() == 0");
  m_defLink.Unlink();
  // Only the link records go here; the lights and doodads they point to are not deleted.
  FreeChildLinks(&m_lightLinkList);
  FreeChildLinks(&m_doodadDefLinkList);
}

// Slots 1 to 3 go to lights in list order, not by distance or strength, and a skipped light uses
// no slot. With five linked lights that all qualify except the second, the first, third and fourth
// are set.
void CMapObjDefGroup::SetupLights(int32_t) {
  m_flags &= uint16_t(~MAPOBJ_FLAG_RELIGHT);
  const NQuorrel::C3Vector& camera = g_worldSceneView.cameraPos;
  MapLightSetGlobalSlot(camera);
  uint32_t slot = 1;
  for (CMapBaseObjLink* link = m_lightLinkList.Head(); link && slot < 4; link = m_lightLinkList.Next(link)) {
    const CMapLight* light = static_cast<const CMapLight*>(link->m_owner);
    if (!(light->m_flags & MAPLIGHT_FLAG_ENABLED) || !light->m_light.m_isEnabled) continue;
    if (light->m_b == 0) {
      GxLightSet(slot++, light->m_light, camera, 1);
    } else if (light->m_light.m_specIntensity != 0.0f) {
      // A building's light shines into the group through its third colour alone.
      CGxLight copy = light->m_light;
      // The change is made on a copy because the map light's own record must keep its directional
      // intensity for its other users.
      copy.m_dirIntensity = 0.0f;
      GxLightSet(slot++, copy, camera, 1);
    }
  }
  // Slots left over are switched off, or lights set for the previously drawn object would still
  // shine here.
  for (; slot < 4; ++slot) GxLightEnable(slot, 0);
}

// Only flags are set; doodads and entities rebuild their light caches later, in their own
// SetupLights.
void CMapObjDefGroup::InvalidateLights() {
  m_flags |= MAPOBJ_FLAG_RELIGHT;
  for (CMapBaseObjLink* link = m_doodadDefLinkList.Head(); link; link = m_doodadDefLinkList.Next(link))
    link->m_owner->m_flags |= MAPOBJ_FLAG_RELIGHT;
  for (CMapBaseObjLink* link = m_entityLinkList.Head(); link; link = m_entityLinkList.Next(link))
    link->m_owner->m_flags |= MAPOBJ_FLAG_RELIGHT;
}

// Doodads are moved with the placement, but linked entities are only flagged: their position does
// not change here, though the lights around them may have.
void CMapObjDefGroup::UpdateDoodads(const NQuorrel::C44Matrix& transform) {
  m_flags |= MAPOBJ_FLAG_RELIGHT;
  for (CMapBaseObjLink* link = m_doodadDefLinkList.Head(); link; link = m_doodadDefLinkList.Next(link))
    static_cast<CMapDoodadDef*>(link->m_owner)->SetTransform(transform);
  for (CMapBaseObjLink* link = m_entityLinkList.Head(); link; link = m_entityLinkList.Next(link))
    link->m_owner->m_flags |= MAPOBJ_FLAG_RELIGHT;
}

CMapObjDef::CMapObjDef() { m_type |= MAPOBJ_TYPE_MAPOBJDEF; }

CMapObjDef::~CMapObjDef() {
  MAPOBJDEF_CHECK(m_refCount == 0, "refCount==0");
  m_groupLinkList.UnlinkAll();
  // The key is found again from m_type and m_uniqueId, so neither may change between entering the
  // table and this call.
  MapPlaceForgetKey(this);
}

// Doodads whose model is null are skipped and nothing is stored for them, so a model attached
// later does not receive the sequence. A doodad linked to several groups gets the call once per
// group.
void CMapObjDef::SetDoodadSequence(uint32_t sequence, uint32_t argument) {
  for (CMapObjDefGroup* group = m_groupLinkList.Head(); group; group = m_groupLinkList.Next(group)) {
    for (CMapBaseObjLink* link = group->m_doodadDefLinkList.Head(); link;
         link = group->m_doodadDefLinkList.Next(link)) {
      auto* doodad = static_cast<CMapDoodadDef*>(link->m_owner);
      if (doodad->m_model) ModelSetSequence(doodad->m_model, sequence, argument);
    }
  }
}

void CMapObjDef::SetDoodadSequenceDoneCallback(ANIMDONECALLBACK callback, void* user) {
  for (CMapObjDefGroup* group = m_groupLinkList.Head(); group; group = m_groupLinkList.Next(group)) {
    for (CMapBaseObjLink* link = group->m_doodadDefLinkList.Head(); link;
         link = group->m_doodadDefLinkList.Next(link)) {
      auto* doodad = static_cast<CMapDoodadDef*>(link->m_owner);
      if (doodad->m_model)
        ModelSetSequenceDoneCallback(doodad->m_model, callback, user ? user : static_cast<void*>(doodad->m_model));
    }
  }
}
