// Configuration variables and the graphics settings, as scripts read and write them.
#include <cstdint>

#include "ConsoleVar.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameUIScriptRows.h"
#include "SStr.h"
#include "ScriptConsoleGuard.h"
#include "ScriptEventIds.h"
#include "ScriptUsage.h"

namespace {

// At most this many variables are created by scripts in a run (reloads included).
const uint32_t kMaxScriptCVars = 30;
// The help listing's group of script-made variables.
const uint32_t kScriptCVarCategory = 9;

// Goes up only when Script_RegisterCVar creates a variable, and is never lowered.
uint32_t s_scriptCVars = 0;

// Indexed by detail level, 0 to 2. Script_GetWorldDetail relies on smallCull falling from row to
// row.
const struct {
  int32_t frillDensity;
  float smallCull;
} kWorldDetail[] = {{16, 0.07f}, {32, 0.04f}, {48, 0.01f}};

// Does not return, which lets RegisteredArg hand back its variable without a further null test.
// The name goes through "%s", so a percent sign in it is not read as a format.
[[noreturn]] void NotFound(lua_State* L, const char* name) {
  char text[512];
  SStrPrintf(text, sizeof(text), "Couldn't find CVar named '%s'", name);
  FrameScriptApi_Error(L, "%s", text);
}

// The variable named by the script's first argument, never null: a wrong argument or an unknown
// name raises a script error instead.
CVar* RegisteredArg(lua_State* L, SCRIPTUSAGE usage) {
  if (!FrameScriptApi_IsString(L, 1)) ScriptUsageError(L, usage);
  const char* name = FrameScriptApi_ToString(L, 1);
  CVar* var = CVar_LookupRegistered(name);
  if (!var) NotFound(L, name);
  return var;
}

// A variable that does not exist is passed over silently, so the setters built on this do not fail
// for lack of one.
void SetText(const char* name, const char* value) {
  if (CVar* var = CVar_Lookup(name)) CVar_Set(var, value, true, false, false);
}

// Six decimals are kept: 0.07 is stored as "0.070000".
void SetFloat(const char* name, double value) {
  // Room for the widest double "%f" writes.
  char text[320];
  SStrPrintf(text, sizeof(text), "%f", value);
  SetText(name, text);
}

void SetInt(const char* name, int32_t value) {
  char text[32];
  SStrPrintf(text, sizeof(text), "%d", value);
  SetText(name, text);
}

// A missing variable reads as 0, which the getters below pass on as if it were the setting.
float FloatOf(const char* name) {
  CVar* var = CVar_Lookup(name);
  return var ? var->m_floatValue : 0.0f;
}

double NumberArg(lua_State* L, SCRIPTUSAGE usage) {
  if (!FrameScriptApi_IsNumber(L, 1)) ScriptUsageError(L, usage);
  return FrameScriptApi_ToNumber(L, 1);
}

int Number(lua_State* L, double value) {
  FrameScriptApi_PushNumber(L, value);
  return 1;
}

}  // namespace

int Script_RegisterCVar(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) ScriptUsageError(L, SCRIPTUSAGE_REGISTERCVAR);
  if (s_scriptCVars >= kMaxScriptCVars) FrameScriptApi_Error(L, "Attempted to register too many CVars");
  const char* name = FrameScriptApi_ToString(L, 1);
  // A name that is already registered keeps its value and does not count towards the limit, so
  // scripts that register again after a reload use up nothing.
  if (CVar_LookupRegistered(name)) return 0;
  const char* value = FrameScriptApi_IsString(L, 2) ? FrameScriptApi_ToString(L, 2) : "0";
  CVar_Register(name, nullptr, 0, value, nullptr, kScriptCVarCategory, false, 0);
  ++s_scriptCVars;
  return 0;
}

int Script_GetCVar(lua_State* L) {
  CVar* var = RegisteredArg(L, SCRIPTUSAGE_GETCVAR);
  FrameScriptApi_PushString(L, var->m_stringValue ? var->m_stringValue : "");
  return 1;
}

// The deny list keeps scripts from the variables that steer the login.
int Script_SetCVar(lua_State* L) {
  CVar* var = RegisteredArg(L, SCRIPTUSAGE_SETCVAR);
  // The check takes the variable's own registered name, not the spelling the script passed in.
  if (!ScriptMaySetCVar(var->m_name)) FrameScriptApi_Error(L, "Access Denied");
  const char* value = FrameScriptApi_IsString(L, 2) ? FrameScriptApi_ToString(L, 2) : "0";
  CVar_Set(var, value, true, false, false);
  // The event is sent only when the script gives a third argument, and carries that string with
  // the new value. It follows CVar_Set, so a handler reading the variable finds the change made.
  if (FrameScriptApi_IsString(L, 3))
    FrameScript_SignalEventArgs(EVENT_CVAR_UPDATE, "%s%s", FrameScriptApi_ToString(L, 3), value);
  return 0;
}

