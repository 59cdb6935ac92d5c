#include "LootPanelInstall.h"

#include "FrameXML.h"
#include "GameUILootHooks.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "LootButton.h"
#include "LootFrame.h"
#include "PlayerPanelHooks.h"

namespace {

// ---- The loot window
void SetLootSlots(bool installed) {
  const GAMEUISCRIPTMODULEFUNCS lootButton = {CLootButton::RegisterScriptMethods, CLootButton::UnregisterScriptMethods};
  const GAMEUISCRIPTMODULEFUNCS loot = {LootFrameRegisterScriptFunctions, LootFrameUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_LOOT_BUTTON_METHODS, installed ? &lootButton : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_LOOT, installed ? &loot : nullptr);
  const GAMEUIMODULEHOOKS hooks = {LootFrameInitialize, nullptr, nullptr, LootFrameLeaveWorld, nullptr, nullptr};
  GameUISetModule(GAMEUIMODULE_LOOT, installed ? &hooks : nullptr);
}

void CloseLootWindow() { LootFrameSetLoot(0, 0, 0); }

void RegisterFrameTypes() { FrameXMLRegisterFactory("LootButton", CLootButton::Create); }

}  // namespace

void LootPanelInstall() {
  // ---- The loot window
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  player.lootFrameMoneyCleared = LootFrameMoneyCleared;
  PlayerSetPanelHooks(&player);
  GAMEUIWORLDHOOKS world = GameUIWorld();
  world.lootGuid = LootFrameGetGuid;
  world.lootClose = CloseLootWindow;
  world.lootOpen = LootFrameSetLoot;
  world.lootClearSlot = LootFrameClearSlot;
  world.lootIsEmpty = LootFrameIsEmpty;
  GameUIWorldSetHooks(&world);
  const GAMEUILOOTHOOKS ui = {RegisterFrameTypes};
  GameUILootSetHooks(&ui);
  SetLootSlots(true);
}

void LootPanelRemove() {
  // ---- The loot window
  SetLootSlots(false);
  GameUILootSetHooks(nullptr);
}
