#include "ClientUnitTables.h"

#include "Camera/Camera.h"
#include "Camera/InputControl.h"
#include "ChatFrame.h"
#include "ConsoleVar.h"
#include "CursorContents.h"
#include "DBClient.h"
#include "FishingLineObject.h"
#include "FrameScript/FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUI.h"
#include "GameUITarget.h"
#include "Lightning.h"
#include "LoadingScreen.h"
#include "Missiles.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PartyFrame.h"
#include "PetInfo.h"
#include "PlayerFarSight.h"
#include "PlayerMelee.h"
#include "PlayerName.h"
#include "PlayerObject.h"
#include "PlayerRequests.h"
#include "PlayerSpellHooks.h"
#include "PlayerVoice.h"
#include "Portrait.h"
#include "ReputationInfo.h"
#include "ScriptEvents.h"
#include "Sound/SoundInterfaceObject.h"
#include "SpellBookFrame.h"
#include "SpellCast.h"
#include "SpellCooldowns.h"
#include "SpellFailure.h"
#include "SpellScreenFade.h"
#include "SpellTable.h"
#include "SpellTargeting.h"
#include "SpellUnitHooks.h"
#include "SpellValues.h"
#include "SpellVisualDispatch.h"
#include "Tutorials.h"
#include "UnitCombat.h"
#include "UnitCombatLog.h"
#include "UnitEffects.h"
#include "UnitMovement.h"
#include "UnitSound.h"
#include "WorldFrame.h"

namespace {

// The chat's system lines.
const uint32_t kChatSystem = 9;

// The script layer's field watches of a unit.
void WatchUnit(uint64_t guid, bool watch) {
  if (watch)
    ScriptEventsWatchUnit(guid);
  else
    ScriptEventsUnwatchUnit(guid);
}

void SignalUnitEvent(uint32_t eventId, uint64_t guid) { ScriptEventsSignalUnitEvent(guid, eventId); }

// The unit hands a weapon's info as the low bytes of a word: class, subclass, material.
void PlaySheathSound(uint64_t info, bool sheathed, const NQuorrel::C3Vector& position) {
  const uint8_t bytes[3] = {uint8_t(info), uint8_t(info >> 8), uint8_t(info >> 16)};
  SoundInterfacePlaySheathSound(bytes, sheathed, position);
}

// FootstepSounds 0 silences every unit's steps.
void PlayFootstep(int32_t footstepId, const NQuorrel::C3Vector& position, int32_t terrainType, bool splash, bool loud) {
  CVar* footsteps = CVar_Lookup("FootstepSounds");
  if (!footsteps || footsteps->m_intValue)
    SoundInterfacePlayFootstepSound(footstepId, position, terrainType, splash, loud);
}

// A standalone effect of a record at a place (no record: nothing).
void PlayEffectAt(int32_t recordId, const NQuorrel::C3Vector& position, float facing, float scale) {
  UnitEffectPlayAt(g_spellVisualEffectNameDB.GetRecord(recordId), position, nullptr, 0, facing, scale);
}

}  // namespace

