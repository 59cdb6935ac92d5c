// Loading and unloading the in-game interface.
#include "AddOns/AddOns.h"
#include "Base/CDataStore.h"
#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "ChatFrame.h"
#include "ChatWindows.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "Cursor/Cursor.h"
#include "Evt/EvtApi.h"
#include "FrameLayoutCache.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FrameXML.h"
#include "FriendList/FriendList.h"
#include "GameUI.h"
#include "GameUICharacterHooks.h"
#include "GameUIHubFuncs.h"
#include "GameUIInternal.h"
#include "GameUILootHooks.h"
#include "GameUIMacroHooks.h"
#include "GameUIMapHooks.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "GameUISpellHooks.h"
#include "GameUITooltipHooks.h"
#include "GameUIWorldViewHooks.h"
#include "Gx/CGxDevice/CGxDevice.h"
#include "Gx/GxApi/GxApi.h"
#include "LoadingScreen.h"
#include "ObjectMgrClient.h"
#include "Os/OsFile.h"
#include "SErr.h"
#include "SFile.h"
#include "SStr.h"
#include "ScriptEvents.h"
#include "Services/Screen/Screen.h"
#include "SimpleFrameRegistry.h"
#include "Sound/SoundInterfaceVoice.h"
#include "Tutorials.h"
#include "UIBindings.h"
#include "UnitNamePlates.h"

namespace {

const char kTocPath[] = "Interface\\FrameXML\\FrameXML.toc";
const char kLogPath[] = "Logs\\FrameXML.log";

// The log, open while the interface is loaded. A script failing every frame writes
// its first lines only.
HSLOG s_log = 0;
uint32_t s_scriptErrors = 0;
const uint32_t kScriptErrorsLogged = 100;

void LogScriptError(const char* message) {
  if (s_scriptErrors++ >= kScriptErrorsLogged) return;
  SLogWrite(s_log, "%s", message);
  SLogFlush(s_log);
}

// Bounded by the interpreter's own count of the keys it tells.
void LogMissingText(const char* message) {
  SLogWrite(s_log, "%s", message);
  SLogFlush(s_log);
}

void CloseLog() {
  FrameScript_SetErrorSink(nullptr);
  FrameScript_SetMissingTextSink(nullptr);
  if (s_scriptErrors > kScriptErrorsLogged) {
    SLogWrite(s_log, "%u more script errors were not logged", s_scriptErrors - kScriptErrorsLogged);
    SLogFlush(s_log);
  }
  SLogClose(s_log);
  s_log = 0;
  s_scriptErrors = 0;
}

struct CVARROW {
  const char* name;
  const char* value;
  uint32_t category;
  const char* help;
  CVARHANDLER check;
};

int32_t ScriptCommand(const char*, const char* arguments) {
  if (!arguments || !*arguments) return 0;
  // The chunk is named after its own text, so its errors show what ran.
  FrameScript_ExecuteText(arguments, arguments);
  return 1;
}

int32_t ScaleUICommand(const char*, const char* arguments) {
  float scale = arguments ? SStrToFloat(arguments) : 0.0f;
  if (scale <= 0.0f) return 0;
  GameUISetUIScale(scale, false);
  return 1;
}

void RegisterCVars() {
  char distance[32];
  SStrPrintf(distance, sizeof(distance), "%f", 20.0);
  const CVARROW rows[] = {
      {"statusBarText", "0", CATEGORY_DEFAULT, nullptr, nullptr},
      {"assistAttack", "0", CATEGORY_DEFAULT, nullptr, nullptr},
      {"minimapZoom", "3", CATEGORY_DEFAULT, nullptr, nullptr},
      {"minimapInsideZoom", "3", CATEGORY_DEFAULT, nullptr, nullptr},
      {"combatLogOn", "1", CATEGORY_DEFAULT, nullptr, nullptr},
      {"targetNearestDistance", distance, CATEGORY_DEFAULT, nullptr, TargetNearestDistanceCheck},
      {"UnitNameRenderMode", "2", CATEGORY_GRAPHICS,
       "sets unitname mode (0=none,1=lockedunits/lockedplayers, 2=playersalways+lockedunits, 3=all units always",
       nullptr},
  };
  for (uint32_t i = 0; i < 7; ++i)
    GameUIState().cvars[i] =
        CVar_Register(rows[i].name, rows[i].help, 0, rows[i].value, rows[i].check, rows[i].category, false, 0);
}

// Add-ons' key bindings join the active set.
bool LoadAddOnBindings(const char* path, CStatus* status) {
  CGUIBindings* bindings = CGUIBindings::GetActive();
  return bindings && LoadBindingsXML(bindings, path, status);
}

// The window's size events while the interface is loaded (the root has no size
// hook of its own).
int32_t OnSizeEvent(const void* data, void* param) {
  const EVENT_DATA_SIZE* size = static_cast<const EVENT_DATA_SIZE*>(data);
  if (size) GameUIOnWindowResize(size->w, size->h);
  return 1;
}

void WindowSize(int32_t* width, int32_t* height) {
  *width = 0;
  *height = 0;
  if (!g_theGxDevicePtr) return;
  CGxRect rect;
  g_theGxDevicePtr->WindowScreenRect(&rect);
  *width = int32_t(rect.maxX - rect.minX);
  *height = int32_t(rect.maxY - rect.minY);
}

}  // namespace

