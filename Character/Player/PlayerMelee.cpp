// The active player's auto-attack: start and stop, the attack command with its
// refusals, the swing-request and attack-break timers, sheathing, the
// once-per-attack warnings and the reactions to the player's own stand state.
#include "PlayerMelee.h"

#include "Base/CDataStore.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUI.h"
#include "GameUILoot.h"
#include "GameUITarget.h"
#include "Movement.h"
#include "MovementWorldHooks.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ScriptEventIds.h"
#include "SpellCast.h"
#include "Tutorials.h"
#include "UnitClientHooks.h"
#include "UnitCombat.h"
#include "UnitCombatInternal.h"
#include "UnitReaction.h"
#include "UnitTimers.h"
#include "UnitTracking.h"

namespace {

// Game errors.
const uint32_t kErrNoAttackTarget = 148;
const uint32_t kErrInvalidAttackTarget = 149;
const uint32_t kErrAttackStunned = 150;
const uint32_t kErrAttackPacified = 151;
const uint32_t kErrAttackFleeing = 152;
const uint32_t kErrAttackConfused = 153;
const uint32_t kErrAttackDead = 154;
const uint32_t kErrBadAttackFacing = 208;
const uint32_t kErrBadAttackPos = 209;

// Game events.

// UNIT_FIELD_FLAGS.
const uint32_t kFlagPacified = 0x20000;
const uint32_t kFlagStunned = 0x40000;
const uint32_t kFlagConfused = 0x400000;
const uint32_t kFlagFleeing = 0x800000;

// The first power and its maximum follow health and maximum health.
const uint32_t kPower1Word = UNIT_FIELD_HEALTH + 1;
const uint32_t kMaxPower1Word = UNIT_FIELD_MAXHEALTH + 1;

// Marks tracking begun for an attack; PlayerStopAttack ends only tracking of this kind.
const uint32_t kTrackAttack = 3;
const uint32_t kTimerMs = 500;
const float kAttackRange2 = 100.0f;  // 10 yards
const uint32_t kMovingFlags = 0x100F;

// The whole of the local attack state: nonzero means attacking. The unit's m_combat victim and
// pending are separate, and PlayerStopAttack looks at them on their own.
uint64_t s_attackTarget;
// Timer ids, 0 when none is pending; the handlers zero them on firing, before anything new is
// scheduled.
uint32_t s_combatModeTimer;
uint32_t s_attackBreakTimer;
bool s_sheathed;  // the active player's weapons

CGPlayer_C* ActivePlayer() {
  CGUnit_C* unit = UnitCombatUnitPtr(ClntObjMgrGetActivePlayer());
  return unit && unit->IsA(TYPEMASK_PLAYER) ? static_cast<CGPlayer_C*>(unit) : nullptr;
}

// Accepts null, which lets PlayerStartAttack and PlayerStopAttack be handed the result of an
// ActivePlayer call that found nothing.
CGPlayer_C* AsActivePlayer(CGUnit_C* unit) {
  return unit && unit->IsA(TYPEMASK_PLAYER) && unit->IsActivePlayer() ? static_cast<CGPlayer_C*>(unit) : nullptr;
}

int32_t Health(const CGUnit_C& unit) { return int32_t(unit.m_obj[UNIT_FIELD_HEALTH]); }
bool Mounted(const CGUnit_C& unit) { return int32_t(unit.m_obj[UNIT_FIELD_MOUNTDISPLAYID]) > 0; }
bool Casting(const CGUnit_C& unit) { return unit.m_currentSpell != 0; }

bool CreatedWithFlag(uintptr_t flag) { return ClntObjMgrGetCurrent() && ClntObjMgrGetCreateFlag() == flag; }

void KillTimer(uint32_t* id) {
  if (*id) UnitTimerKill(*id);
  *id = 0;
}

int32_t CombatModeTimerFired(uint64_t guid) { return PlayerCombatModeHandler(guid); }
int32_t AttackBreakTimerFired(uint64_t guid) { return PlayerAttackBreakHandler(guid); }

float Fraction(uint32_t value, uint32_t maximum) { return maximum ? float(value) / float(maximum) : 0.0f; }

void UpdateReadyStance(CGUnit_C* unit) {
  if (!(unit->m_move.m_flags & kMovingFlags)) UnitCombatUpdateReadyAnim(unit, false);
}

}  // namespace

void PlayerMeleeEnterWorld() {
  s_attackTarget = 0;
  s_sheathed = false;
}

// Drops the attack silently: no stop message is sent and no script event is signalled here, unlike
// in PlayerStopAttack.
void PlayerMeleeLeaveWorld() {
  KillTimer(&s_combatModeTimer);
  KillTimer(&s_attackBreakTimer);
  s_attackTarget = 0;
}

