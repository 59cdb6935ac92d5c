#include "ClientHooks.h"
#include "AreaListHooks.h"
#include "ClientHubHooks.h"
#include "ClientInterfaceJoins.h"

#include <cstring>

#include "AccountData/AccountData.h"
#include "CGObject_C.h"
#include "CGlueMgr.h"
#include "Camera/Camera.h"
#include "Camera/InputControl.h"
#include "ChatFrame.h"
#include "ClientNamePlates.h"
#include "ClientObjectHooks.h"
#include "ClientObjectJoins.h"
#include "ClientObjectSounds.h"
#include "ClientPlayerHooks.h"
#include "ClientServices/ClientServices.h"
#include "ClientServices/SupportInfo.h"
#include "ClientSpellHooks.h"
#include "ClientUnitJoins.h"
#include "ClientUnitScriptHooks.h"
#include "ClientWorld.h"
#include "ClntMovement.h"
#include "Collision.h"
#include "ConsoleText.h"
#include "ConsoleWindow.h"
#include "CurrentLocale.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBCacheNet.h"
#include "DBClient.h"
#include "Evt/EvtInput.h"
#include "Evt/EvtInputOs.h"
#include "FrameScriptEvents.h"
#include "FriendList/FriendList.h"
#include "GameErrors.h"
#include "GameObjectClientHooks.h"
#include "GameObjectMapObj.h"
#include "GameUI.h"
#include "GameUICharacterHooks.h"
#include "GameUIHubInstall.h"
#include "GameUIParty.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "GameUIWorldClick.h"
#include "Movement.h"
#include "Net/NetClient.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "Os/W32/OsSound.h"
// ---- The game UI's general script functions
#include "ClientScriptActionHooks.h"
#include "GameUIScriptInstall.h"
// ---- The game tooltip
#include "TooltipInstall.h"
// ---- The macros
#include "ClientArchives.h"
#include "UIMacros.h"
// ---- The smart screen rectangles
#include "SmartRectsInstall.h"
// ---- The panel libraries
#include "BattlePanelsInstall.h"
#include "CharacterPanelsInstall.h"
#include "CommercePanelsInstall.h"
#include "GuildPanelsInstall.h"
#include "LootPanelInstall.h"
#include "MapFramesInstall.h"
#include "PanelJoins.h"
#include "PartyPanelInstall.h"
#include "PetPanelsInstall.h"
#include "QuestPanelsInstall.h"
#include "SpellPanelsInstall.h"
#include "TrainerPanelsInstall.h"
// ---- (end of the interface modules)
// ---- Outgoing chat and channels
#include "ClientChatHooks.h"
#include "ItemClientHooks.h"
#include "PlayerClientHooks.h"
#include "PlayerInventory.h"
#include "PlayerMelee.h"
#include "PlayerPanelHooks.h"
#include "PlayerSpellHooks.h"
#include "Portrait.h"
#include "ScriptEvents.h"
#include "Sound/SoundInterface.h"
#include "SpellCast.h"
#include "SpellPlayerHooks.h"
#include "SpellTargeting.h"
#include "Trade.h"
#include "Tutorials.h"
#include "UnitClientHooks.h"
#include "UnitCombat.h"
#include "UnitCombatHooks.h"
#include "UnitMovement.h"
#include "UnitSound.h"
#include "UnitSpellHooks.h"
#include "WorldFrame.h"
#include "WorldFrameHooks.h"
#include "WorldFramePickRender.h"
#include "WorldMapObjCalls.h"
#include "WorldQuery.h"
#include "WorldView.h"

namespace {

constexpr uint32_t kLogoutFailedError = 365;  // ERR_LOGOUT_FAILED

uint32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0; }

const char* Text(const char* text) { return text && *text ? text : nullptr; }

// ---- The object mirror: every answer is "nothing there" while no manager exists.

CGObject_C* Object(uint64_t guid) {
  return guid && ClntObjMgrGetCurrent() ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
}

uint64_t ActivePlayer() { return ClntObjMgrGetActivePlayerIfPresent(); }

uint32_t Word(const CGObject_C* object, uint32_t index) {
  return object && index < object->m_fieldWords ? object->m_obj[index] : 0;
}

bool ObjectPosition(uint64_t guid, NQuorrel::C3Vector* position) {
  CGObject_C* object = Object(guid);
  if (!object) return false;
  *position = object->GetPosition();
  return true;
}

