// The world's side of the game objects: their entities, made, placed and removed
// for the object code.
#include <cmath>

#include "Base/Handle.h"
#include "Map.h"
#include "MapEntity.h"
#include "MapEntityLocation.h"
#include "MapGeometry.h"
#include "MapLight.h"
#include "MapMemInternal.h"
#include "MapObjGroup.h"
#include "MapPlace.h"
#include "MapPool.h"
#include "MapSceneObjs.h"
#include "Quorrel/C33Matrix.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/C4Quaternion.h"
#include "SErr.h"
#include "World.h"

#define WORLDOBJECT_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "WorldObject", __LINE__, text, 0, 1)

using NQuorrel::C33Matrix;
using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;

// Where a new entity stands until it is first placed.
#define ENTITY_UNPLACED 10000000.0f
// Scales this close to 1 leave the rotation as it is.
#define WORLDOBJECT_SCALE_EPSILON 2.3841858e-7f
// A move shorter than this (squared) does not relink an entity.
#define WORLDOBJECT_MOVE_MIN_SQ 0.001f

namespace {

// The null check comes first because the type test reads the object.
void CheckEntity(const CMapEntity* entity) {
  WORLDOBJECT_CHECK(entity, "entity");
  WORLDOBJECT_CHECK(entity->m_type & MAPOBJ_TYPE_ENTITY, "entity->GetType() & CMapBaseObj::Type_Entity");
}

// The loop ends only because FreeBaseObjLink takes the link off this list, so that Head moves on
// to the next one.
void FreeParentLinks(CMapBaseObj* obj) {
  while (CMapBaseObjLink* link = obj->m_parentLinkList.Head()) CMap::FreeBaseObjLink(link);
}

}  // namespace

// AddEntity and AddDoodad allocate from these pools, so this must hold before either is called.
bool CWorld::HasPools() { return g_mapPools.created; }

// The entity takes its own reference on the model, which RemoveObject gives back. It is listed at
// once but not placed; SetObjectTransform does that.
CMapEntity* CWorld::AddEntity(uint32_t guidLow, uint32_t guidHigh, void* user, HMODEL model, uint32_t flags) {
  CMapEntity* entity = PoolAlloc<CMapEntity>(g_mapPools.entity);
  if (model) entity->m_model = HandleAddRef(model);
  entity->m_ownerValues[0] = guidLow;
  entity->m_ownerValues[1] = guidHigh;
  entity->m_user = user;
  // So far out that the first real transform counts as a move: placed at the origin, the squared
  // distance is 3e14, far above WORLDOBJECT_MOVE_MIN_SQ.
  entity->m_position = C3Vector(ENTITY_UNPLACED, ENTITY_UNPLACED, ENTITY_UNPLACED);
  entity->m_scale = 1.0f;
  entity->m_lightFactor = 1.0f;
  if (flags & 0x1u) entity->m_location |= ENTITY_LOC_QUERYABLE;
  // This bit is inverted: flags of 0 give an entity that takes the map's lights but is not
  // queryable.
  if (!(flags & 0x2u)) entity->m_lightFlags |= ENTITY_LIGHT_MAP_LIGHTS;
  if (CMap::s_globalLight) entity->m_ambientColor = entity->m_directColor = CMap::s_globalLight->m_light.m_ambColor;
  CMap::s_entityList.LinkNode(entity, BTPL_LINK_BEFORE);
  return entity;
}

void CWorld::RemoveObject(CMapBaseObj* obj) {
  WORLDOBJECT_CHECK(obj, "entity");
  WORLDOBJECT_CHECK(obj->m_type & (MAPOBJ_TYPE_ENTITY | MAPOBJ_TYPE_DOODADDEF),
                    "CWorld::RemoveObject(): unhandled type");
  FreeParentLinks(obj);
  if (obj->m_type & MAPOBJ_TYPE_DOODADDEF) {
    // A doodad from AddObject holds a count and stays alive here until ReleaseObject drops it;
    // AddDoodad takes none, so its doodads go at once.
    if (!obj->m_refCount) ReleaseDoodadDef(static_cast<CMapDoodadDef*>(obj));
    return;
  }
  CMapEntity* entity = static_cast<CMapEntity*>(obj);
  if (entity->m_model) HandleRelease(entity->m_model);
  entity->m_model = nullptr;
  PoolFree(g_mapPools.entity, entity);
}

