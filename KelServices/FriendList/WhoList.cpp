// The who list: the filter text parsed into a request, the server's matches kept
// and sorted, printed into the chat for small results; and the whois lookups, whose
// answers go to the console.
#include <algorithm>
#include <cstring>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "DBClient.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "FrameXMLValues.h"
#include "FriendList/FriendListInternal.h"
#include "Net/Opcodes.h"
#include "SLog.h"
#include "SStr.h"
#include "SStrPos.h"
#include "SUni.h"
#include "WDataStore.h"

namespace {

// Turns a typed filter into a who request and keeps the server's answer for the scripts. SendWho
// parses the text into a WhoRequest and sends it; WhoHandleWho later checks the whole answer
// before replacing the stored results, then prints a small one into the chat or signals the
// interface. The results, their counts, the sort order and the chat switch are file-level state
// shared by the handler and the script functions. WhoListReset must set the sort order before
// SortWho can find its keys. The whois handlers store nothing and write straight to the console.
constexpr uint32_t WHO_RESULTS_MAX = 50;
constexpr uint32_t WHO_MAX_ZONES = 10;
constexpr uint32_t WHO_MAX_WORDS = 4;
constexpr uint32_t WHO_NUM_KEYS = 7;
constexpr uint32_t WHO_MIN_RESULT_BYTES = 2 + 5 * 4;  // two empty strings, five numbers

// The order of these values is also the initial sort priority, because WhoListReset places key i
// at position i.
enum WhoKey : uint32_t { KEY_ZONE, KEY_LEVEL, KEY_CLASS, KEY_GROUP, KEY_NAME, KEY_RACE, KEY_GUILD };

// Plain data, copied whole with memcpy. Longer texts are cut to fit: 47 bytes of name and 95 of
// guild, plus the zero.
struct WHO_INFO {
  char name[48];
  char guild[96];
  uint32_t level;
  uint32_t race;
  uint32_t classId;
  uint32_t zone;
  uint32_t group;
};

struct SortPair {
  uint32_t key;
  bool descending;
};

WHO_INFO s_whoResults[WHO_RESULTS_MAX];
// Entries of s_whoResults in use, at most WHO_RESULTS_MAX.
uint32_t s_whoCount = 0;
// The total as the server states it, which may exceed the number of results kept.
uint32_t s_whoTotal = 0;
// When set, answers of any size go to the interface instead of the chat.
bool s_whoToUI = false;
// Sort keys from most to least significant, each present once after WhoListReset. Before that
// every entry is zero and reads as KEY_ZONE.
SortPair s_whoSort[WHO_NUM_KEYS];

const char* GroupText(uint32_t group) {
  // Values above 2 have no name: they read as not grouped.
  return group == 1 ? "yes" : group == 2 ? "looking" : "no";
}

// Compares the localised names of two rows; 0 and false when either row is missing.
template <class Table>
bool CompareNames(const Table& table, uint32_t a, uint32_t b, int* order, const char* (*name)(uint32_t)) {
  // Checked here because the name functions return the "unknown" text for a missing row, which
  // would otherwise be sorted as if it were a name.
  if (!table.GetRecord(int32_t(a)) || !table.GetRecord(int32_t(b))) return false;
  *order = SStrCmpI(name(a), name(b));
  return true;
}

// Passes no parent lookup, so the row's own name is used; GetFriendInfo asks for the parent's.
const char* ZoneName(uint32_t id) { return FriendListAreaName(id, false); }

int CompareResults(const WHO_INFO& a, const WHO_INFO& b) {
  // The first key that tells the two apart decides. With zone before level, two players in the
  // same zone are ordered by level, and a descending flag turns round its own key alone.
  for (const SortPair& pair : s_whoSort) {
    int order = 0;
    switch (pair.key) {
      case KEY_ZONE:
        // The continue applies to the loop, not the switch: a key that cannot be compared is
        // skipped and the next one is tried.
        if (!CompareNames(g_areaTableDB, a.zone, b.zone, &order, ZoneName)) continue;
        break;
      case KEY_CLASS:
        if (!CompareNames(g_chrClassesDB, a.classId, b.classId, &order, FriendListClassName)) continue;
        break;
      case KEY_RACE:
        if (!CompareNames(g_chrRacesDB, a.race, b.race, &order, FriendListRaceName)) continue;
        break;
      case KEY_NAME: order = SStrCmpI(a.name, b.name); break;
      case KEY_GUILD: order = SStrCmpI(a.guild, b.guild); break;
      // Compared instead of subtracted, since the difference of two unsigned values would wrap: 1
      // - 2 gives a huge number.
      case KEY_LEVEL: order = a.level < b.level ? -1 : a.level > b.level; break;
      case KEY_GROUP: order = a.group < b.group ? -1 : a.group > b.group; break;
      default: continue;
    }
    if (order) return pair.descending ? -order : order;
  }
  return 0;
}

void SortResults() {
  // Stable, so players equal under every key keep the order they had before.
  std::stable_sort(s_whoResults, s_whoResults + s_whoCount,
                   [](const WHO_INFO& a, const WHO_INFO& b) { return CompareResults(a, b) < 0; });
}

bool StartsWithNoCase(const char* text, const char* prefix) {
  // An empty prefix matches nothing; otherwise a tag with an empty text would claim every word.
  uint32_t n = uint32_t(strlen(prefix));
  return n && SStrCmpI(text, prefix, n) == 0;
}

bool ContainsNoCase(const char* haystack, const char* needle) { return SStrStrI(haystack, needle) != nullptr; }

// The defaults filter nothing out: levels 0 to 100, all mask bits set, no zones and no words.
// zoneTag tells a filter without a zone from one whose zone matched nothing.
struct WhoRequest {
  uint32_t minLevel = 0;
  uint32_t maxLevel = 100;
  char name[48] = {};
  char guild[48] = {};
  uint32_t raceMask = 0xFFFFFFFFu;
  uint32_t classMask = 0xFFFFFFFFu;
  uint32_t zones[WHO_MAX_ZONES] = {};
  uint32_t zoneCount = 0;
  bool zoneTag = false;
  char words[WHO_MAX_WORDS][128] = {};
  uint32_t wordCount = 0;
};

template <class Table, class Rec>
void AddMask(const Table& table, const char* value, uint32_t* mask, const char* (*name)(uint32_t)) {
  // The first tag replaces "all" with an empty set; further tags of the same kind add to it. A
  // value matching no row leaves the mask at 0.
  if (*mask == 0xFFFFFFFFu) *mask = 0;
  for (int32_t i = 0; i < table.GetNumRecords(); ++i) {
    const Rec* row = table.GetRecordByIndex(i);
    // The bit is the row's id: matches with ids 1 and 3 give 0x0A.
    if (row && ContainsNoCase(name(uint32_t(row->m_ID)), value)) *mask |= 1u << (uint32_t(row->m_ID) % 32);
  }
}

// Classifies one word of the filter; false once the fourth free word is in.
bool TakeWord(WhoRequest* r, const char* word) {
  // The position in this array selects the case in the switch below, so the two must change
  // together. The tag texts are localised and are compared ignoring case.
  const char* tags[] = {"WHO_TAG_NAME", "WHO_TAG_GUILD", "WHO_TAG_ZONE", "WHO_TAG_RACE", "WHO_TAG_CLASS"};
  for (uint32_t t = 0; t < 5; ++t) {
    const char* tag = FrameScript_GetText(tags[t], -1, 0);
    if (!StartsWithNoCase(word, tag)) continue;
    const char* value = word + strlen(tag);
    switch (t) {
      case 0: SStrCopy(r->name, value, sizeof(r->name)); break;
      case 1: SStrCopy(r->guild, value, sizeof(r->guild)); break;
      case 2:
        r->zoneTag = true;
        // Stops at WHO_MAX_ZONES to stay inside the array. Several zone tags add up, while a
        // second name or guild tag overwrites the first.
        for (int32_t i = 0; i < g_areaTableDB.GetNumRecords() && r->zoneCount < WHO_MAX_ZONES; ++i) {
          const AreaTableRec* row = g_areaTableDB.GetRecordByIndex(i);
          if (row && row->m_col2 == 0 && ContainsNoCase(ZoneName(uint32_t(row->m_ID)), value))
            r->zones[r->zoneCount++] = uint32_t(row->m_ID);
        }
        break;
      case 3:
        AddMask<decltype(g_chrRacesDB), ChrRacesRec>(g_chrRacesDB, value, &r->raceMask, FriendListRaceName);
        break;
      case 4:
        AddMask<decltype(g_chrClassesDB), ChrClassesRec>(g_chrClassesDB, value, &r->classMask, FriendListClassName);
        break;
    }
    return true;
  }
  const char* p = word;
  if (*p >= '0' && *p <= '9') {
    uint32_t n = 0;
    // Digits stop being added once n reaches 100000, which prevents overflow: "1234567" gives
    // 123456.
    for (; *p >= '0' && *p <= '9'; ++p) n = n < 100000 ? n * 10 + uint32_t(*p - '0') : n;
    // "60" asks for level 60 alone, "10-20" for 10 to 20, and "10-" for 10 up to 100. Anything
    // after the digits other than a dash is ignored.
    r->minLevel = r->maxLevel = n;
    if (*p == '-') {
      r->maxLevel = 100;
      if (p[1] >= '0' && p[1] <= '9') r->maxLevel = SStrToUnsigned(p + 1);
    }
    return true;
  }
  // "-20" sets the upper limit alone and leaves the lower one as it was.
  if (p[0] == '-' && p[1] >= '0' && p[1] <= '9') {
    r->maxLevel = SStrToUnsigned(p + 1);
    return true;
  }
  // The index stays in range because ParseFilter stops at the first false, which is returned when
  // the fourth slot is filled.
  SStrCopy(r->words[r->wordCount++], word, sizeof(r->words[0]));
  return r->wordCount < WHO_MAX_WORDS;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void ParseFilter(const char* filter, WhoRequest* r) {
  // Room for 127 bytes of filter, the blank appended below and the zero.
  char text[129];
  SStrCopy(text, filter, 128);
  // The trailing blank closes the last word; without it that word would meet the end of the text
  // and be dropped.
  SStrAppend(text, " ", sizeof(text));
  const char* p = text;
  while (IsBlank(*p)) ++p;
  for (;;) {
    char word[128];
    uint32_t n = 0;
    bool quoted = false;
    for (;;) {
      if (!*p) return;  // the text ended inside a word: it is dropped
      // Quotes are removed and merely switch whether blanks split words, so a"b c"d becomes the
      // single word ab cd. An unclosed quote swallows the final blank, and its word is lost.
      if (*p == '"') {
        quoted = !quoted;
        ++p;
        continue;
      }
      if (!quoted && IsBlank(*p)) break;
      uint32_t bytes = 0;
      // A sequence cut by the end of the text ends the parse.
      if (SUniDecodeUTF8Char(reinterpret_cast<const uint8_t*>(p), &bytes) == 0xFFFFFFFFu) return;
      // At least one byte must be consumed, or the loop would never end.
      if (bytes == 0) bytes = 1;
      // Bytes beyond the 127 that fit are skipped but still consumed, so a long word is cut and
      // not split in two.
      for (uint32_t i = 0; i < bytes; ++i)
        if (n + 1 < sizeof(word)) word[n++] = p[i];
      p += bytes;
    }
    word[n] = 0;
    // After the fourth free word the rest of the filter is ignored, tags and levels included.
    if (!TakeWord(r, word)) return;
    while (IsBlank(*p)) ++p;
    if (!*p) return;
  }
}

// A line from a localised format and the arguments kinds names; a format that would
// take other arguments is shown as it stands.
template <class... Args>
void FormatLine(char* out, uint32_t size, const char* key, const char* kinds, Args... args) {
  // The kinds string must follow the order of the arguments: "SISSS" is a text, a number and three
  // texts. The check matters because the format comes from localised data and not from the code.
  const char* format = FrameScript_GetText(key, -1, 0);
  if (SStrPosCheckArgs(format, kinds))
    SStrPosPrintf(out, size, format, args...);
  else
    SStrCopy(out, format, size);
}

void ChatLine(const char* text) {
  if (g_friendListHooks.addChatMessage) g_friendListHooks.addChatMessage(text, WHO_CHAT_TYPE);
}

int32_t WhoisCommand(const char* command, const char* arguments) {
  // A missing argument is sent as empty text. The answer arrives later in WhoHandleWhois.
  FriendListSend(CMSG_WHOIS, arguments ? arguments : "");
  return 1;
}

}  // namespace

void WhoListReset() {
  // Every key ascending, in the order of the enum; stored results are left as they are.
  for (uint32_t i = 0; i < WHO_NUM_KEYS; ++i) s_whoSort[i] = {i, false};
}

void WhoListRegisterCommand() {
  ConsoleCommandRegister("whois", WhoisCommand, CATEGORY_GAME,
                         "Ask the server to do an account/real name lookup on a character name");
}

void WhoListUnregisterCommand() { ConsoleCommandUnregister("whois"); }

int Script_SendWho(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: SendWho(\"filter\")");
  if (!g_friendList) return 0;
  WhoRequest r;
  ParseFilter(FrameScriptApi_ToString(L, 1), &r);
  // The zones start zeroed, so raising the count to 1 sends zone 0. A count of 0 would look the
  // same as a filter that named no zone.
  if (r.zoneTag && r.zoneCount == 0) r.zoneCount = 1;  // zone 0: no zone matched
  WDataStore msg;
  // Each list is preceded by its count, and the order of the fields is what the server reads.
  msg.Put32(uint32_t(CMSG_WHO)).Put32(r.minLevel).Put32(r.maxLevel).PutString(r.name).PutString(r.guild);
  msg.Put32(r.raceMask).Put32(r.classMask).Put32(r.zoneCount);
  for (uint32_t i = 0; i < r.zoneCount; ++i) msg.Put32(r.zones[i]);
  msg.Put32(r.wordCount);
  for (uint32_t i = 0; i < r.wordCount; ++i) msg.PutString(r.words[i]);
  msg.Finalize();
  ClientServices_SendMessage(&msg);
  return 0;
}

int Script_GetNumWhoResults(lua_State* L) {
  // Two values, the results kept and the server's total; for example 50 and 120.
  FrameScriptApi_PushNumber(L, s_whoCount);
  FrameScriptApi_PushNumber(L, s_whoTotal);
  return 2;
}

int Script_GetWhoInfo(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: GetWhoInfo(index)");
  int32_t index = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1));
  // Seven values are pushed here too, with 0 as the level so that scripts can still compare it as
  // a number.
  if (index < 1 || uint32_t(index) > s_whoCount) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 0);
    for (int i = 0; i < 4; ++i) FrameScriptApi_PushNil(L);
    return 7;
  }
  const WHO_INFO& w = s_whoResults[index - 1];
  FrameScriptApi_PushString(L, w.name);
  FrameScriptApi_PushString(L, w.guild);
  FrameScriptApi_PushNumber(L, w.level);
  FrameScriptApi_PushString(L, FriendListRaceName(w.race));
  FrameScriptApi_PushString(L, FriendListClassName(w.classId));
  FrameScriptApi_PushString(L, ZoneName(w.zone));
  FrameScriptApi_PushString(L, GroupText(w.group));
  return 7;
}

