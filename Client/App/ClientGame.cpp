/*
 * Starts and stops the client on its interactive event context by walking tables of named steps.
 * The initialise handler runs the service table, whose last row runs the game table, and then the
 * start-up script; the destroy handler leaves the world, runs the game's teardown and then takes
 * down the services. In between, a timer that re-arms itself ages the caches and a poll handler
 * serves the network. Row order carries the dependencies, so a new module's row belongs after
 * whatever it uses.
 */
#include "ClientGame.h"

#include "Base/Activity.h"
#include "Base/EngineInit.h"
#include "Base/Status.h"
#include "CGlueMgr.h"
#include "Camera/CameraControls.h"
#include "Camera/InputControl.h"
#include "CharacterComponent.h"
#include "ClientServices/ClientServices.h"
#include "ClientSettings.h"
#include "ClientWorld.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "ConsoleWindow.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "ErrorDisplay.h"
#include "Evt/EvtApi.h"
#include "FrameScript.h"
#include "FrameWidgets.h"
#include "FrameXML.h"
#include "GameUI.h"
#include "GlueScriptEvents.h"
#include "Gx/GxuLight.h"
#include "LoadingScreen.h"
#include "Model/Anim/Anim.h"
#include "Model/Render/ModelRender.h"
#include "ObjectAlloc.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "ScriptEvents.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/ScreenInit/ScrnInit.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "Sound/SoundInterface.h"
#include "SpellVisuals.h"
#include "World.h"
#include "ZoneDebug.h"

