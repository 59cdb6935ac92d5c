// The attacker's side of melee: the combat record of attack start and stop, the
// swing animation, the pending hit and the model events that land it, and the
// active player's swing requests and auto-attack check.
#include "Base/CDataStore.h"
#include "DBClient.h"
#include "GameUITarget.h"
#include "MoveInfo.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerMelee.h"
#include "PlayerSpellLog.h"
#include "SErr.h"
#include "Sound/SoundInterfaceObject.h"
#include "UnitAnimation.h"
#include "UnitCombat.h"
#include "UnitCombatHooks.h"
#include "UnitCombatInternal.h"

namespace {

// Packs the four characters with the first in the low byte, so "$CAH" becomes 0x48414324. The
// array size of 5 counts the closing zero, so a literal of another length does not compile, and
// constexpr lets the result serve as a case label.
constexpr uint32_t Tag(const char (&text)[5]) {
  return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
         uint32_t(uint8_t(text[3])) << 24;
}

enum : uint32_t {
  ANIM_ATTACK_UNARMED = 16,
  ANIM_ATTACK_1H = 17,
  ANIM_ATTACK_2H = 18,
  ANIM_ATTACK_2HL = 19,
  ANIM_SHIELD_BLOCK = 24,
  ANIM_DODGE = 30,
  ANIM_ATTACK_1H_PIERCE = 85,
  ANIM_ATTACK_OFF = 87,
  ANIM_ATTACK_OFF_PIERCE = 88,
  ANIM_ATTACK_UNARMED_OFF = 117,
};

const uint32_t kSoundAttack = 0;
const uint32_t kSoundAttackCritical = 1;

// An empty hand or an item whose class is not 2 swings unarmed. A result of 0 means no animation,
// and UnitCombatPlayAttackAnim then plays the attack sound alone.
uint32_t MainHandAttack(const CGUnit_C& unit) {
  UNITCOMBATWEAPON weapon;
  if (!UnitCombatHandItem(unit, 0, &weapon) || weapon.itemClass != 2) return ANIM_ATTACK_UNARMED;
  switch (weapon.subClass) {
    case 0:
    case 4:
    case 7:
    case 11:
    case 14: return ANIM_ATTACK_1H;
    case 1:
    case 5:
    case 8:
    case 12: return ANIM_ATTACK_2H;
    case 6:
    case 10:
    case 20: return ANIM_ATTACK_2HL;
    case 13: return ANIM_ATTACK_UNARMED;
    case 15: return ANIM_ATTACK_1H_PIERCE;
    // Here 17 is the subclass; the inventory type then decides. Type 21 swings one-handed, type 17
    // uses the 2HL swing, and another type gives 0.
    case 17:
      if (weapon.inventoryType == 21) return ANIM_ATTACK_1H;
      return weapon.inventoryType == 17 ? uint32_t(ANIM_ATTACK_2HL) : 0u;
    default: return 0;
  }
}

// Unlike the main hand this never returns 0: subclass 15 pierces and every other weapon subclass
// shares one swing.
uint32_t OffHandAttack(const CGUnit_C& unit) {
  UNITCOMBATWEAPON weapon;
  if (!UnitCombatHandItem(unit, 1, &weapon) || weapon.itemClass != 2) return ANIM_ATTACK_UNARMED_OFF;
  return weapon.subClass == 15 ? ANIM_ATTACK_OFF_PIERCE : ANIM_ATTACK_OFF;
}

// With a null guid the message is the opcode alone, as the attack stop needs.
void SendBare(uint32_t opcode, const uint64_t* guid) {
  CDataStore msg;
  msg.Put32(opcode);
  if (guid) msg.Put64(*guid);
  msg.Finalize();
  ClntObjMgrSend(&msg);
}

// The active player's spell-log lines held until its swing lands.
void ReleaseSpellLogLines(const CGUnit_C& unit) {
  if (unit.IsActivePlayer()) PlayerFlushPendingSpellLog();
}

// The pending swing's victim; null when none is pending or it is gone.
CGUnit_C* PendingVictim(const CGUnit_C& unit) {
  return unit.HasPendingHit() ? UnitCombatFindUnit(unit.m_pendingHit.victim) : nullptr;
}

// Lands the pending swing on its victim (when it is still there).
void ApplyPendingHit(CGUnit_C* unit) {
  const AttackerStateInfo* pending = unit->TakePendingHit();
  if (!pending) return;
  // Copied by value, so the victim lookup and the hit work on a local record and not through the
  // pointer TakePendingHit returned.
  AttackerStateInfo hit = *pending;
  CGUnit_C* victim = UnitCombatFindUnit(hit.victim);
  BRASK_VALIDATE(victim != unit, "victimPtr != this");
  if (victim) UnitCombatApplyHit(victim, hit);
}

// The order matters: the impact sound is set on the victim first, because PendingVictim can find
// it only while the swing is still pending. "$CAH" lands the blow without setting that sound.
void OnHitMoment(CGUnit_C* unit, uint32_t tag, uint32_t number, const NQuorrel::C3Vector& position) {
  if (tag != Tag("$CAH")) {
    CGUnit_C* victim = PendingVictim(*unit);
    const CreatureSoundDataRec* sounds = unit->GetSoundData();
    // The number comes with the model event and indexes the four sounds of m_col18, so 4 and above
    // must be turned away.
    if (victim && sounds && number < 4) victim->SetPendingImpactSound(sounds->m_col18[number], position);
  }
  if (unit->IsPlayingSpellCastAnimation()) unit->FlushImpacts();
  ApplyPendingHit(unit);
  // Runs even when no swing was pending, whereas UnitCombatFlushPendingHit returns early in that
  // case and releases nothing. The flush that follows acts only if a swing is pending again by
  // then.
  ReleaseSpellLogLines(*unit);
  UnitCombatFlushPendingHit(unit);
  unit->FlushDeferredProcImpacts();
}

// The victim's defence plays before the blow lands; no wound follows it.
void OnDefendMoment(CGUnit_C* unit) {
  CGUnit_C* victim = PendingVictim(*unit);
  if (!victim) return;
  switch (unit->m_pendingHit.newVictimState) {
    case VICTIMSTATE_PARRY: victim->PlayParryAnimation(); break;
    case VICTIMSTATE_DODGE:
    case VICTIMSTATE_DEFLECT: victim->PlayAnimation(ANIM_DODGE); break;
    case VICTIMSTATE_BLOCK: victim->PlayAnimation(ANIM_SHIELD_BLOCK); break;
    default: return;
  }
  // Cleared in the stored swing, not in a copy, so the later hit moment hands UnitCombatApplyHit a
  // record without the flag. Other victim states return above and keep it.
  unit->m_pendingHit.hitInfo &= ~HITINFO_AFFECTS_VICTIM;
}

void OnDeathMoment(CGUnit_C* unit) {
  const UNITCOMBATHOOKS& hooks = UnitCombatHooks();
  if (hooks.playDeathThud) hooks.playDeathThud(unit->m_guid);
  // The thud above plays on every such event; the flag limits only the sparkle update to the first
  // one.
  if (unit->m_unitStateFlags & UNITSTATE_DEATH_ANIM_FINISHED) return;
  unit->m_unitStateFlags |= UNITSTATE_DEATH_ANIM_FINISHED;
  unit->ShowLootSparkle(false);
}

void OnBowPull(CGUnit_C* unit) {
  unit->m_unitFlags |= UNITFLAG_BOW_PULLED;
  // The pulled flag is already set by now, so a unit without a load time, marked by a start of -1
  // or a duration of 0, still counts as pulled but plays no bow animation.
  if (unit->m_bowLoadStart == uint32_t(-1) || !unit->m_bowLoadDuration) return;
  int32_t elapsed = int32_t(MovementNow() - unit->m_bowLoadStart);
  // The bow animation gets only the time left: a duration of 1500 with 400 elapsed plays over
  // 1100. A load that has run out plays nothing.
  int32_t remaining = int32_t(unit->m_bowLoadDuration) - elapsed;
  if (elapsed > 0 && remaining > 0) unit->PlayBowAnimation(uint32_t(remaining));
}

void OnSwingSound(CGUnit_C* unit, const NQuorrel::C3Vector& position) {
  // Only reads the pending swing and leaves it in place, so the sound needs its event to come
  // before the hit moment takes the swing.
  if (!unit->HasPendingHit()) return;
  const UNITCOMBATHOOKS& hooks = UnitCombatHooks();
  uint32_t hitInfo = unit->m_pendingHit.hitInfo;
  uint32_t type;
  // The type has no value until the hook returns true, so the hook's presence and result are both
  // tested before it is used.
  if (!hooks.getWeaponSoundType || !hooks.getWeaponSoundType(unit->m_guid, hitInfo & HITINFO_OFFHAND, &type)) return;
  SoundInterfacePlaySwingSound(type, hitInfo & HITINFO_CRITICAL, position, hitInfo & HITINFO_MISS);
}

}  // namespace

