// The party blips' questions of the object mirror and the name cache. Its own
// object, so a test's double can take its place at link time.
#include "DBCacheInstances.h"
#include "MinimapParty.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"

namespace {

// The summon's GUID follows the charm's two words.
constexpr uint32_t kUnitFieldSummon = UNIT_FIELD_CHARM + 2;

CGObject_C* Object(uint64_t guid) { return guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr; }

uint64_t Field64(const CGObject_C* o, uint32_t field) {
  if (!o || !o->m_obj || o->m_fieldWords < field + 2) return 0;
  return uint64_t(o->m_obj[field]) | uint64_t(o->m_obj[field + 1]) << 32;
}

}  // namespace

bool MinimapPartyHasActivePlayer() { return Object(ClntObjMgrGetActivePlayer()) != nullptr; }

uint64_t MinimapPartyPetGUID() {
  const CGObject_C* player = Object(ClntObjMgrGetActivePlayer());
  const uint64_t charm = Field64(player, UNIT_FIELD_CHARM);
  return charm ? charm : Field64(player, kUnitFieldSummon);
}

bool MinimapPartyObjectPosition(uint64_t guid, NQuorrel::C3Vector* position) {
  const CGObject_C* o = Object(guid);
  if (o) *position = o->GetPosition();
  return o != nullptr;
}

// The pet's own unit name (a tamed pet's from the pet-name cache); players' names come
// from the name cache.
const char* MinimapPartyName(uint64_t guid, bool pet) {
  if (pet) {
    const CGObject_C* o = Object(guid);
    return o && o->IsA(TYPEMASK_UNIT) ? static_cast<const CGUnit_C*>(o)->GetUnitName() : "";
  }
  const NameCache* rec = g_nameCache.GetRecord(guid, nullptr, nullptr, 0);
  return rec ? rec->m_name : "";
}

int32_t MinimapPartyCurrentMapId() { return int32_t(ClntObjMgrGetMapID()); }
