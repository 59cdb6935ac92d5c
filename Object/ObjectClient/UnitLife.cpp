// The unit's life cycle beyond movement: creation, leaving and re-entering sight,
// destruction, the spell fizzle timer, death and restore, the loot sparkle, the
// name colour and the name display rule. Steps that belong to presentation not
// built yet (animations, effects, name plates) go through the unit's client hooks.
#include <cstdio>

#include "Base/CDataStore.h"
#include "DBClient.h"
#include "FrameScript/FrameScriptEvents.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "ObjectPresentation.h"
#include "SErr.h"
#include "ScriptEventIds.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitNames.h"
#include "UnitReaction.h"
#include "UnitTimers.h"
#include "UnitTracking.h"

static UNITCLIENTHOOKS s_hooks;

void UnitClientSetHooks(const UNITCLIENTHOOKS* hooks) { s_hooks = hooks ? *hooks : UNITCLIENTHOOKS{}; }
const UNITCLIENTHOOKS& UnitClientHooks() { return s_hooks; }

// One call of a hook, skipped while the hook is not installed.
template <class F, class... A>
static void Hook(F* hook, A... args) {
  if (hook) hook(args...);
}

// ---- timers ----

static int32_t FizzleTimerFired(uint64_t guid) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (object && object->IsA(TYPEMASK_UNIT)) static_cast<CGUnit_C*>(object)->FizzleCast(0);
  return 0;
}

static void KillFizzleTimer(CGUnit_C& unit) {
  if (!unit.m_fizzleTimer) return;
  UnitTimerKill(unit.m_fizzleTimer);
  unit.m_fizzleTimer = 0;
}

// ---- the active mover ----

static void ClearActiveMover(bool send) {
  if (send) {
    CDataStore msg;
    msg.Put32(uint32_t(CMSG_SET_ACTIVE_MOVER)).Put64(uint64_t(0));
    msg.Finalize();
    ClntObjMgrSend(&msg);
  }
  Hook(s_hooks.activeMoverCleared);
}

// ---- life cycle ----

void CGUnit_C::OnCreated(uint32_t time, const CMovementInit& init) {
  CGObject_C::OnCreated(time, init);
  RefreshDisplay();
  // The model made with the object wears the display's skins and the character look a
  // rebuilt one gets.
  if (m_model) {
    SetDisplayTextures(m_model, m_displayInfo);
    CreateComponent(m_model);
  }
  uint32_t race = m_obj[UNIT_FIELD_BYTES_0] & 0xFF;
  if (const ChrRacesRec* rec = g_chrRacesDB.GetRecord(int32_t(race))) m_raceValue = rec->m_col13;
  bool dead = int32_t(m_obj[UNIT_FIELD_HEALTH]) < 1;
  if (dead || (m_obj[UNIT_FIELD_FLAGS] & 0x4000)) {
    if (dead) {
      m_unitStateFlags |= UNITSTATE_DEATH_ANIM_PLAYED | UNITSTATE_DEATH_ANIM_FINISHED;
      m_deathTime = time;
      ShowLootSparkle(true);
    }
    PlayDeadPose();
  } else {
    UpdateBaseAnimation();
    if (int32_t(m_obj[UNIT_FIELD_MOUNTDISPLAYID]) > 0) Mount();
  }
  OnEnterView();
  int32_t terrain;
  if (!ClntObjMgrGetCreateFlag() && ObjectEntityGroundType(m_worldEntity, &terrain)) m_groundTerrainType = terrain;
  m_displayFacing = m_move.m_facing;
  // A unit the active player steers (a charmed one) that comes into view is handed
  // to the player's control again.
  CGObject_C* player = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  if (player && player != this && player->IsA(TYPEMASK_UNIT) &&
      (uint64_t(player->m_obj[UNIT_FIELD_CHARM]) | uint64_t(player->m_obj[UNIT_FIELD_CHARM + 1]) << 32) == m_guid)
    Hook(s_hooks.playerMaybeUpdateControlledUnit, m_guid);
  StartAllAuraVisuals();
}

