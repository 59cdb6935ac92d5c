// The player module's side of the player object: the reactions to death, health,
// player flags and level, the visibility of the player's own model, the ghost look,
// the idle yawn and the mount results. Main thread only.
#pragma once

#include <cstdint>

class CGPlayer_C;
class CGUnit_C;

// A player died (UNITCLIENTHOOKS::playerOnPlayerDeath): a party member's death is
// announced; the active player's release timer starts, its target, NPC
// interaction, loot and cast end, and the quest givers around are asked again.
void PlayerOnPlayerDeath(uint64_t guid);
// The active player's health changed: the interface's alive or dead state (not
// while falling).
void PlayerOnHealthChanged(CGUnit_C* unit);
// PLAYER_BYTES_2 byte 0 changed from oldFlags: the name over the player, the
// script event, and for the active player its ghost look and rest state.
void PlayerOnPlayerFlagsChanged(CGPlayer_C* player, uint32_t oldFlags);
// The unit's level changed (UNITCLIENTHOOKS::playerOnLevelUp).
void PlayerOnLevelChanged(uint64_t guid);

// The player's own model shown (1) or hidden (0): the new value, the old one, the
// current one. Shown again on entering the world.
int32_t PlayerToggleVisible();
int32_t PlayerSetVisible(int32_t visible);
int32_t PlayerIsVisible();
void PlayerObjectReset();

// The world's ghost look on or off (the sound layer's ghost state with it).
void PlayerSetGhostPresentation(bool ghost);
// The idle yawn: CMSG_TEXT_EMOTE with the "yawn" text emote and no target.
void PlayerSendIdleEmote(CGPlayer_C* player);

// SMSG_MOUNTRESULT and SMSG_DISMOUNTRESULT codes as game errors (others: none).
void PlayerShowMountResult(uint32_t result);
void PlayerShowDismountResult(uint32_t result);
