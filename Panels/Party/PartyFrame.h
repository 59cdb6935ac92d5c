// The party frame and looking for group: the party as the scripts and the rest of
// the client see it (the group messages write the hub's party store: members,
// leader, loot rules), one statistics record per member slot (zeroed when a new
// member takes the slot, its online flag from the store, filled by the member
// statistics message), the player's looking-for-group value, and the 9 script
// functions of the party frames. Main thread only.
#pragma once

#include <cstdint>

struct PARTYMEMBERSTATS;
struct PARTYMEMBERSTATE;

// The module's hooks: MSG_LOOKING_FOR_GROUP's handler for the whole game interface,
// the looking-for-group query at each entry into the world, the script functions.
void PartyFrameInitialize();
void PartyFrameShutdown();
void PartyFrameEnterWorld();
void PartyFrameRegisterScriptFunctions();
void PartyFrameUnregisterScriptFunctions();

// True for the active player's GUID or a member's; false for 0.
bool PartyIsMemberOrSelf(uint64_t guid);
uint32_t PartyCountMembers();
// Null for 0 or a GUID that is no member.
PARTYMEMBERSTATS* PartyFrameGetMemberData(uint64_t guid);
// Empties the slot of guid, fires PARTY_MEMBERS_CHANGED and renews the unit's
// floating name. The object manager calls it with a new active player's GUID.
void PartyRemoveMember(uint64_t guid);
// Sends CMSG_SET_LOOKING_FOR_GROUP and stores value when it differs from the stored.
void PartySetLookingForGroup(uint32_t value);
uint32_t PartyGetLookingForGroup();
// The minimap's member table: slot i's GUID and the member's last told map and place.
uint64_t PartyFrameMemberGuid(uint32_t index);
bool PartyFrameMemberState(uint64_t guid, PARTYMEMBERSTATE* state);
