/*
 * Keeps the player's friend and ignore lists in step with the server's messages and tells the
 * interface when they change. Each handler reads its whole message before touching g_friendList,
 * then asks the name cache for the names it needs. A cached name is used at once; a missing one is
 * counted as pending and noted in s_lookups until its callback arrives, and the list is sorted
 * when the last pending name is in. Sorting also signals the update event. Shutdown cancels the
 * outstanding lookups before it frees the list, and the handlers and callbacks test g_friendList
 * because it may be gone.
 */
#include "FriendList/FriendList.h"

#include <algorithm>
#include <cstring>

#include "BTPLArray.h"
#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "CurrentLocale.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "FriendList/FriendListInternal.h"
#include "Net/Opcodes.h"
#include "SLog.h"
#include "SMem.h"
#include "SStr.h"
#include "WDataStore.h"

FriendList* g_friendList = nullptr;
FRIENDLISTHOOKS g_friendListHooks = {};

namespace {

typedef int32_t (*NAMECALLBACK)(uint32_t key, const uint64_t* guid, uintptr_t error, int32_t found);

// A name lookup still outstanding, so that leaving the world can cancel it.
struct Lookup {
  uint64_t guid;
  NAMECALLBACK callback;
  uintptr_t error;
};
TSGrowableArray<Lookup> s_lookups;

// Shutdown clears handlers from this table, so it has to name the same messages that
// FriendListInitialize registers.
const NETMESSAGE kHandled[] = {SMSG_WHO,         SMSG_WHOIS,         SMSG_RWHOIS,
                               SMSG_FRIEND_LIST, SMSG_FRIEND_STATUS, SMSG_IGNORE_LIST};

int32_t FriendNameCallback(uint32_t key, const uint64_t* guid, uintptr_t error, int32_t found);
int32_t IgnoreNameCallback(uint32_t key, const uint64_t* guid, uintptr_t error, int32_t found);

// The result indexes the localized name columns, so a locale out of range falls back to column 0.
uint32_t LocaleIndex() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0; }

const char* Text(const char* text) { return text && *text ? text : FriendListUnknownText(); }

// Fills the gap with the last entry, as order does not matter here. Only one match is removed,
// because the same lookup may be outstanding twice and each answer settles one.
void ForgetLookup(uint64_t guid, NAMECALLBACK callback, uintptr_t error) {
  for (uint32_t i = 0; i < s_lookups.Count(); ++i) {
    if (s_lookups[i].guid == guid && s_lookups[i].callback == callback && s_lookups[i].error == error) {
      s_lookups[i] = s_lookups[s_lookups.Count() - 1];
      s_lookups.SetCount(s_lookups.Count() - 1);
      return;
    }
  }
}

// The name at once when cached; otherwise null, with callback asked for later.
const char* LookUp(uint64_t guid, NAMECALLBACK callback, uintptr_t error) {
  // error travels with the request, so that the callback can show the message once the name to put
  // in it is known.
  if (const NameCache* record = g_nameCache.GetRecord(guid, &guid, callback, error)) return record->m_name;
  *s_lookups.New() = {guid, callback, error};
  return nullptr;
}

FRIEND_INFO* FindFriend(uint64_t guid) {
  // A guid of 0 marks an empty record, so searching for 0 would otherwise find a free slot.
  if (!guid) return nullptr;
  for (FRIEND_INFO& f : g_friendList->m_friends)
    if (f.guid == guid) return &f;
  return nullptr;
}

// The record owns its copy of the name. The old copy is freed first, so name must not point to
// f->name itself.
void SetName(FRIEND_INFO* f, const char* name) {
  if (f->name) SMemFree(f->name, __FILE__, __LINE__, 0);
  f->name = name ? SSTR_DUP(name) : nullptr;
}

// The name has to be freed before the memset, which would otherwise wipe the only pointer to it.
void ClearFriend(FRIEND_INFO* f) {
  SetName(f, nullptr);
  memset(f, 0, sizeof(*f));
}

// The record of guid, or the first empty one taken with online cleared; null when
// all 50 are in use.
FRIEND_INFO* AddFriendRecord(uint64_t guid) {
  if (FRIEND_INFO* f = FindFriend(guid)) return f;
  for (FRIEND_INFO& f : g_friendList->m_friends) {
    if (f.guid) continue;
    ClearFriend(&f);
    f.guid = guid;
    return &f;
  }
  return nullptr;
}

