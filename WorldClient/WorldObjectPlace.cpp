// The world's side of game objects shown as placements: buildings and models placed
// by name (doors, chests, transports), scripted doodads placed by their transform,
// and what the object code asks of them (loading, moving, animating, containment,
// bounds, queries) until it releases them.
#include <cmath>
#include <cstring>

#include "Base/Handle.h"
#include "Map.h"
#include "MapEntity.h"
#include "MapMemInternal.h"
#include "MapObj.h"
#include "MapPlace.h"
#include "MapPool.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelCollision.h"
#include "Model/Render/ModelRender.h"
#include "SErr.h"
#include "World.h"

#define WORLDOBJECT_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "WorldObject", __LINE__, text, 0, 1)

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;

namespace {

// The smallest scale a transform may carry.
const float kMinScale = 2.3841858e-7f;

bool IsMapObjDef(const CMapBaseObj* obj) { return (obj->m_type & MAPOBJ_TYPE_MAPOBJDEF) != 0; }
bool IsDoodadDef(const CMapBaseObj* obj) { return (obj->m_type & MAPOBJ_TYPE_DOODADDEF) != 0; }

// The facing a placement by name was last placed with (its rotation about Z).
float FacingOf(const C44Matrix& m) { return std::atan2(m.a1, m.a0); }

// The placement update of the object's kind at its position and facing.
void PlaceObject(CMapBaseObj* obj, const C3Vector& position, float facing) {
  // An object of neither kind is left as it is, without a report.
  if (IsMapObjDef(obj)) {
    PlaceMapObjDef(static_cast<CMapObjDef*>(obj), position, facing);
  } else if (IsDoodadDef(obj)) {
    PlaceDoodadDef(static_cast<CMapDoodadDef*>(obj), position, facing);
  }
}

// Null is checked first because the kind test reads the object. The texts are passed in so that
// each caller reports its own names.
void CheckDoodad(const CMapBaseObj* doodad, const char* nullText, const char* typeText) {
  WORLDOBJECT_CHECK(doodad, nullText);
  WORLDOBJECT_CHECK(IsDoodadDef(doodad), typeText);
}

}  // namespace

// The name alone picks the kind. userA, userB and createArg matter only to map objects. The object
// comes back with one more count, to be given back by one ReleaseObject.
CMapBaseObj* CWorld::AddObject(const char* name, const C3Vector* position, float facing, int32_t userA, int32_t userB,
                               int32_t createArg, int32_t placeNow, uint32_t ownerLow, uint32_t ownerHigh) {
  CMapBaseObj* obj;
  // The test is case-sensitive: "Door.wmo" becomes a map object, a name without ".wmo" a doodad.
  if (std::strstr(name, ".wmo")) {
    CMapObjDef* def = CreateMapObjDefFromName(name, position, facing, createArg);
    WORLDOBJECT_CHECK(def, "mapObjDef");
    def->m_ownerValues[0] = ownerLow;
    def->m_ownerValues[1] = ownerHigh;
    def->m_userA = static_cast<uint32_t>(userA);
    def->m_userB = static_cast<uint32_t>(userB);
    CMapBaseObjLink* link = CMap::AllocBaseObjLink(def);
    CMap::s_mapObjDefLinkList.LinkNode(link, BTPL_LINK_BEFORE);
    obj = def;
  } else {
    CMapDoodadDef* def = CreateDoodadDefFromName(name, position, facing);
    WORLDOBJECT_CHECK(def, "doodadDef");
    def->m_ownerValues[0] = ownerLow;
    def->m_ownerValues[1] = ownerHigh;
    obj = def;
  }
  if (placeNow) PlaceObject(obj, *position, facing);
  ++obj->m_refCount;
  return obj;
}

// A map object is loaded once its groups are. An object with no model has nothing to wait for and
// counts as loaded too.
bool CWorld::IsObjectLoaded(CMapBaseObj* obj) {
  WORLDOBJECT_CHECK(obj, "baseObj");
  if (IsMapObjDef(obj)) {
    CMapObj* mapObj = static_cast<CMapObjDef*>(obj)->m_mapObj;
    WORLDOBJECT_CHECK(mapObj, "mapObj");
    return mapObj->AllGroupsLoaded();
  }
  HMODEL model = static_cast<CMapStaticEntity*>(obj)->m_model;
  return !model || ModelIsLoaded(model, 1);
}

