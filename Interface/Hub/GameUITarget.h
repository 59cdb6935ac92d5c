// The hub's target state: the object the player has selected, the last enemy
// chosen and the nearest-enemy cycle. Every change goes through GameUISetTarget,
// which tells the server (CMSG_SET_SELECTION) and fires PLAYER_TARGET_CHANGED.
// The objects are reached through GAMEUIWORLDHOOKS.
//
// Main thread only.
#pragma once

#include <cstdint>

// Selects guid (0 clears). keepCycle 0 also drops the nearest-enemy list.
void GameUISetTarget(uint64_t guid, bool keepCycle);
// Drops the current target when it is guid (or when guid is 0).
void GameUIClearTargetIfGuid(uint64_t guid, bool send);
uint64_t GameUIGetTarget();
// Points the world frame's camera at guid's object (the active player for 0).
void GameUISetCameraTarget(uint64_t guid);
uint64_t GameUIGetLastEnemy();
// Steps through the attackable units near the player, nearest first; a press
// within 3 s of the last one continues the cycle (backwards with reverse).
void GameUITargetNearestEnemy(bool reverse);
// A unit's name arrived or changed: its unit tokens hear UNIT_NAME_UPDATE (the
// floating name is the unit's own to rebuild).
void GameUIUnitNameChanged(uint64_t guid);
// The object of the type mask (8 units, 16 players) named text: an exact match
// (ignoring case) at once, else the longest common prefix, the nearer to the
// player at equal length; 0 for none.
uint64_t GameUIFindObjectByName(const char* text, uint32_t typeMask);
// Targets the unit named text; game errors when there is none.
void GameUITargetByName(const char* text);
// Targets what the player named text (the current target for an empty text) has
// selected, attacking it when the setting assistAttack is on.
void GameUIAssistByName(const char* text);
// The active player follows the friendly player named text (the target for an
// empty text).
void GameUIFollowByName(const char* text);
// Forgets the target without telling anyone (interface unload, tests).
void GameUITargetReset();
