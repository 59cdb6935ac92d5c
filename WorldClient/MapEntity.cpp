/*
 * Keeps an entity attached to the building group or terrain chunk beneath it, and derives its
 * liquid and lighting from that parent. UpdateLighting fades the current colour and light factor
 * toward their targets each time it runs, and calls UpdateLocation when the entity has no parent.
 * UpdateLocation clears the old state, lets Relink probe downward and choose between LinkToGroup
 * and LinkToChunk, then looks up liquid and sets the light targets. The location bits and flags
 * set while linking steer those later steps, so linking has to come first.
 */
#include "MapEntity.h"

#include <cmath>

#include "DayNight.h"
#include "Map.h"
#include "MapChunk.h"
#include "MapLight.h"
#include "MapObj.h"
#include "MapObjDef.h"
#include "MapObjGroup.h"
#include "MapObjGroupQuery.h"
#include "Quorrel/C44Matrix.h"
#include "SErr.h"
#include "World.h"
#include "WorldQuery.h"

#define MAPENTITY_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapEntity", __LINE__, text, 0, 1)

// The group faces an entity stands on.
#define ENTITY_FLOOR_FACES 0x4u
// Group flags that decide how an entity standing in the group is lit.
#define ENTITY_GROUP_EXTERIOR 0x08u
#define ENTITY_GROUP_EXTERIOR_LIT 0x40u

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

// The channel c moved by step toward target, stopping there.
uint8_t FadeChannel(uint8_t c, uint8_t target, int32_t step) {
  // The remaining distance is compared before adding, so the sum cannot wrap a byte: 250 toward
  // 255 by 8 gives 255, not 258 cut down to 2.
  if (c < target) return static_cast<uint8_t>(target - c <= step ? target : c + step);
  if (c > target) return static_cast<uint8_t>(c - target <= step ? target : c - step);
  return c;
}

CImVector GlobalAmbient() { return CMap::s_globalLight ? CMap::s_globalLight->m_light.m_ambColor : CImVector(); }

// The nearest floor below *t on the loaded groups of every placement the segment
// crosses (group faces of the floor class), with its placement and group placement.
bool FindGroupUnder(const C3Vector& start, const C3Vector& end, float* t, CMapObjDef** outDef,
                    CMapObjDefGroup** outGroup) {
  bool found = false;
  for (CMapBaseObj* o = CMap::s_mapObjDefHash.Head(); o; o = CMap::s_mapObjDefHash.Next(o)) {
    CMapObjDef* def = static_cast<CMapObjDef*>(o);
    CMapObj* mapObj = def->m_mapObj;
    // A placement whose map object is still loading is passed over, so the entity may land on the
    // terrain below it meanwhile.
    if (!mapObj || !mapObj->m_loaded || !def->SegmentHitsBounds(start, end)) continue;
    // The segment goes into the building's space once per placement. An affine transform keeps
    // fractions along a line, so t stays comparable between placements and with the terrain's
    // fraction.
    const C3Vector l0 = start * def->m_invMat;
    const C3Vector l1 = end * def->m_invMat;
    for (CMapObjDefGroup* g = def->m_groupLinkList.Head(); g; g = def->m_groupLinkList.Next(g)) {
      const uint32_t index = static_cast<uint32_t>(g->m_groupIndex);
      if (!mapObj->SegmentHitsGroupBox(l0, l1, index)) continue;
      // t is carried from group to group, so a later hit replaces the outputs only by being
      // nearer.
      if (!MapObjGroupIntersectSegment(mapObj->GetGroup(index), l0, l1, t, ENTITY_FLOOR_FACES)) continue;
      *outDef = def;
      *outGroup = g;
      found = true;
    }
  }
  return found;
}

}  // namespace

CMapEntity::CMapEntity() { m_type |= MAPOBJ_TYPE_ENTITY; }

CMapEntity::~CMapEntity() {
  MAPENTITY_CHECK(m_refCount == 0, "refCount==0");
  m_sceneLink.Unlink();
}

// Writes the target colour, not the current one, so a change of group fades in through
// UpdateLighting.
void CMapEntity::UpdateGroupLighting(CMapObjDef* def, CMapObjGroup* group) {
  TakeGroupColors(def, group, &m_targetAmbient);
}

