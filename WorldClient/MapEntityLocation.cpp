// Where an entity stands, found with the world's queries: its relink to the chunk or
// map-object group under it, its location bits, the liquid it stands in and its light
// targets, and the frame's fade of its lighting toward them.
#include "MapEntityLocation.h"

#include <cmath>

#include "DayNight.h"
#include "Map.h"
#include "MapChunk.h"
#include "MapEntity.h"
#include "MapLightRecord.h"
#include "MapObj.h"
#include "MapObjDef.h"
#include "MapObjGroupQuery.h"

// The group faces an entity stands on.
#define ENTITY_FLOOR_FACES 0x4u

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

// The channel c moved by step toward target, stopping there.
uint8_t FadeChannel(uint8_t c, uint8_t target, int32_t step) {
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
    if (!mapObj || !mapObj->m_loaded || !def->SegmentHitsBounds(start, end)) continue;
    const C3Vector l0 = start * def->m_invMat;
    const C3Vector l1 = end * def->m_invMat;
    for (CMapObjDefGroup* g = def->m_groupLinkList.Head(); g; g = def->m_groupLinkList.Next(g)) {
      const uint32_t index = static_cast<uint32_t>(g->m_groupIndex);
      if (!mapObj->SegmentHitsGroupBox(l0, l1, index)) continue;
      if (!MapObjGroupIntersectSegment(mapObj->GetGroup(index), l0, l1, t, ENTITY_FLOOR_FACES)) continue;
      *outDef = def;
      *outGroup = g;
      found = true;
    }
  }
  return found;
}

}  // namespace

void MapEntityUpdateLocation(CMapEntity* entity) {
  entity->m_flags = static_cast<uint16_t>((entity->m_flags & ~(MAPOBJ_FLAG_GROUP_LIT | MAPOBJ_FLAG_OUTDOOR_LIT)) |
                                          MAPOBJ_FLAG_RELIGHT);
  entity->m_location &= static_cast<uint8_t>(
      ~(STATICENTITY_LOC_INSIDE | ENTITY_LOC_TERRAIN_SHADOW | ENTITY_LOC_IN_LIQUID | ENTITY_LOC_LIQUID_DEEP));
  MapEntityRelink(entity);
  if (entity->m_location & STATICENTITY_LOC_INSIDE) {
    entity->UpdateMapObjLiquid();
  } else {
    // The level is what a foot's splash and a unit's depth are measured against.
    uint32_t type, tileFlag = 0;
    float level;
    C3Vector current;
    if (CMap::QueryLiquidAt(entity->m_position, &type, &level, &current, &tileFlag)) {
      entity->m_location |= ENTITY_LOC_IN_LIQUID;
      if (tileFlag) entity->m_location |= ENTITY_LOC_LIQUID_DEEP;
      entity->m_liquidType = type;
      entity->m_liquidHeight = level;
      entity->m_liquidNormal = current;
    } else {
      entity->m_liquidType = LIQUID_NONE;
    }
  }
  entity->m_targetLightFactor = 1.0f;
  if (!(entity->m_flags & MAPOBJ_FLAG_GROUP_LIT)) {
    entity->m_targetAmbient = GlobalAmbient();
    if (CMap::IsInTerrainShadow(entity->m_position)) {
      entity->m_location |= ENTITY_LOC_TERRAIN_SHADOW;
      entity->m_targetLightFactor = 0.5f;
    }
  }
}

void MapEntityRelink(CMapEntity* entity) {
  while (CMapBaseObjLink* link = entity->m_parentLinkList.Head()) CMap::FreeBaseObjLink(link);

  const C3Vector start(entity->m_position.x, entity->m_position.y, entity->m_position.z + ENTITY_PROBE_RISE);
  const C3Vector end(start.x, start.y, start.z - ENTITY_PROBE_DEPTH);
  float terrainFraction = 1.0f;
  CMapChunk* chunk = nullptr;
  const bool terrainHit = CMap::IntersectTerrainSegment(start, end, &terrainFraction, 0x100, &chunk) && chunk;

  float mapObjFraction = 1.0f;
  CMapObjDef* def = nullptr;
  CMapObjDefGroup* defGroup = nullptr;
  const bool mapObjHit = FindGroupUnder(start, end, &mapObjFraction, &def, &defGroup);
  // A floor at the terrain's own fraction belongs to the building.
  if (mapObjHit && (!terrainHit || terrainFraction >= mapObjFraction))
    entity->LinkToGroup(def, defGroup);
  else if (terrainHit)
    entity->LinkToChunk(chunk);
}

void MapEntityUpdateLighting(CMapEntity* entity, float frameSec) {
  // A full 0..255 change takes half a second; every frame moves at least 1.
  const float steps = frameSec * 2.0f * 255.0f;
  const int32_t step = steps >= 255.0f ? 255 : steps >= 1.0f ? static_cast<int32_t>(steps) : 1;
  const CImVector before = entity->m_ambientColor;
  entity->m_ambientColor.r = FadeChannel(entity->m_ambientColor.r, entity->m_targetAmbient.r, step);
  entity->m_ambientColor.g = FadeChannel(entity->m_ambientColor.g, entity->m_targetAmbient.g, step);
  entity->m_ambientColor.b = FadeChannel(entity->m_ambientColor.b, entity->m_targetAmbient.b, step);
  const bool moved = before.r != entity->m_ambientColor.r || before.g != entity->m_ambientColor.g ||
                     before.b != entity->m_ambientColor.b;
  if (!(entity->m_location & STATICENTITY_LOC_INSIDE) && !moved) {
    const DNState* state = DayNightGetState();
    if (state) entity->m_ambientColor = entity->m_targetAmbient = state->ambientColor;
  }
  const float delta = std::isfinite(frameSec) ? frameSec * 3.3333333f : 0.0f;
  if (entity->m_lightFactor < entity->m_targetLightFactor)
    entity->m_lightFactor = std::fmin(entity->m_lightFactor + delta, entity->m_targetLightFactor);
  else if (entity->m_lightFactor > entity->m_targetLightFactor)
    entity->m_lightFactor = std::fmax(entity->m_lightFactor - delta, entity->m_targetLightFactor);
  if (!entity->m_parentLinkList.Head()) MapEntityUpdateLocation(entity);
}