// The sound layer's question, by the GUID's halves.
bool SoundObjectPosition(uint32_t low, uint32_t high, NQuorrel::C3Vector* position, uint32_t) {
  return ObjectPosition((uint64_t(high) << 32) | low, position);
}

// ---- The name cache and the client tables.

// A name the interface asked for arrived: the unit's tokens hear of it.
int32_t OnInterfaceName(uint32_t, const uint64_t* guid, uintptr_t, int32_t found) {
  if (found && guid) GameUIUnitNameChanged(*guid);
  // ---- Outgoing chat and channels: chat, notices and listings waiting for the name
  // (an answer without one discards them).
  if (guid) ChatFrameNameArrived(*guid);
  return 0;
}

// A missing name is asked of the server, with one waiting request per name
// however often the interface asks.
const char* NameOf(uint64_t guid) {
  if (const NameCache* record = g_nameCache.GetRecord(guid, nullptr, nullptr, 0)) return Text(record->m_name);
  g_nameCache.CancelCallback(guid, OnInterfaceName, 0);
  const NameCache* record = g_nameCache.GetRecord(guid, &guid, OnInterfaceName, 0);
  return record ? Text(record->m_name) : nullptr;
}

bool SupportPlayer(SUPPORT_PLAYER* player) {
  uint64_t guid = ActivePlayer();
  CGObject_C* object = Object(guid);
  if (!object || !object->IsA(TYPEMASK_UNIT)) return false;
  memset(player, 0, sizeof(*player));
  player->guid = guid;
  player->level = int32_t(Word(object, UNIT_FIELD_LEVEL));
  uint32_t bytes = Word(object, UNIT_FIELD_BYTES_0);
  player->race = bytes & 0xFF;
  player->classId = (bytes >> 8) & 0xFF;
  player->gender = (bytes >> 16) & 0xFF;
  NQuorrel::C3Vector position = object->GetPosition();
  player->position[0] = position.x;
  player->position[1] = position.y;
  player->position[2] = position.z;
  player->facing = object->GetFacing();
  for (uint32_t i = 0; i < SUPPORT_INFO_AURAS; ++i) player->auras[i] = Word(object, UNIT_FIELD_AURA + i);
  return true;
}

const char* RaceName(uint32_t id) {
  const ChrRacesRec* row = g_chrRacesDB.GetRecord(int32_t(id));
  return row ? Text(row->m_col17[Locale()]) : nullptr;
}

const char* ClassName(uint32_t id) {
  const ChrClassesRec* row = g_chrClassesDB.GetRecord(int32_t(id));
  return row ? Text(row->m_col5[Locale()]) : nullptr;
}

const char* MapName(uint32_t id) {
  const MapRec* row = g_mapDB.GetRecord(int32_t(id));
  return row ? Text(row->m_col3[Locale()]) : nullptr;
}

const char* SpellName(uint32_t id) {
  const SpellRec* row = g_spellDB.GetRecord(int32_t(id));
  return row ? Text(row->m_col111[Locale()]) : nullptr;
}

// ---- The game UI, for the modules below it.

void ShowGameError(uint32_t error, const char* argument) { DisplayGameError(error, argument ? argument : ""); }

void ChatLine(const char* text, uint32_t type) { AddChatMessage(text, type, nullptr, 0, nullptr, nullptr, nullptr); }

void WatchUnit(uint64_t guid, bool watch) {
  if (watch)
    ScriptEventsWatchUnit(guid);
  else
    ScriptEventsUnwatchUnit(guid);
}

void SignalUnitEvent(uint32_t eventId, uint64_t guid) { ScriptEventsSignalUnitEvent(guid, eventId); }

// ---- The hub's target state and unit functions: units in view and their state.

void CastAtUnit(uint64_t guid) { SpellCastAtUnit(Object(guid)); }

// ---- The hub's targets, NPC interaction and world clicks.

bool SpellTargetPoint(const float xyz[3]) {
  if (!SpellIsTargetingActive() || !SpellTargetingWantsLocation()) return false;
  SpellCastAtLocation(NQuorrel::C3Vector(xyz[0], xyz[1], xyz[2]));
  return true;
}

// ---- The record caches' link: it reaches the world connection only while the
// client services hold one, as before they start and after they end the caches'
// queries and handlers go nowhere.

void CacheSetHandler(NETMESSAGE msgId, DBCACHEMSGHANDLER handler, void* param) {
  if (ClientServices_GetCurrentConnection()) ClientServices_SetMessageHandler(msgId, handler, param);
}