bool PlayerIsAttacking() { return s_attackTarget != 0; }
uint64_t PlayerGetAttackTarget() { return s_attackTarget; }

// Starts an attack or moves a running one to another target. A stunned, pacified, fleeing or
// confused player, or a target not found, leaves everything as it was; the second group of
// refusals also ends a running attack.
void PlayerStartAttack(CGUnit_C* unit, uint64_t target) {
  CGPlayer_C* player = AsActivePlayer(unit);
  if (!player || (unit->m_obj[UNIT_FIELD_FLAGS] & (kFlagStunned | kFlagPacified | kFlagFleeing | kFlagConfused)))
    return;
  CGUnit_C* victim = UnitCombatUnitPtr(target);
  if (!victim) return;
  if (unit->IsDeadOrGhost() || Mounted(*unit) || Health(*victim) <= 0 || !UnitCanAttack(unit->m_guid, target)) {
    if (PlayerIsAttacking()) PlayerStopAttack(unit);
    return;
  }
  bool wasAttacking = PlayerIsAttacking();
  // Done once per attack, not on a change of target: going from one victim to another skips this
  // block and the enter-combat event.
  if (!wasAttacking) {
    const SpellRec* spell = Casting(*unit) ? g_spellDB.GetRecord(int32_t(unit->m_currentSpell)) : nullptr;
    if (spell && (spell->m_col5 & 0x2)) SpellCancelCurrent(true, true, SPELL_CANCEL_REASON_PLAYER);
    TriggerTutorial(5);
    // Casting is asked again, since the cancel above may have ended the spell.
    if (!Casting(*unit)) unit->UpdateBaseAnimation();
    if (unit->GetStandState() != 0) unit->SetStandState(0);
    if (s_sheathed) PlayerSetSheathed(unit, false);
  }
  s_attackTarget = target;
  // A new target, like a new attack, may show each warning again.
  player->m_playerFlags &= ~(PLAYERFLAG_BADFACING_SHOWN | PLAYERFLAG_BADPOS_SHOWN);
  // Runs through a 0 ms timer rather than a direct call; a timer already pending is kept with its
  // own delay.
  PlayerStartCombatModeTimer(unit, true);
  if (UnitIsAutoInteractOn()) unit->StartTracking(target, kTrackAttack);
  if (!wasAttacking) FrameScript_SignalEvent(EVENT_PLAYER_ENTER_COMBAT);
  UpdateReadyStance(unit);
  SpellStopAutoRepeat();
}

// The cleanup runs even with no attack under way; only the tutorials, the base animation and the
// leave-combat event depend on wasAttacking.
void PlayerStopAttack(CGUnit_C* unit) {
  if (!AsActivePlayer(unit)) return;
  bool wasAttacking = PlayerIsAttacking();
  if (wasAttacking) {
    if (Fraction(unit->m_obj[UNIT_FIELD_HEALTH], unit->m_obj[UNIT_FIELD_MAXHEALTH]) < 0.5f) TriggerTutorial(10);
    // The top byte of UNIT_FIELD_BYTES_0 is the power type, and 0 is mana, so other powers do not
    // trigger tutorial 11.
    bool mana = ((unit->m_obj[UNIT_FIELD_BYTES_0] >> 24) & 0xFF) == 0;
    if (mana && Fraction(unit->m_obj[kPower1Word], unit->m_obj[kMaxPower1Word]) < 0.5f) TriggerTutorial(11);
    if (!Casting(*unit)) unit->UpdateBaseAnimation();
  }
  // Cleared before the calls below, so code they reach already sees PlayerIsAttacking as false.
  s_attackTarget = 0;
  KillTimer(&s_combatModeTimer);
  if (unit->m_combat.victim || unit->m_combat.pending) UnitCombatSendAttackStop(unit);
  SpellOnMeleeStopped();
  if (unit->IsActiveMover() && UnitGetAutoMoveKind() == kTrackAttack) unit->StopTracking(false, false);
  if (wasAttacking) FrameScript_SignalEvent(EVENT_PLAYER_LEAVE_COMBAT);
  UpdateReadyStance(unit);
}