UNITCLIENTHOOKS ClientUnitClientHooks() {
  UNITCLIENTHOOKS hooks = {};
  // The hub's target.
  hooks.gameUIGetTarget = GameUIGetTarget;
  hooks.gameUISetTarget = [](uint64_t guid) { GameUISetTarget(guid, false); };
  hooks.gameUIClearTargetIfGuid = [](uint64_t guid) { GameUIClearTargetIfGuid(guid, true); };
  hooks.scriptEventsWatchUnit = WatchUnit;
  hooks.partyIsMemberOrSelf = PartyIsMemberOrSelf;
  hooks.triggerTutorial = TriggerTutorial;
  // The unit sound module's forms by GUID.
  hooks.playUnitSound = UnitSoundPlayUnitSoundOf;
  hooks.playModelDataSound = UnitSoundPlayModelDataSoundOf;
  hooks.stopSounds = UnitSoundStopLoopsOf;
  hooks.restartSounds = UnitSoundUpdateStandLoopOf;
  hooks.soundMaterial = UnitSoundMaterialOf;
  hooks.unitStopSounds = UnitSoundStopSpellLoopOf;
  // Living again: the stand loop that stopped at death starts once more.
  hooks.unitClearDeathSounds = UnitSoundUpdateStandLoopOf;
  // The character window's reputation.
  hooks.reputationIsAtWar = ReputationIsAtWar;
  hooks.reputationGetStanding = ReputationGetStanding;
  // The camera leaves any transport with the active mover.
  hooks.activeMoverCleared = [] {
    UnitClearActiveMover();
    CameraActiveSetTransport(0);
  };
  hooks.signalUnitEvent = SignalUnitEvent;
  // The hard-coded unit effects (the loot sparkle, level-up, mount, pet loyalty) and
  // the sparkle's end, a unit's effects gone with it, its continuous ones of a spell.
  hooks.unitEffectPlayKind = [](uint32_t kind, uint64_t guid) {
    UnitEffectPlay(kind, guid, nullptr, 0.0f, 1.0f, false);
  };
  hooks.unitEffectRemoveKind = UnitEffectStopLootArt;
  hooks.unitEffectsRemoveAll = UnitEffectsRemoveUnit;
  hooks.unitEffectsRemoveSpell = UnitEffectsRemoveContinuous;
  hooks.inputSyncMover = InputControlSyncActiveMover;
  hooks.unitCombatStopMelee = UnitCombatStopMelee;
  hooks.unitCombatEndVisuals = UnitCombatEndVisuals;
  hooks.spellTargetingPending = SpellIsTargetingActive;
  hooks.spellGetTargetingUnit = SpellGetTargetingUnit;
  hooks.spellCancelCurrent = [](uint32_t flags, uint32_t flags2, uint32_t reason) {
    SpellCancelCurrent(flags != 0, flags2 != 0, reason);
  };
  hooks.spellCancelAutoRepeat = SpellStopAutoRepeat;
  // An interrupted cast's visual ended with its channel.
  hooks.spellVisualCastStop = [](uint64_t guid, uint32_t spell) {
    if (CGObject_C* unit = ClntObjMgrFindObject(guid)) SpellVisualOnCastStop(spell, unit, SPELLVISUAL_STOP_FAILURE, 0);
  };
  hooks.playerOnPlayerDeath = PlayerOnPlayerDeath;
  // A watched unit came into view: the view may switch to it.
  hooks.playerMaybeUpdateControlledUnit = [](uint64_t) {
    CGObject_C* player = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
    if (player && player->IsA(TYPEMASK_PLAYER)) PlayerMaybeUpdateControlledUnit(static_cast<CGPlayer_C*>(player));
  };
  hooks.playerResetDeathState = nullptr;  // no provider
  hooks.worldFrameAddFadeOutObject = CGWorldFrame::AddFadeOutObject;
  hooks.playWaterSplash = UnitSoundPlaySplashOf;
  hooks.displayGameError = [](uint32_t error) { DisplayGameError(error); };
  // The right click's deferred interaction and looting.
  hooks.interactWithUnit = PlayerInteractWithUnitOf;
  hooks.lootUnit = PlayerRequestLootOf;
  // Arrived in range: a selected target's cast starts anew; a target given in
  // targeting mode sends the pending cast.
  hooks.spellCastSpell = [](uint32_t spell, uint64_t target, uint64_t item) {
    SpellCastSpell(spell, item ? ClntObjMgrFindObject(item) : nullptr, target);
  };
  hooks.spellStartItemSpell = [](uint32_t spell, uint64_t, uint64_t) { SpellResendPendingCast(spell); };
  hooks.playerOnStandStateChanged = PlayerMeleeStandStateChanged;
  hooks.playerOnMount = nullptr;  // no provider
  hooks.playerOnLevelUp = PlayerOnLevelChanged;
  hooks.playerIsAttacking = PlayerIsAttacking;
  hooks.playerStopAttack = PlayerMeleeStopAttack;
  hooks.gameUISetPlayerHasControl = [](bool control) { GameUISetPlayerHasControl(control ? 1 : 0); };
  hooks.gameUIRefreshUnitFrame = GameUIRefreshUnitFrame;
  hooks.gameUIUnlockAllItems = GameUIUnlockAllItems;
  hooks.chatRestoreState = nullptr;  // no provider
  hooks.chatAddGlobalString = [](const char* name) {
    AddChatMessage(FrameScript_GetText(name, -1, 0), kChatSystem, nullptr, 0, nullptr, nullptr, nullptr);
  };
  // A unit's new look renews its portrait.
  hooks.portraitMarkDirty = [](uint64_t guid) { PortraitMarkDirty(&guid); };
  hooks.playSheathSound = PlaySheathSound;
  hooks.playFootstepSound = UnitSoundOnModelEventOf;
  hooks.unitCombatEvent = UnitCombatOnCombatAnimEvent;
  hooks.playerTreadEvent = UnitSoundPlaySpellVisualSoundOf;
  hooks.playFootstepDust = UnitSoundPlayFootstepOf;
  // The breath puffs and the footstep effects are the hard-coded unit effects and the
  // ground's own; a footstep's splash and spray stand in the world where they fell.
  hooks.playBreathEffect = [](uint64_t guid, int32_t kind, bool mounted) {
    UnitEffectPlay(uint32_t(kind), guid, nullptr, 0.0f, 1.0f, mounted);
  };
  hooks.playFootstepSplash = [](const NQuorrel::C3Vector& position, float facing, float scale, uint32_t kind, bool) {
    if (kind > UNITEFFECT_FOOTSTEPWATERWALK) return;
    PlayEffectAt(UnitEffectGetRecordId(int32_t(kind)), position, facing, scale);
  };
  hooks.playFootstepEffect = [](int32_t effect, const NQuorrel::C3Vector& position, float facing, float scale, bool) {
    PlayEffectAt(effect, position, facing, scale);
  };
  hooks.playFootstep = PlayFootstep;
  // A unit's floating name follows its name point as it mounts and dismounts.
  hooks.nameRecordSetAnchor = [](void* record, HMODEL model, uint32_t attachment) {
    PlayerNameSetAnchor(static_cast<HPLAYERNAME>(record), model, attachment);
  };
  hooks.moveLoopingSounds = UnitSoundMoveLoopsOf;
  hooks.loadingScreenShown = LoadingScreenIsShown;
  hooks.loadingScreenHide = LoadingScreenDisable;
  hooks.modelSetAnimationOption = nullptr;  // no provider
  // The test stand-ins: null is the character component's and the world's own.
  hooks.componentSetHandItem = nullptr;
  hooks.componentSetItemDisplay = nullptr;
  hooks.componentFinishTextures = nullptr;
  hooks.componentShowQuiver = nullptr;
  hooks.worldAddFootprint = nullptr;
  hooks.worldAddWaterRipple = nullptr;
  hooks.inputReleaseMover = InputControlReleaseActiveMover;
  return hooks;
}

