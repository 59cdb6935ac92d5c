// Combat as interface events (UNIT_COMBAT for every unit token of the unit hit)
// and the release of the loot being looked at.
//
// Main thread only.
#pragma once

#include <cstdint>

// A melee swing at victim: its victim state (0..8), hit flags, total damage and
// the school of its first damage part. Other states fire nothing.
void GameUIFireUnitCombatAttack(uint64_t victim, uint32_t victimState, uint32_t hitInfo, int32_t totalDamage,
                                int32_t school);
// Environmental damage (kind 0..5) taken by the active player.
void GameUIFireEnvironmentalDamage(uint32_t kind, int32_t amount);
// Gives up the loot window: the player's loot GUID is cleared; without a loot
// module nothing else is being looted.
void LootReleaseCurrent(bool send, bool keepItemLoot);
