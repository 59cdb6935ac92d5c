// The glue manager's life cycle, the glue interface's load and unload, the screen
// and its aspect, the idle poll's frame and the world connection's drop.
#include "CGlueMgr.h"

#include <cstdio>
#include <cstring>

#include "Base/ScreenUnits.h"
#include "CGlueMgrInternal.h"
#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "CharacterCreation.h"
#include "CharacterSelection.h"
#include "ClientServices/ClientServices.h"
#include "ClientWorld.h"
#include "ConsoleVar.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "Evt/EvtApi.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FrameXML.h"
#include "GameErrors.h"
#include "GlueScriptEvents.h"
#include "Model/Render/ModelRender.h"
#include "Net/NetClient.h"
#include "Os/OsFile.h"
#include "Patch.h"
#include "SLog.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/Profile/Profile.h"
#include "Services/SysMsg/SysMsg.h"
#include "Sound/SoundInterfaceGlueMusic.h"

// Runs the glue screens from one shared record, g_glue, which the service callbacks, the
// disconnect handler and the idle poll all work on. Initialize resets it, loads the interface and,
// where an event context exists, registers Idle. Reports from the services then become CGlueMgr
// calls or script events, while Idle either rebuilds the interface on request or drives the
// operation in pendingOp. LoadGlueUI clears pendingOp, so an operation meant to follow a load must
// be set after it. UnloadGlueUI undoes the load and may be repeated.
GlueState g_glue;

void GlueOpenConnectionLog();

namespace {

// LocaleIndex returns the first match, so "xxYY" gives 6 and never 7.
const char* const kLocales[8] = {"enUS", "koKR", "frFR", "deDE", "zhCN", "zhTW", "xxYY", "xxYY"};

// Remembers whether Initialize found an event context, so that Destroy unregisters only a handler
// that was registered.
bool s_idleRegistered = false;

// The services' reports reach the glue manager only while it runs; before and
// after, each answers as an empty entry would.
const char* ServicesText(const char* key) {
  if (!g_glue.initialized) return nullptr;
  const char* text = FrameScript_GetText(key, -1, 0);
  // An empty text becomes null, so a caller has one case to test for "no text".
  return text && *text ? text : nullptr;
}

void LogLine(const char* text) {
  // The line goes in as an argument, not as the format, so a percent sign in it is printed as it
  // stands.
  if (g_glue.initialized) CGlueMgr::ConnectionLogPrintf("%s", text);
}

void LoginStatus(uint32_t state, uint32_t code, const char* text) {
  if (g_glue.initialized) CGlueMgr::LoginResponse(state, code, text);
}

void QueueUpdate(uint32_t position) {
  if (g_glue.initialized) CGlueMgr::UpdateQueuePosition(position);
}

void QueueReset() {
  if (g_glue.initialized) CGlueMgr::QueueReset();
}

void TransferData(const uint8_t* bytes, uint16_t count) {
  if (g_glue.initialized) CGlueMgr::PatchData(bytes, count);
}

// The services' leave-world request: the shell leaves the world, and when it was in
// it and returns to the glue screens, the glue interface comes back on the screen
// asked for (after a refused character login, with the failure waiting).
void LeaveWorld(int32_t toCharSelect, int32_t setGlueScreen, int32_t failedLogin) {
  if (!g_glue.initialized) return;
  // Taken before the call below leaves the world, since the return to the glue screens depends on
  // where the client was.
  bool inWorld = ClientIsInWorld();
  ClientLeaveWorld(toCharSelect != 0, setGlueScreen != 0, failedLogin != 0);
  if (!inWorld || !setGlueScreen) return;
  if (g_glue.uiUnloaded) CGlueMgr::LoadGlueUI(true);
  CGlueMgr::SetScreen(toCharSelect ? "charselect" : "login");
  // Set last because LoadGlueUI resets pendingOp to GLUEOP_NONE; set any earlier, the failure
  // would be lost whenever the interface had to be loaded. Idle takes it up on its next pass.
  if (failedLogin) g_glue.pendingOp = GLUEOP_LOGIN_FAILED;
}

// The world server's answer to a logout: its wait shows in the game's interface, a
// refused logout is its game error.
constexpr uint32_t kLogoutFailedError = 365;  // ERR_LOGOUT_FAILED

// Does not test the initialized flag as the other callbacks do: its results go to the game's error
// display and script events, not to the glue manager.
void LogoutAnswer(int32_t running, int32_t quitting) {
  if (!running) {
    DisplayGameError(kLogoutFailedError);
    return;
  }
  FrameScript_SignalEvent(quitting ? EVENT_PLAYER_QUITING : EVENT_PLAYER_CAMPING);
}

// "Logs\GlueXML.log", open while the glue interface is loaded: the loader's
// messages and the script errors, one line each. A script failing every frame
// writes its first lines only.
HSLOG s_log = nullptr;
// Counts since the log was last opened; it stops at kScriptErrorsLogged + 1, which marks that the
// closing notice has been written.
uint32_t s_scriptErrors = 0;
const uint32_t kScriptErrorsLogged = 100;

void OpenLog() {
  OsCreateDirectory("Logs", false);
  if (!SLogCreate("Logs\\GlueXML.log", SLOG_FLAG_OPENNOW, &s_log)) {
    SysMsgPrintf(1, SYSMSG_CAT_GENERAL, "Error, cannot create KELClient log file \"%s\"!", "Logs\\GlueXML.log");
    s_log = nullptr;
  }
  // Each load of the interface gets its full allowance of logged errors again, even when the log
  // could not be created.
  s_scriptErrors = 0;
}

// Detaches both sinks before closing, so no script message arrives for a closed log. It can be
// called with no log open, as on the first load.
void CloseLog() {
  FrameScript_SetErrorSink(nullptr);
  FrameScript_SetMissingTextSink(nullptr);
  if (s_log) SLogClose(s_log);
  s_log = nullptr;
}

// Bounded by the interpreter's own count of the keys it tells.
void LogMissingText(const char* message) {
  if (!s_log) return;
  SLogWrite(s_log, "%s", message);
  SLogFlush(s_log);
}

void LogScriptError(const char* message) {
  if (!s_log || s_scriptErrors > kScriptErrorsLogged) return;
  // With a limit of 100, counts 0 to 99 write their message, count 100 writes the notice below and
  // becomes 101, and from then on the test above returns at once.
  if (s_scriptErrors++ < kScriptErrorsLogged) {
    SLogWrite(s_log, "%s", message);
  } else {
    SLogWrite(s_log, "More script errors follow; they are not logged");
  }
  SLogFlush(s_log);
}

void WriteLoadLog(const CStatus& status) {
  for (const CStatus::STATUSENTRY* e = status.Head(); e; e = status.Next(e)) SLogWrite(s_log, "%s", e->text);
  SLogFlush(s_log);
}

}  // namespace

