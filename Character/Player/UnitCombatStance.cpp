// The unit's fighting stance and what else melee decides about a unit: the
// weapon-ready and ranged-ready animations, death, environmental damage, the
// weapon queries, and the active player's half-second auto-attack check.
#include "DBClient.h"
#include "GameUICombat.h"
#include "GameUITarget.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerMelee.h"
#include "UnitCombat.h"
#include "UnitCombatHooks.h"
#include "UnitCombatInternal.h"
#include "UnitCombatLog.h"
#include "UnitReaction.h"
#include "UnitSettings.h"

namespace {

// Chooses a unit's ready pose, plays its death, reports environmental damage, answers weapon
// queries and keeps the active player's attack in step with the target. The melee pose lives in
// m_readyAnim and the ranged one in m_rangedReadyAnim with a deadline; the update methods store
// these first, then let ApplyIdleAnimation choose, melee before ranged before the base animation.
// The attack check compares the current target with the unit's combat record and starts or stops
// the swing accordingly.
enum : int32_t {
  ANIM_READY_UNARMED = 25,
  ANIM_READY_1H = 26,
  ANIM_READY_2H = 27,
  ANIM_READY_2HL = 28,
  ANIM_READY_BOW = 29,
  ANIM_READY_RIFLE = 48,
  ANIM_HOLD_THROWN_READY = 111,
};

const uint32_t kRangedReadyMs = 5000;
const uint32_t kSoundDeath = 4;
// Returned by UnitCombatCheckWeaponHand in place of a slot that has nothing to show.
const uint32_t kNoWeaponHand = 9;
const uint32_t kFlagWeaponsUnusable = 0x40000000;

// The active player counts as fighting while attacking, even with no victim recorded yet.
bool IsFighting(const CGUnit_C& unit) { return unit.m_combat.victim || (unit.IsActivePlayer() && PlayerIsAttacking()); }

int32_t ReadyAnimation(const CGUnit_C& unit) {
  // A negative value means no ready pose, and the callers test for it by sign.
  if (!IsFighting(unit)) return -1;
  UNITCOMBATWEAPON weapon;
  if (!UnitCombatHandItem(unit, 0, &weapon) || weapon.itemClass != 2) return ANIM_READY_UNARMED;
  switch (weapon.subClass) {
    case 0:
    case 4:
    case 7:
    case 11:
    case 14:
    case 15: return ANIM_READY_1H;
    case 1:
    case 5:
    case 8:
    case 12: return ANIM_READY_2H;
    case 6:
    case 10: return ANIM_READY_2HL;
    // For this subclass the inventory type decides: 21 gives the 1H pose, 17 the 2HL pose, others
    // unarmed.
    case 17:
      if (weapon.inventoryType == 21) return ANIM_READY_1H;
      if (weapon.inventoryType == 17) return ANIM_READY_2HL;
      return ANIM_READY_UNARMED;
    default: return ANIM_READY_UNARMED;
  }
}

bool RangedReadyLive(const CGUnit_C& unit) {
  // A deadline of 0 means none. The signed difference survives the clock's wrap: deadline 0x100 at
  // time 0xFFFFFF00 leaves 0x200, or 512 ms, and is still live.
  return unit.m_rangedReadyDeadline && int32_t(unit.m_rangedReadyDeadline - MovementNow()) > 0;
}

void ApplyIdleAnimation(CGUnit_C* unit) {
  if (unit->m_readyAnim >= 0) {
    unit->PlayAnimation(uint32_t(unit->m_readyAnim));
    // Ends the ranged pose's time as well, so it does not return when the melee pose goes.
    unit->m_rangedReadyDeadline = 0;
  } else if (RangedReadyLive(*unit) && unit->m_rangedReadyAnim >= 0) {
    unit->PlayAnimation(uint32_t(unit->m_rangedReadyAnim));
  } else {
    unit->UpdateBaseAnimation();
  }
}

// The active player's channelled spell may forbid melee meanwhile.
bool ChannelForbidsMelee(const CGUnit_C& unit) {
  uint32_t channel = unit.m_obj[UNIT_CHANNEL_SPELL];
  // With no channel or no record, melee is not forbidden.
  const SpellRec* spell = channel ? g_spellDB.GetRecord(int32_t(channel)) : nullptr;
  return spell && (spell->m_col19 & 0x4);
}

// A stop already sent frees the record for a new swing.
uint64_t RecordedVictim(const COMBATRECORD& record) { return record.stopSent ? 0 : record.victim; }

}  // namespace