void CGUnit_C::PlayDeadPose() {
  uint32_t standState = m_obj[UNIT_FIELD_BYTES_1] & 0xFF;
  if (!(int32_t(m_obj[UNIT_FIELD_HEALTH]) <= 0 || standState == 7 || (m_obj[UNIT_FIELD_FLAGS] & 0x4000))) return;
  m_queuedAnim = -1;
  bool swimming = m_move.m_flags & MOVEFLAG_SWIMMING;
  // Drowned (132) / Drown (131) in water, Dead (6) / Death (1) on land.
  PlayDeadPoseAnimation(swimming ? 132 : 6, swimming ? 131 : 1);
}

void CGUnit_C::ResetAnimSlots() {
  m_queuedAnim = -1;
  for (uint32_t& anim : m_currentAnims) anim = 0;
}

void CGUnit_C::OnAnimate() { UpdateKitProcedures(3); }

void CGUnit_C::OnMovementEvent() { PlayAnimation(94); }

void CGUnit_C::Disable() {
  // A unit gone from sight launches none of the missiles still waiting for its release.
  m_missiles.SetCount(0);
  Hook(s_hooks.stopSounds, m_guid);
  Hook(s_hooks.unitCombatEndVisuals, m_guid);
  FreeImpacts();
  FinishAuraDecays();
  m_unitFlags &= ~UNITFLAG_LOW_HEALTH;
  RemoveInteractIcon();
  Hook(s_hooks.unitEffectsRemoveAll, m_guid);
  KillFizzleTimer(*this);
  ReleaseNamePlate();
  if (s_hooks.gameUIClearTargetIfGuid && !(s_hooks.partyIsMemberOrSelf && s_hooks.partyIsMemberOrSelf(m_guid)))
    s_hooks.gameUIClearTargetIfGuid(m_guid);
  // Before the object's own step, which drops the alpha to 0.
  Hook(s_hooks.worldFrameAddFadeOutObject, this, m_alpha);
  MovementReset(m_move);
  if (UnitIsActiveMover(m_guid)) ClearActiveMover(true);
  if (m_uiWatchCount && s_hooks.scriptEventsWatchUnit) s_hooks.scriptEventsWatchUnit(m_guid, false);
  CGObject_C::Disable();
  DestroyWeaponTrails();
  m_timedEmote = 0;
}

void CGUnit_C::Reenable() {
  CGObject_C::Reenable();
  MarkPlayerNameDirty();
  m_displayFacing = m_move.m_facing;
  Activate();
  UpdateLowHealth();
  UpdateAlpha();
}

void CGUnit_C::PostReenable() {
  CGObject_C::PostReenable();
  UpdateKitProcedures(2);
  Hook(s_hooks.restartSounds, m_guid);
  UpdateBaseAnimation();
  UpdateHeadLook();
  OnEnterView();
  if (m_uiWatchCount && s_hooks.scriptEventsWatchUnit) s_hooks.scriptEventsWatchUnit(m_guid, true);
}

CGUnit_C::~CGUnit_C() {
  Hook(s_hooks.stopSounds, m_guid);
  FreeImpacts();
  FreeAuraDecays();
  RemoveInteractIcon();
  Hook(s_hooks.unitEffectsRemoveAll, m_guid);
  KillFizzleTimer(*this);
  ReleaseNamePlate();
  if (UnitIsActiveMover(m_guid)) ClearActiveMover(false);
  SetAmmoDisplay(0, 0);
  SetTarget(0);
  FreeAttachments();
  FreeComponent();
  ReleaseNameRecord();
  DestroyWeaponTrails();
  FreeKitProcedures();
  UnitCancelCreatureRecord(*this);
  if (m_tempCharModel) ObjectModelRelease(m_tempCharModel);
  m_tempCharModel = nullptr;
  MovementReset(m_move);
}

// ---- casting ----

void CGUnit_C::StartCastTimer(uint32_t spell, uint32_t timeoutMs) {
  EndCastTimer(m_currentSpell, 2);
  m_fizzleTimer = UnitTimerAdd(timeoutMs, FizzleTimerFired, m_guid);
  SetCurrentSpell(spell, false);
}

