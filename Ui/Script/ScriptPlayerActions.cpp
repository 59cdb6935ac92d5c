/*
 * Passes the scripts' targeting and attack calls on to hooks; where a hook is not set, the call
 * does nothing.
 */
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameXMLValues.h"
#include "GameUIHubFuncs.h"
#include "GameUIScriptRows.h"
#include "GameUIServices.h"

// The reverse flag: a number truncated, a string read as a boolean, else off.
int Script_TargetNearestEnemy(lua_State* L) {
  bool reverse = false;
  // Numbers are tried first because Lua's string test accepts them too. 0.5 becomes 0 and leaves
  // reverse off, -1 turns it on.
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

int Script_AttackTarget(lua_State*) {
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  // Each hook is tested before it is called, and without an active player no attack starts.
  if (w.activePlayer && w.activePlayer() && w.playerAttackTarget) w.playerAttackTarget();
  return 0;
}
