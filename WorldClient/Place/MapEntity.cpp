// A map entity's links to the chunk or group placement it stands in, its liquid inside a
// map object and its lighting from the group; the walk that finds its place is the
// world's (MapEntityLocation.h).
#include "MapEntity.h"

#include <cmath>

#include "MapChunk.h"
#include "MapObj.h"
#include "MapObjDef.h"
#include "MapObjGroup.h"
#include "MapState.h"
#include "Quorrel/C44Matrix.h"
#include "SErr.h"

#define MAPENTITY_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapEntity", __LINE__, text, 0, 1)

// Group flags that decide how an entity standing in the group is lit.
#define ENTITY_GROUP_EXTERIOR 0x08u
// Marks a group that counts as inside but still takes the outdoor light.
#define ENTITY_GROUP_EXTERIOR_LIT 0x40u

using NQuorrel::C3Vector;

CMapEntity::CMapEntity() { m_type |= MAPOBJ_TYPE_ENTITY; }

CMapEntity::~CMapEntity() {
  MAPENTITY_CHECK(m_refCount == 0, "refCount==0");
  m_sceneLink.Unlink();
}

// The direct colour is written to m_directColor at once; only the ambient result goes to a target.
void CMapEntity::UpdateGroupLighting(CMapObjDef* def, CMapObjGroup* group) {
  TakeGroupColors(def, group, &m_targetAmbient);
}

// Bits are only added here, so the location and lighting bits of the previous place must be
// cleared beforehand.
void CMapEntity::LinkToGroup(CMapObjDef* mapObjDef, CMapObjDefGroup* defGroup) {
  CMapBaseObjLink* link = CMapState::AllocBaseObjLink(this);
  link->m_ref = static_cast<CMapBaseObj*>(defGroup);
  defGroup->m_entityLinkList.LinkNode(link, BTPL_LINK_BEFORE);
  CMapObjGroup* group = mapObjDef->m_mapObj ? mapObjDef->m_mapObj->GetGroup(defGroup->m_groupIndex) : nullptr;
  // A group that is not there is treated as exterior, which also ensures that the last branch has
  // a group to take colours from.
  const uint32_t groupFlags = group ? group->m_flags : ENTITY_GROUP_EXTERIOR;
  // Tested first, so a group with both flags does not count as inside.
  if (groupFlags & ENTITY_GROUP_EXTERIOR) {
    m_flags |= MAPOBJ_FLAG_OUTDOOR_LIT;
  } else if (groupFlags & ENTITY_GROUP_EXTERIOR_LIT) {
    m_location |= STATICENTITY_LOC_INSIDE;
    m_flags |= MAPOBJ_FLAG_OUTDOOR_LIT;
  } else {
    m_location |= STATICENTITY_LOC_INSIDE;
    m_flags |= MAPOBJ_FLAG_GROUP_LIT;
    UpdateGroupLighting(mapObjDef, group);
  }
}

// Sets no inside bit, so GetMapObjectLocation fails for an entity that is linked only here.
void CMapEntity::LinkToChunk(CMapChunk* chunk) {
  CMapBaseObjLink* link = CMapState::AllocBaseObjLink(this);
  link->m_ref = static_cast<CMapBaseObj*>(chunk);
  chunk->m_entityLinkList.LinkNode(link, BTPL_LINK_BEFORE);
  m_flags |= MAPOBJ_FLAG_OUTDOOR_LIT;
}

void CMapEntity::UpdateMapObjLiquid() {
  // Cleared first so that each early return leaves the entity out of liquid. The type, height and
  // normal then keep old values and mean something only while the liquid bit is set.
  m_location &= static_cast<uint8_t>(~(ENTITY_LOC_IN_LIQUID | ENTITY_LOC_LIQUID_DEEP));
  CMapObjDef* def;
  CMapObj* mapObj;
  CMapObjDefGroup* defGroup;
  CMapObjGroup* group;
  if (!GetMapObjectLocation(&def, &mapObj, &defGroup, &group)) return;
  const C3Vector local = m_position * def->m_invMat;
  uint32_t type = LIQUID_NONE;
  float height = 0.0f;
  C3Vector current;
  if (!group->GetLiquidLevel(local, &type, &height, &current) || type == LIQUID_NONE) return;
  m_location |= ENTITY_LOC_IN_LIQUID;
  m_liquidType = type;
  const NQuorrel::C44Matrix& m = def->m_mat;
  // The surface point straight above or below the entity in object space, taken to the world for
  // its z. A placement raised by 20 turns a local height of 3 into 23.
  m_liquidHeight = (C3Vector(local.x, local.y, height) * m).z;
  // A direction, so only the rotation rows apply and the matrix's translation is left out. The
  // result is not normalised.
  m_liquidNormal = C3Vector(current.x * m.a0 + current.y * m.b0 + current.z * m.c0,
                            current.x * m.a1 + current.y * m.b1 + current.z * m.c1,
                            current.x * m.a2 + current.y * m.b2 + current.z * m.c2);
}

bool CMapEntity::GetMapObjectLocation(CMapObjDef** mapObjDef, CMapObj** mapObj, CMapObjDefGroup** defGroup,
                                      CMapObjGroup** group) const {
  // An entity linked to an exterior group stops here even though it has a group link.
  if (!(m_location & STATICENTITY_LOC_INSIDE)) return false;
  for (CMapBaseObjLink* link = m_parentLinkList.Head(); link; link = m_parentLinkList.Next(link)) {
    CMapBaseObj* container = static_cast<CMapBaseObj*>(link->m_ref);
    // The parent list can also hold chunks, so the type is tested before the cast. The first group
    // placement found is the answer.
    if (!container || !(container->m_type & MAPOBJ_TYPE_MAPOBJDEFGROUP)) continue;
    CMapObjDefGroup* g = static_cast<CMapObjDefGroup*>(container);
    CMapObjDef* def = g->m_parent;
    MAPENTITY_CHECK(def && (def->m_type & MAPOBJ_TYPE_MAPOBJDEF), "mapObjDef->GetType() & Type_MapObjDef");
    MAPENTITY_CHECK(def->m_mapObj, "mapObj");
    CMapObjGroup* loaded = def->m_mapObj->GetGroup(g->m_groupIndex);
    MAPENTITY_CHECK(loaded, "mapObjGroup");
    *mapObjDef = def;
    *mapObj = def->m_mapObj;
    *defGroup = g;
    *group = loaded;
    return true;
  }
  return false;
}
