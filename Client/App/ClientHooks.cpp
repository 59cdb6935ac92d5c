#include "ClientHooks.h"
#include "AreaListHooks.h"
#include "ClientInterfaceJoins.h"
#include "ClientInterfaceSupport.h"

#include "AccountData/AccountData.h"
#include "CGObject_C.h"
#include "CGlueMgr.h"
#include "ChatFrame.h"
#include "ClientNamePlates.h"
#include "ClientObjectHooks.h"
#include "ClientObjectJoins.h"
#include "ClientObjectPlayerJoins.h"
#include "ClientPanelJoins.h"
#include "ClientServices/ClientServices.h"
#include "ClientServices/SupportInfo.h"
#include "ClientShaderFiles.h"
#include "ClientSpellHooks.h"
#include "ClientUnitOverlayJoins.h"
#include "ClientUnitTables.h"
#include "ClientWorld.h"
#include "ClntMovement.h"
#include "Collision.h"
#include "ConsoleText.h"
#include "ConsoleWindow.h"
#include "CursorContents.h"
#include "DBCacheNet.h"
#include "Evt/EvtInput.h"
#include "Evt/EvtInputOs.h"
#include "FriendList/FriendList.h"
#include "GameErrors.h"
#include "GameObjectClientHooks.h"
#include "GameObjectMapObj.h"
#include "GameUI.h"
#include "GameUICharacterHooks.h"
#include "GameUIHubInstall.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "GameUIZone.h"
#include "Gx/CGxDevice/CGxDevice.h"
#include "Movement.h"
#include "Net/NetClient.h"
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
#include "PartyPanelInstall.h"
#include "PetPanelsInstall.h"
#include "QuestPanelsInstall.h"
#include "SpellPanelsInstall.h"
#include "TrainerPanelsInstall.h"
// ---- (end of the interface modules)
// ---- Outgoing chat and channels
#include "ItemClientHooks.h"
#include "PlayerClientHooks.h"
#include "PlayerMelee.h"
#include "PlayerPanelHooks.h"
#include "Sound/SoundInterface.h"
#include "SpellPlayerHooks.h"
#include "Tutorials.h"
#include "UnitClientHooks.h"
#include "UnitCombatHooks.h"
#include "UnitSpellHooks.h"
#include "WorldFrameHooks.h"
#include "WorldFramePickRender.h"
#include "WorldMapObjCalls.h"
#include "WorldQuery.h"
#include "WorldView.h"

