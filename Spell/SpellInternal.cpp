/*
 * Resolves GUIDs to units and spell ids to records, checking the type before a downcast so that
 * callers get null instead of a wrongly typed object.
 */
#include "SpellInternal.h"

#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"

CGUnit_C* SpellFindUnit(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

uint64_t SpellUnitGuidField(const CGUnit_C* unit, uint32_t word) {
  // The low word comes first: words 1 and 2 give 0x200000001.
  return uint64_t(unit->m_obj[word]) | uint64_t(unit->m_obj[word + 1]) << 32;
}

CGUnit_C* SpellCasterUnit(bool pet) {
  CGUnit_C* player = SpellFindUnit(ClntObjMgrGetActivePlayer());
  if (!pet || !player) return player;
  if (CGUnit_C* charmed = SpellFindUnit(SpellUnitGuidField(player, UNIT_FIELD_CHARM))) return charmed;
  return SpellFindUnit(SpellUnitGuidField(player, UNIT_FIELD_SUMMON));
}

const SpellRec* SpellRecord(uint32_t spellId) {
  // Ids above 0x7FFFFFFF would turn negative in the signed lookup.
  return spellId > 0x7FFFFFFFu ? nullptr : g_spellDB.GetRecord(int32_t(spellId));
}