// The table is static, so the pointer stays valid for the whole run. Its entries are positional
// and must keep the order of the structure's fields.
const CLIENTSERVICESHOOKS* GlueServicesHooks() {
  static const CLIENTSERVICESHOOKS s_hooks = {LogLine,      LoginStatus, QueueUpdate,  QueueReset,
                                              ServicesText, LeaveWorld,  TransferData, LogoutAnswer};
  return &s_hooks;
}

const NETCLIENTHOOKS* GlueNetClientHooks() {
  static const NETCLIENTHOOKS s_hooks = {CGlueMgr::NetDisconnectHandler};
  return &s_hooks;
}

// Unlike ServicesText, this neither tests the initialized flag nor turns an empty text into null.
const char* GlueText(const char* key) { return FrameScript_GetText(key, -1, 0); }

void GlueOpenStatus(const char* button, const char* text) { GlueSignalText(GLUE_OPEN_STATUS_DIALOG, button, text); }

// ---- life cycle

void CGlueMgr::Initialize() {
  // Starts from a fresh record, so nothing from an earlier run of the manager carries over.
  g_glue = GlueState();
  CVar* readTOS = CVar_Lookup("readTOS");
  int32_t tos = readTOS ? readTOS->m_intValue : 0;
  // Exactly 1 means the terms were read and also counts as accepted; a negative value asks for the
  // notice; 0, or a missing variable, sets none of the three flags.
  g_glue.tosRead = tos == 1;
  if (tos == 1) g_glue.tosAccepted = 1;
  if (tos < 0) g_glue.showTOSNotice = 1;
  // Set before the load, so that service reports arriving while the interface loads are already
  // passed on.
  g_glue.initialized = 1;
  GlueOpenConnectionLog();
  LoadGlueUI(false);
  ReadConfig("Kel.ini");
  g_currentLocale = g_glue.localeIndex;
  if (EventGetCurrentContext()) {
    EventRegisterEx(EVENT_ID_IDLE, Idle, nullptr, 0.0f);
    s_idleRegistered = true;
  }
}