int Script_SetWhoToUI(lua_State* L) {
  // Nil and 0 turn it off, and text is read as a boolean. The switch is consulted when an answer
  // arrives, so changing it does not affect results already stored.
  if (FrameScriptApi_IsNil(L, 1))
    s_whoToUI = false;
  else if (FrameScriptApi_IsNumber(L, 1))
    s_whoToUI = FrameScriptApi_ToNumber(L, 1) != 0;
  else
    s_whoToUI = FrameScriptApi_IsString(L, 1) && FrameXML_StringToBool(FrameScriptApi_ToString(L, 1));
  return 0;
}

int Script_SortWho(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usgae: SortWho(\"type\")");
  const char* type = FrameScriptApi_ToString(L, 1);
  static const struct {
    const char* name;
    uint32_t key;
  } kKeys[] = {{"name", KEY_NAME}, {"level", KEY_LEVEL}, {"class", KEY_CLASS}, {"group", KEY_GROUP},
               {"race", KEY_RACE}, {"zone", KEY_ZONE},   {"guild", KEY_GUILD}};
  // An unrecognised type sorts by name.
  uint32_t key = KEY_NAME;
  for (const auto& k : kKeys)
    if (!SStrCmpI(type, k.name)) key = k.key;
  uint32_t at = 0;
  while (at < WHO_NUM_KEYS && s_whoSort[at].key != key) ++at;
  // Asking for the leading key again reverses it. Another key moves to the front with the
  // direction it last had, and those before it shift down: from zone, level, class, asking for
  // class gives class, zone, level.
  if (at == 0) {
    s_whoSort[0].descending = !s_whoSort[0].descending;
  } else if (at < WHO_NUM_KEYS) {
    SortPair pair = s_whoSort[at];
    memmove(s_whoSort + 1, s_whoSort, at * sizeof(SortPair));
    s_whoSort[0] = pair;
  }
  // Sorted before the event, so scripts that react to it read the new order.
  SortResults();
  FrameScript_SignalEvent(EVENT_WHO_LIST_UPDATE);
  return 0;
}

