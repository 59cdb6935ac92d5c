// The victim's side of a swing at the moment it lands: name-plate flash, sounds,
// wound animation, blood, UNIT_COMBAT and the floating combat text.
#include <cmath>

#include "DBClient.h"
#include "GameUICombat.h"
#include "Movement.h"
#include "MovementWorldHooks.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerMelee.h"
#include "Sound/SoundInterfaceObject.h"
#include "UnitCombat.h"
#include "UnitCombatHooks.h"
#include "UnitCombatInternal.h"
#include "UnitEffects.h"

namespace {

// These three ids are alternatives: UnitCombatApplyHit plays exactly one of them per landed hit,
// with critical taking precedence over the choice between fighting and standing.
const uint32_t kAnimStandWound = 8;
const uint32_t kAnimCombatWound = 9;
const uint32_t kAnimCombatCritical = 10;

// Unit sound kinds of the victim's own sound record.
const uint32_t kSoundWound = 2;
const uint32_t kSoundWoundCritical = 3;
const uint32_t kSoundWoundCrushing = 12;

// Floating miss texts by kind.
const uint32_t kMissEvade = 0, kMissDodge = 1, kMissParry = 2, kMissBlock = 3, kMissDeflect = 4, kMissImmune = 5;
const uint32_t kMissMiss = 7, kMissAbsorb = 9;

// A GUID field takes two consecutive 32-bit words, low word first: words 0x2 and 0x1 give
// 0x100000002. The high word is widened before the shift, since shifting a 32-bit value by 32 is
// undefined.
uint64_t FieldGuid(const CGUnit_C& unit, uint32_t word) {
  return uint64_t(unit.m_obj[word]) | uint64_t(unit.m_obj[word + 1]) << 32;
}

// The unit's charmer, or its creator when it has none.
uint64_t Master(const CGUnit_C& unit) {
  uint64_t charmer = FieldGuid(unit, UNIT_FIELD_CHARMEDBY);
  // The charmer comes first, so while a created unit is charmed its text belongs to the charmer
  // and not to its creator.
  return charmer ? charmer : FieldGuid(unit, UNIT_FIELD_CREATEDBY);
}

// Fighting: a recorded victim, or the active player in attack mode.
bool IsFighting(const CGUnit_C& unit) { return unit.m_combat.victim || (unit.IsActivePlayer() && PlayerIsAttacking()); }

// Shows text only for swings of the active player (own true) or of a unit whose Master is that
// player (own false). A swing yields at most one text: a named outcome, else damage, else absorb
// or miss.
void ShowFloatingText(CGUnit_C* victim, const AttackerStateInfo& info) {
  // A round with a specialValue still fires UNIT_COMBAT in UnitCombatApplyHit, but gets no
  // floating text here.
  if (info.specialValue) return;
  uint64_t activePlayer = ClntObjMgrGetActivePlayer();
  bool own = activePlayer && info.attacker == activePlayer;
  if (!own) {
    const CGUnit_C* attacker = UnitCombatFindUnit(info.attacker);
    // Without an active player activePlayer is 0, and a unit with no master also yields 0. Testing
    // activePlayer first keeps those two zeros from matching.
    if (!attacker || !activePlayer || Master(*attacker) != activePlayer) return;
  }
  // These outcomes return before the damage test, so a blocked swing with totalDamage 12 shows the
  // block text and not 12.
  switch (info.newVictimState) {
    case VICTIMSTATE_DEFLECT: victim->ShowMissText(own, kMissDeflect, true); return;
    case VICTIMSTATE_PARRY: victim->ShowMissText(own, kMissParry, true); return;
    case VICTIMSTATE_EVADE: victim->ShowMissText(own, kMissEvade, true); return;
    case VICTIMSTATE_DODGE: victim->ShowMissText(own, kMissDodge, true); return;
    case VICTIMSTATE_BLOCK: victim->ShowMissText(own, kMissBlock, true); return;
    case VICTIMSTATE_IMMUNE: victim->ShowMissText(own, kMissImmune, true); return;
    default: break;
  }
  if (info.totalDamage) {
    if (info.hitInfo & HITINFO_CRITICAL)
      victim->ShowCriticalDamageText(own, info.totalDamage, true);
    else
      victim->ShowDamageText(own, info.totalDamage, true);
    return;
  }
  // No damage: the player's own misses on itself and its pet are not shown.
  if (victim->m_guid == activePlayer || (info.hitInfo & HITINFO_NO_MISS_TEXT)) return;
  // A charmed unit takes the place of the summoned one: with both fields set, only a miss on the
  // charmed unit is suppressed.
  if (const CGUnit_C* player = UnitCombatFindUnit(activePlayer)) {
    uint64_t charm = FieldGuid(*player, UNIT_FIELD_CHARM);
    if (victim->m_guid == (charm ? charm : FieldGuid(*player, UNIT_FIELD_SUMMON))) return;
  }
  victim->ShowMissText(own, (info.hitInfo & HITINFO_ABSORB) ? kMissAbsorb : kMissMiss, true);
}

}  // namespace

// Projects the line from victim to attacker onto the victim's facing; a negative result means
// behind. With the victim at (0,0) facing 0, an attacker at (-2,1) gives -2 and is behind, while
// one at (0,3) gives 0 and counts as in front. Height is ignored, and a null unit gives false.
bool UnitCombatIsAttackerBehind(const CGUnit_C* victim, const CGUnit_C* attacker) {
  if (!victim || !attacker) return false;
  NQuorrel::C3Vector from = victim->GetPosition(), to = attacker->GetPosition();
  float facing = victim->GetFacing();
  return (to.x - from.x) * cosf(facing) + (to.y - from.y) * sinf(facing) < 0.0f;
}