namespace {

// Changes at every firing, because the handler arms a new timer each time; 0 means none is armed.
uint32_t s_cacheTimerId = 0;

// Every 250 ms: cached models and pooled device textures unused for 30 s go, and what the loaders
// reported becomes system messages.
int32_t CacheUpdateHandler(const EVENT_DATA_TIMER* data, uintptr_t param) {
  CStatus status;
  // One clock reading serves both caches, so they age against the same moment.
  uint32_t now = OsGetTickCount();
  ModelCacheFlushIdle(now, &status);
  TextureGxCacheAge(now);
  SysMsgAddStatus(status, SYSMSG_CAT_GENERAL);
  // The new id must be stored, or ClientCacheUpdateStop would try to kill the timer that has
  // already fired and leave this one armed.
  s_cacheTimerId = EventAddTimer(250, CacheUpdateHandler, 0);
  return 1;
}

// Network messages of a turn are handled before the file reads completed in it:
// registered after the reads' poll handler, this one is called first.
int32_t ClientPollNetwork(const void* data, void* param) {
  ActivityPush(ACTIVITY_EVENT_NET);
  ClientServices_PollNet();
  ActivityPop(ACTIVITY_EVENT_NET);
  return 1;
}

// These small wrappers give calls that take arguments the argument-less form that a step row
// holds.
void HeapUsageRegister() { ConsoleCommandRegister("HeapUsage", HeapUsageCommand, 0, nullptr); }
void HeapUsageUnregister() { ConsoleCommandUnregister("HeapUsage"); }
void ScreenStart() { ScrnInitialize(nullptr); }
void ErrorFileLogRegister() { CVar_Register("ErrorFileLog", nullptr, 0, "0", ClientErrorFileLogChanged, 0, false, 0); }
void ServicesStart() { ClientServices_Initialize(nullptr); }
// Runs as the last row of the game's start-up, so this handler polls no network message before the
// modules that receive them are set up.
void PollRegister() { EventRegister(EVENT_ID_POLL, ClientPollNetwork); }
void LeaveWorldQuietly() { ClientLeaveWorld(false, false, false); }
// The wait comes first so that the reader is not destroyed with reads outstanding. As a step it
// also precedes the model and texture shutdown, so reads started for them have ended by then.
void WaitForReads() {
  AsyncFileReadWaitAll();
  AsyncFileReadDestroy();
}
void ConsoleStart() { ConsoleInitialize(); }
void ScriptStart() { FrameScript_Initialize(); }
void FrameTypesRegister() {
  FrameWidgets_Install();
  FrameXMLRegisterBuiltins();
}
void ConsoleStop() { ConsoleDestroy(); }
void GlueStart() { CGlueMgr::Initialize(); }
void GlueLoginScreen() { CGlueMgr::SetScreen("login"); }
void GlueStop() { CGlueMgr::Destroy(); }
void LightBuckets() { GxuLightSetBucketSize(16.665f); }
// Character appearance: the section lists from the client tables, the composition buffer.
void ComponentStart() { CharacterComponentInitialize(); }
void ComponentStop() { CharacterComponentDestroy(); }
// The animation's projected objects snap to the world's ground.
void WorldStart() {
  CWorld::Initialize();
  AnimSetGroundCallback(WorldGroundHeight, WORLD_GROUND_SPAN);
}

// The services that need the running loop, then the game; the modules not in this
// build are named steps that do nothing here.
const CLIENTSTEP s_initialize[] = {
    {"EngineContextInitialize", EngineContextInitialize},
    {"ObjectAllocInitialize", nullptr},
    {"HeapUsageCommandRegister", HeapUsageRegister},
    {"ScrnInitialize", ScreenStart},
    {"ConsoleInitialize", ConsoleStart},
    {"ErrorFileLog", ErrorFileLogRegister},
    {"AsyncFileReadInitialize", AsyncFileReadInitialize},
    {"TextureInitialize", TextureInitialize},
    {"ModelCreateInitialize", ModelInitialize},
    {"CacheUpdateStart", ClientCacheUpdateStart},
    {"ClientInitializeGame", ClientInitializeGame},
};

// Messages and error display come first, ahead of the steps that may need to report something. The
// client tables load before the character component, which builds its section lists from them;
// scripting and the frame types precede the glue manager, and that precedes its login screen.
const CLIENTSTEP s_initializeGame[] = {
    {"SysMsgInitialize", SysMsgInitialize},
    {"ErrorDisplayInitialize", ErrorDisplayInitialize},
    {"ClientRegisterCommands", ClientRegisterCommands},
    {"ClientDBInitialize", ClientDBInitialize},
    {"LoadingScreenInitialize", LoadingScreenInitialize},
    {"SoundInterfaceInitialize", SoundInterfaceInitialize},
    {"FrameScript_Initialize", ScriptStart},
    {"FrameXMLRegisterBuiltins", FrameTypesRegister},
    {"RegisterGameFrameTypes", RegisterGameFrameTypes},
    {"GlueScriptEventsInitialize", GlueScriptEventsInitialize},
    {"ScriptEventNames", ScriptEventNames},
    {"CharacterComponentInitialize", ComponentStart},
    {"ClientServicesInitialize", ServicesStart},
    {"ZoneDebugInitialize", ZoneDebugInitialize},
    {"DBCache_RegisterHandlers", DBCache_RegisterHandlers},
    {"DBCacheInitialize", DBCacheInitialize},
    {"WorldInitialize", WorldStart},
    {"GxuLightInitialize", GxuLightInitialize},
    {"GxuLightSetBucketSize", LightBuckets},
    {"GlueMgrInitialize", GlueStart},
    {"SetGlueScreen(login)", GlueLoginScreen},
    {"InputControlInitialize", InputControlInitialize},
    {"CameraRegisterCVars", CameraRegisterCVars},
    {"SpellVisualsInitialize", SpellVisualsInitialize},
    {"NameFilterInitialize", ClientNameFilterStart},
    {"EventRegister(ClientPollNetwork)", PollRegister},
};

// Largely the start-up backwards: the client tables go after the character component built from
// them, and system messages go last. The world, the client services and the lights are also
// started by the game table but are taken down in s_destroy, after this table has finished.
const CLIENTSTEP s_destroyGame[] = {
    {"NameFilterDestroy", ClientNameFilterStop},
    {"SpellVisualsShutdown", SpellVisualsShutdown},
    {"CameraUnregisterCVars", CameraUnregisterCVars},
    {"InputControlDestroy", InputControlShutdown},
    {"GlueMgrDestroy", GlueStop},
    {"DBCache_UnregisterHandlers", DBCache_UnregisterHandlers},
    {"DBCacheDestroy", DBCacheDestroy},
    {"ZoneDebugShutdown", ZoneDebugShutdown},
    {"CharacterComponentDestroy", ComponentStop},
    {"FrameXMLDestroy", FrameXML_UnregisterFactories},
    {"FrameScript_Destroy", FrameScript_Destroy},
    {"SoundInterfaceShutdown", SoundInterfaceShutdown},
    {"LoadingScreenDestroy", LoadingScreenDestroy},
    {"ErrorDisplayDestroy", ErrorDisplayDestroy},
    {"ClientUnregisterCommands", ClientUnregisterCommands},
    {"ClientDBShutdown", ClientDBShutdown},
    {"SysMsgDestroy", SysMsgDestroy},
};

// The world is left while the game modules still exist. The cache timer stops before models and
// textures go, since its handler works on both caches, and textures outlast the models and the
// world. The engine context, created first, is destroyed last.
const CLIENTSTEP s_destroy[] = {
    {"ClientLeaveWorld", LeaveWorldQuietly},
    {"ClientDestroyGame", ClientDestroyGame},
    {"ClientServices_DisconnectLogin", ClientServices_DisconnectLogin},
    {"ClientServicesDestroy", ClientServices_Destroy},
    {"CacheUpdateStop", ClientCacheUpdateStop},
    {"AsyncFileReadWaitAll", WaitForReads},
    {"ModelCreateDestroy", ModelShutdown},
    {"WorldDestroy", CWorld::Destroy},
    {"TextureDestroy", TextureDestroy},
    {"GxuLightDestroy", GxuLightShutdown},
    {"ConsoleDestroy", ConsoleStop},
    {"ScrnDestroy", ScrnDestroy},
    {"HeapUsageCommandUnregister", HeapUsageUnregister},
    {"ObjectAllocDestroy", nullptr},
    {"EngineContextDestroy", EngineContextDestroy},
};

// Expands to two arguments, the table and its row count, so STEPS(s_initialize) passes 11. It
// needs the array itself; for a pointer the division would not give the number of rows.
#define STEPS(table) table, sizeof(table) / sizeof(table[0])

}  // namespace

