#include "ClientWorld.h"

#include <cstdio>

#include "AreaList.h"
#include "Base/CDataStore.h"
#include "Base/Steps.h"
#include "CGCorpse_C.h"
#include "CGGameObject_C.h"
#include "CGItem_C.h"
#include "CGObject_C.h"
#include "ClientServices/ClientServices.h"
#include "ClientServices/SupportInfo.h"
#include "ClientWorldInternal.h"
#include "ClientWorldServices.h"
#include "ClntMovement.h"
#include "ConsoleOutput.h"
#include "DBClient.h"
#include "GameTime.h"
#include "GameUI.h"
#include "GameUIWorldViewHooks.h"
#include "Gx/GxApi/GxApi.h"
#include "LoadingScreen.h"
#include "Loot.h"
#include "Movement.h"
#include "ObjectMgrClient.h"
#include "Player.h"
#include "PlayerName.h"
#include "QuillmarObject.h"
#include "SReg.h"
#include "SStr.h"
#include "SThread.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Shadow.h"
#include "SmartScreenRects.h"
#include "Sound/SoundInterface.h"
#include "SpellCooldowns.h"
#include "SpellMessages.h"
#include "SpellTable.h"
#include "TaxiMap.h"
#include "Trade.h"
#include "UnitClient.h"
#include "UnitCombat.h"
#include "UnitEffects.h"
#include "UnitMovement.h"
#include "UnitSound.h"
#include "ViolenceLevel.h"
#include "WeaponTrails.h"
#include "World.h"
#include "WorldText.h"

