#include <new>

#include "GameObjectTypeClasses.h"
#include "SMem.h"

// Until lifts and ships run, a map object keeps the base behaviour: it stands at
// its field position.
CGGameObject_C_TypeBase* GameObjectCreateMapObjBehaviour(CGGameObject_C* owner, uint32_t) {
  return new (SMemAlloc(sizeof(CGGameObject_C_TypeBase), __FILE__, __LINE__)) CGGameObject_C_TypeBase(owner);
}