int32_t WhoHandleWho(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  uint32_t count = 0;
  uint32_t total = 0;
  msg->Get32(count).Get32(total);
  // Bounded by the bytes the message holds, so a huge count cannot hold the client.
  uint32_t left = msg->m_read <= msg->m_size ? msg->m_size - msg->m_read : 0;
  // Dividing avoids the overflow that multiplying count could cause. With 100 bytes left, at most
  // 100 / 22 = 4 results are believed.
  if (msg->m_read > msg->m_size || count > left / WHO_MIN_RESULT_BYTES) {
    NetConnectionLogRepeating("SMSG_WHO of %u results in %u bytes: dropped", count, left);
    msg->m_read = msg->m_size;
    return 1;
  }
  // Filled locally first, so a message dropped further down leaves the previous results untouched.
  WHO_INFO results[WHO_RESULTS_MAX];
  for (uint32_t i = 0; i < count; ++i) {
    WHO_INFO w = {};
    FriendListReadText(msg, w.name, sizeof(w.name));
    FriendListReadText(msg, w.guild, sizeof(w.guild));
    msg->Get32(w.level).Get32(w.classId).Get32(w.race).Get32(w.zone).Get32(w.group);
    if (msg->m_read > msg->m_size) break;
    // Results past the fiftieth are read but not kept; they must be read for the check below to
    // find the end of the message.
    if (i < WHO_RESULTS_MAX) results[i] = w;
  }
  if (!msg->IsRead()) {
    NetConnectionLogRepeating("SMSG_WHO cut short or too long (%u bytes): dropped", msg->m_size);
    msg->m_read = msg->m_size;
    return 1;
  }
  s_whoCount = count < WHO_RESULTS_MAX ? count : WHO_RESULTS_MAX;
  s_whoTotal = total;
  memcpy(s_whoResults, results, s_whoCount * sizeof(WHO_INFO));
  // Decided by the number of results sent, not by the server's total.
  bool print = !s_whoToUI && count <= 3;
  // Runs before the sort, so chat lines appear in the order the server sent them.
  for (uint32_t i = 0; print && i < s_whoCount; ++i) {
    const WHO_INFO& w = s_whoResults[i];
    char line[256];
    if (w.guild[0])
      FormatLine(line, sizeof(line), "WHO_LIST_GUILD_FORMAT", "SISSSS", w.name, w.level, FriendListRaceName(w.race),
                 FriendListClassName(w.classId), w.guild, ZoneName(w.zone));
    else
      FormatLine(line, sizeof(line), "WHO_LIST_FORMAT", "SISSS", w.name, w.level, FriendListRaceName(w.race),
                 FriendListClassName(w.classId), ZoneName(w.zone));
    ChatLine(line);
  }
  SortResults();
  // The chat gets a closing count line, even for 0 results, and no event; otherwise the interface
  // gets the event and the chat nothing.
  if (print) {
    char line[256];
    FormatLine(line, sizeof(line), "WHO_NUM_RESULTS", "I", count);
    ChatLine(line);
  } else {
    FrameScript_SignalEvent(EVENT_WHO_LIST_UPDATE);
  }
  return 1;
}

