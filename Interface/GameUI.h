// The game UI hub: brings the in-game interface up when the client enters the
// world and down when it leaves. It owns the root of the in-game frame tree,
// loads the interface (global strings, script functions, key bindings, the frame
// files of Interface\FrameXML\FrameXML.toc, the account's data) and writes the
// load's problems and, while the interface is loaded, its script errors (the first
// hundred, then how many more there were) to Logs\FrameXML.log; it drives the four-call life cycle of the
// game's UI modules in fixed orders, reloads the interface on request on the next
// idle event, watches the script heap and keeps the interface scaled to the
// window.
//
// Main thread only: the shell's enter- and leave-world steps, the active
// player's object, the idle event and scripts call in.
#pragma once

#include <cstdint>

#include "Base/Status.h"
#include "SLog.h"

class CSimpleFrame;
class CSimpleTop;
class CVar;

// Script heap limit and the time the client waits above it before it quits.
#define GAMEUI_SCRIPT_HEAP_LIMIT_KB 32768u
#define GAMEUI_SCRIPT_HEAP_GRACE_MS 15000u

// The interface-load status: every message collected goes to the log, one line
// each in list order, when the status is destroyed; the log stays open.
class CKELClientStatus : public CStatus {
public:
  // log 0: messages are dropped with the status.
  explicit CKELClientStatus(HSLOG log) : m_log(log) {}
  ~CKELClientStatus() override;
  HSLOG m_log;
};

void GameUIInitialize();
void GameUILoadUI();
void GameUIEnterWorld();
void GameUILeaveWorld();
void GameUIUnloadUI();
void GameUIShutdown();
void GameUIRequestReload();
// Whether the player controls the character; a change fires PLAYER_CONTROL_GAINED
// or PLAYER_CONTROL_LOST and sets or clears the active mover; losing control
// also resets the player's actions.
void GameUISetPlayerHasControl(int32_t control);
// Drops the cursor contents and the target and cancels the spell being cast.
void GameUIResetPlayerActions();
// A transfer to another map was announced: what the interface holds of the old
// map's objects is let go (the player's actions reset).
void GameUIPrepareTransfer();
// The idle handler while an interface is loaded. Returns 1.
int32_t GameUIReload(const void* data, void* param);
// The window's size in pixels. Returns 1.
int32_t GameUIOnWindowResize(int32_t width, int32_t height);
void GameUISetUIScale(float scale, bool force);
bool TargetNearestDistanceCheck(CVar* var, const char* oldValue, const char* newValue, uintptr_t arg);
// Registers the factories of the game's frame types that this build has.
void RegisterGameFrameTypes();
void GameUIStatusMessage(uint32_t severity, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Registers and removes the script functions of the game UI's modules.
void GameUIRegisterScriptFunctions();
void GameUIUnregisterScriptFunctions();

// Hub state.
bool GameUIInWorld();
bool GameUIIsLoaded();
bool GameUIReloadRequested();
int32_t GameUIPlayerHasControl();
CSimpleFrame* GameUIGetUIParent();
// The interface's root frame; null while no interface is loaded.
CSimpleTop* GameUIGetRoot();
// Whether a cinematic waits for the entry into the world (or plays).
bool GameUICinematicPending();
void GameUISetCinematicPending(bool pending);
// The OS tick, or the tick probe's.
uint32_t GameUITick();
CSimpleFrame* GameUIGetGameTooltip();
float GameUIGetAspect();
float GameUIGetScale();
uint32_t GameUIGetMemoryDeadline();
// The heap size in KB the idle handler reads (tests replace it; null: the interpreter's).
void GameUISetHeapProbe(uint32_t (*probe)());
// The OS tick the idle handler reads (tests replace it; null: the OS's).
void GameUISetTickProbe(uint32_t (*probe)());
