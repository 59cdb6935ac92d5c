#include "ClientObjectHooks.h"

#include <cstring>

#include "Camera/Camera.h"

#include "Cinematic.h"
#include "Collision.h"
#include "Cursor/Cursor.h"
#include "DBClient.h"
#include "DynamicObjectClientHooks.h"
#include "FishingLineObject.h"
#include "FrameScript/FrameScript.h"
#include "GameErrors.h"
#include "GameObjectClientHooks.h"
#include "GameObjectMapObj.h"
#include "GameUI.h"
#include "GameUIPlayerState.h"
#include "GameUIServices.h"
#include "GameUIWorldViewHooks.h"
#include "ItemClientHooks.h"
#include "Lightning.h"
#include "LoadingScreen.h"
#include "Missiles.h"
#include "Model/Render/ModelAnim.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectPresentation.h"
#include "Player.h"
#include "PlayerClientHooks.h"
#include "PlayerDispatch.h"
#include "PlayerEvents.h"
#include "PlayerFields.h"
#include "PlayerGuild.h"
#include "PlayerInventory.h"
#include "PlayerMelee.h"
#include "PlayerName.h"
#include "PlayerObject.h"
#include "PlayerSpellLog.h"
#include "PlayerSpells.h"
#include "QuillmarObject.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceDoodad.h"
#include "Sound/SoundInterfaceVoice.h"
#include "SpellBookFrame.h"
#include "SpellScreenFade.h"
#include "SpellUnitHooks.h"
#include "SpellVisualDispatch.h"
#include "UnitClientHooks.h"
#include "UnitCombatHooks.h"
#include "UnitCombatLog.h"
#include "UnitComponent.h"
#include "UnitEffects.h"
#include "UnitMovement.h"
#include "UnitSound.h"
#include "UnitSpellHooks.h"
#include "World.h"
#include "WorldQuery.h"

namespace {

// A ship's crossing to another leg: the loading screen shows the route while the
// world around the new place is read.
void CrossingBegin(uint32_t transportEntry, uint32_t leg) {
  AsyncFileReadSetProgressCallback(LoadingScreenOnFileProgress, 0);
  CWorld::SetLoadProgressCallback(LoadingScreenOnWorldProgress, nullptr);
  LoadingScreenEnableTransportLeg(int32_t(transportEntry), int32_t(leg));
}

void CrossingEnd() {
  LoadingScreenDisable();
  AsyncFileReadSetProgressCallback(nullptr, 0);
  CWorld::SetLoadProgressCallback(nullptr, nullptr);
}

bool ActivePlayerShipPath(int32_t transportEntry, uint32_t* path) {
  return TransportPathOfActivePlayer(uint32_t(transportEntry), path);
}

// Game objects: model animations, sounds, game errors and the world's placements.
void GameObjectDisplayGameError(uint32_t error, const char* text, int32_t number) {
  if (text && number)
    DisplayGameError(error, text, number);
  else if (text)
    DisplayGameError(error, text);
  else
    DisplayGameError(error);
}

}  // namespace

GAMEOBJECTCLIENTHOOKS ClientWorldGameObjectHooks() {
  GAMEOBJECTCLIENTHOOKS hooks = {};
  hooks.play3DSound = [](uint32_t sound, const NQuorrel::C3Vector& position) {
    SoundInterfacePlay3DSound(int32_t(sound), position, -1, 1.0f);
  };
  // The camera's shakes of a spell effect's row.
  hooks.cameraShake = CameraActivePlayEffectShakes;
  hooks.displayGameError = GameObjectDisplayGameError;
  hooks.worldFrameAddFadeOutObject = [](uint64_t guid, uint8_t alpha) {
    if (GameUIWorldView().addFadeOutObject) GameUIWorldView().addFadeOutObject(guid, alpha);
  };
  // Looping sounds of game objects' models: doodad emitters.
  hooks.soundAddEmitter = [](uint32_t sound, const NQuorrel::C3Vector& position) {
    return SoundDoodadAddEmitter(int32_t(sound), position);
  };
  hooks.soundMoveEmitter = SoundDoodadMoveEmitter;
  hooks.soundRemoveEmitter = SoundDoodadRemoveEmitter;
  hooks.soundEntryGetLooping = [](uint32_t sound, bool* looping) {
    return SoundInterfaceIsEmitterSound(int32_t(sound), looping);
  };
  // The cursor kind a lock type names.
  hooks.cursorGetIdByName = [](const char* name) { return int32_t(CursorKindFromName(name)); };
  return hooks;
}