void CMapEntity::UpdateLocation() {
  // The lighting flags and location bits are cleared before Relink because linking only sets them;
  // a stale bit would otherwise survive a move from a building to open ground.
  m_flags = static_cast<uint16_t>((m_flags & ~(MAPOBJ_FLAG_GROUP_LIT | MAPOBJ_FLAG_OUTDOOR_LIT)) | MAPOBJ_FLAG_RELIGHT);
  m_location &= static_cast<uint8_t>(
      ~(STATICENTITY_LOC_INSIDE | ENTITY_LOC_TERRAIN_SHADOW | ENTITY_LOC_IN_LIQUID | ENTITY_LOC_LIQUID_DEEP));
  Relink();
  if (m_location & STATICENTITY_LOC_INSIDE) {
    UpdateMapObjLiquid();
  } else {
    // The level is what a foot's splash and a unit's depth are measured against.
    uint32_t type, tileFlag = 0;
    // Left unset on purpose of the query: type, level and current are read only when it answers
    // true.
    float level;
    C3Vector current;
    if (CMap::QueryLiquidAt(m_position, &type, &level, &current, &tileFlag)) {
      m_location |= ENTITY_LOC_IN_LIQUID;
      if (tileFlag) m_location |= ENTITY_LOC_LIQUID_DEEP;
      m_liquidType = type;
      m_liquidHeight = level;
      m_liquidNormal = current;
    } else {
      m_liquidType = LIQUID_NONE;
    }
  }
  m_targetLightFactor = 1.0f;
  // The test is for group lighting, not for being inside: an entity in an exterior-lit interior
  // also takes the global ambient and can be in terrain shadow. A group-lit one keeps the ambient
  // that LinkToGroup set.
  if (!(m_flags & MAPOBJ_FLAG_GROUP_LIT)) {
    m_targetAmbient = GlobalAmbient();
    if (CMap::IsInTerrainShadow(m_position)) {
      m_location |= ENTITY_LOC_TERRAIN_SHADOW;
      m_targetLightFactor = 0.5f;
    }
  }
}

void CMapEntity::Relink() {
  while (CMapBaseObjLink* link = m_parentLinkList.Head()) CMap::FreeBaseObjLink(link);

  const C3Vector start(m_position.x, m_position.y, m_position.z + ENTITY_PROBE_RISE);
  // The depth is measured from the raised start, so the probe reaches ENTITY_PROBE_DEPTH minus
  // ENTITY_PROBE_RISE below the position.
  const C3Vector end(start.x, start.y, start.z - ENTITY_PROBE_DEPTH);
  float terrainFraction = 1.0f;
  CMapChunk* chunk = nullptr;
  const bool terrainHit = CMap::IntersectTerrainSegment(start, end, &terrainFraction, 0x100, &chunk) && chunk;

  float mapObjFraction = 1.0f;
  CMapObjDef* def = nullptr;
  CMapObjDefGroup* defGroup = nullptr;
  // Both probes use the same segment, so the smaller fraction is the higher surface: terrain at
  // 0.4 and floor at 0.3 gives the group, terrain at 0.2 the chunk. With no hit the entity stays
  // without a parent.
  const bool mapObjHit = FindGroupUnder(start, end, &mapObjFraction, &def, &defGroup);
  // A floor at the terrain's own fraction belongs to the building.
  if (mapObjHit && (!terrainHit || terrainFraction >= mapObjFraction))
    LinkToGroup(def, defGroup);
  else if (terrainHit)
    LinkToChunk(chunk);
}