// Works as a toggle: a running attack is stopped and 0 returned, whatever the target. Otherwise
// the first matching refusal is shown; a player both stunned and fleeing gets 150, not 152.
int32_t PlayerAttackTarget(CGPlayer_C* player) {
  BRASK_VALIDATE(player && player->IsActivePlayer(), "IsActivePlayer()");
  if (!GameUIIsLoaded()) return 0;
  uint64_t target = GameUIGetTarget();
  if (PlayerIsAttacking()) {
    PlayerStopAttack(player);
    return 0;
  }
  uint32_t flags = player->m_obj[UNIT_FIELD_FLAGS];
  uint32_t refusal = kErrNoAttackTarget;
  if (player->IsDeadOrGhost())
    refusal = kErrAttackDead;
  else if (flags & kFlagStunned)
    refusal = kErrAttackStunned;
  else if (flags & kFlagPacified)
    refusal = kErrAttackPacified;
  else if (flags & kFlagFleeing)
    refusal = kErrAttackFleeing;
  else if (flags & kFlagConfused)
    refusal = kErrAttackConfused;
  else {
    // A target with a reaction of 4 or more counts as no selection, so the search for an enemy
    // runs.
    uint64_t friendly =
        target && UnitCombatUnitPtr(target) && UnitGetReaction(target, player->m_guid) >= 4 ? target : 0;
    if (friendly) target = 0;
    if (!target) {
      // A search that finds nothing leaves the friendly selection: no target still.
      GameUITargetNearestEnemy(false);
      // With friendly 7, a search that selects 9 gives target 9; one that leaves 7 selected gives
      // 0, and kErrNoAttackTarget stands.
      target = GameUIGetTarget() != friendly ? GameUIGetTarget() : 0;
    }
    if (target) {
      CGUnit_C* victim = UnitCombatUnitPtr(target);
      if (!victim) return 0;
      // PlayerStartAttack refuses on these conditions without a message, so they are tested here
      // first to give the user an error.
      if (!player->IsDeadOrGhost() && !Mounted(*player) && Health(*victim) > 0 &&
          UnitCanAttack(player->m_guid, target)) {
        PlayerStartAttack(player, target);
        return 1;
      }
      refusal = kErrInvalidAttackTarget;
    }
  }
  DisplayGameError(refusal);
  return 0;
}

void PlayerStartCombatModeTimer(CGUnit_C* unit, bool immediate) {
  if (s_combatModeTimer) return;
  s_combatModeTimer = UnitTimerAdd(immediate ? 0 : kTimerMs, CombatModeTimerFired, unit->m_guid);
}

void PlayerStartAttackBreakTimer(CGUnit_C* unit) {
  CGPlayer_C* player = AsActivePlayer(unit);
  // Clearing the mark makes PlayerIsAttackInRange ignore distance until the next own swing is
  // noted.
  if (unit->IsA(TYPEMASK_PLAYER)) static_cast<CGPlayer_C*>(unit)->m_playerFlags &= ~PLAYERFLAG_SWING_NOTED;
  if (!player || !CreatedWithFlag(0)) return;
  // Restarted rather than kept, so the full 500 ms count from the latest call.
  KillTimer(&s_attackBreakTimer);
  s_attackBreakTimer = UnitTimerAdd(kTimerMs, AttackBreakTimerFired, unit->m_guid);
}

void PlayerStopAttackBreakTimer(CGUnit_C* unit) {
  CGPlayer_C* player = AsActivePlayer(unit);
  if (unit->IsA(TYPEMASK_PLAYER)) static_cast<CGPlayer_C*>(unit)->m_playerFlags &= ~PLAYERFLAG_SWING_NOTED;
  if (!player || !CreatedWithFlag(0)) return;
  KillTimer(&s_attackBreakTimer);
}

int32_t PlayerCombatModeHandler(uint64_t playerGuid) {
  // Zeroed first: PlayerStartCombatModeTimer does nothing while an id is set, so a stale one would
  // block later swing requests.
  s_combatModeTimer = 0;
  if (CGUnit_C* player = UnitCombatUnitPtr(playerGuid)) UnitCombatUpdateAutoAttack(player);
  return 0;
}

int32_t PlayerAttackBreakHandler(uint64_t playerGuid) {
  if (CreatedWithFlag(1)) return 0;
  BRASK_VALIDATE(s_attackBreakTimer, "s_attackBreakTimer");
  s_attackBreakTimer = 0;
  CGUnit_C* player = UnitCombatUnitPtr(playerGuid);
  BRASK_VALIDATE(player, "playerPtr");
  BRASK_VALIDATE(player->IsActivePlayer(), "playerPtr->IsActivePlayer()");
  // Checks again after 500 ms while the victim is in range; the first failure asks the server to
  // stop and schedules nothing more.
  if (PlayerIsAttackInRange(player))
    s_attackBreakTimer = UnitTimerAdd(kTimerMs, AttackBreakTimerFired, playerGuid);
  else
    UnitCombatSendAttackStop(player);
  return 0;
}

void PlayerNoteOwnSwing(CGUnit_C* unit, uint64_t attacker) {
  if (unit->IsA(TYPEMASK_PLAYER) && attacker && attacker == ClntObjMgrGetActivePlayer())
    static_cast<CGPlayer_C*>(unit)->m_playerFlags |= PLAYERFLAG_SWING_NOTED;
}

