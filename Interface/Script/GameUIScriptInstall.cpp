/*
 * Puts the table's register and unregister functions into their module slot, and empties the slot
 * again with null.
 */
#include "GameUIScriptInstall.h"

#include "GameUIScriptModules.h"
#include "GameUIScriptTable.h"

void GameUIScriptInstall() {
  const GAMEUISCRIPTMODULEFUNCS table = {GameUIScriptTableRegister, GameUIScriptTableUnregister};
  GameUIScriptSetModule(GAMEUISCRIPT_GAMEUI_TABLE, &table);
}

void GameUIScriptRemove() { GameUIScriptSetModule(GAMEUISCRIPT_GAMEUI_TABLE, nullptr); }
