/*
 * Looks the object up by GUID on every call, so no pointer is kept between calls.
 */
#include "GameUIObjects.h"

#include "CGObject_C.h"
#include "GameUIServices.h"
#include "ObjectClasses.h"

namespace {

// The type test must come before the static_cast, which checks nothing itself.
CGUnit_C* Unit(uint64_t guid) {
  CGObject_C* object = GameUIObject(guid);
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

}  // namespace

// On false xyz is left unwritten.
bool GameUIObjectPosition(uint64_t guid, float xyz[3]) {
  const CGObject_C* object = GameUIObject(guid);
  if (!object) return false;
  const NQuorrel::C3Vector at = object->GetPosition();
  xyz[0] = at.x;
  xyz[1] = at.y;
  xyz[2] = at.z;
  return true;
}

const char* GameUIObjectName(uint64_t guid) {
  const CGObject_C* object = GameUIObject(guid);
  return object ? object->GetName() : nullptr;
}

// Watches are counted, so each true needs its own false later.
void GameUIUnitScriptWatch(uint64_t guid, bool watch) {
  CGUnit_C* unit = Unit(guid);
  if (!unit) return;
  if (watch)
    unit->AddScriptWatch();
  else
    unit->ReleaseScriptWatch();
}

void GameUIUnitNameDirty(uint64_t guid) {
  if (CGUnit_C* unit = Unit(guid)) unit->MarkPlayerNameDirty();
}
