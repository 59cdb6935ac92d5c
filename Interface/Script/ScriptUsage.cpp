/*
 * Turns a SCRIPTUSAGE value into the usage line a script sees after calling a function with wrong
 * arguments, and raises that line as a script error. The texts sit in one table indexed directly
 * by the value, so a new line must go in at the same place as its enumerator, or later functions
 * would report each other's usage. The error function fetches its line through the lookup and has
 * a fixed text for when that answers null.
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
    "Usage: SetCursor(\"cursor\")",
    "Usage: PickupPlayerMoney(amount)",
    "Usage: EquipCursorItem(slot)",
    "Usage: EquipPendingItem(index)",
    "Usage: CancelPendingEquip(index)",
    "Usage: GetCoinIcon(amount)",
    "Usage: SplitMoney(\"gold silver copper\")",
    "Usage: TargetUnit(\"unit\")",
    "Usage: TargetUnitsPet(\"unit\")",
    "Usage: AssistUnit(\"unit\")",
    "Usage: TargetByName(\"name\")",
    "Usage: AssistByName(\"name\")",
    "Usage: FollowByName(\"name\")",
    "Usage: FollowUnit(\"unit\")",
    "Usage: CheckInteractDistance(\"unit\", distIndex)",
    "Usage: InviteToParty(\"unit\")",
    "Usage: InviteByName(\"name\")",
    "Usage: UninviteFromParty(\"unit\")",
    "Usage: UninviteByName(\"name\")",
    "Usage: PromoteToPartyLeader(\"unit\")",
    "Usage: PromoteByName(\"name\")",
    "Usage: InitiateTrade(\"unit\")",
    "Usage: NotifyInspect(unit)",
    "Usage: RandomRoll(\"max\") or RandomRoll(\"min\", \"max\")",
    "Usage: GuildUninviteByName(\"name\")",
    "Usage: GuildPromoteByName(\"name\")",
    "Usage: GuildDemoteByName(\"name\")",
    "Usage: GuildSetLeaderByName(\"name\")",
    "Usage: GuildSetMOTD(\"message\")",
    "Usage: NewGMTicket(type, text)",
    "Usage: UpdateGMTicket(type, text)",
    nullptr,
};

}  // namespace

// Null for a value outside the enumeration, and for an entry that is itself null, so callers must
// test the answer.
const char* ScriptUsageText(SCRIPTUSAGE usage) {
  return usage >= 0 && usage < SCRIPTUSAGE_COUNT ? kTexts[usage] : nullptr;
}

// Callers use this as a guard and go straight on to read the argument, relying on the error to
// leave their function.
void ScriptUsageError(lua_State* L, SCRIPTUSAGE usage) {
  const char* text = ScriptUsageText(usage);
  FrameScriptApi_Error(L, "%s", text ? text : "Usage: ?");
}
