#include "SpellPanelsInstall.h"

// ---- The buffs
#include "BuffFrame.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "PlayerPanelHooks.h"

namespace {

// ---- The buffs
void SetBuffSlots(bool installed) {
  const GAMEUISCRIPTMODULEFUNCS buffs = {BuffFrameRegisterScriptFunctions, BuffFrameUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_BUFFS, installed ? &buffs : nullptr);
  const GAMEUIMODULEHOOKS hooks = {BuffFrameInitialize, nullptr, BuffFrameEnterWorld,
                                   BuffFrameLeaveWorld, nullptr, nullptr};
  GameUISetModule(GAMEUIMODULE_BUFFS, installed ? &hooks : nullptr);
}

}  // namespace

void SpellPanelsInstall() {
  // ---- The spell book and the action bar

  // ---- The buffs
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  player.buffFrameSetEndTime = BuffFrameSetEndTime;
  PlayerSetPanelHooks(&player);
  SetBuffSlots(true);
}

void SpellPanelsRemove() {
  // ---- The spell book and the action bar

  // ---- The buffs
  SetBuffSlots(false);
}