void CGlueMgr::Destroy() {
  if (!g_glue.initialized) return;
  UnloadGlueUI();
  Patch::Shutdown();
  // Cleared only after the interface and the patch are shut down; from here the callbacks that
  // test it do nothing, and a second Destroy returns at its first line.
  g_glue.initialized = 0;
  if (s_idleRegistered) EventUnregisterEx(EVENT_ID_IDLE, Idle, nullptr, EVENT_MATCH_ALL);
  s_idleRegistered = false;
  GlueFreeConsoleStrings();
}

bool CGlueMgr::ReadConfig(const char* path) {
  // Both fall back to 0 first, so a file that cannot be loaded leaves region 0 and locale 0,
  // "enUS".
  g_glue.region = 0;
  g_glue.localeIndex = 0;
  HPROFILE profile = ProfileCreate();
  bool read = ProfileLoad(profile, path) != 0;
  if (read) {
    int32_t region = 0;
    if (ProfileGetInt(profile, "Kel Config", "Region", &region)) g_glue.region = region;
    char language[16] = {}, country[16] = {};
    ProfileGetString(profile, "Kel Config", "Language", language, sizeof(language));
    ProfileGetString(profile, "Kel Config", "Country", country, sizeof(country));
    // The code is the two texts joined and cut to four characters.
    char joined[32] = {};
    // "en" and "US" give "enUS", index 0; "fr" and "FR" give "frFR", index 2. The five-byte buffer
    // below does the cutting: four characters and the terminator.
    SStrCopy(joined, language, sizeof(joined));
    SStrAppend(joined, country, sizeof(joined));
    char code[5] = {};
    SStrCopy(code, joined, sizeof(code));
    g_glue.localeIndex = LocaleIndex(code);
  }
  ProfileDestroy(profile);
  return read;
}

const char* CGlueMgr::LocaleCode(int32_t index) { return index >= 0 && index < 8 ? kLocales[index] : "xxYY"; }

// Ignores case. A null or unknown code gives 0, the same answer as "enUS", so the result alone
// cannot tell a failed lookup.
int32_t CGlueMgr::LocaleIndex(const char* code) {
  for (int32_t i = 0; i < 8; ++i) {
    if (code && SStrCmpI(code, kLocales[i], SSTR_UNBOUNDED) == 0) return i;
  }
  return 0;
}

// ---- the glue interface

namespace {

// The cursor model named by the string lookups' row 1; an empty name gives none.
void CreateGlueModel() {
  // A model kept from an earlier load is reused, so loading twice without an unload does not
  // create a second one.
  if (g_glue.glueModel) return;
  const char* file = ClientDBGetStringLookup(1);
  if (!file || !*file || !CSimpleTop::s_instance) return;
  CStatus status;
  g_glue.glueModel = ModelCreate(file, nullptr, &status);
  SysMsgAddStatus(status, SYSMSG_CAT_UI);
  if (g_glue.glueModel) CSimpleTop::s_instance->SetCursorModel(g_glue.glueModel);
}

}  // namespace

