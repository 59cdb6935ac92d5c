// What the friend list's files share.
#pragma once

#include <cstdint>

#include "FriendList/FriendList.h"

class CDataStore;
struct lua_State;

extern FRIENDLISTHOOKS g_friendListHooks;

void FriendListShowError(uint32_t error, const char* argument);
// The localised names of the client tables' rows (the localised "UNKNOWN" when
// the row is missing); an area's name is its parent's when it has one and parent is set.
const char* FriendListUnknownText();
const char* FriendListClassName(uint32_t id);
const char* FriendListRaceName(uint32_t id);
const char* FriendListAreaName(uint32_t id, bool parent);
// The cached name of a character, or null.
const char* FriendListCachedName(uint64_t guid);
// Reads a zero-terminated text, keeping at most size - 1 bytes of it; a text without
// its zero over-reads the message.
void FriendListReadText(CDataStore* msg, char* out, uint32_t size);
void FriendListSend(uint32_t opcode, const char* text);
void FriendListSendGuid(uint32_t opcode, uint64_t guid);

// The who list (WhoList.cpp).
void WhoListReset();
void WhoListRegisterCommand();
void WhoListUnregisterCommand();
int Script_SendWho(lua_State* L);
int Script_GetNumWhoResults(lua_State* L);
int Script_GetWhoInfo(lua_State* L);
int Script_SetWhoToUI(lua_State* L);
int Script_SortWho(lua_State* L);