namespace {

#define MOVE_LOG_CHARS 260u

uint32_t s_inWorld = 0;
uint32_t s_realmType = 0;
const char* s_glueScreen = "";
const char* s_entryFailure = "";
char s_moveLogFile[MOVE_LOG_CHARS];

// Steps 1 to 11 of world entry; the shell's handlers follow (step 12).
void LeaveInWorldState() { ClientServices_SetInWorld(0); }

void SetNewMap() {
  ClientWorldSetCurrentMap(ClientWorldNewMap());
  PlayerSetCurrentMapId(ClientWorldNewMap());
  if (ClntObjMgrGetCurrent()) ClntObjMgrSetMapID(ClientWorldNewMap());
}

// The object mirror lives on the world connection; without one (no login) the
// entry only walks its steps.
uint32_t s_objectsMap = 0;
void EnterObjects() {
  if (ClientConnection* connection = ClientServices_GetCurrentConnection())
    ClntObjectsEnterWorld(connection, s_objectsMap);
}

// The unit code's movement handlers and the units' blob shadows live while in the
// world; entry forgets the previous world's active mover.
// The unit code's entry brings the spell messages and the melee messages with it.
void EnterUnits() {
  ShadowInitialize();
  UnitClientInitialize(ClientServices_GetCurrentConnection());
  UnitEffectsInitialize();
  SpellClientInitialize();
  UnitCombatInitialize();
  // Unit sounds: the death-thud tables and the repeat clock of the sound types.
  UnitSoundInitialize();
}
void LeaveUnits() {
  UnitSoundShutdown();
  UnitKillHeartbeat();
  UnitCombatShutdown();
  SpellClientShutdown();
  UnitClientShutdown(ClientServices_GetCurrentConnection());
  ShadowShutdown();
}

// The units' lists: their name plates, their missiles and standalone effects.
void ReleaseUnitLists() {
  UnitClientReleaseLists();
  UnitEffectsReleaseLists();
  // The shard objects' doodads go before the map that holds them.
  QuillmarObjectsDestroyAll();
}

// A transfer's new manager starts without the per-type change handlers: the item,
// corpse and game-object modules stay entered and register theirs again (the units'
// come with the manager).
void RegisterTypeHandlers() {
  if (!ClntObjMgrGetCurrent()) return;
  ItemRegisterFieldHandlers();
  CorpseInitialize();
  GameObjectRegisterFieldHandlers();
}

void LeaveObjects() {
  if (!ClntObjMgrGetCurrent()) return;
  EventUnregister(EVENT_ID_IDLE, ClntMovementIdleEvent);
  ClntObjectsLeaveWorld();
}

// The last map load's result: a map that cannot be loaded ends the entry.
bool s_mapLoaded = false;
char s_mapFailure[320];
float s_place[3];
bool s_worldShown = false;

bool LoadWorldMap(uint32_t mapId) {
  const MapRec* map = g_mapDB.GetRecord(int32_t(mapId));
  const char* directory = map && map->m_col1 ? map->m_col1 : "";
  CWorld::SetLoadProgressCallback(LoadingScreenOnWorldProgress, nullptr);
  const NQuorrel::C3Vector position(s_place[0], s_place[1], s_place[2]);
  return CWorld::LoadMap(directory, &position, int32_t(mapId));
}

void LoadMap() {
  uint32_t mapId = ClientWorldCurrentMap();
  s_mapLoaded = LoadWorldMap(mapId);
  if (!s_mapLoaded) {
    SStrPrintf(s_mapFailure, sizeof(s_mapFailure), "The map %u cannot be loaded: see Logs\\World.log", mapId);
    ConsoleWrite(s_mapFailure, ERROR_COLOR);
  }
}

void UnloadMap() {
  s_worldShown = false;
  if (GameUIWorldView().leaveWorld) GameUIWorldView().leaveWorld();
  CWorld::UnloadMap();
}

// The world frame's camera starts at the entry position.
void ShowWorld() {
  s_worldShown = true;
  if (GameUIWorldView().enterWorld) GameUIWorldView().enterWorld(s_place);
}

// The map loads with the file reads' and the world loader's progress on the loading screen.
void SetLoadProgress() { AsyncFileReadSetProgressCallback(LoadingScreenOnFileProgress, 0); }
void ClearLoadProgress() {
  AsyncFileReadSetProgressCallback(nullptr, 0);
  CWorld::SetLoadProgressCallback(nullptr, nullptr);
}

// The world idle step runs while in the world; leaving resets the area tracker, so
// the next world's first area check counts as a change.
void RegisterIdle() { EventRegister(EVENT_ID_IDLE, ClientIdleInWorld); }
void UnregisterIdle() {
  EventUnregister(EVENT_ID_IDLE, ClientIdleInWorld);
  AreaListReset();
}

void GiveControl() { GameUISetPlayerHasControl(1); }

// The smart screen rectangles' state comes with the world; both grids start empty.
void SmartRectsEnter() {
  if (SmartScreenRectsHooks().initialize) SmartScreenRectsHooks().initialize();
  if (SmartScreenRectsHooks().clearAll) SmartScreenRectsHooks().clearAll();
}
void SmartRectsReset() {
  if (SmartScreenRectsHooks().clearAll) SmartScreenRectsHooks().clearAll();
}
void EnableFog() { GxMasterEnableSet(GxMasterEnable_Fog, 1); }

const CLIENTSTEP s_enterSteps[] = {
    {"GxMasterEnableSet", EnableFog},
    {"AccountDataEnterWorld", ClientAccountDataEnter},
    {"ObjectMgrCreateHeaps", nullptr},
    {"ClntObjMgrCreate", EnterObjects},
    {"ClntObjMgrSetConnection", nullptr},
    {"ClntObjMgrRegisterHandlers", nullptr},
    {"ClntObjMgrSetMapID", nullptr},
    {"UnitRegisterPetCVars", UnitRegisterPetCVars},
    {"SoundInterfaceEnterWorld", SoundInterfaceEnterWorld},
    {"GameUIInitialize", GameUIInitialize},
    {"WorldTextInitialize", WorldTextInitialize},
    {"CameraSetPosition", ShowWorld},
    {"PlayerNamesInitialize", PlayerNameInitialize},
    {"WeaponTrailsInitialize", WeaponTrailsEnterWorld},
    {"ObjectClientInitialize", nullptr},
    {"SpellTableInitialize", SpellTableInitialize},
    {"UnitClientInitialize", EnterUnits},
    {"GameObjectRegisterHandlers", GameObjectInitialize},
    {"PlayerInitialize", PlayerInitialize},
    {"PlayerClientInitialize", PlayerClientInitialize},
    {"ItemRegisterFieldHandlers", ItemInitialize},
    {"ContainerEnterWorld", nullptr},
    {"CorpseRegisterFieldHandlers", CorpseInitialize},
    {"CorpseEnterWorld", nullptr},
    {"MoneyInitialize", MoneyInitialize},
    {"TaxiMapInitialize", TaxiMapInitialize},
    {"FriendListInitialize", ClientFriendListEnter},
    {"SmartScreenRectsInitialize", SmartRectsEnter},
    {"TradeRegisterMessages", TradeRegisterMessages},
    {"ClientStartMovementLog", ClientStartMovementLog},
    {"EventRegister(ClientIdleInWorld)", RegisterIdle},
    {"GameTimeRegisterHandlers", GameTimeInitialize},
    {"ClientCommandsRegister", ClientCommandsRegister},
};

// After the Map row is found: violence level, then the map loads with the loading screen's progress.
const CLIENTSTEP s_loadSteps[] = {
    {"ViolenceLevelInitialize", ViolenceLevelInitialize},
    {"LoadingScreenSetProgress", SetLoadProgress},
    {"WorldLoadMap", LoadMap},
    {"LoadingScreenClearProgress", ClearLoadProgress},
};

const CLIENTSTEP s_leaveSteps[] = {
    {"EventUnregister(ClientIdleInWorld)", UnregisterIdle},
    {"ClientWorldUnregisterHandlers", ClientWorldUnregisterHandlers},
    {"ClientCommandsUnregister", ClientCommandsUnregister},
    {"TradeUnregisterMessages", TradeUnregisterMessages},
    {"FriendListDestroy", ClientFriendListLeave},
    {"TaxiMapDestroy", TaxiMapShutdown},
    {"SmartScreenRectsReset", SmartRectsReset},
    {"WorldTextDestroy", WorldTextDestroyStrings},
    {"WorldTextReleaseFonts", WorldTextReleaseFonts},
    {"ItemUnregisterFieldHandlers", ItemShutdown},
    {"PlayerClientShutdown", PlayerClientShutdown},
    {"PlayerShutdown", PlayerShutdown},
    {"MoneyDestroy", MoneyDestroy},
    {"SpellTableShutdown", SpellTableShutdown},
    {"UnitClientShutdown", LeaveUnits},
    {"GameObjectUnregisterHandlers", GameObjectShutdown},
    {"ObjectClientDestroy", nullptr},
    {"ClntObjMgrDestroyObjects", LeaveObjects},
    {"MovementGlobalsDestroy", nullptr},
    {"EventUnregisterEx(MovementIdleHandler)", nullptr},
    {"UnitClientReleaseLists", ReleaseUnitLists},
    {"ViolenceLevelDestroy", ViolenceLevelDestroy},
    {"GameTimeUnregisterHandlers", GameTimeShutdown},
    {"WorldUnloadMap", UnloadMap},
    {"WeaponTrailsDestroy", WeaponTrailsLeaveWorld},
    {"PlayerNamesDestroy", PlayerNameShutdown},
    {"GameUIShutdown", GameUIShutdown},
    {"SoundInterfaceLeaveWorld", SoundInterfaceLeaveWorld},
    {"ClntObjMgrDestroy", nullptr},
    {"ObjectMgrFreeHeaps", nullptr},
    {"AccountDataLeaveWorld", ClientAccountDataLeave},
};

const CLIENTSTEP s_transferSteps[] = {
    {"ClientServices_SetInWorld(0)", LeaveInWorldState},
    {"WorldUnloadMap", UnloadMap},
    {"MovementGlobalsDestroy", nullptr},
    {"EventUnregister(MovementIdleHandler)", nullptr},
    {"ClntObjMgrDestroyObjects", LeaveObjects},
    {"ClntObjMgrDestroy", nullptr},
    {"SpellClearAllHistory", SpellClearAllHistory},
    {"ClntObjMgrCreate", EnterObjects},
    {"ClntObjMgrSetConnection", nullptr},
    {"ClntObjMgrRegisterHandlers", RegisterTypeHandlers},
};

const CLIENTSTEP s_transferLoadSteps[] = {
    {"ClntObjMgrSetMapID", SetNewMap}, {"LoadingScreenSetProgress", SetLoadProgress},
    {"WorldLoadMap", LoadMap},         {"LoadingScreenClearProgress", ClearLoadProgress},
    {"CameraSetPosition", ShowWorld},  {"GameUISetPlayerHasControl", GiveControl},
};

#define STEPS(table) table, sizeof(table) / sizeof(table[0])

}  // namespace

