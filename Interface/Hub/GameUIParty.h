// The party as the interface sees it: the leader, four member slots with a
// snapshot of each member taken when it goes out of reach, and the loot rules.
// The group messages change it through these entry points; every change fires
// its PARTY_* event. The players' objects tell it when they come and go.
//
// Main thread only.
#pragma once

#include <cstdint>

#define PARTY_MEMBERS 4u

struct PARTYMEMBERDATA {
  uint32_t health;
  uint32_t maxHealth;
  uint32_t level;
  float position[3];
  bool enabled;
};

void PartySetLeader(uint64_t guid);
// Puts guid into the first free slot (nothing for 0 or a full party).
void PartyAddMember(uint64_t guid, bool enabled);
// Empties the roster: no members, no leader.
void PartyMembersChanged();
// Enabled: the member's unit is watched and PARTY_MEMBER_ENABLE fires; disabled: its
// snapshot is kept, the watch released and PARTY_MEMBER_DISABLE fires. Both carry
// the slot 1..4; nothing for a GUID in no slot.
void PartySetMemberEnabled(uint64_t guid, bool enabled);
// Loot method 0 free for all, 1 round robin, 2 master looter.
void PartySetLootMethod(uint32_t method, uint64_t master);
// Slot 0..3; 0 for a free slot or an index outside the party.
uint64_t PartyGetMemberGuid(uint32_t index);
// Null outside 0..3.
const PARTYMEMBERDATA* PartyGetMemberData(uint32_t index);
uint64_t PartyGetLeader();
// The leader's slot, -1 when the leader is no member or there is none.
int32_t PartyGetLeaderIndex();
uint32_t PartyGetLootMethod();
// The loot master last set (0 for none).
uint64_t PartyGetLootMaster();
// Empties the slot holding guid (the unit's watch released); false when no slot does.
bool PartyClearMember(uint64_t guid);
// A player's object came into the client's world (present) or leaves it. For a
// member: a new object enables the member (PartySetMemberEnabled); a leaving one
// leaves its snapshot behind.
void PartyFrameUpdateMember(uint64_t guid, bool present);
bool GameUIIsPartyMemberOrSelf(uint64_t guid);
