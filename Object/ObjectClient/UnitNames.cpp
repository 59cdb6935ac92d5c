// What a unit is called: the player name cache, the pet-name cache and the
// creature record, which arrives through the creature cache and is kept by the unit.
#include "UnitNames.h"
#include "DBCacheInstances.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ScriptEventIds.h"
#include "UnitClientHooks.h"

namespace {

const char kUnknownBeing[] = "Unknown Being";

uint64_t FieldGuid(const uint32_t* data, uint32_t word) {
  return uint64_t(data[word]) | uint64_t(data[word + 1]) << 32;
}

CGUnit_C* UnitOf(uint64_t guid) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

void RefreshName(uint64_t guid) {
  CGUnit_C* unit = UnitOf(guid);
  if (!unit) return;
  unit->MarkPlayerNameDirty();
  unit->RefillNamePlate();
}

// The name query's answer: the floating name is rebuilt, and the interface's
// frames showing the unit hear that it has a name now.
int32_t OnNameRecord(uint32_t, const uint64_t* guid, uintptr_t, int32_t found) {
  if (!found || !guid || !UnitOf(*guid)) return 0;
  RefreshName(*guid);
  if (UnitClientHooks().signalUnitEvent) UnitClientHooks().signalUnitEvent(EVENT_UNIT_NAME_UPDATE, *guid);
  return 0;
}

}  // namespace

int32_t UnitOnCreatureRecord(uint32_t entry, const uint64_t* guid, uintptr_t, int32_t found) {
  if (!found || !guid) return 0;
  CGUnit_C* unit = UnitOf(*guid);
  // The unit may have gone, or its entry changed, while the answer travelled.
  if (!unit || unit->m_obj[OBJECT_FIELD_ENTRY] != entry) return 0;
  unit->m_creatureRecord = g_creatureCache.GetRecord(int32_t(entry), nullptr, nullptr, 0);
  RefreshName(*guid);
  return 0;
}

void UnitRequestCreatureRecord(CGUnit_C& unit) {
  // Creatures only: players are named by the name cache.
  if (unit.GetTypeMask() != TYPEMASK_UNIT) return;
  uint64_t guid = unit.m_guid;
  int32_t entry = int32_t(unit.m_obj[OBJECT_FIELD_ENTRY]);
  g_creatureCache.CancelCallback(entry, UnitOnCreatureRecord, uintptr_t(guid));
  unit.m_creatureRecord = g_creatureCache.GetRecord(entry, &guid, UnitOnCreatureRecord, uintptr_t(guid));
  if (unit.m_creatureRecord) RefreshName(guid);
}

void UnitCancelCreatureRecord(CGUnit_C& unit) {
  if (!unit.m_creatureRecord)
    g_creatureCache.CancelCallback(int32_t(unit.m_obj[OBJECT_FIELD_ENTRY]), UnitOnCreatureRecord,
                                   uintptr_t(unit.m_guid));
}

// Names are asked for every frame: one waiting request per unit, not one per ask.
template <class CACHE, class KEY>
static typename CACHE::Record* AskOnce(CACHE& cache, KEY key, uint64_t guid) {
  if (typename CACHE::Record* rec = cache.GetRecord(key, nullptr, nullptr, 0)) return rec;
  cache.CancelCallback(key, OnNameRecord, uintptr_t(guid));
  return cache.GetRecord(key, &guid, OnNameRecord, uintptr_t(guid));
}

const char* CGUnit_C::GetUnitName() const {
  uint64_t guid = m_guid;
  if (IsA(TYPEMASK_PLAYER)) {
    const NameCache* rec = AskOnce(g_nameCache, guid, guid);
    return rec && rec->m_name[0] ? rec->m_name : kUnknownBeing;
  }
  if (uint32_t pet = m_obj[UNIT_FIELD_PETNUMBER]) {
    PetNameCache* rec = g_petNameCache.GetRecord(int32_t(pet), nullptr, nullptr, 0);
    if (rec && rec->m_timestamp == m_obj[UNIT_FIELD_PET_NAME_TIMESTAMP]) return rec->m_name;
    // A stale name is dropped and asked again; the pet is nameless meanwhile.
    if (rec) g_petNameCache.RemoveRecord(int32_t(pet));
    AskOnce(g_petNameCache, int32_t(pet), guid);
    return "";
  }
  if (m_creatureRecord && m_creatureRecord->m_name[0]) return m_creatureRecord->m_name[0];
  return kUnknownBeing;
}

const char* CGUnit_C::GetCreatureSubName() const {
  return m_creatureRecord && m_creatureRecord->m_subname && m_creatureRecord->m_subname[0] ? m_creatureRecord->m_subname
                                                                                           : nullptr;
}

uint32_t CGUnit_C::GetCreatureType() const { return m_creatureRecord ? m_creatureRecord->m_creatureType : 0; }
uint32_t CGUnit_C::GetCreatureFamily() const { return m_creatureRecord ? m_creatureRecord->m_family : 0; }
uint32_t CGUnit_C::GetCreatureClassification() const {
  return m_creatureRecord ? m_creatureRecord->m_classification : 0;
}
uint32_t CGUnit_C::GetPetPersonalityId() const { return m_creatureRecord ? m_creatureRecord->m_petPersonalityId : 0; }

void CGUnit_C::OnOwnerChanged() {
  RefreshName(m_guid);
  if (UnitClientHooks().signalUnitEvent) UnitClientHooks().signalUnitEvent(27, m_guid);
}

uint64_t UnitOwnerGuid(const CGUnit_C& unit) {
  uint64_t charmer = FieldGuid(unit.m_obj, UNIT_FIELD_CHARMEDBY);
  return charmer ? charmer : FieldGuid(unit.m_obj, UNIT_FIELD_SUMMONEDBY);
}

void UnitRefreshName(uint64_t guid) { RefreshName(guid); }