// ---- unit spell visuals: effect models and world-placed effects from their
// records' files, sounds at a place, game errors with a text ----
UNITSPELLHOOKS ClientWorldUnitSpellHooks() {
  UNITSPELLHOOKS hooks = {};
  // A kit's effects on units.
  hooks.unitEffectAttach = [](uint64_t guid, uint32_t effectId, uint32_t point, uint32_t spell, bool oneShot) {
    UnitEffectAttach(g_spellVisualEffectNameDB.GetRecord(int32_t(effectId)), ClntObjMgrFindObject(guid), point, spell,
                     oneShot, false);
  };
  // A kit's shakes reach the camera through the spell visuals' hooks; an aura's
  // camera effect fixes the camera's field of view.
  hooks.cameraShakes = SpellVisualPlayCameraShakes;
  hooks.setCameraEffect = CameraActiveSetFixedFieldOfView;
  // An aura gained or lost is a combat-log line.
  hooks.auraNotice = [](uint64_t guid, uint32_t spell, bool gained, uint32_t slot) {
    CGObject_C* object = ClntObjMgrFindObject(guid);
    if (object && object->IsA(TYPEMASK_UNIT)) CombatLogWriteAura(static_cast<CGUnit_C*>(object), spell, gained, slot);
  };
  hooks.displayGameError = [](uint32_t error, const char* text) { DisplayGameError(error, text); };
  // Known spells: the spell book's.
  hooks.activePlayerKnowsSpell = SpellBookKnowsSpell;
  hooks.petKnowsSpell = SpellBookPetKnowsSpell;
  // Missiles and lightning chains of the spell visuals.
  hooks.missileLaunch = MissileLaunch;
  hooks.lightningChainCreate = LightningChainCreate;
  hooks.lightningChainFree = LightningChainStop;
  hooks.procChainImpacts = LightningChainProcImpacts;
  // The cast visuals: fishing lines, the kit's screen fade, the spells that play no
  // impact kit.
  hooks.fishingLineCreate = [](uint64_t fisher, uint64_t bobber, uint32_t color) -> void* {
    return FishingLineObjectCreate(ClntObjMgrFindObject(fisher), bobber, fisher, color);
  };
  hooks.fishingLineRemove = [](void* line) { FishingLineObjectDestroy(static_cast<FishingLineObject*>(line)); };
  hooks.procVisualColor = [](uint64_t, uint32_t spell, uint32_t color, float ratio) {
    SpellScreenFadeStart(color, ratio, spell);
  };
  hooks.spellHandlesImpacts = [](uint32_t spell) { return SpellSkipsImpactKit(g_spellDB.GetRecord(int32_t(spell))); };
  // The spell data the cast checks ask for.
  SpellFillUnitHooks(&hooks);
  return hooks;
}

namespace {

// Items, bags and area effects: game errors, script events and texts, the area
// effects' looping sounds.
void ItemGameError(uint32_t error, int32_t number) {
  if (number)
    DisplayGameError(error, number);
  else
    DisplayGameError(error);
}

// The active player's object when guid is it.
CGPlayer_C* InventoryPlayer(uint64_t guid) {
  CGObject_C* object = guid && guid == ClntObjMgrGetActivePlayer() ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->GetTypeID() == ID_PLAYER ? static_cast<CGPlayer_C*>(object) : nullptr;
}

void InventoryItemCall(uint64_t item, void (CGPlayer_C::*call)(CGItem_C*)) {
  CGPlayer_C* player = InventoryPlayer(ClntObjMgrGetActivePlayer());
  CGObject_C* object = ClntObjMgrFindObject(item);
  if (player && object && object->IsA(TYPEMASK_ITEM)) (player->*call)(static_cast<CGItem_C*>(object));
}

}  // namespace