// The attacker may be null when its object is gone: the blow then counts as coming from the front
// and there is no flinch. A victim without a blood record gets no effect, splat or flinch at all.
void UnitCombatPlayBloodEffect(CGUnit_C* victim, const CGUnit_C* attacker, bool column2) {
  const UnitBloodRec* blood = victim->GetBloodRecord();
  if (!blood) return;
  bool behind = UnitCombatIsAttackerBehind(victim, attacker);
  // The side picks the column set and column2 the entry within it, so a frontal hit with column2
  // set uses m_col1[1].
  const int32_t* columns = behind ? blood->m_col3 : blood->m_col1;
  UnitEffectPlayRecord(uint32_t(columns[column2 ? 1 : 0]), victim->m_guid, nullptr, 0.0f, 1.0f, false);
  // Blood beside the victim, on its other side for a blow from behind.
  uint32_t side = behind ? 1 : 0;
  victim->SpawnBloodSplat(side);
  if (attacker) victim->StartHitFlinch(attacker->GetPosition(), side);
}

// Up to three sounds can play for one swing: the defence sound, then either absorb or the victim's
// own wound sound, then the impact sound.
void UnitCombatPlayHitSounds(CGUnit_C* victim, const AttackerStateInfo& info) {
  const UNITCOMBATHOOKS& hooks = UnitCombatHooks();
  switch (info.newVictimState) {
    case VICTIMSTATE_PARRY:
      if (hooks.playBlockParry) hooks.playBlockParry(victim->m_guid, true, info);
      break;
    case VICTIMSTATE_BLOCK:
      if (hooks.playBlockParry) hooks.playBlockParry(victim->m_guid, false, info);
      break;
    // A deflected blow sounds as one glancing off a shield's wood.
    case VICTIMSTATE_DEFLECT: SoundInterfacePlayShieldImpactSound(victim->GetPosition()); break;
    default: break;
  }
  // Absorb and immune replace the wound sound, even when the swing also has
  // HITINFO_AFFECTS_VICTIM.
  if ((info.hitInfo & HITINFO_ABSORB) || info.newVictimState == VICTIMSTATE_IMMUNE) {
    SoundInterfacePlayAbsorbSound(victim->GetPosition());
  } else if (info.hitInfo & HITINFO_AFFECTS_VICTIM) {
    // The tests run from strongest to weakest, so a swing with both the crushing and critical bits
    // plays the crushing sound. The miss bit silences only the plain wound sound.
    if (info.hitInfo & HITINFO_CRUSHING)
      victim->PlayUnitSound(kSoundWoundCrushing, 0, 0);
    else if (info.hitInfo & HITINFO_CRITICAL)
      victim->PlayUnitSound(kSoundWoundCritical, 0, 0);
    else if (!(info.hitInfo & HITINFO_MISS))
      victim->PlayUnitSound(kSoundWound, 0, 0);
  }
  // The flag permits one impact sound. It is cleared before playing, so a further hit stays
  // without one until the flag is set again.
  if (!(victim->m_unitFlags & UNITFLAG_WOUND_SOUND)) return;
  victim->m_unitFlags &= ~UNITFLAG_WOUND_SOUND;
  // A negative id means no sound is stored, and the impact is then chosen from the attacker's
  // weapon. A stored id, 0 included, replaces that choice.
  if (victim->m_pendingImpactSound < 0) {
    if (hooks.playWeaponImpact)
      hooks.playWeaponImpact(info.attacker, victim->m_guid, info.hitInfo & HITINFO_OFFHAND,
                             info.hitInfo & HITINFO_CRITICAL);
  } else {
    // The stored position is passed by reference, so the pending sound is cleared only after the
    // hook has returned. It is cleared even when no hook is installed, so it cannot play on a
    // later hit.
    if (hooks.playCombatSound) hooks.playCombatSound(victim->m_pendingImpactSound, victim->m_pendingImpactPosition);
    victim->ClearPendingImpactSound();
  }
}

// Runs when the swing lands. The name-plate flash and sounds come first and do not depend on the
// victim's health, while animation and blood need a living victim that is not a ghost.
void UnitCombatApplyHit(CGUnit_C* victim, const AttackerStateInfo& info) {
  if (info.totalDamage) victim->FlashNamePlate();
  UnitCombatPlayHitSounds(victim, info);
  bool ghost = victim->IsA(TYPEMASK_PLAYER) && MovementIsGhost(victim->m_guid);
  // Health is compared as a signed number, so a field value with the top bit set counts as dead.
  if (int32_t(victim->m_obj[UNIT_FIELD_HEALTH]) > 0 && (info.hitInfo & HITINFO_AFFECTS_VICTIM) && !ghost) {
    victim->PlayAnimation((info.hitInfo & HITINFO_CRITICAL) ? kAnimCombatCritical
                          : IsFighting(*victim)             ? kAnimCombatWound
                                                            : kAnimStandWound);
    // Blood needs actual damage as well as a wound or interrupt state; a blocked swing that still
    // deals damage plays the wound animation but draws no blood.
    if (info.totalDamage && (info.newVictimState == VICTIMSTATE_WOUND || info.newVictimState == VICTIMSTATE_INTERRUPT))
      UnitCombatPlayBloodEffect(victim, UnitCombatFindUnit(info.attacker), info.hitInfo & HITINFO_BLOOD_COLUMN2);
  }
  // A special attack reports its own outcome, but for a plain wound.
  if (info.specialSpell && !(info.specialValue == 0 && info.newVictimState == VICTIMSTATE_WOUND)) return;
  // Reached for dead victims and ghosts too, since only the animation and blood depend on the
  // health test.
  GameUIFireUnitCombatMelee(info);
  ShowFloatingText(victim, info);
}
