// How a unit stands to the active player, in the classes the combat log and the
// voice macros sort events by.
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "UnitClientHooks.h"
#include "UnitReaction.h"

namespace {

const uint32_t kFlagPlayerControlled = 0x8;

// A GUID fills two consecutive words, the low half first.
uint64_t Guid64(const CGObject_C* object, uint32_t word) {
  return uint64_t(object->m_obj[word]) | (uint64_t(object->m_obj[word + 1]) << 32);
}

// The charmer, or the creator when nothing charms the unit.
uint64_t OwnerOf(const CGObject_C* unit) {
  uint64_t charmer = Guid64(unit, UNIT_FIELD_CHARMEDBY);
  return charmer ? charmer : Guid64(unit, UNIT_FIELD_CREATEDBY);
}

// Without the party hook nobody counts as a member.
bool IsPartyMember(uint64_t guid) {
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  return guid && hooks.partyIsMemberOrSelf && hooks.partyIsMemberOrSelf(guid);
}

// Null for a zero GUID, an object that is not present, or one that is not a unit.
const CGObject_C* UnitOf(uint64_t guid) {
  const CGObject_C* object = guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
  return object && object->IsA(TYPEMASK_UNIT) ? object : nullptr;
}

}  // namespace

uint32_t CGPlayer_C::GetRelationClass(uint64_t guid) const {
  return guid == GetGUID() ? 0 : GetRelationClass(guid, UnitOf(guid));
}

// The first match wins, so the order of the tests is part of the result: 0 self, 1 owned by self,
// 2 party, 3 owned by the party, then 4 to 8 by control and attackability. 9 means no unit was
// given.
uint32_t CGPlayer_C::GetRelationClass(uint64_t guid, const CGObject_C* object) const {
  const uint64_t self = GetGUID();
  if (guid == self) return 0;
  const CGObject_C* unit = object && object->IsA(TYPEMASK_UNIT) ? object : nullptr;
  if (!unit) return 9;
  uint64_t owner = OwnerOf(unit);
  if (owner == self) return 1;
  if (IsPartyMember(guid)) return 2;
  if (owner && IsPartyMember(owner)) return 3;
  // Class 6 needs both sides able to attack; if only one can, it is 4.
  if (unit->m_obj[UNIT_FIELD_FLAGS] & kFlagPlayerControlled)
    return UnitCanAttack(guid, self) && UnitCanAttack(self, guid) ? 6 : 4;
  const CGObject_C* ownerUnit = UnitOf(owner);
  // An unowned unit ends here too, as owner 0 finds no unit.
  if (!ownerUnit || !(ownerUnit->m_obj[UNIT_FIELD_FLAGS] & kFlagPlayerControlled)) return 8;
  // The same two-way test against the owner: 7 if both can attack, else 5.
  if (!UnitCanAttack(owner, self)) return 5;
  return UnitCanAttack(self, owner) ? 7 : 5;
}