int32_t WhoHandleWhois(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  char text[256];
  FriendListReadText(msg, text, sizeof(text));
  if (msg->m_read > msg->m_size) {
    NetConnectionLogRepeating("SMSG_WHOIS cut short (%u bytes): dropped", msg->m_size);
    return 1;
  }
  // Whatever follows the text is skipped, so the message counts as fully read.
  msg->m_read = msg->m_size;
  // Server text is data: never a format.
  ConsoleWrite(text, DEFAULT_COLOR);
  return 1;
}

int32_t WhoHandleRWhois(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  // Signed, because -1 reports a failed lookup.
  int32_t count = 0;
  msg->Get32(count);
  if (msg->m_read > msg->m_size) {
    NetConnectionLogRepeating("SMSG_RWHOIS cut short (%u bytes): dropped", msg->m_size);
    return 1;
  }
  if (count == -1) {
    ConsoleWrite("RWhoIs failed\n", ERROR_COLOR);
    return 1;
  }
  if (count <= 0) {
    ConsoleWrite("Not found\n", WARNING_COLOR);
    return 1;
  }
  // Read whole before anything is printed; every count is bounded by the bytes left.
  uint32_t start = msg->m_read;
  // This pass stores nothing: it walks the accounts to prove that the message is complete. A huge
  // account count is harmless to the loop, as reading past the end clears this flag.
  bool whole = true;
  for (int32_t a = 0; whole && a < count; ++a) {
    char name[64];
    uint32_t characters = 0, current = 0;
    FriendListReadText(msg, name, sizeof(name));
    msg->Get32(characters).Get32(current);
    // A count its bytes cannot hold ends the check even when the message ends here.
    whole = msg->m_read <= msg->m_size && characters <= msg->m_size - msg->m_read;
    for (uint32_t c = 0; whole && c < characters; ++c) {
      // The name buffer serves as scratch space here; the limit of 48 matches the buffer used when
      // printing.
      FriendListReadText(msg, name, 48);
      whole = msg->m_read <= msg->m_size;
    }
  }
  if (!whole || !msg->IsRead()) {
    NetConnectionLogRepeating("SMSG_RWHOIS cut short or too long (%u bytes): dropped", msg->m_size);
    msg->m_read = msg->m_size;
    return 1;
  }
  // Back to the first account for the printing pass, which needs no bounds checks of its own
  // because it reads the same bytes the same way.
  msg->m_read = start;
  for (int32_t a = 0; a < count; ++a) {
    char name[64];
    uint32_t characters = 0, current = 0;
    FriendListReadText(msg, name, sizeof(name));
    msg->Get32(characters).Get32(current);
    ConsoleWriteFormat("Account: %s\n", name);
    for (uint32_t c = 0; c < characters; ++c) {
      char character[48];
      FriendListReadText(msg, character, sizeof(character));
      // current is the 0-based position of the character to highlight; a value outside the list
      // highlights none.
      ConsoleWriteFormatColor("  %s\n", c == current ? WARNING_COLOR : DEFAULT_COLOR, character);
    }
  }
  return 1;
}
