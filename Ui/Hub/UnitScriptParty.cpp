// The party as the unit script functions see it.
#include "UnitScriptInternal.h"

namespace unitscript {

bool IsPartyMemberOrSelf(uint64_t guid) {
  if (!guid) return false;
  if (IsActivePlayer(guid)) return true;
  for (uint32_t slot = 0; W().partyMemberGuid && slot < 4; ++slot)
    if (W().partyMemberGuid(slot) == guid) return true;
  return false;
}

const uint32_t* PartyRecord(uint64_t guid) { return guid && W().partyMemberData ? W().partyMemberData(guid) : nullptr; }

uint64_t PartyLeader() { return W().partyLeaderGuid ? W().partyLeaderGuid() : 0; }

}  // namespace unitscript
