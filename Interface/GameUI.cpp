/*
 * Runs the in-game interface around one state record, s_state. Set-up claims the server messages,
 * starts the modules and loads the interface; world entry and exit are paired by the inWorld flag;
 * shutdown takes the set-up down again. In between, the idle handler watches the script heap and
 * carries out reloads, which the resize handler and others only request. Calls into the hub, world
 * view and spell code go through hook tables whose entries are tested for null first.
 */
#include <cstdarg>
#include <cstdio>

#include "Base/ScreenUnits.h"
#include "CSimpleFrame.h"
#include "CSimpleTexture.h"
#include "CharacterComponent.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "Evt/EvtApi.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUI.h"
#include "GameUIHubFuncs.h"
#include "GameUIInternal.h"
#include "GameUIModules.h"
#include "GameUIObjects.h"
#include "GameUIServices.h"
#include "GameUIWorldViewHooks.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "Os/OsTime.h"
#include "Portrait.h"
#include "SStr.h"
#include "ScriptEvents.h"
#include "Services/SysMsg/SysMsg.h"
#include "Tutorials.h"

namespace {

// The server messages the hub handles itself (without a hub they are claimed and
// dropped).
const NETMESSAGE s_hubMessages[] = {MSG_CORPSE_QUERY,    SMSG_CORPSE_RECLAIM_DELAY,
                                    SMSG_GM_PLAYER_INFO, CMSG_GM_REQUEST_PLAYER_INFO,
                                    SMSG_PLAY_MUSIC,     SMSG_PLAY_OBJECT_SOUND};

GAMEUISTATE s_state;
uint32_t (*s_heapProbe)() = nullptr;
uint32_t (*s_tickProbe)() = nullptr;

int32_t GameUIMessageHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  // Looked up for each message, so a hub handler installed after registration still receives them.
  MESSAGE_HANDLER hub = GameUIHubFuncs().messageHandler;
  return hub ? hub(param, msgId, time, msg) : 1;
}

// The division drops a part KB: 33,555,455 bytes read as 32,768 KB, which is still within the
// limit.
uint32_t HeapKB() { return s_heapProbe ? s_heapProbe() : FrameScript_GetMemoryInUse() / 1024; }

uint32_t Tick() { return s_tickProbe ? s_tickProbe() : OsGetTickCount(); }

// World entry waits until the active player's model has loaded and its look's
// textures are made. The unit hands out a reference of its own; the wait is the
// model layer's (a recording layer has none).
void WaitForPlayerModel(uint64_t player) {
  CGObject_C* object = GameUIObject(player);
  // The mask test is what makes the cast below valid; a missing object or one that is no unit is
  // simply not waited for.
  if (!object || !object->IsA(TYPEMASK_UNIT)) return;
  const CGUnit_C* unit = static_cast<const CGUnit_C*>(object);
  if (HMODEL model = unit->GetModel()) {
    ObjectModelWaitForLoad(model);
    // Given back only after the wait, so the reference holds the model while it loads.
    ObjectModelRelease(model);
  }
  if (CharacterComponent* component = unit->GetComponent()) CharacterComponentUpdateTextures(component, false);
}

}  // namespace

GAMEUISTATE& GameUIState() { return s_state; }

uint32_t GameUITick() { return Tick(); }

CKELClientStatus::~CKELClientStatus() {
  if (!m_log) return;
  // The text is passed as an argument, so a percent sign in a message is not read as a conversion.
  for (const STATUSENTRY* e = Head(); e; e = Next(e)) SLogWrite(m_log, "%s", e->text);
  SLogFlush(m_log);
}

void GameUIInitialize() {
  GameUISuspendUISounds();
  for (NETMESSAGE id : s_hubMessages) GameUISetMessageHandler(id, GameUIMessageHandler, nullptr);
  ConsoleCommandExecute("run worldexec.ktf", false);
  PortraitRegisterLightCommands();
  GameUIModulesInitialize();
  // Set before the load, so whatever GameUILoadUI runs already finds the player in control and no
  // cinematic pending.
  s_state.playerHasControl = 1;
  s_state.cinematicPending = 0;
  GameUILoadUI();
  GameUIResumeUISounds();
}

