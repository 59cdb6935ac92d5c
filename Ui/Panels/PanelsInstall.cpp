#include "PanelsInstall.h"

#include "GameUIPanelHooks.h"
#include "GameUIServices.h"
#include "LootFrame.h"
#include "PlayerPanelHooks.h"

namespace {

// Each window registers its script functions on every interface load.
void RegisterScriptFunctions() {
  // ---- The loot window
  LootFrameRegisterScriptFunctions();
  // ---- The merchant window
}

void UnregisterScriptFunctions() {
  // ---- The loot window
  LootFrameUnregisterScriptFunctions();
  // ---- The merchant window
}

void LeaveWorld() {
  // ---- The loot window
  LootFrameLeaveWorld();
  // ---- The merchant window
}

}  // namespace

void PanelsInstall() {
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  GAMEUIWORLDHOOKS world = GameUIWorld();

  // ---- The loot window
  player.lootFrameSetLoot = LootFrameSetLoot;
  player.lootFrameSlotCleared = LootFrameSlotCleared;
  player.lootFrameMoneyCleared = LootFrameMoneyCleared;
  world.lootGuid = LootFrameGetGuid;
  world.lootClose = [] { LootFrameSetLoot(0, 0, 0); };

  // ---- The merchant window

  PlayerSetPanelHooks(&player);
  GameUIWorldSetHooks(&world);
  const GAMEUIPANELHOOKS ui = {RegisterScriptFunctions, UnregisterScriptFunctions, LeaveWorld};
  GameUIPanelSetHooks(&ui);
}
