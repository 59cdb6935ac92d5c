#include "CharacterPanelsInstall.h"

#include "ContainerFrame.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "ItemClientHooks.h"

namespace {

// ---- The bags, bank, merchant and trade
// The bag windows' hooks, script functions and the items' entries to them.
void SetContainerFrame(bool installed) {
  const GAMEUISCRIPTMODULEFUNCS script = {ContainerFrameRegisterScriptFunctions,
                                          ContainerFrameUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_CONTAINERS, installed ? &script : nullptr);
  const GAMEUIMODULEHOOKS hooks = {nullptr, nullptr, ContainerFrameEnterWorld, ContainerFrameLeaveWorld,
                                   nullptr, nullptr};
  GameUISetModule(GAMEUIMODULE_CONTAINERS, installed ? &hooks : nullptr);
  ITEMCLIENTHOOKS items = ItemClientHooks();
  items.containerFrameUpdateItem = installed ? ContainerFrameItemChanged : nullptr;
  items.containerFrameUpdateBag = installed ? ContainerFrameSignalBagUpdate : nullptr;
  items.containerFrameUpdateCooldowns = installed ? ContainerFrameUpdateCooldowns : nullptr;
  ItemClientSetHooks(&items);
}

}  // namespace

void CharacterPanelsInstall() {
  // ---- The character window and reputation
  // ---- The bags, bank, merchant and trade
  SetContainerFrame(true);
}

void CharacterPanelsRemove() {
  // ---- The character window and reputation
  // ---- The bags, bank, merchant and trade
  SetContainerFrame(false);
}