// Takes position, scale and rotation from the transform, then the bounds and, for an entity that
// moved, its map location. The transform must not be null; localBox may be.
void CWorld::SetObjectTransform(CMapBaseObj* obj, const C44Matrix* transform, const CAaBox* localBox) {
  WORLDOBJECT_CHECK(obj, "baseObj");
  WORLDOBJECT_CHECK(obj->m_type & (MAPOBJ_TYPE_ENTITY | MAPOBJ_TYPE_DOODADDEF),
                    "baseObj->GetType() & (CMapBaseObj::Type_Entity | CMapBaseObj::Type_DoodadDef)");
  const C44Matrix& m = *transform;
  const C3Vector position(m.d0, m.d1, m.d2);
  // Measured before m_position is overwritten. The limit is on the squared length: a shift of 0.03
  // (0.0009) is no move, one of 0.04 (0.0016) is.
  const C3Vector d = position - obj->m_position;
  const bool moved = d.x * d.x + d.y * d.y + d.z * d.z >= WORLDOBJECT_MOVE_MIN_SQ;
  obj->m_position = position;

  C33Matrix rotation(m.a0, m.a1, m.a2, m.b0, m.b1, m.b2, m.c0, m.c1, m.c2);
  // Only the first row is measured, so the scale is taken to be uniform. A row of (0, 2, 0) gives
  // 2, and dividing by it leaves the pure rotation the quaternion needs.
  float scale = std::sqrt(m.a0 * m.a0 + m.a1 * m.a1 + m.a2 * m.a2);
  // The server's scale may be 0 or not a number: such an object keeps scale 1 and
  // no rotation rather than a matrix that cannot be undone.
  if (!(scale >= WORLDOBJECT_SCALE_EPSILON) || !std::isfinite(scale)) {
    scale = 1.0f;
    rotation = C33Matrix();
  } else if (std::fabs(scale - 1.0f) >= WORLDOBJECT_SCALE_EPSILON) {
    rotation *= 1.0f / scale;
  }
  obj->m_scale = scale;
  const NQuorrel::C4Quaternion q = NQuorrel::C4Quaternion::FromMatrix(rotation);
  obj->m_record = NQuorrel::C4Vector(q.x, q.y, q.z, q.w);

  // A missing box, or one flat or inverted on any axis, counts as none, and the sphere shrinks to
  // a point at the position.
  if (localBox && localBox->min.x < localBox->max.x && localBox->min.y < localBox->max.y &&
      localBox->min.z < localBox->max.z) {
    TransformBoundingBox(m, *localBox, &obj->m_bounds);
    obj->m_sphereCenter = (obj->m_bounds.min + obj->m_bounds.max) * 0.5f;
    // Half the diagonal of the world box: 2 by 4 by 4 gives r = (1, 2, 2) and a radius of 3.
    const C3Vector r = obj->m_bounds.max - obj->m_sphereCenter;
    obj->m_sphereRadius = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  } else {
    obj->m_sphereCenter = position;
    obj->m_sphereRadius = 0.0f;
  }
  if (obj->m_type & MAPOBJ_TYPE_DOODADDEF) {
    // A doodad is drawn through its world matrix: it follows the transform.
    static_cast<CMapDoodadDef*>(obj)->m_mat = m;
    return;
  }
  // Comes last, so that relinking finds the new position, scale and bounds in place.
  if (moved) MapEntityUpdateLocation(static_cast<CMapEntity*>(obj));
}

void CWorld::UpdateEntity(CMapEntity* entity) {
  CheckEntity(entity);
  MapEntityUpdateLighting(entity, s_tickTimeSec);
}

// Gives the masked bit itself, not 0 or 1, so test it only against zero.
int32_t CWorld::IsEntityInMapObject(CMapEntity* entity) {
  CheckEntity(entity);
  return entity->m_location & STATICENTITY_LOC_INSIDE;
}

// An entity in no building answers 1. Inside one, the answer is its group's 0x8000 flag, or 0 when
// the group cannot be found.
int32_t CWorld::IsEntityOutsideFlaggedGroup(CMapEntity* entity) {
  CheckEntity(entity);
  if (!(entity->m_location & STATICENTITY_LOC_INSIDE)) return 1;
  CMapObjDef* def;
  CMapObj* mapObj;
  CMapObjDefGroup* defGroup;
  CMapObjGroup* group;
  if (!entity->GetMapObjectLocation(&def, &mapObj, &defGroup, &group)) return 0;
  return (group->m_flags & 0x8000u) ? 1 : 0;
}

// As in the queries below, only the kind is checked here; the result comes from the entity itself.
bool CWorld::GetEntityMapObjAreaName(CMapEntity* entity, const char** name) {
  CheckEntity(entity);
  return entity->GetMapObjectAreaName(name);
}

bool CWorld::GetEntityGroupName(CMapEntity* entity, const char** name, int32_t* groupIndex) {
  CheckEntity(entity);
  return entity->GetMapObjectGroupName(name, groupIndex);
}

bool CWorld::GetEntityMapObjFileName(CMapEntity* entity, const char** name) {
  CheckEntity(entity);
  return entity->GetMapObjectFileName(name);
}

bool CWorld::GetEntityMinimapQuads(CMapEntity* entity, const CAaBox& box, MAPOBJMINIMAPQUAD* quads, uint32_t capacity,
                                   uint32_t* count) {
  CheckEntity(entity);
  return entity->CollectMinimapQuads(box, quads, capacity, count);
}

bool CWorld::GetEntityMapObjIds(CMapEntity* entity, int32_t* mapObjId, uint32_t* nameHash, int32_t* groupIndex) {
  CheckEntity(entity);
  return entity->GetMapObjectIds(mapObjId, nameHash, groupIndex);
}

bool CWorld::GetEntityMapObjMatrices(CMapEntity* entity, C44Matrix* world, C44Matrix* inverse) {
  CheckEntity(entity);
  return entity->GetMapObjectMatrices(world, inverse);
}

bool CWorld::GetEntityMapObjAreaRecords(CMapEntity* entity, const WMOAreaTableRec** groupRecord,
                                        const WMOAreaTableRec** mapObjRecord) {
  CheckEntity(entity);
  return entity->GetMapObjectAreaRecords(groupRecord, mapObjRecord);
}
