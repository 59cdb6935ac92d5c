// Linking point lights into the exterior group placements of buildings, and the
// stale-light marks of the containers a light joins or leaves.
#include "MapLightLink.h"

#include "MapChunk.h"
#include "MapGeometry.h"
#include "MapLightRecord.h"
#include "MapObj.h"
#include "MapObjDef.h"
#include "MapState.h"

namespace {

// Touching counts as meeting: a box ending at x = 5 meets one that starts there.
bool BoxesMeet(const NQuorrel::CAaBox& a, const NQuorrel::CAaBox& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
         b.min.z <= a.max.z;
}

// The light's box in the placement's space: its centre through the inverse matrix,
// its half extent enclosed after the inverse's rotation.
NQuorrel::CAaBox LocalBox(const CMapObjDef* def, const NQuorrel::CAaBox& box) {
  const NQuorrel::C44Matrix& m = def->m_invMat;
  // Only the centre goes through the full matrix. The box is rotated about zero and then moved to
  // that point, so the translation is applied once; an x range of 10 to 20 is rotated as -5 to 5
  // around 15.
  const NQuorrel::C3Vector centre((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f,
                                  (box.min.z + box.max.z) * 0.5f);
  const NQuorrel::C3Vector local(centre.x * m.a0 + centre.y * m.b0 + centre.z * m.c0 + m.d0,
                                 centre.x * m.a1 + centre.y * m.b1 + centre.z * m.c1 + m.d1,
                                 centre.x * m.a2 + centre.y * m.b2 + centre.z * m.c2 + m.d2);
  const float rotation[3][3] = {{m.a0, m.a1, m.a2}, {m.b0, m.b1, m.b2}, {m.c0, m.c1, m.c2}};
  NQuorrel::CAaBox centred;
  centred.min = NQuorrel::C3Vector(box.min.x - centre.x, box.min.y - centre.y, box.min.z - centre.z);
  centred.max = NQuorrel::C3Vector(box.max.x - centre.x, box.max.y - centre.y, box.max.z - centre.z);
  NQuorrel::CAaBox rotated;
  RotateBoundingBox(rotation, centred, &rotated);
  NQuorrel::CAaBox out;
  out.min = NQuorrel::C3Vector(rotated.min.x + local.x, rotated.min.y + local.y, rotated.min.z + local.z);
  out.max = NQuorrel::C3Vector(rotated.max.x + local.x, rotated.max.y + local.y, rotated.max.z + local.z);
  return out;
}

}  // namespace

// Tests run from cheap to fine: world boxes first, then the light's box in the placement's space
// against the whole model, then against its groups. A placement whose model is not loaded yet is
// passed over and gets no link from this call.
void MapLightLinkToMapObjGroups(CMapLight* light) {
  for (CMapBaseObj* obj = CMapState::s_mapObjDefHash.Head(); obj; obj = CMapState::s_mapObjDefHash.Next(obj)) {
    CMapObjDef* def = static_cast<CMapObjDef*>(obj);
    if (!BoxesMeet(def->m_bounds, light->m_bounds)) continue;
    const CMapObj* mapObj = def->m_mapObj;
    if (!mapObj || !mapObj->m_loaded) continue;
    const NQuorrel::CAaBox local = LocalBox(def, light->m_bounds);
    if (!mapObj->BoxOverlaps(local)) continue;
    for (CMapObjDefGroup* group = def->m_groupLinkList.Head(); group; group = def->m_groupLinkList.Next(group)) {
      if (group->m_flags & MAPOBJDEFGROUP_FLAG_INTERIOR) continue;
      // The sign is tested before the cast, which would turn -1 into 4294967295.
      if (group->m_groupIndex < 0 || !mapObj->BoxOverlapsGroup(local, uint32_t(group->m_groupIndex), true)) continue;
      MapLightLinkToGroup(light, group);
      // Runs even when the link already existed, since the light may have changed without leaving
      // the group.
      group->InvalidateLights();
    }
  }
}

void MapLightLinkToGroup(CMapLight* light, CMapObjDefGroup* defGroup) {
  // Searches the light's own links, so a second call for the same group adds nothing.
  for (CMapBaseObjLink* link = light->m_parentLinkList.Head(); link; link = light->m_parentLinkList.Next(link))
    if (link->m_ref == defGroup) return;
  CMapBaseObjLink* link = CMapState::AllocBaseObjLink(light);
  link->m_ref = defGroup;
  defGroup->m_lightLinkList.LinkNode(link, BTPL_LINK_BEFORE);
}

// The type bits choose the cast, and other kinds of object are left alone. Null is normal here, as
// the links of directional lights carry no container.
void MapLightInvalidateContainer(void* container) {
  if (!container) return;
  CMapBaseObj* obj = static_cast<CMapBaseObj*>(container);
  if (obj->m_type & MAPOBJ_TYPE_CHUNK)
    static_cast<CMapChunk*>(obj)->InvalidateLights();
  else if (obj->m_type & MAPOBJ_TYPE_MAPOBJDEFGROUP)
    static_cast<CMapObjDefGroup*>(obj)->InvalidateLights();
}
