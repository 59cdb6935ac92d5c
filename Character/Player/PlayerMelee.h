// The active player's melee attack: starting and stopping auto-attack, the script
// action on the current target with its refusals, the two timers that keep an
// attack going (the swing request and the break of an attack whose victim moved
// away), sheathing, the once-per-attack warnings and the stand-state reactions.
//
// Main thread only.
#pragma once

#include <cstdint>

class CGPlayer_C;
class CGUnit_C;

// Entering the world forgets the attack; leaving it kills both timers.
void PlayerMeleeEnterWorld();
void PlayerMeleeLeaveWorld();

bool PlayerIsAttacking();
uint64_t PlayerGetAttackTarget();
void PlayerStartAttack(CGUnit_C* unit, uint64_t target);
void PlayerStopAttack(CGUnit_C* unit);
// The script action: 1 when an attack was started; a running attack is stopped.
int32_t PlayerAttackTarget(CGPlayer_C* player);

// The swing-request timer (0 ms when immediate, else 500 ms), and the 500 ms
// attack-break timer the melee messages start and stop.
void PlayerStartCombatModeTimer(CGUnit_C* unit, bool immediate);
void PlayerStartAttackBreakTimer(CGUnit_C* unit);
void PlayerStopAttackBreakTimer(CGUnit_C* unit);
int32_t PlayerCombatModeHandler(uint64_t playerGuid);
int32_t PlayerAttackBreakHandler(uint64_t playerGuid);

// An SMSG_ATTACKERSTATEUPDATE named attacker: the active player's own swing.
void PlayerNoteOwnSwing(CGUnit_C* unit, uint64_t attacker);
// The recorded victim exists and, after an own swing, is within 10 yards.
bool PlayerIsAttackInRange(const CGUnit_C* unit);
// Swing refusals of the server, each warning shown once per attack start.
void PlayerOnAttackBadFacing(CGUnit_C* unit);
void PlayerOnAttackNotInRange(CGUnit_C* unit);
// Hit with nothing selected (flag: the swing's state is not a miss): the attacker
// becomes the target.
void PlayerAutoSelectAttacker(CGUnit_C* victim, bool flag, uint64_t attacker);

// Sheathing (CMSG_SETSHEATHED) and the script's toggle.
void PlayerSetSheathed(CGUnit_C* unit, bool sheathed);
void PlayerToggleSheath(CGUnit_C* unit);
// The active player's stand state changed.
void PlayerOnStandStateChanged(CGUnit_C* unit, uint32_t oldState, uint32_t newState);

// The same for the active player, as the game UI's and the unit code's tables take them.
void PlayerMeleeStartAttack(uint64_t target);
void PlayerMeleeStopAttack();
void PlayerMeleeAttackTarget();
void PlayerMeleeStandStateChanged(uint32_t oldState, uint32_t newState);
