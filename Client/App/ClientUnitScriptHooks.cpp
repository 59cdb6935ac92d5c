#include "ClientUnitScriptHooks.h"

#include "DBCacheInstances.h"
#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"

namespace {

CGObject_C* Object(uint64_t guid) {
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
  uint32_t found =
      which == 2 ? unit->GetCurrentSpellSkillInfo(&skill, &value) : unit->GetSpellSkillInfo(which, &skill, &value);
  *rank = int32_t(skill);
  *modifier = int32_t(value);
  return found != 0;
}

// A name record the interface waited for arrived: its caller hears of it.
int32_t OnNameRecord(uint32_t, const uint64_t* guid, uintptr_t arrived, int32_t found) {
  if (found && guid && arrived) reinterpret_cast<void (*)(uint64_t)>(arrived)(*guid);
  return 0;
}

bool NameRaceSex(uint64_t guid, void (*arrived)(uint64_t), uint32_t* race, uint32_t* sex) {
  const NameCache* record = g_nameCache.GetRecord(guid, nullptr, nullptr, 0);
  if (!record && arrived) {
    // One waiting request per caller however often it asks.
    uintptr_t user = reinterpret_cast<uintptr_t>(arrived);
    g_nameCache.CancelCallback(guid, OnNameRecord, user);
    record = g_nameCache.GetRecord(guid, &guid, OnNameRecord, user);
  }
  if (!record) return false;
  *race = record->m_race;
  *sex = record->m_sex;
  return true;
}

}  // namespace

void ClientUnitScriptHooks(GAMEUIWORLDHOOKS* ui) {
  ui->unitSkill = Skill;
  ui->nameRaceSex = NameRaceSex;
}
