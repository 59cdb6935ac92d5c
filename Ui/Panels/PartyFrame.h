// The party frame's member statistics: one record per member slot of the hub's
// party store, zeroed when a new member takes the slot (its online flag from the
// store), filled by the member statistics message.
//
// Main thread only.
#pragma once

#include <cstdint>

struct PARTYMEMBERSTATS;

uint32_t PartyCountMembers();
// Null for 0 or a GUID that is no member.
PARTYMEMBERSTATS* PartyFrameGetMemberData(uint64_t guid);
