// The active player's view of a far-sight object or a possessed unit: the
// PLAYER_FARSIGHT field reaction and the switch of camera and mover. Main thread only.
#pragma once

#include <cstdint>

// The field reaction of PLAYER_FARSIGHT (the active player only). Returns 1.
int32_t PlayerOnFarSightChanged(uint64_t guid, uint32_t offset, uint32_t param, const void* old, void* user);

class CGPlayer_C;
class CGUnit_C;

// Switches the camera and the active mover to the object PLAYER_FARSIGHT names
// (CMSG_FAR_SIGHT 1 once) unless the camera already follows it, else back to the
// player (CMSG_FAR_SIGHT 0 when it had switched).
void PlayerUpdateControlledUnit(CGPlayer_C* player);
// The same only while not switched, or only while switched.
void PlayerMaybeUpdateControlledUnit(CGPlayer_C* player);
void PlayerRefreshControlledUnit(CGPlayer_C* player);
// While switched: the far-sight object when it is a unit this player possesses.
CGUnit_C* PlayerGetControlledUnit(const CGPlayer_C* player);
