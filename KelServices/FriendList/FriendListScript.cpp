// The script functions of the friend and ignore lists; the who list's come from
// WhoList.cpp. Indices are 1-based in scripts.
#include <cstring>

#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FriendList/FriendListInternal.h"
#include "Net/Opcodes.h"
#include "SStr.h"

namespace {

// Answers the interface scripts from the lists held in g_friendList and turns their requests into
// messages to the server. Nothing here adds or removes an entry: the add and remove functions send
// an opcode or show an error, and the getters read the lists as they stand. What is written
// locally is the selection, kept as a GUID. While g_friendList is null, the getters push
// placeholder results and most requests are dropped. The table at the end feeds both registration
// and unregistration.
constexpr uint32_t TUTORIAL_ADD_FRIEND = 21;

// The 0-based index of a script index, or -1 when it is outside 1 to count.
int32_t Index(lua_State* L, uint32_t count) {
  // Saturating keeps a huge script number from wrapping into the valid range. With a count of 50,
  // script index 1 gives 0, 50 gives 49, and 0 or 51 gives -1.
  int32_t index = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1));
  return index >= 1 && uint32_t(index) <= count ? index - 1 : -1;
}

const char* NameArgument(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  return FrameScriptApi_ToString(L, 1);
}

void NumberArgument(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
}

// The ignored GUID whose cached name equals name (ignoring case), or 0.
uint64_t IgnoredByName(const char* name) {
  // Names come from the name cache, since the ignore list holds GUIDs alone. An entry whose name
  // has not arrived cannot match, so the caller treats that player as not ignored.
  for (uint64_t guid : g_friendList->m_ignore) {
    const char* cached = guid ? FriendListCachedName(guid) : nullptr;
    if (cached && !SStrCmpI(cached, name)) return guid;
  }
  return 0;
}

int Script_GetNumFriends(lua_State* L) {
  // Counts up to the first empty record, which relies on the list keeping its empty records last.
  uint32_t n = 0;
  while (g_friendList && n < FRIEND_LIST_MAX && g_friendList->m_friends[n].guid) ++n;
  FrameScriptApi_PushNumber(L, n);
  return 1;
}

int Script_GetFriendInfo(lua_State* L) {
  NumberArgument(L, "Usage: GetFriendInfo(index)");
  int32_t i = Index(L, FRIEND_LIST_MAX);
  // Both paths push five values, so scripts can unpack the result the same way whether or not the
  // index is valid.
  if (i < 0 || !g_friendList) {
    FrameScriptApi_PushString(L, FriendListUnknownText());
    FrameScriptApi_PushNumber(L, 1);
    FrameScriptApi_PushString(L, FriendListUnknownText());
    FrameScriptApi_PushString(L, FriendListUnknownText());
    FrameScriptApi_PushNil(L);
    return 5;
  }
  const FRIEND_INFO& f = g_friendList->m_friends[i];
  // The name is nil until the name cache has answered, unlike the "unknown" text given for a bad
  // index.
  FrameScriptApi_PushStringOrNil(L, f.name);
  FrameScriptApi_PushNumber(L, f.level);
  FrameScriptApi_PushString(L, FriendListClassName(f.classId));
  FrameScriptApi_PushString(L, FriendListAreaName(f.area, true));
  FrameScriptApi_PushFlag(L, f.online);
  return 5;
}

int Script_SetSelectedFriend(lua_State* L) {
  NumberArgument(L, "Usage: SetSelectedFriend(index)");
  int32_t i = Index(L, FRIEND_LIST_MAX);
  // Storing the GUID instead of the index lets the selection follow the friend when the list is
  // sorted again. A bad index or an empty record stores 0, which means no selection.
  if (g_friendList) g_friendList->m_selectedFriend = i < 0 ? 0 : g_friendList->m_friends[i].guid;
  return 0;
}

int Script_GetSelectedFriend(lua_State* L) {
  // The index is searched for on every call because the friend may have moved; 0 tells the script
  // that nothing is selected or that the selected friend is no longer listed.
  uint32_t selected = 0;
  for (uint32_t i = 0; g_friendList && g_friendList->m_selectedFriend && i < FRIEND_LIST_MAX; ++i) {
    if (g_friendList->m_friends[i].guid != g_friendList->m_selectedFriend) continue;
    selected = i + 1;
    break;
  }
  FrameScriptApi_PushNumber(L, selected);
  return 1;
}

int Script_AddFriend(lua_State* L) {
  const char* name = NameArgument(L, "Usage: AddFriend(\"name\")");
  // The hook may be null, in which case the request still goes out.
  if (g_friendListHooks.tutorialFlag) g_friendListHooks.tutorialFlag(TUTORIAL_ADD_FRIEND);
  FriendListSend(CMSG_ADD_FRIEND, name);
  return 0;
}

