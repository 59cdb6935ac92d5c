/*
 * Counts the occupied party slots and hands out one statistics record per slot, restarting a
 * record at lookup when its slot has a new member.
 */
#include "PartyFrame.h"

#include "GameUIParty.h"
#include "PlayerParty.h"

namespace {

struct PARTYFRAME {
  uint64_t owner[PARTY_MEMBERS];  // the member each record was started for
  PARTYMEMBERSTATS stats[PARTY_MEMBERS];
};
PARTYFRAME s_partyFrame;

}  // namespace

uint32_t PartyCountMembers() {
  uint32_t count = 0;
  for (uint32_t i = 0; i < PARTY_MEMBERS; ++i) count += PartyGetMemberGuid(i) != 0;
  return count;
}

PARTYMEMBERSTATS* PartyFrameGetMemberData(uint64_t guid) {
  for (uint32_t i = 0; guid && i < PARTY_MEMBERS; ++i) {
    if (PartyGetMemberGuid(i) != guid) continue;
    // The slot's member changed since the last lookup, so the old numbers are dropped; otherwise
    // the filled record is kept.
    if (s_partyFrame.owner[i] != guid) {
      s_partyFrame.owner[i] = guid;
      s_partyFrame.stats[i] = PARTYMEMBERSTATS();
      const PARTYMEMBERDATA* member = PartyGetMemberData(i);
      if (member && member->enabled) s_partyFrame.stats[i].status = PARTY_STATUS_ONLINE;
    }
    return &s_partyFrame.stats[i];
  }
  return nullptr;
}