// With setPosition 0, position and facing are ignored, and position may be null.
void CWorld::MoveObject(CMapBaseObj* obj, const C3Vector* position, float facing, int32_t setPosition) {
  WORLDOBJECT_CHECK(obj, "baseObj");
  if (setPosition) {
    PlaceObject(obj, *position, facing);
    return;
  }
  // The same place again: what loaded since is taken into the bounds and links.
  if (IsMapObjDef(obj)) {
    // The facing comes back from the matrix's first row: a0 = 0 and a1 = 2 give atan2(2, 0), about
    // 1.571. A uniform scale multiplies both and cancels out, so placing again does not turn the
    // object.
    PlaceObject(obj, obj->m_position, FacingOf(static_cast<CMapObjDef*>(obj)->m_mat));
  } else if (IsDoodadDef(obj)) {
    PlaceObject(obj, obj->m_position, FacingOf(static_cast<CMapDoodadDef*>(obj)->m_mat));
  }
}

// A map object passes the sequence on to its doodads. A doodad or entity plays it on its own
// model, and without one the call does nothing.
void CWorld::SetObjectSequence(CMapBaseObj* obj, int32_t sequence, int32_t arg) {
  WORLDOBJECT_CHECK(obj, "baseObj");
  if (IsMapObjDef(obj)) {
    static_cast<CMapObjDef*>(obj)->SetDoodadSequence(static_cast<uint32_t>(sequence), static_cast<uint32_t>(arg));
    return;
  }
  if (!(obj->m_type & (MAPOBJ_TYPE_DOODADDEF | MAPOBJ_TYPE_ENTITY))) return;
  HMODEL model = static_cast<CMapStaticEntity*>(obj)->m_model;
  if (model) ModelSetSequence(model, static_cast<uint32_t>(sequence), static_cast<uint32_t>(arg));
}

void CWorld::SetObjectSequenceDoneCallback(CMapBaseObj* obj, ANIMDONECALLBACK callback, void* user) {
  WORLDOBJECT_CHECK(obj, "baseObj");
  if (IsMapObjDef(obj)) {
    static_cast<CMapObjDef*>(obj)->SetDoodadSequenceDoneCallback(callback, user);
    return;
  }
  if (!(obj->m_type & (MAPOBJ_TYPE_DOODADDEF | MAPOBJ_TYPE_ENTITY))) return;
  HMODEL model = static_cast<CMapStaticEntity*>(obj)->m_model;
  // With no user given, the callback gets the model handle instead. The map object branch passes
  // user on as it is, null included.
  if (model) ModelSetSequenceDoneCallback(model, callback, user ? user : static_cast<void*>(model));
}

// The point is not transformed here, so it must already be in the space of the map object or
// model.
bool CWorld::IsPointInObject(CMapBaseObj* obj, const C3Vector* point) {
  WORLDOBJECT_CHECK(obj, "baseObj");
  if (IsMapObjDef(obj)) {
    CMapObj* mapObj = static_cast<CMapObjDef*>(obj)->m_mapObj;
    WORLDOBJECT_CHECK(mapObj, "((CMapObjDef*)baseObj)->mapObj");
    return mapObj->InsideConvexVolume(*point);
  }
  HMODEL model = static_cast<CMapStaticEntity*>(obj)->m_model;
  // Until the model is loaded there are no bounds to test, so the point counts as outside.
  if (!model || !ModelIsLoaded(model, 0)) return false;
  CAaBox box;
  ModelGetCollisionBounds(model, &box);
  // A point on a face of the box counts as inside.
  const C3Vector& p = *point;
  return p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y && p.z >= box.min.z &&
         p.z <= box.max.z;
}

// Gives the box of the map object or model itself; the placement's position and scale are not
// applied here.
void CWorld::GetObjectBounds(CMapBaseObj* obj, CAaBox* box) {
  WORLDOBJECT_CHECK(obj, "baseObj");
  if (IsMapObjDef(obj)) {
    CMapObj* mapObj = static_cast<CMapObjDef*>(obj)->m_mapObj;
    WORLDOBJECT_CHECK(mapObj, "mapObjDef->mapObj");
    *box = mapObj->GetBoundingBox();
    return;
  }
  // A model-less doodad has no extent.
  *box = CAaBox();
  HMODEL model = static_cast<CMapStaticEntity*>(obj)->m_model;
  if (model) ModelGetBoundingBox(model, box);
}