namespace {

// ---- The object mirror: every answer is "nothing there" while no manager exists.

CGObject_C* Object(uint64_t guid) {
  return guid && ClntObjMgrGetCurrent() ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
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

// ---- The game UI, for the modules below it.

void ShowGameError(uint32_t error, const char* argument) { DisplayGameError(error, argument ? argument : ""); }

void ChatLine(const char* text, uint32_t type) { AddChatMessage(text, type, nullptr, 0, nullptr, nullptr, nullptr); }

// ---- The record caches' link: it reaches the world connection only while the
// client services hold one, as before they start and after they end the caches'
// queries and handlers go nowhere.

void CacheSetHandler(NETMESSAGE msgId, DBCACHEMSGHANDLER handler, void* param) {
  if (ClientServices_GetCurrentConnection()) ClientServices_SetMessageHandler(msgId, handler, param);
}

void CacheClearHandler(NETMESSAGE msgId) {
  if (ClientServices_GetCurrentConnection()) ClientServices_ClearMessageHandler(msgId);
}

// ---- The tables. An entry left null has no provider in the program; the
// exceptions file (Test/hook_table_exceptions.txt) names each with what its null does.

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

void InstallServices() {
  ClientServicesSetHooks(GlueServicesHooks());
  const SUPPORTINFOHOOKS support = ClientSupportInfoHooks();
  SupportInfoSetHooks(&support);
  const FRIENDLISTHOOKS friends = {ShowGameError, TutorialFlagAndSend, ChatLine};
  FriendListSetHooks(&friends);
}

void InstallObjects() {
  const OBJECTCLIENTHOOKS objects = ClientObjectClientHooks();
  ObjectClientSetHooks(&objects);
  ClientObjectWorldHooksInstall();
  const GAMEOBJECTCLIENTHOOKS gameObjects = ClientGameObjectClientHooks();
  GameObjectClientSetHooks(&gameObjects);
  const ITEMCLIENTHOOKS items = ClientItemClientHooks();
  ItemClientSetHooks(&items);
  const UNITSPELLHOOKS spells = ClientUnitSpellHooks();
  UnitSpellSetHooks(&spells);
  const UNITCOMBATHOOKS combat = ClientUnitCombatHooks();
  UnitCombatSetHooks(&combat);
  const PLAYERCLIENTHOOKS player = ClientPlayerClientHooks();
  PlayerClientSetHooks(&player);
  // The spell code's calls into the player module above it, and the pet panel's pet.
  const SPELLPLAYERHOOKS spellPlayer = ClientSpellPlayerHooks();
  SpellSetPlayerHooks(&spellPlayer);
  const UNITCLIENTHOOKS units = ClientUnitClientHooks();
  UnitClientSetHooks(&units);
  // The player module's calls up into the panels.
  const PLAYERPANELHOOKS panels = ClientPlayerPanelHooks();
  PlayerSetPanelHooks(&panels);
}

// ---- The macros: their icon list reads the interface archive's listfile.
void ListInterfaceArchive(SARCHIVEENUMCALLBACK callback, void* parameter) {
  if (SArchive* archive = ClientGetDataArchive(DATA_ARCHIVE_INTERFACE)) SArchiveEnumFiles(archive, callback, parameter);
}

void InstallWorld() {
  // The sound layer's calls up into the player and unit code.
  const SOUNDWORLDHOOKS sound = ClientSoundWorldHooks();
  SoundWorldSetHooks(&sound);
  ClientWorldInstallSoundHooks();
  const GAMEUIWORLDHOOKS world = ClientGameUIWorldHooks();
  GameUIWorldSetHooks(&world);
  const GAMEUICHARACTERHOOKS character = ClientGameUICharacterHooks();
  GameUICharacterSetHooks(&character);
  // The world's zone texts reach the hub.
  const WORLDGAMEUIHOOKS zone = {GameUISetZoneText, GameUISetMinimapZoneText};
  WorldSetGameUIHooks(&zone);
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
  QuestPanelsInstall();
  PartyPanelInstall();
  LootPanelInstall();
  SpellPanelsInstall();
  MapFramesInstall();
  CharacterPanelsInstall();
  CommercePanelsInstall();
  TrainerPanelsInstall();
  PetPanelsInstall();
  GuildPanelsInstall();
  BattlePanelsInstall();
  // ---- (end of the interface modules)
  ClientSpellHooksInstall();
  WorldViewInstall();
  WorldMapObjSetHooks(WorldViewMapObjHooks());
  WorldQuerySetEntityQuery(WorldViewEntityQuery);
  WorldFrameSetHooks(WorldViewFrameHooks());
  ClientNamePlatesInstall();
  const UNITOVERLAYHOOKS overlays = ClientUnitOverlayHooks();
  UnitOverlaySetHooks(&overlays);
}

// The tables whose answers come from the modules beside them: the caches' link to
// the world connection, the object mirror's answers to the movement code, the
// console window's fonts for its text and the device's shader files.
void InstallProviders() {
  const DBCACHEHOOKS caches = {ClientServices_SendMessage, CacheSetHandler, CacheClearHandler};
  DBCacheSetHooks(&caches);
  MovementSetHooks(ClntMovementHooks());
  ConsoleTextSetHooks(ConsoleWindowTextHooks());
  GxShaderSetFileReader(ClientReadShaderFile);
}

void RemoveProviders() {
  GxShaderSetFileReader(nullptr);
  ConsoleTextSetHooks(nullptr);
  MovementSetHooks(nullptr);
  DBCacheSetHooks(nullptr);
}

}  // namespace

void ClientHooksInstall() {
  InstallInput();
  InstallConnection();
  InstallSound();
  InstallServices();
  InstallObjects();
  InstallWorld();
  InstallProviders();
  ClientObjectJoinsInstall();
}

void ClientHooksRemove() {
  ClientObjectJoinsRemove();
  RemoveProviders();
  UnitOverlaySetHooks(nullptr);
  ClientNamePlatesRemove();
  WorldFrameSetHooks(nullptr);
  WorldQuerySetEntityQuery(nullptr);
  WorldMapObjSetHooks(nullptr);
  WorldViewRemove();
  ClientSpellHooksRemove();
  // ---- The game UI's general script functions
  ClientScriptActionHooksRemove();
  GameUIScriptRemove();
  GameUIHubRemove();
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
  PlayerClientSetHooks(nullptr);
  UnitCombatSetHooks(nullptr);
  UnitSpellSetHooks(nullptr);
  ClientObjectWorldHooksRemove();
  ObjectClientSetHooks(nullptr);
  FriendListSetHooks(nullptr);
  SupportInfoSetHooks(nullptr);
  ClientServicesSetHooks(nullptr);
  OsSoundSetHooks(nullptr);
  NetClientSetHooks(nullptr);
  EvtInputSetHooks(nullptr);
}