void CGUnit_C::EndCastTimer(uint32_t spell, uint32_t interrupted) {
  if (!m_currentSpell || m_currentSpell != spell) return;
  KillFizzleTimer(*this);
  FizzleCast(interrupted);
}

void CGUnit_C::FizzleCast(uint32_t interrupted) {
  m_fizzleTimer = 0;
  if (!m_currentSpell) return;
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(m_currentSpell));
  bool keep = !(interrupted & 0xFF) && rec && (rec->m_col6 & 0x4);
  SetCurrentSpell(0, keep);
}

// Whether the channel kit of a spell's visual names an animation.
static bool ChannelKitHasAnimation(uint32_t spell) {
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  const SpellVisualRec* visual = rec ? g_spellVisualDB.GetRecord(rec->m_col107) : nullptr;
  const SpellVisualKitRec* kit = visual ? g_spellVisualKitDB.GetRecord(visual->m_col5) : nullptr;
  return kit && kit->m_col2 >= 0;
}

void CGUnit_C::SetCurrentSpell(uint32_t spell, bool keep) {
  if (spell == m_currentSpell) return;
  Hook(s_hooks.unitStopSounds, m_guid, int32_t(m_currentSpell));
  if (!spell) {
    Hook(s_hooks.unitEffectsRemoveSpell, m_guid, m_currentSpell);
    // A channel kit with its own animation keeps playing it after a kept fizzle.
    if (m_channelAnim != -1 && !(keep && ChannelKitHasAnimation(m_currentSpell))) {
      RemoveAnimation(uint32_t(m_channelAnim));
      m_channelAnim = -1;
      UpdateBaseAnimation();
    }
  }
  m_currentSpell = spell;
}

void CGUnit_C::DelayCastTimer(uint32_t delayMs) {
  if (!m_fizzleTimer || !delayMs) return;
  uint32_t remaining = uint32_t(UnitTimerRemainingSeconds(m_fizzleTimer) * 1000.0f);
  UnitTimerKill(m_fizzleTimer);
  m_fizzleTimer = UnitTimerAdd(delayMs + remaining, FizzleTimerFired, m_guid);
}

void CGUnit_C::EndChannel(uint32_t spell) {
  if (spell) {
    m_channelEndSpell = spell;
    return;
  }
  if (!m_channelEndSpell) return;
  uint32_t ended = m_channelEndSpell;
  m_channelEndSpell = 0;
  Hook(s_hooks.spellVisualCastStop, m_guid, ended);
}

// ---- death and restore ----

void CGUnit_C::OnDeath() {
  if (IsA(TYPEMASK_PLAYER)) Hook(s_hooks.playerOnPlayerDeath, m_guid);
  m_combat.victim = 0;
  m_combat.pending = 0;
  Hook(s_hooks.unitCombatStopMelee, m_guid);
  if (m_currentSpell) EndCastTimer(m_currentSpell, 2);
  // Targeting mode aimed by this unit ends with the reason "target died".
  if (s_hooks.spellTargetingPending && s_hooks.spellTargetingPending() && s_hooks.spellGetTargetingUnit &&
      s_hooks.spellGetTargetingUnit() == m_guid)
    Hook(s_hooks.spellCancelCurrent, 1, 0, 81);
  if (s_hooks.gameUIGetTarget && s_hooks.gameUIGetTarget() == m_guid) {
    Hook(s_hooks.gameUISetTarget, 0);
    Hook(s_hooks.spellCancelAutoRepeat);
  }
  UnitStopTrackingOf(m_guid, false, false);
}

