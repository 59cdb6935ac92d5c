// A right click on a unit by the active player: the controlled unit's attack,
// looting or skinning the dead, interacting with or attacking the living.
#include "DBClient.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "UnitClientHooks.h"
#include "UnitOverlayHooks.h"
#include "UnitReaction.h"
#include "UnitTracking.h"

namespace {

// Game errors.
constexpr uint32_t kErrLootNotStanding = 123;
constexpr uint32_t kErrUseLockedWithSpellKnownSI = 217;
constexpr uint32_t kErrCantAttackNotStanding = 223;

constexpr uint32_t kSkinnable = 0x4000000;  // UNIT_FIELD_FLAGS
constexpr uint32_t kSkinningEffect = 95;
constexpr uint32_t kPetActionAttack = 0x7000002;
constexpr uint32_t kTrackInteract = 5;
constexpr uint32_t kTrackCorpse = 6;

// Health is read as signed, so a value below zero counts as dead as well as zero.
bool IsDead(const CGUnit_C& unit) { return int32_t(unit.m_obj[UNIT_FIELD_HEALTH]) <= 0; }
bool IsMounted(const CGUnit_C& unit) { return unit.m_unitFlags & UNITFLAG_RIDING; }
// The stand state is the low byte of the field; the callers here take zero as standing and refuse
// looting or attacking on any other value.
uint32_t StandState(const CGUnit_C& unit) { return unit.m_obj[UNIT_FIELD_BYTES_1] & 0xFF; }

CGUnit_C* FindUnit(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

void GameError(uint32_t error) {
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  if (hooks.displayGameError) hooks.displayGameError(error);
}

// With AutoInteract the player walks there first; the action follows on arrival.
void Approach(CGUnit_C& player, uint64_t target, uint32_t trackKind, void (*now)(uint64_t)) {
  // Only one path runs: with the setting on, now is not called from here even when it is set. With
  // it off, the action runs at once with no distance test, and a null hook drops the click
  // silently.
  if (UnitIsAutoInteractOn()) {
    player.StartTracking(target, trackKind);
  } else if (now) {
    now(target);
  }
}

// The skill a corpse of a level needs to be skinned.
int32_t SkinningSkillRequired(int32_t level) {
  // Level 10 needs 1, level 11 needs 10 (110 - 100), level 19 needs 90 and level 20 needs 100,
  // where both upper formulas would agree.
  if (level <= 10) return 1;
  if (level <= 19) return 10 * level - 100;
  return 5 * level;
}

void Skin(const CGUnit_C& corpse, uint32_t spell) {
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  if (!rec) {
    // The spell book and the tables disagree: nothing to cast.
    ObjectClientLogProtocol("Skinning spell %u has no Spell record", spell);
    return;
  }
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  // Without the hook the skill is 0, below the lowest requirement of 1, so the cast is refused.
  int32_t skill = hooks.spellEffectPointsMin ? hooks.spellEffectPointsMin(spell, kSkinningEffect) : 0;
  int32_t level = int32_t(corpse.m_obj[UNIT_FIELD_LEVEL]);
  int32_t required = SkinningSkillRequired(level);
  if (skill >= required) {
    const UNITCLIENTHOOKS& unitHooks = UnitClientHooks();
    if (unitHooks.spellCastSpell) unitHooks.spellCastSpell(spell, corpse.m_guid, 0);
  } else if (hooks.displayGameErrorArgs) {
    hooks.displayGameErrorArgs(kErrUseLockedWithSpellKnownSI, rec->m_col111[0], required, level);
  }
}

}  // namespace

// The first matching case takes the click: a separately controlled unit, then a dead target, then
// a living one. A missing or dead player does nothing.
void CGUnit_C::Use() {
  CGUnit_C* player = FindUnit(ClntObjMgrGetActivePlayer());
  if (!player || IsDead(*player)) return;
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  const UNITCLIENTHOOKS& unitHooks = UnitClientHooks();
  uint64_t controlledGuid = hooks.controlledUnit ? hooks.controlledUnit() : 0;
  // While another unit is controlled, the click can only order that unit's attack. The return
  // stands outside the test, so a refused order never falls through to the player's own actions.
  if (controlledGuid && controlledGuid != player->m_guid) {
    CGUnit_C* controlled = FindUnit(controlledGuid);
    if (!IsDead(*this) && controlled && !controlled->IsDeadOrGhost() && !IsMounted(*controlled) &&
        UnitCanAttack(controlledGuid, m_guid) && hooks.petAction)
      hooks.petAction(kPetActionAttack, m_guid);
    return;
  }
  if (IsDead(*this)) {
    // Looting goes before skinning: a lootable corpse ends the click here even when the player
    // only gets the not-standing error. A mounted player skips this block and goes on to the
    // skinning test.
    if (!IsMounted(*player) && IsLootable(MovementNow())) {
      if (StandState(*player) != 0)
        GameError(kErrLootNotStanding);
      else
        Approach(*player, m_guid, kTrackCorpse, unitHooks.lootUnit);
      return;
    }
    uint32_t skinning = hooks.skinningSpell ? hooks.skinningSpell() : 0;
    if ((m_obj[UNIT_FIELD_FLAGS] & kSkinnable) && skinning) Skin(*this, skinning);
    return;
  }
  // Interaction wins when both tests would hold, so a unit that can be talked to is not attacked
  // by this click.
  if (UnitCanInteract(player->m_guid, m_guid)) {
    Approach(*player, m_guid, kTrackInteract, unitHooks.interactWithUnit);
  } else if (UnitCanAttack(player->m_guid, m_guid)) {
    // The stand state is tested first because only that refusal shows an error; a ghost or mounted
    // player gets no message and no attack.
    if (StandState(*player) != 0)
      GameError(kErrCantAttackNotStanding);
    else if (!player->IsDeadOrGhost() && !IsMounted(*player) && hooks.startAttack)
      hooks.startAttack(m_guid);
  }
}
