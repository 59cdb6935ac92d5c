#include "PanelsInstall.h"

#include "GameUIPanelHooks.h"
#include "GameUIServices.h"
#include "PlayerPanelHooks.h"

namespace {

// Each window registers its script functions on every interface load.
void RegisterScriptFunctions() {
  // ---- The loot window
  // ---- The merchant window
}

void UnregisterScriptFunctions() {
  // ---- The loot window
  // ---- The merchant window
}

void LeaveWorld() {
  // ---- The loot window
  // ---- The merchant window
}

}  // namespace

void PanelsInstall() {
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  GAMEUIWORLDHOOKS world = GameUIWorld();

  // ---- The loot window

  // ---- The merchant window

  PlayerSetPanelHooks(&player);
  GameUIWorldSetHooks(&world);
  const GAMEUIPANELHOOKS ui = {RegisterScriptFunctions, UnregisterScriptFunctions, LeaveWorld};
  GameUIPanelSetHooks(&ui);
}
