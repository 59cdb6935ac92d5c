/*
 * Turns guids and objects into units, giving null for anything else, and unpacks the weapon a unit
 * visibly holds in a hand.
 */
#include "UnitCombatInternal.h"

#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "UnitCombat.h"

CGUnit_C* UnitCombatUnitPtr(uint64_t guid) {
  return UnitCombatAsUnit(guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr);
}

CGUnit_C* UnitCombatAsUnit(CGObject_C* object) {
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

CGUnit_C* UnitCombatFindUnit(uint64_t guid) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

// Without a displayed weapon it returns false and leaves out unwritten, so callers must test the
// result first.
bool UnitCombatHandItem(const CGUnit_C& unit, uint32_t hand, UNITCOMBATWEAPON* out) {
  if (!unit.GetWeaponDisplayId(hand)) return false;
  uint32_t info = unit.m_obj[UNIT_VIRTUAL_ITEM_INFO + 2 * hand];
  out->itemClass = info & 0xFF;
  out->subClass = (info >> 8) & 0xFF;
  out->inventoryType = (info >> 24) & 0xFF;
  return true;
}