bool ClientWorldObjectPlace(uint64_t guid, float position[3], float* facing) {
  CGObject_C* object = guid && ClntObjMgrGetCurrent() ? ClntObjMgrFindObject(guid) : nullptr;
  if (!object) return false;
  NQuorrel::C3Vector at = object->GetPosition();
  position[0] = at.x;
  position[1] = at.y;
  position[2] = at.z;
  *facing = object->GetFacing();
  return true;
}

void ClientRunSteps(const CLIENTSTEP* steps, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    StepReport(steps[i].name);
    if (steps[i].run) steps[i].run();
  }
}

bool ClientEnterWorld(uint32_t mapId, const float position[3]) {
  for (int i = 0; i < 3; ++i) s_place[i] = position[i];
  // The realm's type answers the game interface's zone questions.
  const REALM_INFO* realm =
      ClientServices_GetCurrentConnection() ? ClientServices_GetRealmInfo(ClientServices_GetCurrentRealm()) : nullptr;
  s_realmType = realm ? uint32_t(realm->kind) : 0;
  s_objectsMap = mapId;
  PlayerSetCurrentMapId(mapId);
  ClientRunSteps(STEPS(s_enterSteps));
  ClientWorldRegisterHandlers();
  // The server chose the map: a map this installation does not know fails the entry
  // instead of ending the program.
  if (!g_mapDB.GetRecord(int32_t(mapId))) {
    ConsoleWriteFormatColor("Bad zone ID %i", ERROR_COLOR, int32_t(mapId));
    // The glue screens show the reason: a table damaged at load says why it is empty.
    if (const char* damaged = ClientDBLoadFailure(MapRec::GetFilename()))
      SStrPrintf(s_mapFailure, sizeof(s_mapFailure), "The map %u cannot be entered: %s", mapId, damaged);
    else
      SStrPrintf(s_mapFailure, sizeof(s_mapFailure), "The map %u is not in %s", mapId, MapRec::GetFilename());
    s_entryFailure = s_mapFailure;
    s_inWorld = 1;
    ClientLeaveWorld(true, true, false);
    return false;
  }
  ClientWorldSetCurrentMap(mapId);
  ClientWorldSetNewPlace(mapId, position, 0.0f);
  ClientRunSteps(STEPS(s_loadSteps));
  s_inWorld = 1;
  if (!s_mapLoaded) {
    // Back to the character list with the reason, as for any entry that fails.
    s_entryFailure = s_mapFailure;
    ClientLeaveWorld(true, true, false);
    return false;
  }
  return true;
}