// ---- attack start and stop

void UnitCombatOnAttackStart(CGUnit_C* unit, uint64_t victim) {
  // A zero victim leaves the current combat record and the timer untouched.
  if (!victim) return;
  if (unit->IsA(TYPEMASK_PLAYER)) PlayerStartAttackBreakTimer(unit);
  unit->m_combat.victim = victim;
  unit->m_combat.pending = 0;
  UnitCombatUpdateReadyAnim(unit, true);
}

void UnitCombatOnAttackStop(CGUnit_C* unit, uint64_t victim, uint32_t faceVictim) {
  if (unit->IsA(TYPEMASK_PLAYER)) PlayerStopAttackBreakTimer(unit);
  // Resets victim, pending and stopSent together, so the guard in UnitCombatSendAttackSwing no
  // longer holds back a new request.
  unit->m_combat = COMBATRECORD{};
  UnitCombatUpdateReadyAnim(unit, false);
  const CGUnit_C* target = victim && faceVictim ? UnitCombatFindUnit(victim) : nullptr;
  if (!target) return;
  unit->m_unitFlags |= UNITFLAG_FACE_VICTIM;
  // The angle is computed once from both positions at this moment; it does not follow a target
  // that moves later.
  unit->m_combatFacing = GetFacingAngle(unit->GetPosition(), target->GetPosition());
}