void GameUIEnterWorld() {
  if (s_state.inWorld) return;
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  // The player object calls this once it exists; without one nothing can enter.
  if (!player) return;
  // Set only once a player is found, so a call that came too early can be repeated; set before the
  // steps below, so a nested call returns at once.
  s_state.inWorld = true;
  WaitForPlayerModel(player);
  if (GameUIHubFuncs().setCameraTarget) GameUIHubFuncs().setCameraTarget(0);
  GameUIStep("CGInputControl::Reset");
  if (GameUIWorldView().inputControlReset) GameUIWorldView().inputControlReset();
  FrameScript_CollectGarbage();
  // Scripts hear of the entry before the modules enter; GameUILeaveWorld mirrors this, with the
  // modules leaving before the event.
  FrameScript_SignalEvent(EVENT_PLAYER_ENTERING_WORLD);
  GameUIModulesEnterWorld();
  GameUIUnitScriptWatch(player, true);
  if (GameUIHubFuncs().corpseStateUpdate) GameUIHubFuncs().corpseStateUpdate();
  const uint32_t kUnitFieldHealth = 14;
  // The field is read as signed, so 0 and values with the top bit set (0xFFFFFFFF is -1) both
  // count as dead.
  if (int32_t(GameUIUnitField(player, kUnitFieldHealth)) <= 0) CGPlayer_C::RepopRequest();
  TriggerTutorial(0);
  if (s_state.cinematicPending && GameUIHubFuncs().cinematicPendingStart) GameUIHubFuncs().cinematicPendingStart();
}

void GameUILeaveWorld() {
  if (!s_state.inWorld) return;
  s_state.inWorld = false;
  GameUISuspendUISounds();
  GameUIUnitScriptWatch(ClntObjMgrGetActivePlayerIfPresent(), false);
  GameUIModulesLeaveWorld();
  FrameScript_SignalEvent(EVENT_PLAYER_LEAVING_WORLD);
  GameUIStep("CGWorldFrame::SetCameraTarget");
  if (GameUIWorldView().setCameraTarget) GameUIWorldView().setCameraTarget(0);
  GameUIResumeUISounds();
}

void GameUIShutdown() {
  GameUISuspendUISounds();
  // The interface is unloaded while the modules and the script interpreter still stand; the
  // interpreter is reset only after both are down.
  GameUIUnloadUI();
  PortraitShutdown();
  GameUIModulesShutdown();
  FrameScript_UnregisterFrameClasses();
  FrameScript_Reset();
  if (GameUIHubFuncs().freeZoneText) GameUIHubFuncs().freeZoneText();
  for (NETMESSAGE id : s_hubMessages) GameUIClearMessageHandler(id);
  GameUIResumeUISounds();
}

// Only sets a flag: GameUIReload does the work later, so a script may ask without its own
// interface being torn down under it.
void GameUIRequestReload() { s_state.reloadRequested = true; }

void GameUISetPlayerHasControl(int32_t control) {
  // Reduced to 0 or 1 so that the comparison works: 5 while the player already has control becomes
  // 1 and changes nothing.
  control = control ? 1 : 0;
  if (control == s_state.playerHasControl) return;
  s_state.playerHasControl = control;
  GameUIStep(control ? "CGInputControl::SetActiveMover" : "CGInputControl::ClearActiveMover");
  const GAMEUIWORLDVIEWHOOKS& view = GameUIWorldView();
  void (*mover)() = control ? view.inputControlSetActiveMover : view.inputControlClearActiveMover;
  if (mover) mover();
  // Done before the event, so scripts told of the loss run after the cursor, target and spell
  // hooks.
  if (!control) GameUIResetPlayerActions();
  FrameScript_SignalEvent(control ? EVENT_PLAYER_CONTROL_GAINED : EVENT_PLAYER_CONTROL_LOST);
}

void GameUIResetPlayerActions() {
  const GAMEUIHUBFUNCS& hub = GameUIHubFuncs();
  if (hub.cursorClear) hub.cursorClear(true);
  if (hub.setTarget) hub.setTarget(0, false);
  // The cancel a lost control makes (the spell code's reason 19).
  const uint32_t kCancelReasonNoControl = 19;
  if (GameUIWorld().spellCancelCurrent) GameUIWorld().spellCancelCurrent(true, true, kCancelReasonNoControl);
}

void GameUIPrepareTransfer() { GameUIResetPlayerActions(); }

int32_t GameUIReload(const void* data, void* param) {
  // Measured again after collecting, so garbage alone never starts the countdown.
  if (HeapKB() > GAMEUI_SCRIPT_HEAP_LIMIT_KB) FrameScript_CollectGarbage();
  if (HeapKB() <= GAMEUI_SCRIPT_HEAP_LIMIT_KB) {
    s_state.memoryDeadline = 0;
  } else if (!s_state.memoryDeadline) {
    // A deadline of 0 means no countdown is running, so the event fires once when it starts, not
    // on each idle pass.
    s_state.memoryDeadline = Tick() + GAMEUI_SCRIPT_HEAP_GRACE_MS;
    FrameScript_SignalEvent(EVENT_MEMORY_EXHAUSTED);
  } else if (int32_t(Tick() - s_state.memoryDeadline) >= 0) {
    // The signed difference survives the tick's wrap: a countdown begun at 0xFFFFF000 ends at
    // 10,904, and at 0xFFFFFFFF the difference is still negative.
    EventPostCloseCurrent();
  }
  if (s_state.reloadRequested) {
    GameUIUnloadUI();
    GameUILoadUI();
  }
  return 1;
}

