/*
 * Answers the sound layer's position question through a one-entry hook table that lives as long as
 * the program.
 */
#include "ObjectSoundPosition.h"

#include "CGObject_C.h"
#include "ObjectMgrClient.h"
#include "Os/W32/OsSound.h"

namespace {

// The sound layer asks by the GUID's halves.
bool ObjectPosition(uint32_t low, uint32_t high, NQuorrel::C3Vector* position, uint32_t) {
  const uint64_t guid = (uint64_t(high) << 32) | low;
  // A zero GUID or no current manager skips the lookup and ends in false.
  CGObject_C* object = guid && ClntObjMgrGetCurrent() ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
  if (!object) return false;
  *position = object->GetPosition();
  return true;
}

}  // namespace

const OSSOUNDHOOKS* ObjectSoundHooks() {
  static const OSSOUNDHOOKS s_hooks = {ObjectPosition};
  return &s_hooks;
}
