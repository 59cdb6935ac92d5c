/*
 * Answers a script's question about a unit's skill by turning its GUID into a live unit object.
 */
#include "ClientUnitScriptHooks.h"

#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"

namespace {

CGObject_C* Object(uint64_t guid) {
  // A GUID of 0 or no current object manager gives null before any lookup.
  return guid && ClntObjMgrGetCurrent() ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
}

CGUnit_C* Unit(uint64_t guid) {
  CGObject_C* object = Object(guid);
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

bool Skill(uint64_t guid, uint32_t which, int32_t* rank, int32_t* modifier) {
  CGUnit_C* unit = Unit(guid);
  if (!unit) return false;
  uint32_t skill = 0, value = 0;
  // Selector 2 reads the current spell's skill; other values are passed on.
  uint32_t found =
      which == 2 ? unit->GetCurrentSpellSkillInfo(&skill, &value) : unit->GetSpellSkillInfo(which, &skill, &value);
  *rank = int32_t(skill);
  *modifier = int32_t(value);
  return found != 0;
}

}  // namespace

void ClientUnitScriptHooks(GAMEUIWORLDHOOKS* ui) { ui->unitSkill = Skill; }
