// The minimap's party members and pet.
#include "MinimapParty.h"

#include <cmath>

#include "DBCacheInstances.h"
#include "MinimapInternal.h"
#include "MoveInfo.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "SStr.h"

namespace {

// The share of the visible radius within which a blip stays on the map. At a radius of 100, a
// member 85 away gives 0.85 and becomes an arrow, one 70 away is drawn in place.
constexpr float kViewFraction = 0.8f;
// The summon's GUID follows the charm's two words.
constexpr uint32_t kUnitFieldSummon = UNIT_FIELD_CHARM + 2;

// Stands in while no party table is set, so the update can call both entries without checking for
// null.
const PARTYMEMBERTABLE kEmptyTable = {
    [](uint32_t) { return uint64_t(0); },
    [](uint64_t, PARTYMEMBERSTATE*) { return false; },
};
const PARTYMEMBERTABLE* s_table = &kEmptyTable;

CGObject_C* Object(uint64_t guid) { return guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr; }

uint64_t Field64(const CGObject_C* o, uint32_t field) {
  // A GUID takes two words, so field 10 needs an object of at least 12 words.
  if (!o || !o->m_obj || o->m_fieldWords < field + 2) return 0;
  return uint64_t(o->m_obj[field]) | uint64_t(o->m_obj[field + 1]) << 32;
}

const MINIMAPPARTYCALLS kMirrorCalls = {
    []() { return Object(ClntObjMgrGetActivePlayer()) != nullptr; },
    []() {
      // A charmed unit takes the pet's place on the map; the summon is asked for when the charm's
      // GUID is 0.
      const CGObject_C* player = Object(ClntObjMgrGetActivePlayer());
      const uint64_t charm = Field64(player, UNIT_FIELD_CHARM);
      return charm ? charm : Field64(player, kUnitFieldSummon);
    },
    [](uint64_t guid, NQuorrel::C3Vector* position) {
      const CGObject_C* o = Object(guid);
      if (o) *position = o->GetPosition();
      return o != nullptr;
    },
    // The pet's own unit name (a tamed pet's from the pet-name cache); players' names
    // come from the name cache.
    [](uint64_t guid, bool pet) -> const char* {
      if (pet) {
        const CGObject_C* o = Object(guid);
        return o && o->IsA(TYPEMASK_UNIT) ? static_cast<const CGUnit_C*>(o)->GetUnitName() : "";
      }
      const NameCache* rec = g_nameCache.GetRecord(guid, nullptr, nullptr, 0);
      return rec ? rec->m_name : "";
    },
    []() { return int32_t(ClntObjMgrGetMapID()); },
};
const MINIMAPPARTYCALLS* s_calls = &kMirrorCalls;

}  // namespace

void MinimapSetPartyMemberTable(const PARTYMEMBERTABLE* table) { s_table = table ? table : &kEmptyTable; }

void MinimapSetPartyCalls(const MINIMAPPARTYCALLS* calls) { s_calls = calls ? calls : &kMirrorCalls; }

// Without an active player the entries are left untouched, not cleared.
void MinimapUpdatePartyMembers(MINIMAPPARTYBLIP entries[MINIMAP_PARTY_BLIPS]) {
  if (!s_calls->hasActivePlayer()) return;
  const float radius = MinimapGetVisRadius();
  // The distance is divided by the radius below.
  BRASK_ASSERT(radius > 0.0f);
  for (uint32_t i = 0; i < MINIMAP_PARTY_BLIPS; ++i) {
    MINIMAPPARTYBLIP& e = entries[i];
    // The entry after the party members is the pet's.
    const bool pet = i == MINIMAP_PARTY_MEMBERS;
    const uint64_t guid = pet ? s_calls->getPetGUID() : s_table->getMemberGUID(i);
    NQuorrel::C3Vector at;
    bool found = guid && s_calls->getObjectPosition(guid, &at);
    PARTYMEMBERSTATE state;
    // A member whose object is absent can still be placed from the party's own record, if it is on
    // the current map and its position is known. A pet has no such record.
    if (!found && !pet && guid && s_table->getMemberState(guid, &state) && state.mapId == s_calls->getCurrentMapId() &&
        (state.flags & PARTYMEMBER_POSITION_KNOWN)) {
      at = state.position;
      found = true;
    }
    // Both flags go to 0 but the GUID, name and position keep their old values, so a reader must
    // look at the flags first.
    if (!found) {
      e.arrow = 0;
      e.onMap = 0;
      continue;
    }
    e.guid = guid;
    const char* name = s_calls->getName(guid, pet);
    SStrCopy(e.name, name ? name : "", sizeof(e.name));
    const float dx = at.x - g_minimap.lastPosition.x;
    const float dy = at.y - g_minimap.lastPosition.y;
    if (std::sqrt(dx * dx + dy * dy) / radius > kViewFraction) {
      e.arrow = 1;
      e.onMap = 0;
      // An arrow gets a direction and leaves x and y as they were; a blip on the map does the
      // reverse.
      e.direction = GetFacingAngle(g_minimap.lastPosition, at);
    } else {
      e.onMap = 1;
      e.arrow = 0;
      e.x = at.x;
      e.y = at.y;
    }
  }
}