void GameUILoadUI() {
  GAMEUISTATE& state = GameUIState();
  RegisterCVars();
  int32_t width = 0;
  int32_t height = 0;
  WindowSize(&width, &height);
  state.root = new CSimpleTop;
  // The interface is drawn over the world view and hides none of it.
  ScrnLayerSetFlags(state.root->m_frameLayer, ScrnLayerGetFlags(state.root->m_frameLayer) | SCRNLAYER_NOOCCLUDE);
  // A right press drops what the cursor holds before any frame hears it; the
  // window size is applied below and on each size event.
  state.root->m_mouseDownHook = GameUIHubFuncs().onRootMouseDown;
  EventRegister(EVENT_ID_SIZE, OnSizeEvent);
  CursorInitialize();
  // Every load starts with a fresh interpreter; the frame classes' method tables
  // hold references into the old one.
  FrameScript_UnregisterFrameClasses();
  FrameScript_Reset();
  // An endless or ever-allocating interface script fails alone; the game goes on.
  FrameScript_SetInstructionLimit(FRAMESCRIPT_INTERFACE_INSTRUCTIONS);
  FrameScript_SetMemoryLimit(FRAMESCRIPT_INTERFACE_MEMORY);
  OsCreateDirectory("Logs", false);
  CloseLog();
  if (!SLogCreate(kLogPath, 0, &s_log)) {
    GameUIStatusMessage(1, "Error, cannot create KELClient log file \"%s\"!", kLogPath);
    s_log = 0;
  }
  FrameScript_SetErrorSink(LogScriptError);
  FrameScript_SetMissingTextSink(LogMissingText);
  FrameScript_ExecuteFile("Interface\\FrameXML\\GlobalStrings.lua");
  // The frame classes' methods come first of all (their slot).
  GameUIRegisterScriptFunctions();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  UIBindingsInitialize("Interface\\FrameXML\\Bindings.xml", nullptr);
  BRASK_ASSERT(CGUIBindings::GetActive());
  UIBindingsLoad();
  if (GameUIMacros().load) GameUIMacros().load();
  {
    CKELClientStatus status(s_log);
    // An interface written for another version cannot work with this code: its
    // frame files are not loaded, which the log says.
    if (GetDataInterfaceVersion() == GetCodeInterfaceVersion()) {
      // The loading screen draws through the graphics device.
      if (g_theGxDevicePtr) FrameXML_SetProgressCallback(LoadingScreenOnInterfaceProgress, 0);
      FrameXMLLoadTOC(kTocPath, &status);
      FrameXML_SetProgressCallback(nullptr, 0);
      // The add-ons load after the game's own files, over which they are written;
      // the table is empty again after.
      AddOnsSetBindingsLoader(LoadAddOnBindings);
      AddOnsInitialize();
      AddOnsLoadAll(&status);
      AddOnsShutdown(false);
    } else {
      status.Add(3, "%s declares interface version %u; this client needs %u", kTocPath, GetDataInterfaceVersion(),
                 GetCodeInterfaceVersion());
    }
    FrameXML_FreeDocuments();
    // The saved values go over the defaults the scripts set; the scripts hear
    // they are in place whether or not there were any.
    if (GameUIHubFuncs().loadSavedVariables) GameUIHubFuncs().loadSavedVariables();
    FrameScript_SignalEvent(EVENT_VARIABLES_LOADED);
    FrameLayoutCacheLoad();
    LoadChatSettings();
    state.uiParent = SimpleFrameRegistry_FindFrame("UIParent", 0);
    state.gameTooltip = SimpleFrameRegistry_FindFrame("GameTooltip", 0);
    if (!state.uiParent) status.Add(3, "The interface defines no UIParent frame");
    if (!state.gameTooltip) status.Add(3, "The interface defines no GameTooltip frame");
    state.aspect = height > 0 ? float(width) / float(height) : state.aspect;
    state.width = 0;
    state.height = 0;
    if (width > 0 && height > 0) GameUIOnWindowResize(width, height);
    ConsoleCommandRegister("script", ScriptCommand, CATEGORY_DEFAULT, nullptr);
    ConsoleCommandRegister("scaleui", ScaleUICommand, CATEGORY_DEFAULT, nullptr);
    state.reloadRequested = false;
    if (GameUIHubFuncs().resetZoneAndReleaseTimer) GameUIHubFuncs().resetZoneAndReleaseTimer();
    EventRegister(EVENT_ID_IDLE, GameUIReload);
    state.loaded = true;
    if (ClntObjMgrGetActivePlayerIfPresent()) GameUIEnterWorld();
  }
}