void CGlueMgr::LoadGlueUI(bool resetScripts) {
  g_glue.expectDisconnect = 0;
  g_glue.reconnectAfterDisconnect = 0;
  g_glue.pendingOp = GLUEOP_NONE;
  g_glue.enterWorldCharacter = nullptr;
  g_glue.uiUnloaded = 0;
  // Only a root made here is stored in g_glue.simpleTop, and UnloadGlueUI deletes only that one; a
  // root that already existed is left to its owner.
  if (!CSimpleTop::s_instance) g_glue.simpleTop = new CSimpleTop;
  // Must follow the creation of the root, which receives the cursor model; without a root no model
  // is made.
  CreateGlueModel();
  if (resetScripts) FrameScript_Reset();
  CloseLog();
  OpenLog();
  // An endless or ever-allocating glue script fails alone; the screens go on.
  FrameScript_SetInstructionLimit(FRAMESCRIPT_INTERFACE_INSTRUCTIONS);
  FrameScript_SetMemoryLimit(FRAMESCRIPT_INTERFACE_MEMORY);
  // The sinks are set after CloseLog and OpenLog because CloseLog clears them both.
  FrameScript_SetErrorSink(LogScriptError);
  FrameScript_SetMissingTextSink(LogMissingText);
  FrameScript_ExecuteFile("Interface\\GlueXML\\GlueStrings.lua");
  // The functions and events are in place before the TOC is loaded, so scripts run during that
  // load can already use them.
  GlueRegisterScriptFunctions();
  GlueScriptEventsInstall();
  CharacterSelection::Initialize();
  CharacterCreation::Initialize();
  GlueMusicSetScreensActive(true);
  CStatus status;
  FrameXMLLoadTOC("Interface\\GlueXML\\GlueXML.toc", &status);
  FrameXML_FreeDocuments();
  WriteLoadLog(status);
}

void CGlueMgr::UnloadGlueUI() {
  // Makes a repeated unload harmless, as when Destroy follows an unload already done.
  if (g_glue.uiUnloaded) return;
  g_glue.uiUnloaded = 1;
  GlueMusicSetScreensActive(false);
  CharacterSelection::Shutdown();
  CharacterCreation::Shutdown();
  if (g_glue.simpleTop) {
    delete g_glue.simpleTop;
    g_glue.simpleTop = nullptr;
  }
  if (g_glue.glueModel) HandleRelease(g_glue.glueModel);
  g_glue.glueModel = nullptr;
  GlueScriptEventsUninstall();
  GlueUnregisterScriptFunctions();
  CloseLog();
}

bool CGlueMgr::IsUIUnloaded() { return g_glue.uiUnloaded != 0; }

void CGlueMgr::SetScreen(const char* name) { GlueSignalText(GLUE_SET_GLUE_SCREEN, name ? name : ""); }

int32_t CGlueMgr::OnScreenSize(int32_t width, int32_t height) {
  // An unchanged size ends here, so the two variables below are consulted only when the width or
  // height differs from the last call.
  if (g_glue.lastWidth >= 1 && g_glue.lastWidth == width && g_glue.lastHeight > 0 && g_glue.lastHeight == height)
    return 1;
  g_glue.lastWidth = width;
  g_glue.lastHeight = height;
  float aspect = 4.0f / 3.0f;
  CVar* wide = CVar_Lookup("widescreen");
  CVar* resolution = CVar_Lookup("gxResolution");
  if (wide && wide->m_intValue && resolution && resolution->m_stringValue) {
    int w = 0, h = 0;
    char separator = 0;
    // Any single character may separate the numbers: "1280x720" gives about 1.78. A text that does
    // not parse, or a zero or negative size, keeps 4:3.
    if (sscanf(resolution->m_stringValue, "%d%c%d", &w, &separator, &h) == 3 && w > 0 && h > 0)
      aspect = float(w) / float(h);
  }
  ScreenSetAspect(aspect);
  float change = aspect - g_glue.lastAspect;
  // Only a change of at least 0.01 asks for a reload: going from 4:3 to 16:9 changes the aspect by
  // about 0.44, while 1024x768 to 800x600 changes nothing. Idle does the reload later, not this
  // call.
  if (change >= 0.01f || change <= -0.01f) g_glue.reloadPending = 1;
  g_glue.lastAspect = aspect;
  return 1;
}

void CGlueMgr::RequestReload() { g_glue.reloadPending = 1; }

// ---- the idle poll

int32_t CGlueMgr::Idle(const void*, void*) {
  if (g_glue.pendingOp == GLUEOP_NONE) {
    // A reload waits for the pending operation to end, since LoadGlueUI would wipe it. The
    // screen's name lives in g_glue, outlasts the unload and is signalled again to the new
    // scripts.
    if (g_glue.reloadPending && !g_glue.uiUnloaded) {
      UnloadGlueUI();
      LoadGlueUI(true);
      SetScreen(g_glue.currentScreen);
    }
    // Cleared even when the interface is unloaded: the request is dropped, as the next load builds
    // everything anew anyway.
    g_glue.reloadPending = 0;
    return 1;
  }
  GlueFlushConsoleStrings();
  GluePollOperation();
  return 1;
}