// The script runs only after all the steps, so it can use the console commands and variables they
// registered.
int32_t ClientOnInitialize(const void* data, void* param) {
  BRASK_ASSERT(EventIsContextInteractive());
  ClientRunSteps(STEPS(s_initialize));
  // A missing script is reported by "run" on the console; start-up goes on.
  ConsoleCommandExecute("run autoexec.ktf", true);
  return 1;
}

// Leaving the world is the first step here, so the handler also serves a client that is closed in
// the middle of play.
int32_t ClientOnDestroy(const void* data, void* param) {
  BRASK_ASSERT(EventIsContextInteractive());
  ClientRunSteps(STEPS(s_destroy));
  return 1;
}

// Called from the last row of s_initialize, so the console, file reads, textures and models are
// already up.
void ClientInitializeGame() { ClientRunSteps(STEPS(s_initializeGame)); }

void ClientDestroyGame() { ClientRunSteps(STEPS(s_destroyGame)); }

// Arms only the first firing; the handler arms the rest. Pair each start with a stop: a second
// start would overwrite the id and leave the earlier timer out of reach.
void ClientCacheUpdateStart() { s_cacheTimerId = EventAddTimer(250, CacheUpdateHandler, 0); }

void ClientCacheUpdateStop() {
  // An id of 0 means nothing is armed, so stopping twice or before the start does nothing.
  if (s_cacheTimerId)
    EventKillTimer(s_cacheTimerId, reinterpret_cast<const void*>(CacheUpdateHandler), "CacheUpdateHandler");
  s_cacheTimerId = 0;
}

// Ask again rather than keep the result, since it goes stale within 250 ms.
uint32_t ClientCacheTimerId() { return s_cacheTimerId; }
