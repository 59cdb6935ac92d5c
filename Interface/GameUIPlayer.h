// The interface's calls on the object mirror's active player: each does nothing
// (or answers 0) outside the world and while the player's object is absent.
#pragma once

#include <cstdint>

class CGPlayer_C;

CGPlayer_C* GameUIActivePlayer();
// The active player starts following the unit (the unit code checks the rest).
void GameUIPlayerFollow(uint64_t unit);
// The active player's languages: its race's default (0 for none), and whether it
// knows one, with its skill in it (0 when it does not).
uint32_t GameUIPlayerDefaultLanguage();
bool GameUIPlayerKnowsLanguage(uint32_t language, int32_t* skill);
// The object whose loot window the active player has open (0 for none), and its end.
uint64_t GameUIPlayerLootGuid();
void GameUIPlayerClearLootGuid();