ITEMCLIENTHOOKS ClientWorldItemHooks() {
  ITEMCLIENTHOOKS items = {};
  items.displayGameError = ItemGameError;
  // The active player's inventory: held item times, the use checks, opening,
  // unwrapping and the gift wrap waiting for its target.
  items.playerApplyItemExpiration = [](uint64_t, uint64_t item) { PlayerApplyItemExpiration(item); };
  items.playerCanUseItem = [](uint64_t player, uint64_t item) {
    uint32_t error = 372;
    CGPlayer_C* self = InventoryPlayer(player);
    CGObject_C* object = ClntObjMgrFindObject(item);
    if (self && object && object->IsA(TYPEMASK_ITEM))
      self->CanUseItem(static_cast<CGItem_C*>(object)->GetRecord(), &error);
    return error;
  };
  items.playerOpenItem = [](uint64_t item) { InventoryItemCall(item, &CGPlayer_C::OpenItem); };
  items.playerUnwrapGift = [](uint64_t item) { InventoryItemCall(item, &CGPlayer_C::UnwrapGift); };
  items.playerStartGiftWrap = [](uint64_t item) { InventoryItemCall(item, &CGPlayer_C::BeginPendingItemUse); };
  return items;
}

namespace {

void AreaHooksInstall() {
  DYNAMICOBJECTCLIENTHOOKS areas = {};
  areas.playObjectSound = [](uint64_t guid, uint32_t sound, float fadeIn, int32_t fileIndex) {
    return SoundInterfacePlayObjectLoopSound(guid, int32_t(sound), fadeIn, fileIndex);
  };
  // The model events: the sound named by its id, the camera's shake.
  areas.playSoundByName = UnitEffectPlayEventSound;
  areas.cameraShake = CameraActiveAddShake;
  // Area spells' shards: the model's number and the rate (a float's bits) of the kit.
  areas.createGroundEffect = [](const NQuorrel::C3Vector& position, float radius, uint32_t, uint32_t model,
                                int32_t parameter) -> void* {
    float rate;
    memcpy(&rate, &parameter, sizeof(rate));
    return QuillmarObjectCreate(position, radius, model, rate);
  };
  areas.releaseGroundEffect = [](void* effect) {
    QuillmarObject* object = static_cast<QuillmarObject*>(effect);
    QuillmarObjectStop(&object);
  };
  DynamicObjectClientSetHooks(&areas);
}

}  // namespace