void GameUIUnloadUI() {
  GAMEUISTATE& state = GameUIState();
  if (!state.loaded) return;
  if (ClntObjMgrGetActivePlayerIfPresent()) GameUILeaveWorld();
  if (GameUIHubFuncs().setTarget) GameUIHubFuncs().setTarget(0, false);
  if (GameUIWorld().tradeSendCancel) GameUIWorld().tradeSendCancel();
  if (GameUIHubFuncs().writeSavedVariables) GameUIHubFuncs().writeSavedVariables();
  if (GameUIHubFuncs().clearSavedVariables) GameUIHubFuncs().clearSavedVariables();
  FrameLayoutCacheSave(state.root);
  state.uiParent = nullptr;
  state.gameTooltip = nullptr;
  // The name plates' frames go with the world frame: the pool must not hand them out again.
  UnitNamePlatesShutdown();
  delete state.root;
  state.root = nullptr;
  CursorShutdown();
  GameUIUnregisterScriptFunctions();
  ConsoleCommandUnregister("script");
  ConsoleCommandUnregister("scaleui");
  UIBindingsShutdown();
  if (GameUIMacros().free) GameUIMacros().free();
  EventUnregister(EVENT_ID_IDLE, GameUIReload);
  EventUnregister(EVENT_ID_SIZE, OnSizeEvent);
  CloseLog();
  state.loaded = false;
}

void RegisterGameFrameTypes() {
  // WorldFrame comes from the world view, LootButton from the panels, GameTooltip
  // from the tooltip; the minimap and the model frames from their libraries.
  if (GameUIWorldView().registerFrameTypes) GameUIWorldView().registerFrameTypes();
  // ---- The game tooltip
  if (GameUITooltip().registerFrameTypes) GameUITooltip().registerFrameTypes();
  // ---- The loot window
  if (GameUILoot().registerFrameTypes) GameUILoot().registerFrameTypes();
  // ---- The minimap frame
  if (GameUIMaps().registerFrameTypes) GameUIMaps().registerFrameTypes();
  // ---- The character window and reputation
  if (GameUICharacter().registerFrameTypes) GameUICharacter().registerFrameTypes();
  if (GameUICharacter().registerTabardFrameTypes) GameUICharacter().registerTabardFrameTypes();
}

// Every module's script functions and methods, in the one order of their slots.
void GameUIRegisterScriptFunctions() { GameUIScriptRegisterModules(); }

void GameUIUnregisterScriptFunctions() { GameUIScriptUnregisterModules(); }
