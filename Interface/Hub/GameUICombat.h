// Combat as interface events: UNIT_COMBAT and UNIT_SPELLMISS fired once for every
// unit token that names the unit hit.
//
// Main thread only.
#pragma once

#include <cstdint>

struct AttackerStateInfo;

// A melee swing: the victim state's action word (states 0..8; others fire
// nothing), the hit kind, the total damage and the first damage part's school.
void GameUIFireUnitCombatMelee(const AttackerStateInfo& record);
void GameUIFireUnitCombatWound(uint64_t guid, int32_t amount, int32_t school, uint32_t hitFlags);
// Environmental damage (kind 0..5) taken by the active player.
void GameUIFireEnvironmentalDamage(uint32_t kind, int32_t amount);
// Miss kinds 0..9; others fire nothing.
void GameUIFireUnitSpellMiss(uint64_t guid, uint32_t kind);
void GameUIFireUnitCombatHeal(uint64_t guid, int32_t amount);