void SortFriends() {
  FRIEND_INFO* first = g_friendList->m_friends;
  // Used records come before empty ones, online before offline, named before unnamed, then by name
  // regardless of case: an online Zed precedes an offline Anna. Two empty records compare as
  // equal, as the sort requires, and equal records keep their order.
  std::stable_sort(first, first + FRIEND_LIST_MAX, [](const FRIEND_INFO& a, const FRIEND_INFO& b) {
    if (!a.guid != !b.guid) return a.guid != 0;
    if (!a.guid) return false;
    if (!a.online != !b.online) return a.online != 0;
    if (!a.name != !b.name) return a.name != nullptr;
    return a.name && SStrCmpI(a.name, b.name) < 0;
  });
  FrameScript_SignalEvent(EVENT_FRIENDLIST_UPDATE);
}

void SortIgnores() {
  uint64_t* first = g_friendList->m_ignore;
  std::stable_sort(first, first + IGNORE_LIST_MAX, [](uint64_t a, uint64_t b) {
    if (!a != !b) return a != 0;
    if (!a) return false;
    // The ignore list stores only guids, so the names come from the cache at each comparison.
    // Zeros left by removals move to the end.
    const char* na = FriendListCachedName(a);
    const char* nb = FriendListCachedName(b);
    if (!na != !nb) return na != nullptr;
    return na && SStrCmpI(na, nb) < 0;
  });
  FrameScript_SignalEvent(EVENT_IGNORELIST_UPDATE);
}

// One pending name fewer; the list is sorted after the last one.
void NameArrived(uint32_t* pending, void (*sort)()) {
  // Without this test a count of 0 would wrap to 4294967295 and hold back the sort. With three
  // names pending, the first two only count down and the third sorts.
  if (*pending == 0) return;
  if (--*pending == 0) sort();
}

int32_t FriendNameCallback(uint32_t key, const uint64_t* guidIn, uintptr_t error, int32_t found) {
  uint64_t guid = guidIn ? *guidIn : key;
  // Removed before any early return, since an answered lookup must not be cancelled again at
  // shutdown.
  ForgetLookup(guid, FriendNameCallback, error);
  // A list already gone (the world left meanwhile) stores nothing.
  if (!g_friendList) return 1;
  const char* name = found ? FriendListCachedName(guid) : nullptr;
  if (!name) {
    if (error != GAME_ERROR_NONE) FriendListShowError(ERR_FRIEND_ERROR, nullptr);
    // The friend may have been removed while the name was on its way; then there is no record to
    // name.
    if (FRIEND_INFO* f = FindFriend(guid)) SetName(f, FriendListUnknownText());
  } else {
    if (FRIEND_INFO* f = FindFriend(guid)) SetName(f, name);
    if (error != GAME_ERROR_NONE) FriendListShowError(uint32_t(error), name);
  }
  // A failed lookup counts as an arrival too, or the pending count would never reach zero.
  NameArrived(&g_friendList->m_pendingFriendNames, SortFriends);
  return 1;
}

// Unlike the friend callback it stores no name, because SortIgnores reads the cache itself.
int32_t IgnoreNameCallback(uint32_t key, const uint64_t* guidIn, uintptr_t error, int32_t found) {
  uint64_t guid = guidIn ? *guidIn : key;
  ForgetLookup(guid, IgnoreNameCallback, error);
  if (!g_friendList) return 1;
  const char* name = found ? FriendListCachedName(guid) : nullptr;
  if (!name) {
    if (error != GAME_ERROR_NONE) FriendListShowError(ERR_FRIEND_ERROR, nullptr);
    // An ignored character without a name leaves the server's list; once that is
    // confirmed (and the entry gone) the confirmation's own lookup sends nothing more,
    // or each confirmation would ask for the next.
    if (FriendListIsIgnored(guid)) FriendListSendGuid(CMSG_DEL_IGNORE, guid);
  } else if (error != GAME_ERROR_NONE) {
    FriendListShowError(uint32_t(error), name);
  }
  NameArrived(&g_friendList->m_pendingIgnoreNames, SortIgnores);
  return 1;
}

