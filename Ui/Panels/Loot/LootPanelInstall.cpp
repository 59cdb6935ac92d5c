/*
 * Connects the loot window to the game UI and to the tables of the player and the world.
 * Installing writes the table entries first, then the frame type hook, and fills the module and
 * script slots last. Removing empties the slots and the hook but leaves the table entries as
 * written.
 */
#include "LootPanelInstall.h"

#include "FrameXML.h"
#include "GameUILootHooks.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "LootButton.h"
#include "LootFrame.h"
#include "PanelJoins.h"
#include "PlayerPanelHooks.h"

namespace {

// ---- The loot window
void SetLootSlots(bool installed) {
  // Installing and removing share this function, so a slot added here is also emptied on removal.
  const GAMEUISCRIPTMODULEFUNCS lootButton = {CLootButton::RegisterScriptMethods, CLootButton::UnregisterScriptMethods};
  const GAMEUISCRIPTMODULEFUNCS loot = {LootFrameRegisterScriptFunctions, LootFrameUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_LOOT_BUTTON_METHODS, installed ? &lootButton : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_LOOT, installed ? &loot : nullptr);
  const GAMEUIMODULEHOOKS hooks = {LootFrameInitialize, nullptr, nullptr, LootFrameLeaveWorld, nullptr, nullptr};
  GameUISetModule(GAMEUIMODULE_LOOT, installed ? &hooks : nullptr);
}

// Fits the world table's close entry, which passes no arguments: closing is setting a loot of all
// zeros.
void CloseLootWindow() { LootFrameSetLoot(0, 0, 0); }

void RegisterFrameTypes() { FrameXMLRegisterFactory("LootButton", CLootButton::Create); }

}  // namespace

void LootPanelInstall(const PANELJOINS& joins) {
  // ---- The loot window
  joins.player->lootFrameMoneyCleared = LootFrameMoneyCleared;
  joins.world->lootGuid = LootFrameGetGuid;
  joins.world->lootClose = CloseLootWindow;
  joins.world->lootOpen = LootFrameSetLoot;
  joins.world->lootClearSlot = LootFrameClearSlot;
  joins.world->lootIsEmpty = LootFrameIsEmpty;
  const GAMEUILOOTHOOKS ui = {RegisterFrameTypes};
  GameUILootSetHooks(&ui);
  SetLootSlots(true);
}

void LootPanelRemove() {
  // ---- The loot window
  SetLootSlots(false);
  GameUILootSetHooks(nullptr);
}