int32_t GameUIOnWindowResize(int32_t width, int32_t height) {
  if (s_state.width > 0 && s_state.width == width && s_state.height > 0 && s_state.height == height) return 1;
  s_state.width = width;
  s_state.height = height;
  // Interface art is drawn texel for pixel at 4:3 from 1,024 wide: no blurring then.
  CSimpleTexture::SetUITextureFilter(width >= 1024 && width / 4 == height / 3 ? GxTex_Nearest : GxTex_Linear);
  float aspect = 4.0f / 3.0f;
  const CVar* widescreen = CVar_Lookup("widescreen");
  const CVar* resolution = CVar_Lookup("gxResolution");
  if (widescreen && widescreen->m_intValue && resolution && resolution->m_stringValue) {
    int32_t w = 0;
    int32_t h = 0;
    char separator = 0;
    // "1920x1080" gives about 1.78. Unless all three parts are read and both numbers are positive,
    // 4:3 stands, which also rules out a division by zero.
    if (sscanf(resolution->m_stringValue, "%d%c%d", &w, &separator, &h) == 3 && w > 0 && h > 0)
      aspect = float(w) / float(h);
  }
  ScreenSetAspect(aspect);
  // Heights up to 768 keep scale 1; 1080 gives about 0.71.
  float scale = height > 768 ? 768.0f / float(height) : 1.0f;
  // An aspect narrower than 4:3 can lower the scale further: 5:4 caps it at 0.9375, which matters
  // at height 768 but not at 1024, where it is already 0.75.
  if (aspect * 3.0f < 4.0f && aspect * 0.75f < scale) scale = aspect * 0.75f;
  GameUISetUIScale(scale, true);
  float change = s_state.aspect - aspect;
  // A new scale is applied directly above; only a changed aspect needs a reload, and the tolerance
  // ignores rounding differences.
  if (change >= 0.001f || change <= -0.001f) {
    s_state.aspect = aspect;
    GameUIRequestReload();
  }
  return 1;
}

void GameUISetUIScale(float scale, bool force) {
  // Kept even without a UI parent, so GameUIGetScale still reports it.
  s_state.scale = scale;
  if (s_state.uiParent) s_state.uiParent->SetFrameScale(scale, force);
}

bool TargetNearestDistanceCheck(CVar* var, const char* oldValue, const char* newValue, uintptr_t arg) {
  // A null value reads as 0 and is refused; 1 and 50 themselves pass.
  float value = newValue ? float(SStrToFloat(newValue)) : 0.0f;
  if (value >= 1.0f && value <= 50.0f) return true;
  ConsoleWriteFormat("TargetNearestDistance must be between 1 and %f", 50.0);
  return false;
}

void GameUIStatusMessage(uint32_t severity, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  SStrVPrintf(text, sizeof(text), format, args);
  va_end(args);
  SysMsgAdd(text, severity, SYSMSG_CAT_GENERAL);
}

bool GameUIInWorld() { return s_state.inWorld; }
bool GameUIIsLoaded() { return s_state.loaded; }
bool GameUIReloadRequested() { return s_state.reloadRequested; }
int32_t GameUIPlayerHasControl() { return s_state.playerHasControl; }
CSimpleFrame* GameUIGetUIParent() { return s_state.uiParent; }
CSimpleTop* GameUIGetRoot() { return s_state.root; }
bool GameUICinematicPending() { return s_state.cinematicPending != 0; }
void GameUISetCinematicPending(bool pending) { s_state.cinematicPending = pending ? 1 : 0; }
CSimpleFrame* GameUIGetGameTooltip() { return s_state.gameTooltip; }
float GameUIGetAspect() { return s_state.aspect; }
float GameUIGetScale() { return s_state.scale; }
uint32_t GameUIGetMemoryDeadline() { return s_state.memoryDeadline; }
void GameUISetHeapProbe(uint32_t (*probe)()) { s_heapProbe = probe; }
void GameUISetTickProbe(uint32_t (*probe)()) { s_tickProbe = probe; }