void Dropped(const char* what, uint32_t bytes) {
  NetConnectionLogRepeating("%s cut short or too long (%u bytes): dropped", what, bytes);
}

}  // namespace

// Copies the table, so the caller's need not outlive the call; null clears the hooks.
void FriendListSetHooks(const FRIENDLISTHOOKS* hooks) { g_friendListHooks = hooks ? *hooks : FRIENDLISTHOOKS(); }

const FRIENDLISTHOOKS& FriendListHooks() { return g_friendListHooks; }

void FriendListShowError(uint32_t error, const char* argument) {
  if (error != GAME_ERROR_NONE && g_friendListHooks.displayGameError)
    g_friendListHooks.displayGameError(error, argument);
}

const char* FriendListUnknownText() { return FrameScript_GetText("UNKNOWN", -1, 0); }

const char* FriendListClassName(uint32_t id) {
  const ChrClassesRec* row = g_chrClassesDB.GetRecord(int32_t(id));
  return Text(row ? row->m_col5[LocaleIndex()] : nullptr);
}

const char* FriendListRaceName(uint32_t id) {
  const ChrRacesRec* row = g_chrRacesDB.GetRecord(int32_t(id));
  return Text(row ? row->m_col17[LocaleIndex()] : nullptr);
}

// With parent set, the name of the enclosing area is used when m_col2 leads to a record; otherwise
// the area's own name stands.
const char* FriendListAreaName(uint32_t id, bool parent) {
  const AreaTableRec* row = g_areaTableDB.GetRecord(int32_t(id));
  if (row && parent && row->m_col2) {
    if (const AreaTableRec* up = g_areaTableDB.GetRecord(row->m_col2)) row = up;
  }
  return Text(row ? row->m_col11[LocaleIndex()] : nullptr);
}

// Asks without a callback, so no answer comes later. An empty cached name counts as none.
const char* FriendListCachedName(uint64_t guid) {
  const NameCache* record = g_nameCache.GetRecord(guid, nullptr, nullptr, 0);
  return record && record->m_name[0] ? record->m_name : nullptr;
}

// Reads a zero-terminated text and cuts it to fit out, which must hold at least one byte. "Hello"
// with a size of 4 is stored as "Hel", yet m_read moves on by 6, so the next field is still read
// from the right place. Without a terminator, out stays empty and m_read ends one past m_size,
// which marks the message as overrun.
void FriendListReadText(CDataStore* msg, char* out, uint32_t size) {
  out[0] = 0;
  const uint8_t* start = msg->m_data + msg->m_read;
  uint32_t left = msg->m_read < msg->m_size ? msg->m_size - msg->m_read : 0;
  const void* zero = left ? memchr(start, 0, left) : nullptr;
  if (!zero) {
    msg->m_read = msg->m_size + 1;
    return;
  }
  uint32_t length = uint32_t(static_cast<const uint8_t*>(zero) - start);
  uint32_t kept = length < size - 1 ? length : size - 1;
  memcpy(out, start, kept);
  out[kept] = 0;
  msg->m_read += length + 1;
}

void FriendListSend(uint32_t opcode, const char* text) {
  WDataStore msg;
  msg.Put32(opcode);
  if (text) msg.PutString(text);
  msg.Finalize();
  ClientServices_SendMessage(&msg);
}

void FriendListSendGuid(uint32_t opcode, uint64_t guid) {
  WDataStore msg;
  msg.Put32(opcode).Put64(guid);
  msg.Finalize();
  ClientServices_SendMessage(&msg);
}

void FriendListInitialize() {
  if (g_friendList) return;
  // The zeroed block is a valid empty list: guids of 0 are free slots, names are null and no
  // lookups are pending.
  g_friendList = static_cast<FriendList*>(SMemAlloc(sizeof(FriendList), __FILE__, __LINE__, SMEM_FLAG_ZERO));
  ClientServices_SetMessageHandler(SMSG_WHO, WhoHandleWho, nullptr);
  ClientServices_SetMessageHandler(SMSG_WHOIS, WhoHandleWhois, nullptr);
  ClientServices_SetMessageHandler(SMSG_RWHOIS, WhoHandleRWhois, nullptr);
  ClientServices_SetMessageHandler(SMSG_FRIEND_LIST, FriendListHandleFriendList, nullptr);
  ClientServices_SetMessageHandler(SMSG_FRIEND_STATUS, FriendListHandleFriendStatus, nullptr);
  ClientServices_SetMessageHandler(SMSG_IGNORE_LIST, FriendListHandleIgnoreList, nullptr);
  WhoListRegisterCommand();
  WhoListReset();
}