int Script_SetCVarDefault(lua_State* L) {
  CVar* var = RegisteredArg(L, SCRIPTUSAGE_SETCVARDEFAULT);
  // Going back to the default is also a write, so the same deny list applies.
  if (!ScriptMaySetCVar(var->m_name)) FrameScriptApi_Error(L, "Access Denied");
  CVar_Default(var);
  return 0;
}

// The highest level whose cull distance is not below the current one; 2 beyond level 0's.
int Script_GetWorldDetail(lua_State* L) {
  float cull = FloatOf("smallCull");
  int32_t level = 2;
  // The loop runs on after a match so that a later, finer row can win. A cull of 0.05 passes only
  // the first row and gives 0; 0.01 passes all three and gives 2; 0.08 passes none and keeps the
  // initial 2.
  for (int32_t i = 0; i < 3; ++i)
    if (cull <= kWorldDetail[i].smallCull) level = i;
  return Number(L, level);
}

int Script_SetWorldDetail(lua_State* L) {
  int32_t level = FrameScriptApi_SaturateInt(NumberArg(L, SCRIPTUSAGE_SETWORLDDETAIL));
  // Must come before the table is indexed; the error leaves the function, so neither variable is
  // touched.
  if (level < 0 || level > 2) FrameScriptApi_Error(L, "value must be in the range 0, 2");
  SetInt("frillDensity", kWorldDetail[level].frillDensity);
  SetFloat("smallCull", kWorldDetail[level].smallCull);
  return 0;
}

int Script_GetWaterDetail(lua_State* L) { return Number(L, 0); }

int Script_SetWaterDetail(lua_State* L) {
  // Called for its check alone: a missing number still raises the usage error, while the value
  // itself is not used.
  NumberArg(L, SCRIPTUSAGE_SETWATERDETAIL);
  return 0;
}

int Script_GetFarclip(lua_State* L) { return Number(L, FloatOf("farclip")); }

int Script_SetFarclip(lua_State* L) {
  SetFloat("farclip", NumberArg(L, SCRIPTUSAGE_SETFARCLIP));
  return 0;
}

// Scripts count the opposite way from the variable: alphaLevel 0 answers 1 and alphaLevel 1
// answers 0. A missing variable counts as 0.
int Script_GetTerrainMip(lua_State* L) {
  CVar* var = CVar_Lookup("alphaLevel");
  return Number(L, 1 - (var ? var->m_intValue : 0));
}

int Script_SetTerrainMip(lua_State* L) {
  int32_t mip = FrameScriptApi_SaturateInt(NumberArg(L, SCRIPTUSAGE_SETTERRAINMIP));
  // 1 - mip, held in range at the saturated ends.
  int64_t wide = 1 - int64_t(mip);
  // Only the upper end can overflow. The lowest mip, -2147483648, gives 2147483649 and is cut to
  // INT32_MAX; the highest gives -2147483646, which fits.
  int32_t level = wide > INT32_MAX ? INT32_MAX : int32_t(wide);
  // Both variables get the same level, since Script_GetTerrainMip reads only alphaLevel and speaks
  // for the pair.
  SetInt("alphaLevel", level);
  SetInt("shadowLevel", level);
  return 0;
}

int Script_GetDoodadAnim(lua_State* L) { return Number(L, FloatOf("doodadAnim")); }

int Script_SetDoodadAnim(lua_State* L) {
  SetFloat("doodadAnim", NumberArg(L, SCRIPTUSAGE_SETDOODADANIM));
  return 0;
}

int Script_GetTexLodBias(lua_State* L) { return Number(L, FloatOf("texLodBias")); }

int Script_SetTexLodBias(lua_State* L) {
  SetFloat("texLodBias", NumberArg(L, SCRIPTUSAGE_SETTEXLODBIAS));
  return 0;
}

// The variable holds the complement of what scripts see: a script's 0.8 is stored as 0.2 and comes
// back as 0.8. Script_SetGamma must mirror any change here.
int Script_GetGamma(lua_State* L) { return Number(L, 1.0 - FloatOf("gamma")); }

int Script_SetGamma(lua_State* L) {
  SetFloat("gamma", 1.0 - NumberArg(L, SCRIPTUSAGE_SETGAMMA));
  return 0;
}