// ---- the world connection's drop

void CGlueMgr::NetDisconnectHandler(NetClient* connection, int32_t) {
  if (!g_glue.initialized) return;  // installed for the whole run; the screens may be down
  // Read before pendingOp is cleared on the next line; the choice of message at the end depends on
  // it.
  bool wasConnecting = g_glue.pendingOp == GLUEOP_CONNECT;
  g_glue.pendingOp = GLUEOP_NONE;
  // An expected drop is used up once and shows no disconnect message. If a reconnect was asked
  // for, the connect operation starts again behind a status dialog with a cancel button.
  if (g_glue.expectDisconnect) {
    g_glue.expectDisconnect = 0;
    if (g_glue.reconnectAfterDisconnect) {
      g_glue.reconnectAfterDisconnect = 0;
      g_glue.pendingOp = GLUEOP_CONNECT;
      GlueOpenStatus("CANCEL", nullptr);
      ClientServices_Connect();
    }
    return;
  }
  ClientConnection* current = ClientServices_GetCurrentConnection();
  // A drop of some other connection changes no screen, though the pending operation has already
  // been cleared above.
  if (!current || connection != current) return;
  LeaveWorld(0, 1, 0);
  if (EventGetCurrentContext()) EventSetMouseMode(0, 0);
  // When the client was in the world, LeaveWorld has already reloaded the interface; this covers a
  // drop outside it while the interface is unloaded.
  if (g_glue.uiUnloaded) LoadGlueUI(true);
  int32_t op = 0, result = 0, code = 0;
  const char* text = nullptr;
  bool complete = ClientServices_GetStatus(&op, &text, &result, &code);
  // The services' own text is shown only if a connect was under way and its status is complete
  // with result 0; otherwise the scripts get the general disconnect event.
  if (wasConnecting && complete && !result)
    GlueOpenStatus("OKAY", text);
  else
    GlueSignal(GLUE_DISCONNECTED_FROM_SERVER);
}

// ---- small operations and accessors

void CGlueMgr::AcceptTOS() {
  g_glue.tosAccepted = 1;
  g_glue.tosRead = 1;
  g_glue.showTOSNotice = 0;
  CVar* readTOS = CVar_Lookup("readTOS");
  // Keeps the variable in step with the flags, so a later Initialize reads 1 and treats the terms
  // as accepted.
  if (readTOS) CVar_Set(readTOS, "1", true, false, false);
}

void CGlueMgr::SetCurrentScreen(const char* name) {
  // This stored name is the one Idle returns to after a reload; null is stored as an empty name,
  // and a long one is cut to the buffer.
  SStrCopy(g_glue.currentScreen, name ? name : "", sizeof(g_glue.currentScreen));
  AsyncFileReadWaitAll();
}

void CGlueMgr::QuitGame() {
  if (EventGetCurrentContext()) EventPostCloseCurrent();
}

void CGlueMgr::ScreenshotCallback(int32_t result) {
  GlueSignal(result ? GLUE_SCREENSHOT_SUCCEEDED : GLUE_SCREENSHOT_FAILED);
}

void CGlueMgr::PatchData(const uint8_t* bytes, uint16_t count) { Patch::Data(bytes, count); }

bool CGlueMgr::GetTOSRead() { return g_glue.tosRead != 0; }
bool CGlueMgr::GetShowTOSNotice() { return g_glue.showTOSNotice != 0; }
bool CGlueMgr::GetTOSAccepted() { return g_glue.tosAccepted != 0; }
int32_t CGlueMgr::GetLocaleIndex() { return g_glue.localeIndex; }
int32_t CGlueMgr::GetRegion() { return g_glue.region; }
const char* CGlueMgr::GetAccountName() { return g_glue.accountName; }
const char* CGlueMgr::GetCurrentScreen() { return g_glue.currentScreen; }
int32_t CGlueMgr::GetPendingOp() { return g_glue.pendingOp; }
void CGlueMgr::SetPendingOp(int32_t op) { g_glue.pendingOp = op; }