void FriendListShutdown() {
  if (!g_friendList) return;
  // Handlers go first, so that no further message starts a lookup while the list is taken down.
  for (NETMESSAGE id : kHandled) ClientServices_ClearMessageHandler(id);
  WhoListUnregisterCommand();
  // The name cache would otherwise answer into a list that is gone.
  for (uint32_t i = 0; i < s_lookups.Count(); ++i)
    g_nameCache.CancelCallback(s_lookups[i].guid, s_lookups[i].callback, s_lookups[i].error);
  s_lookups.SetCount(0);
  // The names are separate allocations and would leak if only the list were freed.
  for (FRIEND_INFO& f : g_friendList->m_friends) SetName(&f, nullptr);
  SMemFree(g_friendList, __FILE__, __LINE__, 0);
  g_friendList = nullptr;
}

bool FriendListIsIgnored(uint64_t guid) {
  // Free slots hold 0, so a guid of 0 would otherwise count as ignored.
  if (!guid || !g_friendList) return false;
  for (uint64_t ignored : g_friendList->m_ignore)
    if (ignored == guid) return true;
  return false;
}

int32_t FriendListHandleFriendList(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  // Entries are collected here first, so a damaged message leaves the current list as it was.
  struct Entry {
    uint64_t guid;
    uint8_t status;
    uint32_t area, level, classId;
  } entries[FRIEND_LIST_MAX];
  uint8_t count = 0;
  msg->Get8(count);
  // The count comes from the server, so the loop also stops once a read has gone past the end.
  for (uint32_t i = 0; i < count && msg->m_read <= msg->m_size; ++i) {
    Entry e = {};
    msg->Get64(e.guid).Get8(e.status);
    // Area, level and class follow only for a friend who is online: an entry takes 9 bytes offline
    // and 21 online.
    if (e.status) msg->Get32(e.area).Get32(e.level).Get32(e.classId);
    // Entries beyond the limit are still read, so that the length check below holds: of 60
    // entries, 50 are kept.
    if (i < FRIEND_LIST_MAX) entries[i] = e;
  }
  if (!msg->IsRead()) {
    Dropped("SMSG_FRIEND_LIST", msg->m_size);
    msg->m_read = msg->m_size;
    return 1;
  }
  if (!g_friendList) return 1;
  for (FRIEND_INFO& f : g_friendList->m_friends) ClearFriend(&f);
  uint32_t kept = count < FRIEND_LIST_MAX ? count : FRIEND_LIST_MAX;
  for (uint32_t i = 0; i < kept; ++i) {
    FRIEND_INFO& f = g_friendList->m_friends[i];
    f.guid = entries[i].guid;
    f.online = entries[i].status ? 1 : 0;
    f.area = entries[i].area;
    f.level = entries[i].level;
    f.classId = entries[i].classId;
    if (const char* name = LookUp(f.guid, FriendNameCallback, GAME_ERROR_NONE))
      SetName(&f, name);
    else
      ++g_friendList->m_pendingFriendNames;
  }
  // With every name cached no callback will come, so the sort happens here.
  if (g_friendList->m_pendingFriendNames == 0) SortFriends();
  return 1;
}

int32_t FriendListHandleIgnoreList(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  uint64_t guids[IGNORE_LIST_MAX];
  uint8_t count = 0;
  msg->Get8(count);
  // Refused before any guid is read, because the local array has room for no more than the limit.
  if (count > IGNORE_LIST_MAX) {
    NetConnectionLogRepeating("SMSG_IGNORE_LIST of %u entries, more than %u: dropped", count, IGNORE_LIST_MAX);
    msg->m_read = msg->m_size;
    return 1;
  }
  for (uint32_t i = 0; i < count; ++i) msg->Get64(guids[i]);
  if (!msg->IsRead()) {
    Dropped("SMSG_IGNORE_LIST", msg->m_size);
    msg->m_read = msg->m_size;
    return 1;
  }
  if (!g_friendList) return 1;
  memset(g_friendList->m_ignore, 0, sizeof(g_friendList->m_ignore));
  for (uint32_t i = 0; i < count; ++i) {
    g_friendList->m_ignore[i] = guids[i];
    // Only the guid is stored; the lookup brings the name into the cache for SortIgnores.
    if (!LookUp(guids[i], IgnoreNameCallback, GAME_ERROR_NONE)) ++g_friendList->m_pendingIgnoreNames;
  }
  if (g_friendList->m_pendingIgnoreNames == 0) SortIgnores();
  return 1;
}