void ClientLeaveWorld(bool toCharSelect, bool setGlueScreen, bool failedLogin) {
  if (!s_inWorld) return;
  ClientRunSteps(STEPS(s_leaveSteps));
  s_inWorld = 0;
  StepReport("LoadingScreenDisable");
  LoadingScreenDisable();
  if (!setGlueScreen) return;
  StepReport("GlueMgrEnterGlue");
  if (failedLogin) StepReport("GluePendingOp(8)");
  s_glueScreen = toCharSelect ? "charselect" : "login";
  StepReport(s_glueScreen);
}

const char* ClientWorldEntryFailure() { return s_entryFailure; }

bool ClientWorldIsShown() { return s_worldShown; }

bool ClientIsInWorld() { return s_inWorld != 0; }

uint32_t ClientGetRealmType() { return s_realmType; }

const char* ClientWorldGlueScreen() { return s_glueScreen; }

int32_t ClientFinishWorldTransfer(uintptr_t param) {
  ClientRunSteps(STEPS(s_transferSteps));
  ClientStartMovementLog();
  float facing = 0.0f;
  ClientWorldNewPosition(s_place, &facing);
  ClientRunSteps(STEPS(s_transferLoadSteps));
  if (!s_mapLoaded) {
    ClientLeaveWorld(true, true, false);
    return 1;
  }
  if (param) {
    CDataStore msg;
    msg.Put32(uint32_t(MSG_MOVE_WORLDPORT_ACK));
    msg.Finalize();
    ClientWorldSend(&msg);
  }
  return 1;
}

void FormatDuration(char* buffer, uint32_t bufferChars, uint32_t seconds) {
  SStrPrintf(buffer, bufferChars, "%dd %dh %dm %ds", int32_t(seconds / 86400), int32_t(seconds % 86400 / 3600),
             int32_t(seconds % 3600 / 60), int32_t(seconds % 60));
}

void ClientMovementLogName(const char* configured, uint32_t processId, char* buffer, uint32_t bufferChars) {
  char suffix[32];
  SStrPrintf(suffix, sizeof(suffix), "%04d.txt", int32_t(processId));
  SStrCopy(buffer, configured, bufferChars);
  // A name without an extension keeps all of itself and gets the suffix appended.
  char* dot = nullptr;
  for (char* p = buffer; *p; ++p)
    if (*p == '.') dot = p;
  uint32_t keep = dot ? uint32_t(dot - buffer) : SStrLen(buffer);
  uint32_t suffixChars = SStrLen(suffix);
  if (keep + suffixChars + 1 > bufferChars) keep = bufferChars > suffixChars + 1 ? bufferChars - suffixChars - 1 : 0;
  buffer[keep] = '\0';
  SStrAppend(buffer, suffix, bufferChars);
}

void ClientStartMovementLog() {
  char configured[MOVE_LOG_CHARS];
  if (!SRegLoadString("Kelvoran\\Client", "MoveLogFile", 0, configured, sizeof(configured)) || !configured[0]) {
    SStrCopy(configured, "ClientMovement.txt", sizeof(configured));
    SRegSaveString("Kelvoran\\Client", "MoveLogFile", 0, configured);
  }
  ClientMovementLogName(configured, SGetCurrentProcessId(), s_moveLogFile, sizeof(s_moveLogFile));
  StepReport("MovementGlobalsCreate");
  StepReport("EventRegisterEx(MovementIdleHandler, 2.0)");
  // Movement runs before the other idle handlers while the mirror exists.
  if (ClntObjMgrGetCurrent() && !MovementGlobalsExist()) {
    ClntMovementInitialize(s_moveLogFile);
    EventRegisterEx(EVENT_ID_IDLE, ClntMovementIdleEvent, nullptr, 2.0f);
  }
}

const char* ClientMovementLogFile() { return s_moveLogFile; }
