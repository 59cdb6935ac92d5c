#include "PanelsInstall.h"

#include "GameUIModules.h"
#include "GameUIServices.h"
#include "ItemTextFrame.h"
#include "PlayerPanelHooks.h"

namespace {

// Each window's life-cycle hooks fill its module slot; those that belong to an NPC
// give the hub its GUID and close entry point.
void SetModules(bool installed) {
  auto set = [installed](GAMEUIMODULE module, const GAMEUIMODULEHOOKS& hooks) {
    GameUISetModule(module, installed ? &hooks : nullptr);
  };
  // ---- The item-text reader
  set(GAMEUIMODULE_ITEM_TEXT,
      {nullptr, nullptr, nullptr, ItemTextFrameLeaveWorld, ItemTextFrameGetObject, ItemTextFrameInteractionEnded});
}

}  // namespace

void PanelsInstall() {
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  GAMEUIWORLDHOOKS world = GameUIWorld();

  // ---- The item-text reader
  player.itemTextShowPage = ItemTextShowPage;
  player.itemTextGetObject = ItemTextFrameGetObject;

  PlayerSetPanelHooks(&player);
  GameUIWorldSetHooks(&world);
  SetModules(true);
}

void PanelsRemove() { SetModules(false); }