int32_t FriendListHandleFriendStatus(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  uint8_t result = 0;
  uint64_t guid = 0;
  uint32_t area = 0, level = 0, classId = 0;
  msg->Get8(result).Get64(guid);
  // Only results 2 and 6, a friend online and a friend added online, carry area, level and class.
  if (result == 2 || result == 6) msg->Get32(area).Get32(level).Get32(classId);
  if (!msg->IsRead()) {
    Dropped("SMSG_FRIEND_STATUS", msg->m_size);
    msg->m_read = msg->m_size;
    return 1;
  }
  if (!g_friendList) return 1;
  // Indexed by the result code, so the order is fixed: 3 gives ERR_FRIEND_OFFLINE_S and 16 gives
  // ERR_IGNORE_REMOVED_S. Codes from 17 up fall back to ERR_FRIEND_ERROR.
  static const uint32_t kErrors[] = {
      ERR_FRIEND_DB_ERROR,      ERR_FRIEND_LIST_FULL, ERR_FRIEND_ONLINE_S, ERR_FRIEND_OFFLINE_S, ERR_FRIEND_NOT_FOUND,
      ERR_FRIEND_REMOVED_S,     ERR_FRIEND_ADDED_S,   ERR_FRIEND_ADDED_S,  ERR_FRIEND_ALREADY_S, ERR_FRIEND_SELF,
      ERR_FRIEND_WRONG_FACTION, ERR_IGNORE_FULL,      ERR_IGNORE_SELF,     ERR_IGNORE_NOT_FOUND, ERR_IGNORE_ALREADY_S,
      ERR_IGNORE_ADDED_S,       ERR_IGNORE_REMOVED_S};
  uint32_t error = result < sizeof(kErrors) / sizeof(kErrors[0]) ? kErrors[result] : ERR_FRIEND_ERROR;
  FRIEND_INFO* f = nullptr;
  switch (result) {
    case 2:
    case 6:
      // Result 2 updates only a friend already listed, while 6 may take a new record. With no
      // record to use, the message is still shown.
      f = result == 2 ? FindFriend(guid) : AddFriendRecord(guid);
      if (f) {
        f->area = area;
        f->level = level;
        f->classId = classId;
        f->online = 1;
      }
      break;
    case 3:
    case 7:
      f = result == 3 ? FindFriend(guid) : AddFriendRecord(guid);
      if (f) f->online = 0;
      break;
    case 5:
      if (FRIEND_INFO* gone = FindFriend(guid)) ClearFriend(gone);
      break;
    case 8: AddFriendRecord(guid); break;
    // Nothing changes, but the message needs the name, so this must not fall into the default
    // case.
    case 14: break;
    case 15:
      // Takes the first free slot; when all are in use the guid is not stored.
      for (uint64_t& slot : g_friendList->m_ignore) {
        if (slot) continue;
        slot = guid;
        break;
      }
      break;
    case 16:
      for (uint64_t& slot : g_friendList->m_ignore)
        if (slot == guid) slot = 0;
      break;
    default:
      // Results with nothing to change are shown at once, without a name.
      FriendListShowError(error, nullptr);
      return 1;
  }
  // Results 11 to 13 also concern the ignore list, but they have already returned through the
  // default case.
  bool ignore = result >= 14;
  const char* name = LookUp(guid, ignore ? IgnoreNameCallback : FriendNameCallback, error);
  // The sort and the message wait for the callback, which receives the error code chosen above.
  if (!name) {
    ++(ignore ? g_friendList->m_pendingIgnoreNames : g_friendList->m_pendingFriendNames);
    return 1;
  }
  if ((result == 6 || result == 7) && (f = FindFriend(guid))) SetName(f, name);
  ignore ? SortIgnores() : SortFriends();
  FriendListShowError(error, name);
  return 1;
}
