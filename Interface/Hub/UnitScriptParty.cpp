// The party as the unit script functions see it: the hub's roster, its snapshot of
// a member out of view laid out as the party member record the functions read.
#include "GameUIParty.h"
#include "UnitScriptInternal.h"

namespace unitscript {

namespace {

uint32_t s_record[12];

}  // namespace

bool IsPartyMemberOrSelf(uint64_t guid) { return GameUIIsPartyMemberOrSelf(guid); }

const uint32_t* PartyRecord(uint64_t guid) {
  for (uint32_t slot = 0; guid && slot < PARTY_MEMBERS; ++slot) {
    if (PartyGetMemberGuid(slot) != guid) continue;
    const PARTYMEMBERDATA* data = PartyGetMemberData(slot);
    if (!data) return nullptr;
    // The roster keeps no power or ghost and PvP state: those read as mana 0 and clear.
    for (uint32_t& word : s_record) word = 0;
    s_record[PARTYWORD_HEALTH] = data->health;
    s_record[PARTYWORD_MAXHEALTH] = data->maxHealth;
    s_record[PARTYWORD_LEVEL] = data->level;
    s_record[PARTYWORD_FLAGS] = data->enabled ? PARTYFLAG_CONNECTED : 0;
    return s_record;
  }
  return nullptr;
}

uint64_t PartyLeader() { return PartyGetLeader(); }

}  // namespace unitscript