// ---- the player object ----
PLAYERCLIENTHOOKS ClientWorldPlayerHooks() {
  PLAYERCLIENTHOOKS player = {};
  player.registerActiveFieldHandlers = PlayerRegisterActiveFieldHandlers;
  player.unregisterActiveFieldHandlers = PlayerUnregisterActiveFieldHandlers;
  player.stopMirrorTimers = PlayerStopMirrorTimers;
  player.gameUIEnterWorld = GameUIEnterWorld;
  player.gameUILeaveWorld = GameUILeaveWorld;
  player.gameUIUpdatePlayerAliveState = GameUIUpdatePlayerAliveState;
  player.applyStoredSpells = PlayerApplyStoredSpells;
  player.restoreActionButtons = PlayerRestoreActionButtons;
  player.setGhostPresentation = PlayerSetGhostPresentation;
  player.loadingScreenDisable = LoadingScreenDisable;
  // A cinematic held until the player existed plays now.
  player.startPendingCinematic = [] {
    uint32_t cinematic = PlayerTakePendingCinematic();
    if (cinematic) CinematicStart(cinematic);
    return cinematic != 0;
  };
  player.nameRenderOwn = PlayerNameRenderOwn;
  player.playerVisible = [] { return PlayerIsVisible() != 0; };
  player.sendIdleEmote = PlayerSendIdleEmote;
  player.chooseVoice = SoundInterfaceLoadVocalErrorSounds;
  // The guild shown on players: "<name>" under the name, the tabard's emblem.
  player.guildName = PlayerGuildNameText;
  player.updateGuildDisplay = PlayerUpdateGuildDisplay;
  player.guildCancelCallbacks = PlayerGuildCancelCallbacks;
  // The spell log's delayed misses, shown when due.
  player.processDeferredSpellMisses = PlayerProcessDeferredSpellMisses;
  // The weapon-skill and defense spells the player module built on world entry.
  player.weaponSkillSpell = PlayerGetWeaponSkillSpell;
  player.defenseSkillSpell = PlayerGetDefenseSkillSpell;
  player.languageSpell = SpellBookGetLanguageSpell;
  // The active player's destruction ends its attack and drops the held item times.
  player.stopAttackTimers = PlayerMeleeLeaveWorld;
  player.clearItemExpirations = PlayerClearItemExpirations;
  return player;
}

void ClientObjectWorldHooksInstall() {
  // The objects reach the world through its own table (ObjectPresentation.h); the
  // movers collide with its facets.
  CollideSetFacetProvider(ObjectWorldFacetProvider());
  TRANSPORTCLIENTHOOKS transports = {};
  // The camera rides the transport its target rides.
  transports.cameraTarget = CameraActiveTarget;
  transports.cameraSetTransport = CameraActiveSetTransport;
  transports.crossingBegin = CrossingBegin;
  transports.crossingEnd = CrossingEnd;
  TransportClientSetHooks(&transports);
  const LOADINGSCREENHOOKS loading = {ActivePlayerShipPath, nullptr};
  LoadingScreenSetHooks(&loading);
  AreaHooksInstall();
  UnitComponentInstall();
  // The standalone effects give way nearest the camera's subject.
  const UNITEFFECTHOOKS effects = {CameraActiveTarget, CameraActivePosition};
  UnitEffectsSetHooks(&effects);
}

// ---- the units' marks in the world

void ClientUnitWorldHooks(UNITCLIENTHOOKS* units) {
  // The camera leaves any transport with the active mover.
  units->activeMoverCleared = [] {
    UnitClearActiveMover();
    CameraActiveSetTransport(0);
  };
  // The unit effects: the hard-coded ones (the loot sparkle, level-up, mount, pet
  // loyalty) and the sparkle's end, a unit's effects gone with it, and its continuous
  // effects of one spell.
  units->unitEffectPlayKind = [](uint32_t kind, uint64_t guid) {
    UnitEffectPlay(kind, guid, nullptr, 0.0f, 1.0f, false);
  };
  units->unitEffectRemoveKind = UnitEffectStopLootArt;
  units->unitEffectsRemoveAll = UnitEffectsRemoveUnit;
  units->unitEffectsRemoveSpell = UnitEffectsRemoveContinuous;
  // A unit's floating name follows its name point as it mounts and dismounts.
  units->nameRecordSetAnchor = [](void* record, HMODEL model, uint32_t attachment) {
    PlayerNameSetAnchor(static_cast<HPLAYERNAME>(record), model, attachment);
  };
  // ---- unit sounds: the unit's and the player's sound operations, its loops, its
  // model-event sounds and its combat sounds (the combat table keeps its other entries).
  UnitSoundFillHooks(units);
}

UNITCOMBATHOOKS ClientWorldUnitCombatHooks() {
  // The combat sounds of the unit sound module.
  UNITCOMBATHOOKS combat = {};
  UnitSoundFillCombatHooks(&combat);
  return combat;
}
