#include "ClientUnitScriptHooks.h"

#include "CGItem_C.h"
#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerWords.h"

namespace {

CGObject_C* Object(uint64_t guid) {
  return guid && ClntObjMgrGetCurrent() ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
}

CGUnit_C* Unit(uint64_t guid) {
  CGObject_C* object = Object(guid);
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

uint32_t Word(const CGObject_C* object, uint32_t index) {
  return object && index < object->m_fieldWords ? object->m_obj[index] : 0;
}

uint64_t Guid(const CGObject_C* object, uint32_t index) {
  return uint64_t(Word(object, index)) | (uint64_t(Word(object, index + 1)) << 32);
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

int32_t ItemClass(uint64_t player, uint32_t slot) {
  CGObject_C* object = Object(player);
  if (!object || !object->IsA(TYPEMASK_PLAYER) || slot >= 23) return -1;
  uint32_t index = ObjectLevelByteBase(LEVEL_PLAYER) / 4 + PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot;
  CGObject_C* item = Object(Guid(object, index));
  return item && item->IsA(TYPEMASK_ITEM) ? int32_t(static_cast<CGItem_C*>(item)->GetItemClass()) : -1;
}

}  // namespace

void ClientUnitScriptHooks(GAMEUIWORLDHOOKS* ui) {
  ui->unitSkill = Skill;
  ui->inventoryItemClass = ItemClass;
}