// ---- stances

void UnitCombatUpdateReadyAnim(CGUnit_C* unit, bool force) {
  int32_t ready = ReadyAnimation(*unit);
  int32_t old = unit->m_readyAnim;
  // Stored before ApplyIdleAnimation runs, since that reads the new value.
  unit->m_readyAnim = ready;
  // Without force, the new pose is applied only if it differs, an old pose existed and that one
  // was removed. Going from -1 to 26 therefore just stores 26. With force, RemoveAnimation is not
  // called at all.
  if (!force && (ready == old || old < 0 || !unit->RemoveAnimation(uint32_t(old)))) return;
  ApplyIdleAnimation(unit);
}

void UnitCombatStartRangedReadyAnim(CGUnit_C* unit, uint32_t hand) {
  UNITCOMBATWEAPON weapon;
  // With no class 2 item in the hand, a ranged pose left from before is ended instead.
  if (!UnitCombatHandItem(*unit, hand, &weapon) || weapon.itemClass != 2) {
    UnitCombatClearRangedReadyAnim(unit);
    return;
  }
  int32_t animation = weapon.subClass == 2   ? ANIM_READY_BOW
                      : weapon.subClass == 3 ? ANIM_READY_RIFLE
                                             : ANIM_HOLD_THROWN_READY;
  uint32_t deadline = MovementNow() + kRangedReadyMs;
  // Zero is reserved for no deadline, so a sum that wraps to exactly 0 is stored as 1, one
  // millisecond later.
  unit->m_rangedReadyDeadline = deadline ? deadline : 1;
  bool changed = animation != unit->m_rangedReadyAnim;
  unit->m_rangedReadyAnim = animation;
  if (changed && unit->RemoveAnimation(uint32_t(animation))) ApplyIdleAnimation(unit);
}

void UnitCombatClearRangedReadyAnim(CGUnit_C* unit) {
  if (!unit->m_rangedReadyDeadline) return;
  int32_t animation = unit->m_rangedReadyAnim;
  // Both fields are reset before ApplyIdleAnimation, which could otherwise choose the ranged pose
  // again while time was left.
  unit->m_rangedReadyAnim = -1;
  unit->m_rangedReadyDeadline = 0;
  if (animation >= 0 && unit->RemoveAnimation(uint32_t(animation))) ApplyIdleAnimation(unit);
}

// ---- death and damage

void UnitCombatPlayDeathAnim(CGUnit_C* unit) {
  // The log line, the pending experience and the spell sound stop come ahead of the flag test, so
  // they run at each call; the pose, the death sound and the stand sound stop wait behind it.
  CombatLogWriteUnitDies(unit->m_guid);
  UnitCombatFlushKillExperience(unit);
  const UNITCOMBATHOOKS& hooks = UnitCombatHooks();
  // Hooks are optional, so each is tested before its call.
  if (hooks.stopSpellLoopSound) hooks.stopSpellLoopSound(unit->m_guid);
  // Health may fall to 0 twice without a revival between: one death is played.
  if (unit->m_unitStateFlags & UNITSTATE_DEATH_ANIM_PLAYED) return;
  unit->m_unitStateFlags |= UNITSTATE_DEATH_ANIM_PLAYED;
  unit->PlayDeathPose();
  unit->PlayUnitSound(kSoundDeath, 0, 0);
  if (hooks.stopStandLoopSound) hooks.stopStandLoopSound(unit->m_guid);
}

void UnitCombatFlushKillExperience(CGUnit_C* unit) {
  if (!(unit->m_unitFlags & UNITFLAG_PENDING_EXPERIENCE)) return;
  unit->ShowPendingExperience();
}