UNITCOMBATHOOKS ClientUnitCombatHooks() {
  UNITCOMBATHOOKS hooks = {};
  hooks.playBlockParry = UnitSoundPlayBlockParryOf;
  hooks.playWeaponImpact = UnitSoundPlayWeaponImpactOf;
  hooks.playCombatSound = UnitSoundPlayCombatSound;
  hooks.getWeaponSoundType = UnitSoundGetWeaponSoundTypeOf;
  hooks.playDeathThud = UnitSoundPlayDeathThudOf;
  hooks.stopSpellLoopSound = [](uint64_t guid) { UnitSoundStopSpellLoopOf(guid, -1); };
  hooks.stopStandLoopSound = UnitSoundStopStandLoopOf;
  return hooks;
}

UNITSPELLHOOKS ClientUnitSpellHooks() {
  UNITSPELLHOOKS hooks = {};
  // A kit's effects on units, from their records.
  hooks.unitEffectAttach = [](uint64_t guid, uint32_t effectId, uint32_t point, uint32_t spell, bool oneShot) {
    UnitEffectAttach(g_spellVisualEffectNameDB.GetRecord(int32_t(effectId)), ClntObjMgrFindObject(guid), point, spell,
                     oneShot, false);
  };
  // A looping entry of a continuous kit becomes the unit's spell loop (the unit
  // sound module's emitter), any other sound plays once at the unit.
  hooks.playKitSound = [](uint64_t guid, uint32_t sound, uint32_t spell, bool continuous) {
    SoundInterfacePlayUnitSound(int32_t(sound), guid, int32_t(spell), continuous);
  };
  // A kit's shakes row starts on the world camera.
  hooks.cameraShakes = CameraActivePlayEffectShakes;
  // An aura gained or lost is a combat-log line.
  hooks.auraNotice = [](uint64_t guid, uint32_t spell, bool gained, uint32_t slot) {
    CGObject_C* object = ClntObjMgrFindObject(guid);
    if (object && object->IsA(TYPEMASK_UNIT)) CombatLogWriteAura(static_cast<CGUnit_C*>(object), spell, gained, slot);
  };
  // An aura's camera effect fixes the camera's field of view.
  hooks.setCameraEffect = CameraActiveSetFixedFieldOfView;
  hooks.spellReplaysImpact = nullptr;  // no provider
  hooks.spellHandlesImpacts = [](uint32_t spell) { return SpellSkipsImpactKit(g_spellDB.GetRecord(int32_t(spell))); };
  // The cast visuals: fishing lines, lightning chains, the kit's screen fade.
  hooks.fishingLineCreate = [](uint64_t fisher, uint64_t bobber, uint32_t color) -> void* {
    return FishingLineObjectCreate(ClntObjMgrFindObject(fisher), bobber, fisher, color);
  };
  hooks.fishingLineRemove = [](void* line) { FishingLineObjectDestroy(static_cast<FishingLineObject*>(line)); };
  hooks.lightningChainCreate = LightningChainCreate;
  hooks.lightningChainFree = LightningChainStop;
  hooks.procChainImpacts = LightningChainProcImpacts;
  hooks.procVisualColor = [](uint64_t, uint32_t spell, uint32_t color, float ratio) {
    SpellScreenFadeStart(color, ratio, spell);
  };
  // The cast checks: the spell code's failures, cooldowns, costs and conditions.
  hooks.reportCastFailure = [](uint32_t spell, uint32_t code) { SpellReportFailure(spell, code, -1, -1); };
  hooks.spellCooldownRunning = [](uint32_t spell) { return SpellGetCooldown(spell, false, nullptr, nullptr, nullptr); };
  hooks.itemCooldownRunning = [](uint32_t entry) { return ItemGetCooldown(entry, nullptr, nullptr, nullptr); };
  hooks.spellPowerCost = [](uint32_t spell) { return SpellGetPowerCost(spell, false); };
  hooks.spellUsableWhile = SpellUsableWhile;
  hooks.displayGameError = [](uint32_t error, const char* text) { DisplayGameError(error, text); };
  hooks.petTameFailure = SpellShowPetTameFailure;
  // Known spells: the spell book's; the pet panel's pet.
  hooks.activePlayerKnowsSpell = SpellBookKnowsSpell;
  hooks.activePetGuid = PetInfoGetPet;
  hooks.petKnowsSpell = SpellBookPetKnowsSpell;
  hooks.missileLaunch = MissileLaunch;
  hooks.castVisualEnd = nullptr;  // no provider
  hooks.skillLineAbilityByRace = SpellTableGetSkillLineAbility;
  hooks.skillLineAbilityInLine = SpellTableFindSkillLineAbility;
  return hooks;
}