void CWorld::SetObjectQueryable(CMapBaseObj* obj, int32_t queryable) {
  WORLDOBJECT_CHECK(obj, "baseObj");
  if (queryable) {
    // The flag is stored the other way round: set means hidden. The cast narrows the complement,
    // an int, back to 16 bits.
    obj->m_flags &= uint16_t(~MAPOBJ_FLAG_QUERY_HIDDEN);
  } else {
    obj->m_flags |= MAPOBJ_FLAG_QUERY_HIDDEN;
  }
}

// Drops one count and releases the object when none is left. After true the pointer must not be
// used again; false means counts remain or the kind is not released here.
bool CWorld::ReleaseObject(CMapBaseObj* obj) {
  WORLDOBJECT_CHECK(obj, "baseObj");
  while (CMapBaseObjLink* link = obj->m_parentLinkList.Head()) CMap::FreeBaseObjLink(link);
  // The test keeps a count of 0 from going below zero; such an object, as AddDoodad makes, is
  // released by the first call.
  if (obj->m_refCount) --obj->m_refCount;
  if (obj->m_refCount) return false;
  if (IsMapObjDef(obj)) {
    ReleaseMapObjDef(static_cast<CMapObjDef*>(obj));
    return true;
  }
  if (IsDoodadDef(obj)) {
    ReleaseDoodadDef(static_cast<CMapDoodadDef*>(obj));
    return true;
  }
  return false;
}

// Places a doodad by a full matrix instead of a facing. The first argument is not used, the model
// gets a reference of its own, and no count is taken.
CMapDoodadDef* CWorld::AddDoodad(uint32_t, HMODEL model, const C44Matrix* transform, uint32_t flags) {
  CMapDoodadDef* def = PoolAlloc<CMapDoodadDef>(g_mapPools.doodadDef);
  WORLDOBJECT_CHECK(def, "doodad");
  def->m_type |= MAPOBJ_TYPE_GAMEOBJECT;
  if (model) def->m_model = HandleAddRef(model);
  if (flags & 0x1u) def->m_location |= DOODADDEF_LOC_QUERYABLE;
  if (!(flags & 0x2u)) def->m_lightFlags |= DOODADDEF_LIGHT_MAP_LIGHTS;
  if (flags & 0x4u) def->m_location |= DOODADDEF_LOC_SCRIPTED;
  def->m_flags = MAPOBJ_FLAG_RELIGHT;
  def->m_mat = *transform;
  // As in CWorld::SetObjectTransform: a scale of 0 or not a number from the server is 1.
  const float scale = C3Vector(transform->a0, transform->a1, transform->a2).Mag();
  // NaN fails the first comparison; infinity passes it and is caught by isfinite.
  def->m_scale = (scale >= kMinScale && std::isfinite(scale)) ? scale : 1.0f;
  def->m_position = C3Vector(transform->d0, transform->d1, transform->d2);
  UpdateDoodadDefBounds(def);
  // Listed with the map's doodads, so the map's unload finds whatever is left.
  CMap::s_doodadDefHash.LinkNode(def, BTPL_LINK_BEFORE);
  g_doodadDefUpdateList.LinkNode(def, BTPL_LINK_BEFORE);
  return def;
}

// No reference is added: a caller that keeps the handle must take its own.
HMODEL CWorld::GetDoodadModel(CMapDoodadDef* doodad) {
  CheckDoodad(doodad, "entity", "entity->GetType() & CMapBaseObj::Type_DoodadDef");
  return doodad->m_model;
}

void CWorld::SetDoodadCallback(CMapDoodadDef* doodad, void (*callback)(void* user, const C44Matrix& world),
                               void* user) {
  CheckDoodad(doodad, "doodad", "doodad->GetType() & CMapBaseObj::Type_DoodadDef");
  // Both are kept in the doodad, so user must stay valid as long as the callback is set.
  doodad->m_renderCB = callback;
  doodad->m_renderUser = user;
}
