// Field-change handlers of units and of every object's scale. Each looks its object
// up by GUID (the manager calls them for objects it holds) and reads the old word.
#include "UnitFieldHandlers.h"

#include <cstring>

#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "SErr.h"
#include "UnitClientHooks.h"

namespace {

// Byte offsets in the unit level.
const uint32_t kHealthOffset = (UNIT_FIELD_HEALTH - OBJECT_FIELD_WORDS) * 4;
const uint32_t kDisplayOffset = (UNIT_FIELD_DISPLAYID - OBJECT_FIELD_WORDS) * 4;
const uint32_t kDynamicFlagsOffset = (UNIT_DYNAMIC_FLAGS - OBJECT_FIELD_WORDS) * 4;

struct ROW {
  uint32_t offset;
  MIRRORHANDLER handler;
  int32_t first;
};
const ROW s_unitRows[] = {
    {kHealthOffset, UnitOnHealthChanged, 0},
    {kDisplayOffset, UnitOnDisplayChanged, 1},
    {kDynamicFlagsOffset, UnitOnDynamicFlagsChanged, 0},
};

uint32_t OldWord(const void* oldBytes) {
  BRASK_VALIDATE(oldBytes, "oldValue");
  uint32_t value;
  memcpy(&value, oldBytes, 4);
  return value;
}

CGUnit_C* UnitOf(uint64_t guid) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

void SyncIfActiveMover(uint64_t guid) {
  const OBJECTCLIENTHOOKS& services = ObjectClientHooks();
  if (services.activeMover && services.activeMover() == guid && UnitClientHooks().inputSyncMover)
    UnitClientHooks().inputSyncMover(MovementNow());
}

}  // namespace

int32_t UnitOnHealthChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  int32_t oldHealth = int32_t(OldWord(oldBytes));
  CGUnit_C* unit = UnitOf(guid);
  if (!unit) return 1;
  int32_t health = int32_t(unit->m_obj[UNIT_FIELD_HEALTH]);
  unit->UpdateLowHealth();
  unit->m_healthAtCreation = uint32_t(health);
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  if (hooks.signalUnitEvent) hooks.signalUnitEvent(14, guid);
  if (oldHealth > 0 && health <= 0) {
    SyncIfActiveMover(guid);
    unit->OnDeath();
  } else if (oldHealth <= 0 && health > 0) {
    SyncIfActiveMover(guid);
    unit->m_unitFlags &= ~0x1u;
    unit->RestoreUnit();
  }
  return 1;
}

int32_t UnitOnDisplayChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  if (CGUnit_C* unit = UnitOf(guid)) unit->OnDisplayChanged();
  return 1;
}

int32_t UnitOnDynamicFlagsChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  uint32_t oldFlags = OldWord(oldBytes);
  if (CGUnit_C* unit = UnitOf(guid)) unit->UpdateLootSparkle(oldFlags);
  return 1;
}

int32_t ObjectScaleFieldChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  uint32_t bits = OldWord(oldBytes);
  float oldScale;
  memcpy(&oldScale, &bits, 4);
  if (CGObject_C* object = ClntObjMgrFindObject(guid)) object->StartScaleTransition(oldScale);
  return 1;
}

void UnitRegisterFieldHandlers() {
  for (const ROW& row : s_unitRows)
    ClntObjMgrAddTypeFieldHandler(LEVEL_UNIT, row.offset, 4, row.handler, nullptr, row.first);
}

void UnitUnregisterFieldHandlers() {
  for (const ROW& row : s_unitRows) ClntObjMgrRemoveTypeFieldHandler(LEVEL_UNIT, row.offset, row.handler, nullptr);
}