SPELLPLAYERHOOKS ClientSpellPlayerHooks() {
  SPELLPLAYERHOOKS hooks = {};
  hooks.combatLogSpellFailed = CombatLogWriteSpellFailed;
  // A cooldown message naming the pet is the pet's.
  hooks.petGuid = PetInfoGetPet;
  hooks.playerAttackTarget = PlayerSpellAttackTarget;
  hooks.playerIsAttacking = PlayerIsAttacking;
  hooks.playerStartAttack = PlayerSpellStartAttack;
  hooks.playerStopAttack = PlayerSpellStopAttack;
  hooks.unitStartRangedReadyAnim = UnitCombatStartRangedReadyAnim;
  hooks.unitClearRangedReadyAnim = UnitCombatClearRangedReadyAnim;
  hooks.playerUpdateControlledUnit = PlayerSpellUpdateControlledUnit;
  hooks.tradeTargetItem = PlayerSpellTradeTargetItem;
  return hooks;
}

SOUNDWORLDHOOKS ClientSoundWorldHooks() {
  SOUNDWORLDHOOKS hooks = {};
  // A kit's looping sound at a unit becomes the unit's spell loop.
  hooks.unitPlayEmitterSound = UnitSoundStartSpellLoopOf;
  hooks.sendVocalCategory = PlayerSendVoiceMacro;
  return hooks;
}