void CacheClearHandler(NETMESSAGE msgId) {
  if (ClientServices_GetCurrentConnection()) ClientServices_ClearMessageHandler(msgId);
}

// ---- The tables. What this build has no module for (models, the world, the
// player, spells, combat, the panels, the error voice lines) stays null.

void InstallInput() { EvtInputSetHooks(EvtInputOsHooks()); }

void InstallConnection() {
  NETCLIENTHOOKS net = {};
  net.disconnected = CGlueMgr::NetDisconnectHandler;
  NetClientSetHooks(&net);
}

void InstallSound() {
  const OSSOUNDHOOKS sound = {SoundObjectPosition};
  OsSoundSetHooks(&sound);
}

// The logout's wait shows in the interface; a refused logout is its game error.
void LogoutAnswer(int32_t running, int32_t quitting) {
  if (!running) {
    DisplayGameError(kLogoutFailedError);
    return;
  }
  FrameScript_SignalEvent(quitting ? EVENT_PLAYER_QUITING : EVENT_PLAYER_CAMPING);
}

void InstallServices() {
  CLIENTSERVICESHOOKS services = *GlueServicesHooks();
  services.logoutAnswer = LogoutAnswer;
  ClientServicesSetHooks(&services);
  SUPPORTINFOHOOKS support = {};
  support.getPlayer = SupportPlayer;
  support.raceName = RaceName;
  support.className = ClassName;
  support.mapName = MapName;
  support.spellName = SpellName;
  ClientInterfaceJoinSupport(&support);
  SupportInfoSetHooks(&support);
  const FRIENDLISTHOOKS friends = {ShowGameError, TutorialFlagAndSend, ChatLine};
  FriendListSetHooks(&friends);
}

// The object mirror's tables the panels also answer entries of are built here and
// installed by InstallJoinedTables.
void InstallObjects(const PANELJOINS& joins) {
  OBJECTCLIENTHOOKS& objects = *joins.objects;
  ClientObjectJoinObjects(&objects);
  ClientObjectWorldHooksInstall();
  // The tables the world answers first and the program's joins complete.
  *joins.gameObjects = ClientWorldGameObjectHooks();
  ClientObjectJoinGameObjects(joins.gameObjects);
  *joins.items = ClientWorldItemHooks();
  ClientObjectJoinItems(joins.items);
  UNITSPELLHOOKS spells = ClientWorldUnitSpellHooks();
  ClientUnitJoinSpells(&spells);
  UnitSpellSetHooks(&spells);
  const UNITCOMBATHOOKS combat = ClientWorldUnitCombatHooks();
  UnitCombatSetHooks(&combat);
  PLAYERCLIENTHOOKS player = ClientWorldPlayerHooks();
  ClientObjectJoinPlayer(&player);
  PlayerClientSetHooks(&player);
  // The spell code's calls into the player module above it, and the pet panel's pet.
  SPELLPLAYERHOOKS spellPlayer = *PlayerSpellHooks();
  ClientUnitJoinSpellPlayer(&spellPlayer);
  SpellSetPlayerHooks(&spellPlayer);
  UNITCLIENTHOOKS& units = *joins.units;
  units.scriptEventsWatchUnit = WatchUnit;
  units.triggerTutorial = TriggerTutorial;
  units.signalUnitEvent = SignalUnitEvent;
  // The camera leaves any transport with the mover.
  units.activeMoverCleared = [] {
    UnitClearActiveMover();
    CameraActiveSetTransport(0);
  };
  units.displayGameError = [](uint32_t error) { DisplayGameError(error); };
  units.worldFrameAddFadeOutObject = CGWorldFrame::AddFadeOutObject;
  units.gameUISetPlayerHasControl = [](bool control) { GameUISetPlayerHasControl(control ? 1 : 0); };
  units.gameUIUnlockAllItems = GameUIUnlockAllItems;
  // The hub's target.
  units.gameUIGetTarget = GameUIGetTarget;
  units.gameUISetTarget = [](uint64_t guid) { GameUISetTarget(guid, false); };
  units.gameUIClearTargetIfGuid = [](uint64_t guid) { GameUIClearTargetIfGuid(guid, true); };
  // Melee: the models' combat events, and the active player's attack and stand state.
  units.unitCombatEvent = UnitCombatOnCombatAnimEvent;
  units.playerOnStandStateChanged = PlayerMeleeStandStateChanged;
  units.playerIsAttacking = PlayerIsAttacking;
  units.playerStopAttack = PlayerMeleeStopAttack;
  // the input control's mover
  units.inputSyncMover = InputControlSyncActiveMover;
  units.inputReleaseMover = InputControlReleaseActiveMover;
  // A unit's new look renews its portrait.
  units.portraitMarkDirty = [](uint64_t guid) { PortraitMarkDirty(&guid); };
  ClientUnitWorldHooks(&units);
  ClientSpellUnitHooks(&units);
  ClientPlayerUnitHooks(&units);
  ClientObjectSoundUnitHooks(&units);
  ClientUnitJoinUnits(&units);
}

