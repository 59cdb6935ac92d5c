// The active player's view of a far-sight object or a possessed unit: the
// PLAYER_FARSIGHT field reaction (the CGPlayer_C operations themselves are declared
// with the player object). Main thread only.
#pragma once

#include <cstdint>

// The field reaction of PLAYER_FARSIGHT (the active player only). Returns 1.
int32_t PlayerOnFarSightChanged(uint64_t guid, uint32_t offset, uint32_t param, const void* old, void* user);