void CMapEntity::LinkToGroup(CMapObjDef* mapObjDef, CMapObjDefGroup* defGroup) {
  CMapBaseObjLink* link = CMap::AllocBaseObjLink(this);
  link->m_ref = static_cast<CMapBaseObj*>(defGroup);
  defGroup->m_entityLinkList.LinkNode(link, BTPL_LINK_BEFORE);
  CMapObjGroup* group = mapObjDef->m_mapObj ? mapObjDef->m_mapObj->GetGroup(defGroup->m_groupIndex) : nullptr;
  // A group that cannot be had counts as exterior, so UpdateGroupLighting is not reached with a
  // null group. Exterior is tested first and wins when both flags are set (0x48): outdoor light,
  // and not inside.
  const uint32_t groupFlags = group ? group->m_flags : ENTITY_GROUP_EXTERIOR;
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

void CMapEntity::LinkToChunk(CMapChunk* chunk) {
  CMapBaseObjLink* link = CMap::AllocBaseObjLink(this);
  link->m_ref = static_cast<CMapBaseObj*>(chunk);
  chunk->m_entityLinkList.LinkNode(link, BTPL_LINK_BEFORE);
  m_flags |= MAPOBJ_FLAG_OUTDOOR_LIT;
}

// Needs the inside bit and the group link that Relink made; without them it returns with the
// liquid bits cleared.
void CMapEntity::UpdateMapObjLiquid() {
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
  // The building may be tilted, so the surface point directly at the entity's local x and y is
  // transformed whole and its world z taken.
  m_liquidHeight = (C3Vector(local.x, local.y, height) * m).z;
  // The current is a direction, so only the matrix's upper three rows apply and the translation is
  // left out.
  m_liquidNormal = C3Vector(current.x * m.a0 + current.y * m.b0 + current.z * m.c0,
                            current.x * m.a1 + current.y * m.b1 + current.z * m.c1,
                            current.x * m.a2 + current.y * m.b2 + current.z * m.c2);
}

void CMapEntity::UpdateLighting(float frameSec) {
  // A full 0..255 change takes half a second; every frame moves at least 1.
  const float steps = frameSec * 2.0f * 255.0f;
  // At 0.016 s steps is 8.16 and the channels move by 8; at 0.001 s it is 0.51 and they move by 1.
  // The cast runs only for values from 1 to below 255, so a NaN or huge frame time is not
  // converted.
  const int32_t step = steps >= 255.0f ? 255 : steps >= 1.0f ? static_cast<int32_t>(steps) : 1;
  const CImVector before = m_ambientColor;
  m_ambientColor.r = FadeChannel(m_ambientColor.r, m_targetAmbient.r, step);
  m_ambientColor.g = FadeChannel(m_ambientColor.g, m_targetAmbient.g, step);
  m_ambientColor.b = FadeChannel(m_ambientColor.b, m_targetAmbient.b, step);
  const bool moved = before.r != m_ambientColor.r || before.g != m_ambientColor.g || before.b != m_ambientColor.b;
  // Outside, once the fade has arrived, the colour follows the day's ambient directly instead of
  // chasing it in steps.
  if (!(m_location & STATICENTITY_LOC_INSIDE) && !moved) {
    const DNState* state = DayNightGetState();
    if (state) m_ambientColor = m_targetAmbient = state->ambientColor;
  }
  // A full 0..1 change takes 0.3 s, so entering terrain shadow (1 to 0.5) takes 0.15 s. A
  // non-finite time leaves the factor where it is.
  const float delta = std::isfinite(frameSec) ? frameSec * 3.3333333f : 0.0f;
  if (m_lightFactor < m_targetLightFactor)
    m_lightFactor = std::fmin(m_lightFactor + delta, m_targetLightFactor);
  else if (m_lightFactor > m_targetLightFactor)
    m_lightFactor = std::fmax(m_lightFactor - delta, m_targetLightFactor);
  if (!m_parentLinkList.Head()) UpdateLocation();
}

bool CMapEntity::GetMapObjectLocation(CMapObjDef** mapObjDef, CMapObj** mapObj, CMapObjDefGroup** defGroup,
                                      CMapObjGroup** group) const {
  // An entity on an exterior group has a group link but no inside bit, so it answers false here.
  // The outputs are written only on success.
  if (!(m_location & STATICENTITY_LOC_INSIDE)) return false;
  for (CMapBaseObjLink* link = m_parentLinkList.Head(); link; link = m_parentLinkList.Next(link)) {
    CMapBaseObj* container = static_cast<CMapBaseObj*>(link->m_ref);
    // The type bit is checked before the downcast, since a parent may also be a terrain chunk.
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
