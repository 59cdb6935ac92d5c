// The interface's calls on the object mirror's active player: each does nothing
// (or answers 0) outside the world and while the player's object is absent.
#pragma once

#include <cstdint>

class CGPlayer_C;

CGPlayer_C* GameUIActivePlayer();
// The active player starts following the unit (the unit code checks the rest).
void GameUIPlayerFollow(uint64_t unit);
// The object whose loot window the active player has open (0 for none), and its end.
uint64_t GameUIPlayerLootGuid();
void GameUIPlayerClearLootGuid();
