// The friend and ignore lists of the character in the world, and the who list and
// whois lookup whose handlers come with them. The lists mirror the server's: up to
// 50 friends (online, and then level, class and area) and 25 ignored players. Names
// come from the player-name cache, arriving later for names it does not hold; both
// lists are kept sorted and offered to the interface scripts.
//
// Threads: the main thread (message handlers, name-cache answers, scripts).
#pragma once

#include <cstdint>

#include "Net/NetClient.h"
#include "ScriptEventIds.h"

class CDataStore;

#define FRIEND_LIST_MAX 50u
#define IGNORE_LIST_MAX 25u

// Game errors shown for the lists' results; GAME_ERROR_NONE shows nothing.
enum : uint32_t {
  ERR_FRIEND_DB_ERROR = 249,
  ERR_FRIEND_LIST_FULL = 250,
  ERR_FRIEND_ADDED_S = 251,
  ERR_FRIEND_ONLINE_S = 252,
  ERR_FRIEND_OFFLINE_S = 253,
  ERR_FRIEND_NOT_FOUND = 254,
  ERR_FRIEND_WRONG_FACTION = 255,
  ERR_FRIEND_REMOVED_S = 256,
  ERR_FRIEND_ERROR = 257,
  ERR_FRIEND_ALREADY_S = 258,
  ERR_FRIEND_SELF = 259,
  ERR_IGNORE_FULL = 260,
  ERR_IGNORE_SELF = 261,
  ERR_IGNORE_NOT_FOUND = 262,
  ERR_IGNORE_ALREADY_S = 263,
  ERR_IGNORE_ADDED_S = 264,
  ERR_IGNORE_REMOVED_S = 265,
  GAME_ERROR_NONE = 372,
};

// Script events the lists fire.

#define WHO_CHAT_TYPE 9u  // the chat type of printed who results

struct FRIEND_INFO {
  uint8_t online;
  char* name;     // once the name cache has it
  uint64_t guid;  // 0: an empty record
  uint32_t level;
  uint32_t classId;  // ChrClasses
  uint32_t area;     // AreaTable
};

class FriendList {
public:
  FRIEND_INFO m_friends[FRIEND_LIST_MAX];  // display order; empty records last
  uint32_t m_pendingFriendNames;
  uint64_t m_selectedFriend;
  uint64_t m_ignore[IGNORE_LIST_MAX];  // 0: an empty slot
  uint32_t m_pendingIgnoreNames;
  uint64_t m_selectedIgnore;
};

extern FriendList* g_friendList;

// What the lists need of the game interface; null members do nothing.
struct FRIENDLISTHOOKS {
  void (*displayGameError)(uint32_t error, const char* argument);  // argument may be null
  void (*tutorialFlag)(uint32_t tutorial);                         // mark and tell the server
  void (*addChatMessage)(const char* text, uint32_t chatType);
};
// Installs the table (copied); null restores the empty one.
void FriendListSetHooks(const FRIENDLISTHOOKS* hooks);
const FRIENDLISTHOOKS& FriendListHooks();

// On entering the world: the object, the six message handlers, "whois", the who
// list's sort order. FriendListShutdown undoes it on leaving, cancelling the name
// lookups still outstanding.
void FriendListInitialize();
void FriendListShutdown();
bool FriendListIsIgnored(uint64_t guid);
// The 19 script functions of the lists and the who list.
void FriendListRegisterScriptFunctions();
void FriendListUnregisterScriptFunctions();

int32_t FriendListHandleFriendList(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t FriendListHandleFriendStatus(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t FriendListHandleIgnoreList(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t WhoHandleWho(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t WhoHandleWhois(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t WhoHandleRWhois(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
