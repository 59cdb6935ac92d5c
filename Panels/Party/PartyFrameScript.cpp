// The party frames' script functions: members, leader, leaving, the loot rules and
// looking for group.
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "GameErrors.h"
#include "GameUIObjects.h"
#include "GameUIParty.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PartyFrame.h"
#include "PlayerRequests.h"
#include "SStr.h"

namespace {

const uint32_t kErrNotInGroup = 64;
const uint32_t kErrTargetNotInGroup = 65;
const uint32_t kErrNotLeader = 67;
const uint32_t kErrSpecifyMasterLooter = 228;
const uint32_t kMethodMaster = 2;
// The position is the method's number both when read from the party and when sent, so the order
// must stay and kMethodMaster must remain the index of "master".
const char* const kMethods[] = {"freeforall", "roundrobin", "master"};

const GAMEUIWORLDHOOKS& W() { return GameUIWorld(); }

// Gives 0 unless the player's object exists, even if a GUID is already set.
uint64_t ActivePlayer() { return ClntObjMgrGetActivePlayerObjectChecked() ? ClntObjMgrGetActivePlayer() : 0; }

bool IsLeader() {
  uint64_t player = ActivePlayer();
  // Without the first test, no leader and no player would compare as 0 == 0 and count as leading.
  return PartyGetLeader() && PartyGetLeader() == player;
}

// The loot master a name gives: the player, a member by its cached name, else the
// nearest player of that name; 0 when none of them.
uint64_t MasterNamed(const char* name) {
  uint64_t player = ActivePlayer();
  const char* own = GameUIObjectName(player);
  if (own && !SStrCmpI(own, name)) return player;
  for (uint32_t i = 0; i < PARTY_MEMBERS; ++i) {
    uint64_t member = PartyGetMemberGuid(i);
    // A member whose name isn't cached is passed over here and can still be found by the object
    // search at the end.
    const char* cached = member && W().nameOf ? W().nameOf(member) : nullptr;
    if (cached && !SStrCmpI(cached, name)) return member;
  }
  // This may find a player outside the party, so the caller has to check membership.
  return GameUIFindObjectByName(name, GAMEUI_TYPEMASK_PLAYER);
}

int Script_GetNumPartyMembers(lua_State* L) {
  FrameScriptApi_PushNumber(L, PartyCountMembers());
  return 1;
}

int Script_GetPartyMember(lua_State* L) {
  const char* usage = "Usage: GetPartyMember(1-4)";
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  double index = FrameScriptApi_ToNumber(L, 1);
  // Written as a negated range so that NaN fails too. A fraction is cut afterwards: 2.7 becomes 2
  // and asks for slot 1.
  if (!(index >= 1 && index < PARTY_MEMBERS + 1)) FrameScriptApi_Error(L, "%s", usage);
  FrameScriptApi_PushFlag(L, PartyGetMemberGuid(uint32_t(index) - 1) != 0);
  return 1;
}

int Script_GetPartyLeaderIndex(lua_State* L) {
  FrameScriptApi_PushNumber(L, PartyGetLeaderIndex() + 1);
  return 1;
}

int Script_IsPartyLeader(lua_State* L) {
  FrameScriptApi_PushFlag(L, IsLeader());
  return 1;
}

int Script_LeaveParty(lua_State*) {
  if (ActivePlayer()) PlayerLeaveGroup();
  return 0;
}

int Script_GetLootMethod(lua_State* L) {
  // Outside a party the stored loot rules are ignored and the answer is free for all without a
  // master.
  if (!PartyCountMembers()) {
    FrameScriptApi_PushString(L, kMethods[0]);
    FrameScriptApi_PushNil(L);
    return 2;
  }
  uint32_t method = PartyGetLootMethod();
  FrameScriptApi_PushString(L, method < 3 ? kMethods[method] : "ERROR!");
  uint64_t master = PartyGetLootMaster();
  // Tested before the comparison with the player, whose GUID can also be 0. The second result is
  // nil for no master, 0 for the player and slot + 1 for a member, so slot 2 gives 3; a master
  // found in no slot gives nil as well.
  if (!master) {
    FrameScriptApi_PushNil(L);
  } else if (master == ActivePlayer()) {
    FrameScriptApi_PushNumber(L, 0);
  } else {
    int32_t slot = -1;
    for (uint32_t i = 0; i < PARTY_MEMBERS && slot < 0; ++i)
      if (PartyGetMemberGuid(i) == master) slot = int32_t(i);
    if (slot < 0)
      FrameScriptApi_PushNil(L);
    else
      FrameScriptApi_PushNumber(L, slot + 1);
  }
  return 2;
}

int Script_SetLootMethod(lua_State* L) {
  // Party and leadership are checked before the arguments, so a player who may not change the
  // rules sees a game message even when the arguments are wrong.
  if (!PartyCountMembers()) {
    DisplayGameError(kErrNotInGroup);
    return 0;
  }
  if (!IsLeader()) {
    DisplayGameError(kErrNotLeader);
    return 0;
  }
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: SetLootMethod(\"method\" [,master])");
  const char* name = FrameScriptApi_ToString(L, 1);
  // 3 is one past the last method and means that no name matched; the comparison ignores case.
  uint32_t method = 3;
  for (uint32_t i = 0; i < 3; ++i)
    if (name && !SStrCmpI(name, kMethods[i])) method = i;
  if (method == 3) FrameScriptApi_Error(L, "Invalid loot method");
  // Stays 0 for the methods that have no master.
  uint64_t master = 0;
  if (method == kMethodMaster) {
    const char* masterName = FrameScriptApi_IsString(L, 2) ? FrameScriptApi_ToString(L, 2) : nullptr;
    if (!masterName || !*masterName) {
      DisplayGameError(kErrSpecifyMasterLooter);
      return 0;
    }
    master = MasterNamed(masterName);
    // Covers both an unknown name and a player who was found nearby but isn't in the party.
    if (!master || !PartyIsMemberOrSelf(master)) {
      DisplayGameError(kErrTargetNotInGroup, masterName);
      return 0;
    }
  }
  if (ActivePlayer()) PlayerSetLootMethod(method, master);
  return 0;
}

int Script_GetLookingForGroup(lua_State* L) {
  FrameScriptApi_PushFlag(L, PartyGetLookingForGroup() != 0);
  return 1;
}

// A number sets the flag when it isn't 0, a text only when it is "true" in any case. Everything
// else, nil included, clears it.
int Script_SetLookingForGroup(lua_State* L) {
  uint32_t flag = 0;
  if (FrameScriptApi_IsNumber(L, 1)) {
    flag = FrameScriptApi_ToNumber(L, 1) != 0 ? 1 : 0;
  } else if (FrameScriptApi_IsString(L, 1)) {
    const char* text = FrameScriptApi_ToString(L, 1);
    flag = text && !SStrCmpI(text, "true") ? 1 : 0;
  }
  // Only a change is sent to the server, so scripts may repeat the call freely.
  PartySetLookingForGroup(flag);
  return 0;
}

// One table serves both registering and unregistering, which keeps the two sets of names the same.
const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"GetNumPartyMembers", Script_GetNumPartyMembers},
    {"GetPartyMember", Script_GetPartyMember},
    {"GetPartyLeaderIndex", Script_GetPartyLeaderIndex},
    {"IsPartyLeader", Script_IsPartyLeader},
    {"LeaveParty", Script_LeaveParty},
    {"GetLootMethod", Script_GetLootMethod},
    {"SetLootMethod", Script_SetLootMethod},
    {"GetLookingForGroup", Script_GetLookingForGroup},
    {"SetLookingForGroup", Script_SetLookingForGroup},
};
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 9, "the party frame has 9 script functions");

}  // namespace

void PartyFrameRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void PartyFrameUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
