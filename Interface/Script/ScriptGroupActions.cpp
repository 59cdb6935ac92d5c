// The party, trade, inspection, dice rolls and the guild: each row checks its
// arguments and sends one request.
#include <cstdint>
#include <cstdlib>

#include "Base/CDataStore.h"
#include "FrameScriptApi.h"
#include "GameErrors.h"
#include "GameUIObjects.h"
#include "GameUIScriptRows.h"
#include "GameUIServices.h"
#include "ObjectMgrClient.h"
#include "SStr.h"
#include "ScriptActionHooks.h"
#include "ScriptActions.h"
#include "Tutorials.h"

using namespace scriptaction;

namespace {

const uint32_t kErrInviteSelf = 51;
const uint32_t kErrPlayerDead = 116;
const uint32_t kErrCommandNeedsTarget = 295;
const uint32_t kTutorialGroupInvite = 17;

const char* ObjectName(uint64_t guid) { return GameUIObjectName(guid); }

// A dice bound: a decimal integer, clamped to the 32-bit range (0 for no number).
int64_t RollBound(const char* text) {
  // On overflow strtoll returns its own 64-bit limit, so even a very long number reaches the clamp
  // below. "99999999999" becomes 2147483647, and "12abc" reads as 12.
  long long value = strtoll(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return value;
}

}  // namespace

int Script_InviteToParty(lua_State* L) {
  uint64_t guid = UnitGuid(L, 1, SCRIPTUSAGE_INVITETOPARTY);
  // The object must be present because the request carries its name, not its GUID.
  if (!ClntObjMgrGetActivePlayerIfPresent() || !guid || !Present(guid)) return 0;
  // Reached only once the target has passed the checks, so a failed invite does not touch the
  // tutorial.
  TutorialFlagAndSend(kTutorialGroupInvite);
  SendString(CMSG_GROUP_INVITE, ObjectName(guid));
  return 0;
}

int Script_InviteByName(lua_State* L) {
  const char* name = String(L, 1, SCRIPTUSAGE_INVITEBYNAME);
  const char* own = ObjectName(ClntObjMgrGetActivePlayerIfPresent());
  // The comparison ignores case, so the player's own name is caught however it is typed. If the
  // own name is not known, the check is skipped and the invite is sent.
  if (own && !SStrCmpI(own, name)) {
    DisplayGameError(kErrInviteSelf);
    return 0;
  }
  SendString(CMSG_GROUP_INVITE, name);
  return 0;
}

int Script_UninviteFromParty(lua_State* L) {
  uint64_t guid = UnitGuid(L, 1, SCRIPTUSAGE_UNINVITEFROMPARTY);
  if (!ClntObjMgrGetActivePlayerIfPresent() || !guid) return 0;
  // The name can be read only from a present object. For a party member without one, the request
  // that takes a GUID is sent instead.
  if (Present(guid))
    SendString(CMSG_GROUP_UNINVITE, ObjectName(guid));
  else
    SendGuid(CMSG_GROUP_UNINVITE_GUID, guid);
  return 0;
}

int Script_UninviteByName(lua_State* L) {
  // The argument is checked before SendString starts its message, so a usage error jumps out while
  // no message is open.
  SendString(CMSG_GROUP_UNINVITE, String(L, 1, SCRIPTUSAGE_UNINVITEBYNAME));
  return 0;
}

int Script_PromoteToPartyLeader(lua_State* L) {
  uint64_t guid = UnitGuid(L, 1, SCRIPTUSAGE_PROMOTETOPARTYLEADER);
  if (!ClntObjMgrGetActivePlayerIfPresent() || !guid) return 0;
  // The name comes from the object if it is present, else from the nameOf hook. This request is
  // sent only with a name, so when both fail nothing happens.
  const char* name = Present(guid) ? ObjectName(guid) : nullptr;
  if (!name && GameUIWorld().nameOf) name = GameUIWorld().nameOf(guid);
  if (name) SendString(CMSG_GROUP_SET_LEADER, name);
  return 0;
}

int Script_PromoteByName(lua_State* L) {
  SendString(CMSG_GROUP_SET_LEADER, String(L, 1, SCRIPTUSAGE_PROMOTEBYNAME));
  return 0;
}

int Script_AcceptGroup(lua_State*) {
  if (ClntObjMgrGetActivePlayerIfPresent()) Send(CMSG_GROUP_ACCEPT);
  return 0;
}

int Script_DeclineGroup(lua_State*) {
  if (ClntObjMgrGetActivePlayerIfPresent()) Send(CMSG_GROUP_DECLINE);
  return 0;
}

int Script_InitiateTrade(lua_State* L) {
  uint64_t guid = UnitGuid(L, 1, SCRIPTUSAGE_INITIATETRADE);
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  if (!guid || !player) return 0;
  // Tested before the hook runs, so a dead player or a ghost sees the error and no trade is asked
  // for.
  if (GameUIUnitIsDeadOrGhost(player)) {
    DisplayGameError(kErrPlayerDead);
    return 0;
  }
  if (ScriptActions().tradeInitiate) ScriptActions().tradeInitiate(guid);
  return 0;
}

int Script_BeginTrade(lua_State*) {
  if (ScriptActions().tradeSendBegin) ScriptActions().tradeSendBegin();
  return 0;
}

int Script_CancelTrade(lua_State*) {
  if (ScriptActions().tradeSendCancel) ScriptActions().tradeSendCancel();
  return 0;
}

int Script_NotifyInspect(lua_State* L) {
  uint64_t guid = UnitGuid(L, 1, SCRIPTUSAGE_NOTIFYINSPECT);
  // The unit argument has already been checked, so a bad one raises its error even when there is
  // no active player.
  if (ClntObjMgrGetActivePlayerIfPresent() && guid) SendGuid(CMSG_INSPECT, guid);
  return 0;
}

// Both bounds as strings, as the check has always asked (the usage text also
// offers the one-argument form).
int Script_RandomRoll(lua_State* L) {
  // A number passes as a string here, so scripts may give the bounds either way.
  if (!FrameScriptApi_IsString(L, 1) || !FrameScriptApi_IsString(L, 2)) ScriptUsageError(L, SCRIPTUSAGE_RANDOMROLL);
  int64_t low = RollBound(FrameScriptApi_ToString(L, 1));
  int64_t high = RollBound(FrameScriptApi_ToString(L, 2));
  // Drops bad bounds in silence: "0" with "0", "5" with "3", or a negative low. "0" with "1" and
  // "7" with "7" are sent. Past this line both bounds lie between 0 and 2147483647, so the casts
  // below keep their values.
  if ((!low && !high) || low < 0 || high < low) return 0;
  CDataStore msg;
  msg.Put32(uint32_t(MSG_RANDOM_ROLL)).Put32(uint32_t(low)).Put32(uint32_t(high));
  msg.Finalize();
  GameUISend(&msg);
  return 0;
}

int Script_RequestTimePlayed(lua_State*) {
  Send(CMSG_PLAYED_TIME);
  return 0;
}

// ---- The guild

int Script_AcceptGuild(lua_State*) {
  if (ClntObjMgrGetActivePlayerIfPresent()) Send(CMSG_GUILD_ACCEPT);
  return 0;
}

int Script_DeclineGuild(lua_State*) {
  if (ClntObjMgrGetActivePlayerIfPresent()) Send(CMSG_GUILD_DECLINE);
  return 0;
}

int Script_GuildInviteByName(lua_State* L) {
  // Does not use String, because a missing name should show the player a game error rather than
  // raise a usage error. Null and the empty string are treated alike.
  const char* name = FrameScriptApi_IsString(L, 1) ? FrameScriptApi_ToString(L, 1) : nullptr;
  if (!name || !*name) {
    DisplayGameError(kErrCommandNeedsTarget);
    return 0;
  }
  SendString(CMSG_GUILD_INVITE, name);
  return 0;
}

int Script_GuildUninviteByName(lua_State* L) {
  SendString(CMSG_GUILD_REMOVE, String(L, 1, SCRIPTUSAGE_GUILDUNINVITEBYNAME));
  return 0;
}

int Script_GuildPromoteByName(lua_State* L) {
  SendString(CMSG_GUILD_PROMOTE, String(L, 1, SCRIPTUSAGE_GUILDPROMOTEBYNAME));
  return 0;
}

int Script_GuildDemoteByName(lua_State* L) {
  SendString(CMSG_GUILD_DEMOTE, String(L, 1, SCRIPTUSAGE_GUILDDEMOTEBYNAME));
  return 0;
}

// "target" (any case) or nothing leaves the name out: the server takes the
// player's selection.
int Script_GuildSetLeaderByName(lua_State* L) {
  const char* name = String(L, 1, SCRIPTUSAGE_GUILDSETLEADERBYNAME);
  // SStrCmpI gives 0 for a match, so the name is sent only if it is not empty and differs from
  // "target". "Target" therefore sends the bare opcode.
  if (*name && SStrCmpI(name, "target"))
    SendString(CMSG_GUILD_LEADER, name);
  else
    Send(CMSG_GUILD_LEADER);
  return 0;
}

int Script_GuildSetMOTD(lua_State* L) {
  const char* text = String(L, 1, SCRIPTUSAGE_GUILDSETMOTD);
  // An empty text sends the opcode with no string field at all, which is a different message from
  // one holding an empty string.
  if (*text)
    SendString(CMSG_GUILD_MOTD, text);
  else
    Send(CMSG_GUILD_MOTD);
  return 0;
}

int Script_GuildLeave(lua_State*) {
  Send(CMSG_GUILD_LEAVE);
  return 0;
}

int Script_GuildDisband(lua_State*) {
  // Sent at once: this row asks nothing, so any confirmation has to come before the call.
  Send(CMSG_GUILD_DISBAND);
  return 0;
}

int Script_GuildInfo(lua_State*) {
  // Returns no values to the script; the call only places the request.
  Send(CMSG_GUILD_INFO);
  return 0;
}

int Script_GuildRoster(lua_State*) {
  Send(CMSG_GUILD_ROSTER);
  return 0;
}
