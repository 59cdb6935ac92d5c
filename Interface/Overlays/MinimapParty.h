// The party members and the pet on the minimap: dots inside the view, arrows at its
// rim. The party module fills the member table; until it does there are no members.
// Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

constexpr uint32_t MINIMAP_PARTY_MEMBERS = 4;
constexpr uint32_t MINIMAP_PARTY_BLIPS = MINIMAP_PARTY_MEMBERS + 1;  // the pet last

// Stored state flags.
constexpr uint32_t PARTYMEMBER_POSITION_KNOWN = 0x2;

struct MINIMAPPARTYBLIP {
  uint64_t guid;
  char name[48];
  int32_t arrow;
  int32_t onMap;
  float x;
  float y;
  float direction;
};

// A member's last state the server told the party module.
struct PARTYMEMBERSTATE {
  int32_t mapId;
  uint32_t flags;
  NQuorrel::C3Vector position;
};

// The party module's hook: member i's GUID (0 for none) and its stored state.
struct PARTYMEMBERTABLE {
  uint64_t (*getMemberGUID)(uint32_t index);
  bool (*getMemberState)(uint64_t guid, PARTYMEMBERSTATE* state);
};
// Null restores the empty table.
void MinimapSetPartyMemberTable(const PARTYMEMBERTABLE* table);

// What the blips ask of the object mirror and the name cache: their own answers
// (MinimapPartyMirror.cpp). A test of chosen answers links a double in their place
// (TestSupport/MinimapParty).
bool MinimapPartyHasActivePlayer();
uint64_t MinimapPartyPetGUID();  // the player's charm, else its summon
bool MinimapPartyObjectPosition(uint64_t guid, NQuorrel::C3Vector* position);
// The pet's display name or a member's cached name ("" while not cached).
const char* MinimapPartyName(uint64_t guid, bool pet);
int32_t MinimapPartyCurrentMapId();

void MinimapUpdatePartyMembers(MINIMAPPARTYBLIP entries[MINIMAP_PARTY_BLIPS]);
