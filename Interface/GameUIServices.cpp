/*
 * Holds the installed world hooks and answers questions about objects by GUID. GameUIObject does
 * the lookup, and the functions built on it test the object's type before they cast it or read
 * words of its blocks, giving 0, false or null otherwise. No object found is kept between calls.
 */
#include "GameUIServices.h"

#include "Base/Steps.h"
#include "CGObject_C.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"

namespace {

GAMEUIWORLDHOOKS s_world = {};

}  // namespace

void GameUIWorldSetHooks(const GAMEUIWORLDHOOKS* hooks) { s_world = hooks ? *hooks : GAMEUIWORLDHOOKS{}; }

const GAMEUIWORLDHOOKS& GameUIWorld() { return s_world; }

CGObject_C* GameUIObject(uint64_t guid) {
  return guid && ClntObjMgrGetCurrent() ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
}

uint32_t GameUIObjectTypeMask(uint64_t guid) {
  const CGObject_C* object = GameUIObject(guid);
  return object ? object->GetTypeMask() : 0;
}

const CGUnit_C* GameUIUnit(uint64_t guid) {
  const CGObject_C* object = GameUIObject(guid);
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<const CGUnit_C*>(object) : nullptr;
}

uint32_t GameUIUnitField(uint64_t guid, uint32_t word) { return GameUIObjectUnitField(GameUIObject(guid), word); }

uint32_t GameUIObjectUnitField(const CGObject_C* object, uint32_t word) {
  if (!object || !object->IsA(TYPEMASK_UNIT)) return 0;
  const uint32_t base = ObjectLevelByteBase(LEVEL_UNIT) / 4;
  // With a base of 6 and 100 field words, word 93 reads index 99 and word 94 gives 0. Subtracting
  // rather than adding keeps a huge word from wrapping past the test.
  return word < object->GetFieldWords() - base ? object->m_obj[base + word] : 0;
}

bool GameUIUnitIsDeadOrGhost(uint64_t guid) {
  const CGObject_C* object = GameUIObject(guid);
  return object && object->IsA(TYPEMASK_UNIT) && static_cast<const CGUnit_C*>(object)->IsDeadOrGhost();
}

uint32_t GameUIUnitFactionTemplate(uint64_t guid) {
  const CGUnit_C* unit = GameUIUnit(guid);
  if (!unit) return 0;
  // Low word first: 5 then 1 gives 0x100000005.
  auto guidAt = [unit](uint32_t index) {
    return uint64_t(unit->m_obj[index]) | uint64_t(unit->m_obj[index + 1]) << 32;
  };
  uint64_t controller = guidAt(UNIT_FIELD_CHARMEDBY);
  if (!controller) controller = guidAt(UNIT_FIELD_CREATEDBY);
  // A charmer that is not found leads to the unit's own faction, not to the creator's.
  const CGUnit_C* owner = controller ? GameUIUnit(controller) : nullptr;
  return (owner ? owner : unit)->m_obj[UNIT_FIELD_FACTIONTEMPLATE];
}

uint32_t GameUIObjectLevelWord(uint64_t guid, uint32_t level, uint32_t word) {
  const CGObject_C* object = GameUIObject(guid);
  if (!object || level >= NUM_CLIENT_OBJECT_TYPES || !object->IsA(ObjectTypeMaskOf(level))) return 0;
  // Without this a large word could read the next level's fields.
  if (word >= ObjectLevelWords(level)) return 0;
  const uint32_t index = ObjectLevelByteBase(level) / 4 + word;
  return index < object->GetFieldWords() ? object->m_obj[index] : 0;
}

void GameUIStep(const char* name) { StepReport(name); }
