// The player module's answers to the spell code below it, which the program puts in
// the spell code's one table of the player at start-up. Outside the world they find
// no active player and do nothing (false, 0). Main thread only.
#pragma once

#include <cstdint>

// ---- Casting: the attack spell toggles the attack on the selection, a next-swing
// spell starts it (false without a player or a target), an auto-repeat spell stops it.
void PlayerSpellAttackTarget();
bool PlayerSpellStartAttack();
void PlayerSpellStopAttack();
// ---- Auras: the active player gave up the unit it controlled.
void PlayerSpellUpdateControlledUnit();
// ---- Trade: the other player's item in the untraded slot (0 when none or not trading).
uint32_t PlayerSpellTradeTargetItem();
