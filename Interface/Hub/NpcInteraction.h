// The NPC, object or item whose window is open: the interaction ends when the
// window closes, when another begins, when its object goes away or when the player
// walks out of range (NpcInteractionCheckDistance, every frame).
//
// Main thread only.
#pragma once

#include <cstdint>

// The squared range the windows of NPCs and objects pass (5.5556 units).
#define NPC_INTERACTION_DISTANCE_SQ 30.8642f

// Ends the current interaction, then begins one with guid; a maximum squared
// distance of 0 or less never ends it by distance.
void NpcInteractionSet(uint64_t guid, float maxDistanceSq);
// Ends the interaction when it is with guid.
void NpcInteractionEndIfGuid(uint64_t guid);
// Closes the interaction's window and tells a game object that it ended.
void NpcInteractionEnd();
uint64_t NpcInteractionGetGuid();
// The world frame's per-frame check: a vanished, disabled or far object (an item
// excepted) ends the interaction.
void NpcInteractionCheckDistance();
