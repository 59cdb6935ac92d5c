#include "BattlePanelsInstall.h"

#include "BattlefieldInfo.h"
#include "DuelInfo.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"

namespace {

// ---- The guild, petitions, duels and battlefields
// Duels and the battlemaster's window in their slots; the hub's interaction end
// closes the battlefield list by its GUID.
void SetBattleWindows(bool installed) {
  const GAMEUIMODULEHOOKS duels = {DuelInfoInitialize, DuelInfoShutdown, nullptr, nullptr, nullptr, nullptr};
  const GAMEUIMODULEHOOKS battlefield = {BattlefieldInfoInitialize, BattlefieldInfoShutdown,
                                         BattlefieldInfoEnterWorld, BattlefieldInfoLeaveWorld,
                                         BattlefieldGetNpc,         [] { BattlefieldSetNpc(0); }};
  GameUISetModule(GAMEUIMODULE_DUELS, installed ? &duels : nullptr);
  GameUISetModule(GAMEUIMODULE_BATTLEFIELD, installed ? &battlefield : nullptr);
  const GAMEUISCRIPTMODULEFUNCS duelScript = {DuelInfoRegisterScriptFunctions, DuelInfoUnregisterScriptFunctions};
  const GAMEUISCRIPTMODULEFUNCS battlefieldScript = {BattlefieldInfoRegisterScriptFunctions,
                                                     BattlefieldInfoUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_DUELS, installed ? &duelScript : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_BATTLEFIELDS, installed ? &battlefieldScript : nullptr);
}

}  // namespace

void BattlePanelsInstall() {
  // ---- The guild, petitions, duels and battlefields
  SetBattleWindows(true);
}

void BattlePanelsRemove() {
  // ---- The guild, petitions, duels and battlefields
  SetBattleWindows(false);
}
