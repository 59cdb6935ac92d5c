// The world's questions about one entity: the ground type under it and the liquids
// around it for the water sounds.
#include <cfloat>

#include "MapDoodadDef.h"
#include "MapEntity.h"
#include "MapObj.h"
#include "MapObjDef.h"
#include "MapObjFile.h"
#include "MapObjGroup.h"
#include "MapObjGroupQuery.h"
#include "MapQueries.h"
#include "SErr.h"
#include "WorldLiquid.h"
#include "WorldQueries.h"
#include "WorldQuery.h"
#include "WorldState.h"

using NQuorrel::C3Vector;

namespace {

// The span below and above the entity the ground-type segment covers.
const float kGroundSpan = 1.0f / 3.0f;
// Building faces the placement-wide ground test leaves out (and the group filter).
const uint32_t kGroundFaces = CWorldState::WQF_mapObjGeometry;
const uint32_t kGroundGroupFilter = 0x2000u;
// Below this many portals of an exterior group the terrain liquids are searched too.
const uint32_t kLiquidSoundsExteriorDepth = 1;

// The game objects' entity query, registered from above (WorldQuery.h).
ENTITYQUERYCALLBACK s_entityQuery = nullptr;

void CheckEntity(CMapEntity* entity) {
  BRASK_VALIDATE(entity, "entity");
  BRASK_VALIDATE(entity->m_type & MAPOBJ_TYPE_ENTITY, "entity->GetType() & CMapBaseObj::Type_Entity");
}

// The ground type of a building face's material. Faces and materials come from the
// file: a face or material id past the lists names no ground.
bool FaceGroundType(const CMapObj* mapObj, const CMapObjGroup* group, uint32_t face, int32_t* groundType) {
  if (!group->m_polyList || face >= group->m_polyCount) return false;
  const uint32_t material = group->m_polyList[face].materialId;
  if (!mapObj->m_materialList || material >= mapObj->m_materialCount) return false;
  *groundType = static_cast<int32_t>(mapObj->m_materialList[material].groundType);
  return true;
}

}  // namespace

void WorldQuerySetEntityQuery(ENTITYQUERYCALLBACK query) { s_entityQuery = query; }
ENTITYQUERYCALLBACK WorldQueryEntityQuery() { return s_entityQuery; }

bool CWorldQueries::GetEntityGroundType(CMapEntity* entity, int32_t* groundType) {
  CheckEntity(entity);
  const C3Vector above(entity->m_position.x, entity->m_position.y, entity->m_position.z + kGroundSpan);
  const C3Vector below(entity->m_position.x, entity->m_position.y, entity->m_position.z - kGroundSpan);
  if (entity->m_location & STATICENTITY_LOC_INSIDE) {
    CMapObjDef* def;
    CMapObj* mapObj;
    CMapObjDefGroup* defGroup;
    CMapObjGroup* group;
    if (!entity->GetMapObjectLocation(&def, &mapObj, &defGroup, &group)) return false;
    float t = 1.0f;
    QueryBatchReset();
    if (!MapObjGroupIntersectSegment(group, above * def->m_invMat, below * def->m_invMat, &t,
                                     MapObjQueryMask(kGroundFaces, false)))
      return false;
    const SQueryBatch& batch = QueryBatchAt(0);
    if (!batch.faceAttrs || !batch.triangleCount) return false;
    return FaceGroundType(mapObj, group, batch.faceAttrs[0], groundType);
  }
  float t = 1.0f;
  CMapObjSegmentHit hit;
  CMapObj* mapObj = nullptr;
  if (CMapQueries::IntersectMapObjDefs(above, below, kGroundFaces, kGroundGroupFilter, &t, &hit, &mapObj, nullptr) &&
      mapObj && hit.group)
    return FaceGroundType(mapObj, hit.group, hit.polyIndex, groundType);
  uint32_t terrainType = 0;
  if (!CMapQueries::GetGroundTypeAt(entity->m_position, &terrainType)) return false;
  *groundType = static_cast<int32_t>(terrainType);
  return true;
}

int32_t CWorldQueries::QueryLiquidSounds(CMapEntity* entity, float radius, int32_t* present, C3Vector* deltas) {
  BRASK_VALIDATE(present, "lbool");
  BRASK_VALIDATE(deltas, "ldelta");
  BRASK_VALIDATE(radius > 0.0f && radius < 16.0f, "radius > 0.0f && radius < 16");
  CheckEntity(entity);
  float distSq[LIQUID_SOUND_TYPES];
  for (uint32_t i = 0; i < LIQUID_SOUND_TYPES; ++i) {
    present[i] = 0;
    distSq[i] = FLT_MAX;
  }
  const LIQUIDSOUNDS out{present, deltas, distSq};
  if (entity->m_location & STATICENTITY_LOC_INSIDE) {
    uint32_t exteriorDepth = LIQUID_SOUND_NO_EXTERIOR;
    MapEntityQueryLiquidSounds(entity, out, &exteriorDepth);
    // Deep inside a building the outdoor water is not heard.
    if (exteriorDepth > kLiquidSoundsExteriorDepth) return 1;
  }
  QueryTerrainLiquidSounds(entity->m_position, radius, out);
  return 1;
}
