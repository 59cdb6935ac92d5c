// The player module's side of the player object: the hooks the object calls
// upward (installed at PlayerObjectInitialize), the reactions to death, health,
// player flags and level, the visibility of the player's own model, the held
// cinematic, the ghost look and the mount results. Main thread only.
#pragma once

#include <cstdint>

class CGPlayer_C;
class CGUnit_C;

// Installs the player object's hook table (and removes it).
void PlayerObjectInitialize();
void PlayerObjectShutdown();

// A player died (UNITCLIENTHOOKS::playerOnPlayerDeath): a party member's death is
// announced; the active player's target, loot, interaction and cast end.
void PlayerOnPlayerDeath(uint64_t guid);
// The active player's health changed: the interface's alive or dead state.
void PlayerOnHealthChanged(CGUnit_C* unit);
// PLAYER_BYTES_2 byte 0 changed from oldFlags.
void PlayerOnPlayerFlagsChanged(CGPlayer_C* player, uint32_t oldFlags);
// The unit's level changed (UNITCLIENTHOOKS::playerOnLevelUp).
void PlayerOnLevelChanged(uint64_t guid);

// The player's own model shown (1) or hidden (0): the new value, and the old one.
int32_t PlayerToggleVisible();
int32_t PlayerSetVisible(int32_t visible);
int32_t PlayerIsVisible();
// The bounding box of the active player's model shown or hidden.
void PlayerTogglePlayerBounds();

// A cinematic held back until the active player exists (0: none).
uint32_t PlayerGetPendingCinematic();
void PlayerSetPendingCinematic(uint32_t cinematic);

// The world's ghost look on or off.
void PlayerSetGhostPresentation(bool ghost);

// SMSG_MOUNTRESULT and SMSG_DISMOUNTRESULT codes as game errors (unknown: none).
void PlayerShowMountResult(uint32_t result);
void PlayerShowDismountResult(uint32_t result);