// ---- The macros: their icon list reads the interface archive's listfile.
void ListInterfaceArchive(SARCHIVEENUMCALLBACK callback, void* parameter) {
  if (SArchive* archive = ClientGetDataArchive(DATA_ARCHIVE_INTERFACE)) SArchiveEnumFiles(archive, callback, parameter);
}

void InstallWorld(const PANELJOINS& joins) {
  // The sound layer's calls up into the player and unit code.
  SOUNDWORLDHOOKS sound = {};
  sound.sendVocalCategory = CGPlayer_C::SendVoiceMacro;
  UnitSoundFillSoundWorldHooks(&sound);
  SoundWorldSetHooks(&sound);
  ClientWorldInstallSoundHooks();
  GAMEUIWORLDHOOKS& ui = *joins.world;
  ui.nameOf = NameOf;
  // The hub's target state and unit functions.
  ui.targetGuid = GameUIGetTarget;
  // The object under the mouse in the world.
  ui.mouseoverGuid = GameUIGetMouseOver;
  ui.npcGuid = NpcInteractionGetGuid;
  ui.partyMemberGuid = PartyGetMemberGuid;
  ui.spellTargetPoint = SpellTargetPoint;
  ui.spellTargetingRightPress = SpellStopTargetingMode;
  // The active player's auto-attack.
  ui.playerIsAttacking = PlayerIsAttacking;
  ui.playerStartAttack = PlayerMeleeStartAttack;
  ui.playerStopAttack = PlayerMeleeStopAttack;
  ui.playerAttackTarget = PlayerMeleeAttackTarget;
  ui.spellIsTargetingActive = SpellIsTargetingActive;
  ui.spellCastAtUnit = CastAtUnit;
  // Trades (a cursor's drop on another player starts one) and the item use that
  // waits for its target.
  ui.tradePartner = TradeGetTargetGUID;
  ui.playerInitiateTrade = [](uint64_t guid) { TradeSendInitiate(guid, true); };
  ui.tradeSendCancel = TradeSendCancel;
  ui.tradeTargetItemEnchantment = [] {
    return TradeGetTargetGUID() ? TradeGetState().sides[1].items[TRADE_SLOTS - 1].enchantment : 0u;
  };
  ui.spellTargetTradeItem = SpellTargetTradeItem;
  ui.playerHasPendingItemUse = PlayerHasPendingItemUse;
  ui.playerCancelPendingItemUse = PlayerEndPendingItemUse;
  ClientPlayerUiHooks(&ui);
  ClientUnitScriptHooks(&ui);
  // The hub's items, loot, corpse and spell needs, and the world's zone texts.
  ClientHubMessagesUiHooks(&ui);
  // ---- Chat windows, settings and the chat log
  // ---- Outgoing chat and channels
  ClientChatUiHooks(&ui);
  ClientInterfaceJoinWorld(&ui);
  ClientObjectJoinWorld(&ui);
  GameUIHubInstall();
  // ---- The game UI's general script functions
  GameUIScriptInstall();
  ClientScriptActionHooksInstall();
  // ---- The game tooltip
  TooltipInstall();
  // ---- The macros
  UIMacrosInstall(ListInterfaceArchive);
  // ---- The smart screen rectangles
  SmartScreenRectsInstall();
  // ---- The panel libraries
  QuestPanelsInstall(joins);
  PartyPanelInstall(joins);
  LootPanelInstall(joins);
  SpellPanelsInstall(joins);
  MapFramesInstall(joins);
  CharacterPanelsInstall(joins);
  CommercePanelsInstall(joins);
  TrainerPanelsInstall(joins);
  PetPanelsInstall(joins);
  GuildPanelsInstall(joins);
  BattlePanelsInstall();
  // ---- (end of the interface modules)
  ClientSpellHooksInstall();
  WorldViewInstall();
  WorldMapObjSetHooks(WorldViewMapObjHooks());
  const WORLDQUERYMODELHOOKS modelQueries = WorldViewModelQueryHooks();
  WorldQuerySetModelHooks(&modelQueries);
  WorldFrameSetHooks(WorldViewFrameHooks());
  ClientNamePlatesInstall();
}

