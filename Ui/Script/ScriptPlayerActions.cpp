#include "Script/ScriptPlayerActions.h"

#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameXMLValues.h"
#include "GameUIHubFuncs.h"
#include "GameUIServices.h"

namespace {

// The reverse flag: a number truncated, a string read as a boolean, else off.
int Script_TargetNearestEnemy(lua_State* L) {
  bool reverse = false;
  if (FrameScriptApi_IsNumber(L, 1))
    reverse = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1)) != 0;
  else if (FrameScriptApi_IsString(L, 1))
    reverse = FrameXML_StringToBool(FrameScriptApi_ToString(L, 1));
  if (GameUIHubFuncs().targetNearestEnemy) GameUIHubFuncs().targetNearestEnemy(reverse);
  return 0;
}

int Script_TargetByName(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: TargetByName(\"name\")");
  if (GameUIHubFuncs().targetByName) GameUIHubFuncs().targetByName(FrameScriptApi_ToString(L, 1));
  return 0;
}

void SetNamePlatesShown(bool shown) {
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

int Script_AttackTarget(lua_State*) {
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  if (w.activePlayer && w.activePlayer() && w.playerAttackTarget) w.playerAttackTarget();
  return 0;
}

int Script_RegisterForSave(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: RegisterSavedVariable(\"variable\")");
  if (GameUIHubFuncs().registerForSave) GameUIHubFuncs().registerForSave(FrameScriptApi_ToString(L, 1));
  return 0;
}

const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"RegisterForSave", Script_RegisterForSave}, {"TargetNearestEnemy", Script_TargetNearestEnemy},
    {"AttackTarget", Script_AttackTarget},       {"ShowNameplates", Script_ShowNameplates},
    {"HideNameplates", Script_HideNameplates},   {"TargetByName", Script_TargetByName},
};

}  // namespace

void ScriptPlayerActionsRegister() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void ScriptPlayerActionsUnregister() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
