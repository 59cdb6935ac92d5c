// The minimap's party members and pet.
#include "MinimapParty.h"

#include <cmath>

#include "MinimapInternal.h"
#include "MoveInfo.h"
#include "SStr.h"

namespace {

// Turns the party members and the pet into dots, rim arrows or nothing, measured from
// g_minimap.lastPosition. A position comes from the live object if there is one; a member, but not
// the pet, can fall back on the state stored in the table. s_table is never null, since a null
// table is swapped for the empty one, so its functions are called without a check.
constexpr float kViewFraction = 0.8f;

const PARTYMEMBERTABLE kEmptyTable = {
    [](uint32_t) { return uint64_t(0); },
    [](uint64_t, PARTYMEMBERSTATE*) { return false; },
};
const PARTYMEMBERTABLE* s_table = &kEmptyTable;

}  // namespace

void MinimapSetPartyMemberTable(const PARTYMEMBERTABLE* table) { s_table = table ? table : &kEmptyTable; }

void MinimapUpdatePartyMembers(MINIMAPPARTYBLIP entries[MINIMAP_PARTY_BLIPS]) {
  if (!MinimapPartyHasActivePlayer()) return;
  const float radius = MinimapGetVisRadius();
  BRASK_ASSERT(radius > 0.0f);
  for (uint32_t i = 0; i < MINIMAP_PARTY_BLIPS; ++i) {
    MINIMAPPARTYBLIP& e = entries[i];
    const bool pet = i == MINIMAP_PARTY_MEMBERS;
    const uint64_t guid = pet ? MinimapPartyPetGUID() : s_table->getMemberGUID(i);
    NQuorrel::C3Vector at;
    bool found = guid && MinimapPartyObjectPosition(guid, &at);
    PARTYMEMBERSTATE state;
    // A stored position counts if it is on the current map and flagged as known.
    if (!found && !pet && guid && s_table->getMemberState(guid, &state) && state.mapId == MinimapPartyCurrentMapId() &&
        (state.flags & PARTYMEMBER_POSITION_KNOWN)) {
      at = state.position;
      found = true;
    }
    // Clearing both marks is enough to hide the blip; its GUID, name and position keep their old
    // values.
    if (!found) {
      e.arrow = 0;
      e.onMap = 0;
      continue;
    }
    e.guid = guid;
    const char* name = MinimapPartyName(guid, pet);
    SStrCopy(e.name, name ? name : "", sizeof(e.name));
    const float dx = at.x - g_minimap.lastPosition.x;
    const float dy = at.y - g_minimap.lastPosition.y;
    // At a radius of 100 yards a member 80 yards away is still a dot, and one at 81 becomes an
    // arrow. Each branch clears the other's mark.
    if (std::sqrt(dx * dx + dy * dy) / radius > kViewFraction) {
      e.arrow = 1;
      e.onMap = 0;
      e.direction = GetFacingAngle(g_minimap.lastPosition, at);
    } else {
      e.onMap = 1;
      e.arrow = 0;
      e.x = at.x;
      e.y = at.y;
    }
  }
}
