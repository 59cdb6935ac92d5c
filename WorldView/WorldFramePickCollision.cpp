// The objects' collision in the world's segment queries: game objects answer
// their model and place, except the object a running hit test looks at.
#include "CGGameObject_C.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "WorldFramePick.h"
#include "WorldQuery.h"

namespace {

uint64_t s_excludedGuid = 0;

}  // namespace

void WorldPickSetExcludedGuid(uint64_t guid) { s_excludedGuid = guid; }

int32_t ObjectCollisionCallback(uint64_t guid, uint32_t pass, CEntityQueryRecord* data) {
  if (!data || guid == s_excludedGuid) return 0;
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!object || !object->WantsPickRecord(pass) || object->GetTypeMask() != TYPEMASK_GAMEOBJECT) return 0;
  const CGGameObject_C* gameObject = static_cast<const CGGameObject_C*>(object);
  data->model = object->m_model;
  data->bounds = gameObject->m_worldBounds;
  data->scale = object->GetRenderScale();
  data->transform = object->GetLocalMatrix();
  return data->model ? 1 : 0;
}