// ---- the swing

void UnitCombatOnAttackerStateUpdate(CGUnit_C* attacker, const AttackerStateInfo& info) {
  if (attacker->IsA(TYPEMASK_PLAYER)) PlayerNoteOwnSwing(attacker, info.attacker);
  CGUnit_C* victim = UnitCombatFindUnit(info.victim);
  UnitCombatPlayAttackAnim(attacker, info);
  // A previous swing whose hit event has not come yet lands here, before SetPendingHit replaces
  // it; without this its blow would be lost.
  UnitCombatFlushPendingHit(attacker);
  attacker->SetPendingHit(info);
  if (victim) {
    if (victim->IsA(TYPEMASK_PLAYER))
      PlayerAutoSelectAttacker(victim, info.newVictimState != VICTIMSTATE_MISS, info.attacker);
    if ((info.hitInfo & HITINFO_AFFECTS_VICTIM) && UnitCombatStateIsHit(info.newVictimState))
      victim->m_unitFlags |= UNITFLAG_WOUND_SOUND;
  } else {
    // The victim is unknown to this client, so the attacker's record is cleared, though the swing
    // stays pending and has been animated.
    attacker->m_combat = COMBATRECORD{};
  }
  // The attacker becomes the target only when the active player was hit at and has none selected;
  // an existing choice is kept.
  if (info.victim == ClntObjMgrGetActivePlayer() && !GameUIGetTarget()) GameUISetTarget(info.attacker, false);
}

