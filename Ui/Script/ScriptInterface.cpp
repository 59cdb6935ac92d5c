/*
 * Script functions that pass a reload request, a variable to save and the name plate switch on to
 * the game UI, and return no values to Lua.
 */
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "GameUI.h"
#include "GameUIHubFuncs.h"
#include "GameUIScriptRows.h"
#include "GameUIServices.h"

int Script_ReloadUI(lua_State*) {
  GameUIRequestReload();
  return 0;
}

int Script_RegisterForSave(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: RegisterSavedVariable(\"variable\")");
  // Without the hook the name is dropped and the script sees no error.
  if (GameUIHubFuncs().registerForSave) GameUIHubFuncs().registerForSave(FrameScriptApi_ToString(L, 1));
  return 0;
}

static void SetNamePlatesShown(bool shown) {
  if (GameUIWorld().setNamePlatesShown) GameUIWorld().setNamePlatesShown(shown);
}

int Script_ShowNameplates(lua_State*) {
  SetNamePlatesShown(true);
  return 0;
}

int Script_HideNameplates(lua_State*) {
  SetNamePlatesShown(false);
  return 0;
}