int Script_RemoveFriend(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: RemoveFriend([\"name\"] or [index])");
  if (!g_friendList) return 0;
  // An index is tried before a name because the check above lets numbers through as well. An index
  // that is out of range or points at an empty record does nothing, without an error.
  if (FrameScriptApi_IsNumber(L, 1)) {
    int32_t i = Index(L, FRIEND_LIST_MAX);
    if (i >= 0 && g_friendList->m_friends[i].guid) FriendListSendGuid(CMSG_DEL_FRIEND, g_friendList->m_friends[i].guid);
    return 0;
  }
  const char* name = FrameScriptApi_ToString(L, 1);
  for (const FRIEND_INFO& f : g_friendList->m_friends) {
    // Friends whose name is still outstanding are passed over; they can be removed by index.
    if (f.guid && f.name && !SStrCmpI(f.name, name)) {
      FriendListSendGuid(CMSG_DEL_FRIEND, f.guid);
      return 0;
    }
  }
  FriendListShowError(ERR_FRIEND_NOT_FOUND, name);
  return 0;
}

int Script_ShowFriends(lua_State* L) {
  FriendListSend(CMSG_FRIEND_LIST, nullptr);
  return 0;
}

int Script_GetNumIgnores(lua_State* L) {
  // Like the friend count, this stops at the first empty slot, so a gap would hide the entries
  // after it.
  uint32_t n = 0;
  while (g_friendList && n < IGNORE_LIST_MAX && g_friendList->m_ignore[n]) ++n;
  FrameScriptApi_PushNumber(L, n);
  return 1;
}

int Script_GetIgnoreName(lua_State* L) {
  NumberArgument(L, "Usage: GetIgnoreName(index)");
  int32_t i = Index(L, IGNORE_LIST_MAX);
  // Only the GUID is stored, so the name is looked up on each call and reads as unknown until the
  // cache holds it.
  const char* name =
      i >= 0 && g_friendList && g_friendList->m_ignore[i] ? FriendListCachedName(g_friendList->m_ignore[i]) : nullptr;
  FrameScriptApi_PushString(L, name ? name : FriendListUnknownText());
  return 1;
}

int Script_SetSelectedIgnore(lua_State* L) {
  NumberArgument(L, "Usage: SetSelectedIgnore(index)");
  int32_t i = Index(L, IGNORE_LIST_MAX);
  // Keeps the GUID, for the same reason as the selected friend; 0 clears the selection.
  if (g_friendList) g_friendList->m_selectedIgnore = i < 0 ? 0 : g_friendList->m_ignore[i];
  return 0;
}

int Script_GetSelectedIgnore(lua_State* L) {
  uint32_t selected = 0;
  for (uint32_t i = 0; g_friendList && g_friendList->m_selectedIgnore && i < IGNORE_LIST_MAX; ++i) {
    if (g_friendList->m_ignore[i] != g_friendList->m_selectedIgnore) continue;
    selected = i + 1;
    break;
  }
  FrameScriptApi_PushNumber(L, selected);
  return 1;
}

int Script_AddOrDelIgnore(lua_State* L) {
  const char* name = NameArgument(L, "Usage: AddOrDelIgnore(\"name\")");
  if (!g_friendList) return 0;
  // A toggle: a player found in the list is removed by GUID, any other name is sent to the server
  // to be added.
  if (uint64_t guid = IgnoredByName(name))
    FriendListSendGuid(CMSG_DEL_IGNORE, guid);
  else
    FriendListSend(CMSG_ADD_IGNORE, name);
  return 0;
}

int Script_AddIgnore(lua_State* L) {
  const char* name = NameArgument(L, "Usage: AddIgnore(\"name\")");
  if (!g_friendList) return 0;
  // The error shows the cached spelling, not the one the script typed.
  if (uint64_t guid = IgnoredByName(name))
    FriendListShowError(ERR_IGNORE_ALREADY_S, FriendListCachedName(guid));
  else
    FriendListSend(CMSG_ADD_IGNORE, name);
  return 0;
}

int Script_DelIgnore(lua_State* L) {
  const char* name = NameArgument(L, "Usage: DelIgnore(\"name\")");
  if (!g_friendList) return 0;
  // Removal needs the GUID, so a name that is not found locally ends in an error and nothing is
  // sent.
  if (uint64_t guid = IgnoredByName(name))
    FriendListSendGuid(CMSG_DEL_IGNORE, guid);
  else
    FriendListShowError(ERR_IGNORE_NOT_FOUND, nullptr);
  return 0;
}

// A function added here is both registered and unregistered, as both loops below walk this table.
const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"GetNumFriends", Script_GetNumFriends},
    {"GetFriendInfo", Script_GetFriendInfo},
    {"SetSelectedFriend", Script_SetSelectedFriend},
    {"GetSelectedFriend", Script_GetSelectedFriend},
    {"AddFriend", Script_AddFriend},
    {"RemoveFriend", Script_RemoveFriend},
    {"ShowFriends", Script_ShowFriends},
    {"GetNumIgnores", Script_GetNumIgnores},
    {"GetIgnoreName", Script_GetIgnoreName},
    {"SetSelectedIgnore", Script_SetSelectedIgnore},
    {"GetSelectedIgnore", Script_GetSelectedIgnore},
    {"AddOrDelIgnore", Script_AddOrDelIgnore},
    {"AddIgnore", Script_AddIgnore},
    {"DelIgnore", Script_DelIgnore},
    {"SendWho", Script_SendWho},
    {"GetNumWhoResults", Script_GetNumWhoResults},
    {"GetWhoInfo", Script_GetWhoInfo},
    {"SetWhoToUI", Script_SetWhoToUI},
    {"SortWho", Script_SortWho},
};

}  // namespace

void FriendListRegisterScriptFunctions() {
  for (const auto& f : kFunctions) FrameScript_RegisterFunction(f.name, f.function);
}

void FriendListUnregisterScriptFunctions() {
  for (const auto& f : kFunctions) FrameScript_UnregisterFunction(f.name);
}