void CGUnit_C::RestoreUnit() {
  m_unitStateFlags &= ~(UNITSTATE_DEATH_ANIM_PLAYED | UNITSTATE_DEATH_ANIM_FINISHED);
  Hook(s_hooks.unitClearDeathSounds, m_guid);
  int32_t health = int32_t(m_obj[UNIT_FIELD_HEALTH]);
  if (health < 1) {
    SErrSetFatalLocation(__FILE__, __LINE__);
    SErrFatal("RestoreUnit() on %s, but unit has %d health!", GetName() ? GetName() : "Unknown Being", health);
  }
  ResetAnimSlots();
  UpdateBaseAnimation();
  if (IsActivePlayer()) {
    Hook(s_hooks.playerResetDeathState);
    Hook(s_hooks.gameUIUnlockAllItems);
    FrameScript_SignalEvent(EVENT_PLAYER_ALIVE);
  }
}

void CGUnit_C::UpdateLootSparkle(uint32_t oldDynamicFlags) {
  uint32_t now = m_obj[UNIT_DYNAMIC_FLAGS];
  if (!((now ^ oldDynamicFlags) & 0x1)) return;
  if (now & 0x1) {
    m_unitFlags |= UNITFLAG_LOOT_SPARKLE;
    Hook(s_hooks.triggerTutorial, 6);
  } else {
    m_unitFlags &= ~UNITFLAG_LOOT_SPARKLE;
    Hook(s_hooks.unitEffectRemoveKind, m_guid);
  }
}

// The sparkle is due while the flag is set; it is shown once the unit lies dead.
void CGUnit_C::ShowLootSparkle(bool force) {
  bool due = force || (m_unitFlags & UNITFLAG_LOOT_SPARKLE);
  if (due && IsDeadOrGhost() && (m_obj[UNIT_DYNAMIC_FLAGS] & 0x1) && s_hooks.unitEffectPlayKind)
    s_hooks.unitEffectPlayKind(4, m_guid);
  m_unitFlags &= ~UNITFLAG_LOOT_SPARKLE;
}

// ---- names ----

bool CGUnit_C::GetNameColor(uint32_t* out) const {
  BRASK_VALIDATE(out, "outPtr");
  uint64_t active = ClntObjMgrGetActivePlayer();
  // Before the server has named the player there is nothing to colour against.
  if (!active) return CGObject_C::GetNameColor(out);
  if (m_unitFlags & UNITFLAG_HIGHLIGHTED) {
    *out = 0xFFFF0000u;
  } else if (m_obj[UNIT_FIELD_FLAGS] & 0x8) {
    if (UnitCanAttack(m_guid, active))
      *out = UnitCanAttack(active, m_guid) ? 0xFFFF0000u : 0xFF6060FFu;
    else if (UnitCanAttack(active, m_guid))
      *out = 0xFFFFFF00u;
    else if (UnitIsPvPFlagged(m_guid))
      *out = 0xFF00FF00u;
    else if (m_guid != active && s_hooks.partyIsMemberOrSelf && s_hooks.partyIsMemberOrSelf(m_guid))
      *out = 0xFFAAAAFFu;
    else
      *out = 0xFF6060FFu;
  } else if (!IsDeadOrGhost()) {
    static const uint32_t kReaction[8] = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF8000u, 0xFFFFFF00u,
                                          0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFFFFAAAAu};
    int32_t reaction = UnitGetReaction(m_guid, active);
    *out = reaction >= 0 && reaction < 8 ? kReaction[reaction] : 0xFF00FF00u;
  } else {
    *out = 0xFF7F7F7Fu;
  }
  return true;
}

bool CGUnit_C::IsSelectableFor(uint32_t nameMode) const {
  bool isTarget = s_hooks.gameUIGetTarget && s_hooks.gameUIGetTarget() == m_guid;
  if (((m_obj[UNIT_FIELD_BYTES_1] >> 24) & 0x3) && !isTarget) return false;
  if (!CanHighlight()) return false;
  if (nameMode == 1 || nameMode == 2) return isTarget;
  // In mode 3 a unit's plate stands for its floating name.
  return nameMode == 3 && (isTarget || !m_namePlate);
}

uint32_t CGUnit_C::GetSoundMaterial() const {
  return s_hooks.soundMaterial ? s_hooks.soundMaterial(m_guid, m_soundData) : 0;
}