// The tables whose answers come from the modules beside them: the caches' link to
// the world connection, the object mirror's answers to the movement code and the
// console window's fonts for its text.
void InstallProviders() {
  const DBCACHEHOOKS caches = {ClientServices_SendMessage, CacheSetHandler, CacheClearHandler};
  DBCacheSetHooks(&caches);
  MovementSetHooks(ClntMovementHooks());
  ConsoleTextSetHooks(ConsoleWindowTextHooks());
}

void RemoveProviders() {
  ConsoleTextSetHooks(nullptr);
  MovementSetHooks(nullptr);
  DBCacheSetHooks(nullptr);
}

// The tables that the object mirror's and the interface's installs and the panel
// libraries fill together, each installed once when all have written.
struct JoinedTables {
  PLAYERPANELHOOKS player;
  GAMEUIWORLDHOOKS world;
  ITEMCLIENTHOOKS items;
  UNITCLIENTHOOKS units;
  OBJECTCLIENTHOOKS objects;
  GAMEOBJECTCLIENTHOOKS gameObjects;
  GAMEUICHARACTERHOOKS character;
};

void InstallJoinedTables(const JoinedTables& tables) {
  ObjectClientSetHooks(&tables.objects);
  GameObjectClientSetHooks(&tables.gameObjects);
  ItemClientSetHooks(&tables.items);
  UnitClientSetHooks(&tables.units);
  GameUIWorldSetHooks(&tables.world);
  PlayerSetPanelHooks(&tables.player);
  GameUICharacterSetHooks(&tables.character);
}

}  // namespace

void ClientHooksInstall() {
  InstallInput();
  InstallConnection();
  InstallSound();
  InstallServices();
  JoinedTables tables = {};
  const PANELJOINS joins = {&tables.player,  &tables.world,       &tables.items,    &tables.units,
                            &tables.objects, &tables.gameObjects, &tables.character};
  InstallObjects(joins);
  InstallWorld(joins);
  InstallJoinedTables(tables);
  InstallProviders();
  ClientObjectJoinsInstall();
}

void ClientHooksRemove() {
  ClientObjectJoinsRemove();
  RemoveProviders();
  WorldFrameSetHooks(nullptr);
  WorldQuerySetModelHooks(nullptr);
  WorldMapObjSetHooks(nullptr);
  WorldViewRemove();
  ClientSpellHooksRemove();
  // ---- The game UI's general script functions
  ClientScriptActionHooksRemove();
  GameUIScriptRemove();
  // ---- The game tooltip
  TooltipRemove();
  // ---- The macros
  UIMacrosRemove();
  // ---- The smart screen rectangles
  SmartScreenRectsRemove();
  // ---- The panel libraries
  BattlePanelsRemove();
  GuildPanelsRemove();
  PetPanelsRemove();
  TrainerPanelsRemove();
  CommercePanelsRemove();
  CharacterPanelsRemove();
  MapFramesRemove();
  SpellPanelsRemove();
  LootPanelRemove();
  PartyPanelRemove();
  QuestPanelsRemove();
  // ---- (end of the interface modules)
  GameUICharacterSetHooks(nullptr);
  PlayerSetPanelHooks(nullptr);
  GameUIWorldSetHooks(nullptr);
  WorldSetGameUIHooks(nullptr);
  SoundWorldSetHooks(nullptr);
  ClientWorldRemoveSoundHooks();
  UnitClientSetHooks(nullptr);
  ItemClientSetHooks(nullptr);
  GameObjectClientSetHooks(nullptr);
  SpellSetPlayerHooks(nullptr);
  TransportClientSetHooks(nullptr);
  CollideSetFacetProvider(nullptr);
  ObjectClientSetHooks(nullptr);
  FriendListSetHooks(nullptr);
  SupportInfoSetHooks(nullptr);
  ClientServicesSetHooks(nullptr);
  OsSoundSetHooks(nullptr);
  NetClientSetHooks(nullptr);
  EvtInputSetHooks(nullptr);
}