void UnitCombatPlayAttackAnim(CGUnit_C* attacker, const AttackerStateInfo& info) {
  // Health is compared as signed, so a value with the top bit set counts as dead too. Neither
  // animation nor sound plays then.
  if (int32_t(attacker->m_obj[UNIT_FIELD_HEALTH]) <= 0 || (info.hitInfo & HITINFO_NO_ANIMATION)) return;
  uint32_t animation = 0;
  if (!(info.hitInfo & HITINFO_OFFHAND))
    animation = MainHandAttack(*attacker);
  else if (info.totalDamage)
    animation = OffHandAttack(*attacker);
  if (animation) attacker->PlayAnimation(animation);
  attacker->PlayUnitSound((info.hitInfo & HITINFO_CRITICAL) ? kSoundAttackCritical : kSoundAttack, 0, 0);
}

// Lands the swing without waiting for its model event. Callers use it before the swing is replaced
// or the unit's visuals end.
void UnitCombatFlushPendingHit(CGUnit_C* unit) {
  if (!unit->HasPendingHit()) return;
  ApplyPendingHit(unit);
  ReleaseSpellLogLines(*unit);
}

void UnitCombatEndVisuals(uint64_t guid) {
  if (CGUnit_C* unit = UnitCombatFindUnit(guid)) UnitCombatFlushPendingHit(unit);
}

void UnitCombatOnCombatAnimEvent(uint64_t guid, uint32_t tag, uint32_t number, const NQuorrel::C3Vector& position,
                                 int32_t) {
  CGUnit_C* unit = UnitCombatFindUnit(guid);
  if (!unit) return;
  // The number matters only to the hit moments; the position also places the swing sound. Unlisted
  // tags are ignored.
  switch (tag) {
    case Tag("$CAH"):
    case Tag("$AH0"):
    case Tag("$AH1"):
    case Tag("$AH2"):
    case Tag("$AH3"): OnHitMoment(unit, tag, number, position); return;
    case Tag("$CPP"): OnDefendMoment(unit); return;
    case Tag("$DTH"): OnDeathMoment(unit); return;
    case Tag("$BWP"): OnBowPull(unit); return;
    case Tag("$CSS"): OnSwingSound(unit, position); return;
    default: return;
  }
}

// ---- swing requests

void UnitCombatSendAttackSwing(CGUnit_C* unit, uint64_t victim) {
  // Blocks a repeat request while a victim is recorded or a request is pending, unless a stop has
  // been sent since.
  if (!unit->m_combat.stopSent && (unit->m_combat.victim || unit->m_combat.pending)) return;
  SendBare(CMSG_ATTACKSWING, &victim);
  CombatRequestVictim(unit->m_combat, victim);
}

void UnitCombatSendAttackStop(CGUnit_C* unit) {
  SendBare(CMSG_ATTACKSTOP, nullptr);
  // The victim stays recorded until the stop is handled; this mark alone lets a new swing through.
  unit->m_combat.stopSent = 1;
}

void UnitCombatStartAutoAttack(CGUnit_C* unit, CGUnit_C* target) {
  // Switching from victim A to B sends the stop, which sets stopSent, and then clears A. With
  // nothing pending, the check at the end sends the swing for B. Calling again with the recorded
  // victim sends no stop.
  if (unit->m_combat.victim && unit->m_combat.victim != target->m_guid) {
    UnitCombatSendAttackStop(unit);
    unit->m_combat.victim = 0;
  }
  GameUISetTarget(target->m_guid, true);
  if (!UnitCombatFindUnit(ClntObjMgrGetActivePlayer())) return;
  // A stop already sent frees the record for a new swing.
  uint64_t recorded = unit->m_combat.stopSent ? 0 : unit->m_combat.victim;
  if (!recorded && !unit->m_combat.pending) UnitCombatSendAttackSwing(unit, target->m_guid);
}

void UnitCombatStopMelee(uint64_t guid) {
  CGUnit_C* unit = UnitCombatFindUnit(guid);
  if (!unit) return;
  // The last blow must land before the death animation starts, as its own hit event may no longer
  // come.
  UnitCombatFlushPendingHit(unit);
  UnitCombatPlayDeathAnim(unit);
}
