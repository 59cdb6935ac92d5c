/*
 * Turns a usage number into its message and raises that message as a script error; the number is
 * the index into the table, so rows and enum must keep one order.
 */
#include "ScriptUsage.h"

#include "FrameScriptApi.h"

namespace {

// In the order of SCRIPTUSAGE.
const char* const kTexts[] = {
    // ---- The interface, settings and input
    "Usage: RegisterSavedVariable(\"variable\")",
    "Usage: RegisterCVar(\"cvar\" [, default])",
    "Usage: GetCVar(\"cvar\")",
    "Usage: SetCVar(\"cvar\", value [, \"scriptCvar\")",
    "Usage: SetCVarDefault(\"cvar\")",
    "Usage: SetWorldDetail(value)",
    "Usage: SetWaterDetail(value)",
    "Usage: SetFarclip(value)",
    "Usage: SetTerrainMip(value)",
    "Usage: SetDoodadAnim(value)",
    "Usage: SetTexLodBias(value)",
    "Usage: SetGamma(value)",
    // ---- The player's actions
    nullptr,
};

}  // namespace

// The range test comes before the index, so SCRIPTUSAGE_COUNT and negative numbers give null.
const char* ScriptUsageText(SCRIPTUSAGE usage) {
  return usage >= 0 && usage < SCRIPTUSAGE_COUNT ? kTexts[usage] : nullptr;
}

void ScriptUsageError(lua_State* L, SCRIPTUSAGE usage) {
  const char* text = ScriptUsageText(usage);
  // Passed through "%s" so that a percent sign in a text is not read as a format.
  FrameScriptApi_Error(L, "%s", text ? text : "Usage: ?");
}