bool PlayerIsAttackInRange(const CGUnit_C* unit) {
  const CGUnit_C* victim = UnitCombatUnitPtr(unit->m_combat.victim);
  if (!victim) return false;
  if (!unit->IsA(TYPEMASK_PLAYER) || !(static_cast<const CGPlayer_C*>(unit)->m_playerFlags & PLAYERFLAG_SWING_NOTED))
    return true;
  NQuorrel::C3Vector a = unit->GetPosition(), b = victim->GetPosition();
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  // Strictly less: 6 and 8 yards apart on two axes give 36 + 64 = 100, which is already out of
  // range.
  return dx * dx + dy * dy + dz * dz < kAttackRange2;
}

void PlayerOnAttackBadFacing(CGUnit_C* unit) {
  CGPlayer_C* player = AsActivePlayer(unit);
  BRASK_VALIDATE(player, "IsActivePlayer()");
  // The mark lasts until PlayerStartAttack next gets past its refusals.
  if (player->m_playerFlags & PLAYERFLAG_BADFACING_SHOWN) return;
  DisplayGameError(kErrBadAttackFacing);
  player->m_playerFlags |= PLAYERFLAG_BADFACING_SHOWN;
}

void PlayerOnAttackNotInRange(CGUnit_C* unit) {
  CGPlayer_C* player = AsActivePlayer(unit);
  BRASK_VALIDATE(player, "IsActivePlayer()");
  if (player->m_playerFlags & PLAYERFLAG_BADPOS_SHOWN) return;
  DisplayGameError(kErrBadAttackPos);
  player->m_playerFlags |= PLAYERFLAG_BADPOS_SHOWN;
}

void PlayerAutoSelectAttacker(CGUnit_C* victim, bool flag, uint64_t attacker) {
  if (flag && AsActivePlayer(victim) && !GameUIGetTarget()) GameUISetTarget(attacker, false);
}

// A refusal leaves s_sheathed alone and sends nothing: channeling, mounted, stunned, dead or
// casting players keep their state.
void PlayerSetSheathed(CGUnit_C* unit, bool sheathed) {
  if (!AsActivePlayer(unit) || !unit->IsControlledByActivePlayer()) return;
  if (unit->m_obj[UNIT_CHANNEL_SPELL] || Mounted(*unit) || (unit->m_obj[UNIT_FIELD_FLAGS] & kFlagStunned) ||
      Health(*unit) <= 0 || Casting(*unit))
    return;
  // Putting weapons away ends the attack; drawing them does not touch it.
  if (sheathed && PlayerIsAttacking()) PlayerStopAttack(unit);
  s_sheathed = sheathed;
  unit->AttachWeapon(0, true);
  unit->AttachWeapon(1, true);
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_SETSHEATHED)).Put8(uint8_t(sheathed ? 1 : 0));
  msg.Finalize();
  ClntObjMgrSend(&msg);
}

void PlayerToggleSheath(CGUnit_C* unit) { PlayerSetSheathed(unit, !s_sheathed); }

// Standing up only syncs input and signals; any other state also gives up open loot and ends the
// attack.
void PlayerOnStandStateChanged(CGUnit_C* unit, uint32_t, uint32_t newState) {
  CGPlayer_C* player = AsActivePlayer(unit);
  BRASK_VALIDATE(player, "IsActivePlayer()");
  if (newState == 0) {
    if (UnitClientHooks().inputSyncMover) UnitClientHooks().inputSyncMover(MovementNow());
    FrameScript_SignalEvent(EVENT_PLAYER_STAND);
    return;
  }
  FrameScript_SignalEvent(EVENT_PLAYER_SIT);
  if (player->m_lootGUID) LootReleaseCurrent(true, true);
  if (PlayerIsAttacking()) PlayerStopAttack(unit);
}

// A null player is passed on as is, because the callee returns before using it; the wrappers below
// that call PlayerAttackTarget and PlayerOnStandStateChanged must test for null, since those
// require the active player.
void PlayerMeleeStartAttack(uint64_t target) { PlayerStartAttack(ActivePlayer(), target); }

void PlayerMeleeStopAttack() { PlayerStopAttack(ActivePlayer()); }

void PlayerMeleeAttackTarget() {
  if (CGPlayer_C* player = ActivePlayer()) PlayerAttackTarget(player);
}

void PlayerMeleeStandStateChanged(uint32_t oldState, uint32_t newState) {
  if (CGPlayer_C* player = ActivePlayer()) PlayerOnStandStateChanged(player, oldState, newState);
}
