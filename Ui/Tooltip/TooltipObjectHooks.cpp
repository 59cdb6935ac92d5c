// The program's answers to the item, unit, object and corpse builders: the object
// manager's objects and the party.
#include "TooltipObjectHooks.h"

#include "CGGameObject_C.h"
#include "CGItem_C.h"
#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "Tooltip.h"
#include "TooltipContentInternal.h"

namespace {

// A zero guid, or no current object manager, gives null before any lookup is made.
CGObject_C* Object(uint64_t guid) {
  return guid && ClntObjMgrGetCurrent() ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
}

template <class T>
T* As(uint64_t guid, uint32_t typeMask) {
  // The mask test must come before the cast: static_cast checks nothing at run time, so an object
  // of another type has to end as null here.
  CGObject_C* object = Object(guid);
  return object && object->IsA(typeMask) ? static_cast<T*>(object) : nullptr;
}

CGGameObject_C* GameObject(uint64_t guid) { return As<CGGameObject_C>(guid, TYPEMASK_GAMEOBJECT); }

// False means either no such game object or a lock that doesn't stop the player. Without an
// object, check is left untouched, so read it only after true.
bool CheckLock(uint64_t guid, TOOLTIPLOCKCHECK* check) {
  const CGGameObject_C* object = GameObject(guid);
  return object && object->IsLockedForPlayer(&check->spell, &check->skill, &check->required, &check->keyItem, nullptr);
}

TOOLTIPOBJECTHOOKS ProgramHooks() {
  TOOLTIPOBJECTHOOKS h = {};
  h.objectLock = [](uint64_t guid) { return GameObject(guid) ? GameObject(guid)->GetLockRecord() : nullptr; };
  h.objectCheckLock = CheckLock;
  h.objectLockActionApplies = [](uint64_t guid, uint32_t action) {
    return GameObject(guid) && GameObject(guid)->IsLockActionApplicable(action);
  };
  return h;
}

TOOLTIPOBJECTHOOKS s_hooks = ProgramHooks();

}  // namespace

// The whole table is replaced, not merged: an entry left null in the caller's table stays null and
// doesn't fall back to the program's.
void TooltipObjectSetHooks(const TOOLTIPOBJECTHOOKS* hooks) { s_hooks = hooks ? *hooks : ProgramHooks(); }

const TOOLTIPOBJECTHOOKS& TooltipObjects() { return s_hooks; }
