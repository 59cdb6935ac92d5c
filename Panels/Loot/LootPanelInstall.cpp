/*
 * Connects the loot window to the game UI by filling slots: two script-function tables, one
 * life-cycle table and the hook that registers the LootButton frame type. LootPanelInstall and
 * LootPanelRemove share SetLootSlots, so both touch the same slots, and a null pointer empties
 * one. Removal undoes the steps in the opposite order to installing.
 */
#include "LootPanelInstall.h"

#include "FrameXML.h"
#include "GameUILootHooks.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "LootButton.h"
#include "LootFrame.h"

namespace {

// ---- The loot window
void SetLootSlots(bool installed) {
  const GAMEUISCRIPTMODULEFUNCS lootButton = {CLootButton::RegisterScriptMethods, CLootButton::UnregisterScriptMethods};
  const GAMEUISCRIPTMODULEFUNCS loot = {LootFrameRegisterScriptFunctions, LootFrameUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_LOOT_BUTTON_METHODS, installed ? &lootButton : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_LOOT, installed ? &loot : nullptr);
  // The hooks are matched by position; the window has work only when the interface starts and when
  // the world is left.
  const GAMEUIMODULEHOOKS hooks = {LootFrameInitialize, nullptr, nullptr, LootFrameLeaveWorld, nullptr, nullptr};
  GameUISetModule(GAMEUIMODULE_LOOT, installed ? &hooks : nullptr);
}

void RegisterFrameTypes() { FrameXMLRegisterFactory("LootButton", CLootButton::Create); }

}  // namespace

void LootFrameClose() { LootFrameSetLoot(0, 0, 0); }

void LootPanelInstall() {
  // ---- The loot window
  const GAMEUILOOTHOOKS ui = {RegisterFrameTypes};
  GameUILootSetHooks(&ui);
  SetLootSlots(true);
}

void LootPanelRemove() {
  // ---- The loot window
  SetLootSlots(false);
  GameUILootSetHooks(nullptr);
}