void UnitCombatOnEnvironmentalDamage(CGUnit_C* unit, uint32_t type, int32_t damage) {
  // Unknown kinds are dropped before anything is logged or looked up.
  if (type >= UNIT_ENVIRONMENTAL_DAMAGE_KINDS) return;
  CombatLogWriteEnvironmental(unit->m_guid, type, damage);
  // Type 2 is logged and reported like the others but plays no visual kit.
  if (type != 2) {
    int32_t kit = UnitEnvironmentalDamageKit(type);
    // Kit 0 means none and skips the lookup.
    if (const SpellVisualKitRec* rec = kit ? g_spellVisualKitDB.GetRecord(kit) : nullptr) unit->PlayKit(0, rec, false);
  }
  if (unit->IsActivePlayer()) GameUIFireEnvironmentalDamage(type, damage);
}

// ---- weapons

bool UnitCombatGetUsableWeapon(const CGUnit_C* unit, bool offHand, UNITCOMBATWEAPON* out) {
  // On failure out may still hold an item, because its class and the unit's flags are tested after
  // it is filled.
  return UnitCombatHandItem(*unit, offHand ? 1 : 0, out) && out->itemClass == 2 &&
         !(unit->m_obj[UNIT_FIELD_FLAGS] & kFlagWeaponsUnusable);
}

bool UnitCombatGetDefenseItem(const CGUnit_C* unit, bool offHand, UNITCOMBATWEAPON* out) {
  // An empty main hand fails at once. A main-hand item of another class falls through to the off
  // hand, where class 2 or 4 is accepted.
  if (!offHand) {
    if (!UnitCombatHandItem(*unit, 0, out)) return false;
    if (out->itemClass == 2) return true;
  }
  return UnitCombatHandItem(*unit, 1, out) && (out->itemClass == 2 || out->itemClass == 4);
}

// Only slots 6 and 7 are checked; others come back unchanged. Slot 6 needs a usable class 2
// weapon, slot 7 just an item, and both need a nonzero display id.
uint32_t UnitCombatCheckWeaponHand(const CGUnit_C* unit, uint32_t slot) {
  UNITCOMBATWEAPON weapon;
  if (slot == 6 && (!UnitCombatGetUsableWeapon(unit, false, &weapon) || !unit->GetWeaponDisplayId(0)))
    return kNoWeaponHand;
  if (slot == 7 && (!UnitCombatHandItem(*unit, 1, &weapon) || !unit->GetWeaponDisplayId(1))) return kNoWeaponHand;
  return slot;
}

// ---- the active player's auto-attack

void UnitCombatUpdateAutoAttack(CGUnit_C* unit) {
  CGUnit_C* target = UnitCombatFindUnit(GameUIGetTarget());
  if (!target) {
    PlayerStopAttack(unit);
    return;
  }
  bool mounted = int32_t(unit->m_obj[UNIT_FIELD_MOUNTDISPLAYID]) > 0;
  if (!unit->IsDeadOrGhost() && !mounted && int32_t(target->m_obj[UNIT_FIELD_HEALTH]) > 0 &&
      UnitCanAttack(unit->m_guid, target->m_guid)) {
    if (!ChannelForbidsMelee(*unit)) {
      // Starts a swing only when none is recorded or awaiting an answer, so repeated checks do not
      // start it again. A record whose stop was sent counts as free.
      if (!RecordedVictim(unit->m_combat) && !unit->m_combat.pending) {
        unit->m_unitFlags &= ~UNITFLAG_ATTACK_START_CLEAR;
        UnitCombatStartAutoAttack(unit, target);
      }
    } else if (unit->m_combat.victim || unit->m_combat.pending) {
      UnitCombatSendAttackStop(unit);
    }
    // Reached while a channel forbids melee too: the swing is stopped, but PlayerStopAttack is not
    // called and the timer is started again.
    PlayerStartCombatModeTimer(unit, false);
    return;
  }
  // Reached when the player is dead or mounted, or the target has no health or cannot be attacked.
  PlayerStopAttack(unit);
  if (unit->m_combat.victim || unit->m_combat.pending) UnitCombatSendAttackStop(unit);
}
