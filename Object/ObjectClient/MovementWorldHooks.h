// The movement code's questions about the world's water and about ghosts, answered
// from the object mirror and the world's presentation entries.
#pragma once

#include <cstdint>

// Whether a swimming unit's head is within 1/36 of the liquid surface (it may jump
// out): the liquid its world entity last found, or without an entity the liquid at
// its feet. False for an unknown GUID or a unit in no liquid.
bool MovementIsNearWaterSurface(uint64_t guid);
// Whether the object is a player whose ghost flag (bit 0x10 of byte 0 of
// PLAYER_BYTES_2) is set; false for every other object and for unknown GUIDs.
bool MovementIsGhost(uint64_t guid);
