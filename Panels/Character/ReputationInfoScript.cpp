// The reputation window's script functions: the factions met, one faction's
// standing, and war declared or ended.
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "ReputationInfo.h"

namespace {

// The lowest total standing at which war may end (the unfriendly rank's start).
const int32_t kEndWarStanding = -300;

// The reputation index of a 1-based list index, or MAX_REPUTATION_FACTIONS.
uint32_t ListEntry(lua_State* L) {
  const REPUTATIONSTATE& s = ReputationState();
  // Widened to 64 bits before the subtraction so that the lowest 32-bit integer cannot overflow. A
  // script's 1 becomes entry 0; 0 and negative numbers fail the check below.
  const int64_t i = int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1))) - 1;
  if (i < 0 || uint32_t(i) >= s.numVisible) return MAX_REPUTATION_FACTIONS;
  const uint32_t index = s.visible[i];
  // A visible faction without a name still counts in numVisible, but is answered like an index out
  // of range.
  return ReputationFactionName(index) ? index : MAX_REPUTATION_FACTIONS;
}

int Script_GetNumFactions(lua_State* L) {
  FrameScriptApi_PushNumber(L, ReputationState().numVisible);
  return 1;
}

int Script_GetFactionInfo(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: GetFactionInfo(index)");
  const uint32_t index = ListEntry(L);
  // An invalid index still answers five values, so scripts can unpack the result the same way in
  // both cases.
  if (index >= MAX_REPUTATION_FACTIONS) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 1);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    return 5;
  }
  const int32_t total = ReputationTotal(index);
  FrameScriptApi_PushString(L, ReputationFactionName(index));
  FrameScriptApi_PushNumber(L, ReputationStandingRank(total) + 1);
  FrameScriptApi_PushNumber(L, ReputationBarValue(total));
  FrameScriptApi_PushFlag(L, ReputationState().flags[index] & FACTIONFLAG_AT_WAR);
  // The fifth value tells whether war may be ended, by the same limit that FactionToggleAtWar
  // applies.
  FrameScriptApi_PushFlag(L, total >= kEndWarStanding);
  return 5;
}

int Script_FactionToggleAtWar(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: FactionToggleAtWar(index)");
  const uint32_t index = ListEntry(L);
  if (index >= MAX_REPUTATION_FACTIONS) return 0;
  uint8_t& flags = ReputationState().flags[index];
  // The state wanted after the toggle, not the present one.
  const bool atWar = !(flags & FACTIONFLAG_AT_WAR);
  // Only ending a war is limited: at -301 the call does nothing and sends nothing, at -300 it goes
  // through.
  if (!atWar && ReputationTotal(index) < kEndWarStanding) return 0;
  // The local flag changes at once, before the message is sent; the faction's other flag bits are
  // kept.
  flags = uint8_t(atWar ? flags | FACTIONFLAG_AT_WAR : flags & ~FACTIONFLAG_AT_WAR);
  ReputationSendAtWar(index, atWar);
  return 0;
}

const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"GetNumFactions", Script_GetNumFactions},
    {"GetFactionInfo", Script_GetFactionInfo},
    {"FactionToggleAtWar", Script_FactionToggleAtWar},
};

}  // namespace

void ReputationInfoRegisterScriptFunctions() {
  // Registering and unregistering walk the same table, so a new entry there is covered by both.
  for (const auto& f : kFunctions) FrameScript_RegisterFunction(f.name, f.function);
}

void ReputationInfoUnregisterScriptFunctions() {
  for (const auto& f : kFunctions) FrameScript_UnregisterFunction(f.name);
}
