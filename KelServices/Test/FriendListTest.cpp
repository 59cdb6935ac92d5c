/*
 * Tests the friend list, the ignore list and the who queries from both ends: hand-built server
 * messages go straight into the handlers, and Lua snippets call the script functions. Results are
 * read back from vectors that collect sent messages, errors, tutorials, chat lines and script
 * values. Names come from the name cache, so a test decides whether a name is known beforehand,
 * arrives later or is never found. The last test replaces the captured connection with a loopback
 * world server and polls until its answers have taken effect.
 */
#include "FriendList/FriendList.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientDBRead.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleCommand.h"
#include "DBCacheInstances.h"
#include "DBCacheNet.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "Net/Opcodes.h"
#include "NetClientDouble.h"
#include "TestClientDB.h"
#include "TestConsole.h"
#include "TestFiles.h"
#include "TestTempRoot.h"
#include "WorldLoopback.h"

namespace {

// The client services register console variables the console frees at the end.
const bool s_console = (ConsoleTestDestroyAtExit(), true);

using Bytes = std::vector<uint8_t>;

// The opcode is split from the body, so an R can start at the first field.
struct Sent {
  uint32_t opcode;
  Bytes body;
};
std::vector<Sent> g_sent;
std::vector<std::string> g_errors;  // "number argument"
std::vector<uint32_t> g_tutorials;
std::vector<std::string> g_chat;
std::vector<std::string> g_captured;

// A message begins with its opcode in four bytes, so it must hold at least those. The rest is
// copied, which lets a test look at it after the message is gone.
void Capture(const CDataStore* msg) {
  uint32_t opcode = 0;
  memcpy(&opcode, msg->m_data, 4);
  g_sent.push_back({opcode, Bytes(msg->m_data + 4, msg->m_data + msg->m_size)});
}

const FRIENDLISTHOOKS kHooks = {
    [](uint32_t error, const char* argument) {
      // An error without an argument is stored as its number alone, such as "249"; with one it
      // reads "252 Ann".
      g_errors.push_back(std::to_string(error) + (argument ? std::string(" ") + argument : ""));
    },
    [](uint32_t tutorial) { g_tutorials.push_back(tutorial); },
    [](const char* text, uint32_t type) { g_chat.push_back(std::to_string(type) + " " + text); },
};

// Capture(...) stores every argument as text ("nil" for nil).
int ScriptCapture(lua_State* L) {
  std::string line;
  for (int i = 1; i <= FrameScriptApi_GetTop(L); ++i) {
    if (i > 1) line += ",";
    line += FrameScriptApi_IsNil(L, i) ? "nil" : FrameScriptApi_ToString(L, i);
  }
  g_captured.push_back(line);
  return 0;
}

template <class Rec>
void Load(KelClientDB<Rec>& table, const dbtest::KdbcWriter& w) {
  // The buffer has to live until LoadFrom returns, because the file object is built over it.
  Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table.LoadFrom(&file));
}

// A row of ChrClasses or ChrRaces with its name in every locale slot.
dbtest::KdbcWriter& NamedRow(dbtest::KdbcWriter& w, const char* kinds, int32_t id, int nameColumn,
                             const std::string& name, int parentColumn = -1, int32_t parent = 0) {
  w.Row();
  // kinds has one character for each column. Column 0 takes the id, the eight columns from
  // nameColumn take the name, and the rest become empty strings or zeros. With nameColumn 5 the
  // name fills columns 5 to 12. The default parentColumn of -1 matches no column.
  for (int c = 0; kinds[c]; ++c) {
    if (c == 0)
      w.I32(id);
    else if (c >= nameColumn && c < nameColumn + 8)
      w.Str(name);
    else if (kinds[c] == 's')
      w.Str("");
    else
      w.I32(c == parentColumn ? parent : 0);
  }
  return w;
}

// The tables are globals that stay filled from test to test, so later calls return at once. The
// flag is set before loading, so a load that fails is not tried again.
void LoadTablesOnce() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter classes(ChrClassesRec::kColumnKinds);
  NamedRow(classes, ChrClassesRec::kColumnKinds, 1, 5, "Warrior");
  NamedRow(classes, ChrClassesRec::kColumnKinds, 2, 5, "Paladin");
  Load(g_chrClassesDB, classes);
  dbtest::KdbcWriter races(ChrRacesRec::kColumnKinds);
  NamedRow(races, ChrRacesRec::kColumnKinds, 1, 17, "Human");
  NamedRow(races, ChrRacesRec::kColumnKinds, 2, 17, "Orc");
  Load(g_chrRacesDB, races);
  dbtest::KdbcWriter areas(AreaTableRec::kColumnKinds);
  NamedRow(areas, AreaTableRec::kColumnKinds, 12, 11, "Elwynn Forest");
  // Goldshire names area 12 as its parent. Friends are placed in area 87 by the messages below,
  // and the scripts are expected to show "Elwynn Forest", which proves the step up to the parent.
  NamedRow(areas, AreaTableRec::kColumnKinds, 87, 11, "Goldshire", 2, 12);
  NamedRow(areas, AreaTableRec::kColumnKinds, 1519, 11, "Stormwind City");
  Load(g_areaTableDB, areas);
}

// Never reset, so names cached by one test cannot answer for the GUIDs of another. The first one
// handed out is 1001.
uint64_t g_nextGuid = 1000;

// A GUID whose name the cache holds.
uint64_t Named(const char* name) {
  uint64_t guid = ++g_nextGuid;
  // The record is zeroed first, and strcpy needs a name that fits m_name with its terminator. With
  // the record in the cache, a later lookup needs no query to the server.
  NameCache record = {};
  strcpy(record.m_name, name);
  record.m_guid = guid;
  g_nameCache.AddRecord(&record, guid);
  return guid;
}

// Plays the server's reply to a name query. Lookups waiting for the GUID are finished from inside
// this call, so tests can check the effects right after it. A null name stands for a character the
// server does not know.
void Answer(uint64_t guid, const char* name) {
  if (!name) {
    g_nameCache.RecordNotFound(guid);
    return;
  }
  NameCache record = {};
  strcpy(record.m_name, name);
  record.m_guid = guid;
  g_nameCache.AddRecord(&record, guid);
}

// Turns bytes into a message ready for a handler. Finalize ends the writing, and the read position
// is then set to the front so that the handler begins at the first field.
class Message : public CDataStore {
public:
  explicit Message(const Bytes& bytes) {
    if (!bytes.empty()) PutData(bytes.data(), uint32_t(bytes.size()));
    Finalize();
    m_read = 0;
  }
};

// Builds message bodies; each call returns the object, so fields are chained in wire order.
// Numbers go out low byte first, and strings end with a zero byte.
struct W {
  Bytes b;
  W& u8(uint8_t v) { return b.push_back(v), *this; }
  W& u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  // The low half comes first: 0x100000012 becomes 12 00 00 00 01 00 00 00.
  W& u64(uint64_t v) { return u32(uint32_t(v)).u32(uint32_t(v >> 32)); }
  W& str(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
    return *this;
  }
};

// A reader of a sent message's body.
struct R {
  // A reference, so the sent message must outlive the reader. The reads do not look for the end,
  // so they have to follow the layout the message was written in.
  const Bytes& b;
  size_t at = 0;
  uint32_t u32() {
    uint32_t v = 0;
    memcpy(&v, &b[at], 4);
    at += 4;
    return v;
  }
  std::string str() {
    std::string s(reinterpret_cast<const char*>(&b[at]));
    // Steps over the terminator too, so an empty string still advances by one byte.
    at += s.size() + 1;
    return s;
  }
};

class FriendListTest : public ::testing::Test {
protected:
  void SetUp() override {
    (void)sfiletest::Root();
    LoadTablesOnce();
    FrameScript_Initialize();
    // Static, because the event table is given pointers into these strings. The pointers are
    // rebuilt for each test, and an event without a name gets a null pointer.
    static std::vector<std::string> names(361, "");
    static std::vector<const char*> pointers;
    names[EVENT_FRIENDLIST_UPDATE] = "FRIENDLIST_UPDATE";
    names[EVENT_IGNORELIST_UPDATE] = "IGNORELIST_UPDATE";
    names[EVENT_WHO_LIST_UPDATE] = "WHO_LIST_UPDATE";
    pointers.clear();
    for (auto& n : names) pointers.push_back(n.empty() ? nullptr : n.c_str());
    FrameScript_SetEventNames(pointers.data(), uint32_t(pointers.size()));
    FrameScript_RegisterFunction("Capture", ScriptCapture);
    // The display texts the code under test looks up as Lua globals. _ERRORMESSAGE sends script
    // errors to Capture, so a failing script shows up as a captured line starting with "error: ".
    ASSERT_EQ(FrameScript_ExecuteText(
                  "UNKNOWN = 'Unknown' WHO_TAG_NAME = 'n-' WHO_TAG_GUILD = 'g-' WHO_TAG_ZONE = 'z-' "
                  "WHO_TAG_RACE = 'r-' WHO_TAG_CLASS = 'c-' WHO_LIST_FORMAT = '%s: Level %d %s %s - %s' "
                  "WHO_LIST_GUILD_FORMAT = '%s: Level %d %s %s <%s> - %s' WHO_NUM_RESULTS = '%d player(s) total' "
                  "function _ERRORMESSAGE(m) Capture('error: ' .. m) end",
                  "setup"),
              1);
    ClientServices_Initialize(nullptr);
    // The name cache asks for the names it lacks over the world connection.
    const DBCACHEHOOKS link = {ClientServices_SendMessage, ClientServices_SetMessageHandler,
                               ClientServices_ClearMessageHandler};
    DBCacheSetHooks(&link);
    NETCLIENTDOUBLE net = {};
    // Outgoing messages end in g_sent instead of a connection.
    net.send = Capture;
    NetClientDoubleSet(&net);
    FriendListSetHooks(&kHooks);
    dbtest::CaptureConsole();
    FriendListInitialize();
    FriendListRegisterScriptFunctions();
    // Cleared last, so whatever the setup itself sends or reports does not count in a test.
    g_sent.clear();
    g_errors.clear();
    g_tutorials.clear();
    g_chat.clear();
    g_captured.clear();
  }
  // Runs roughly backwards through SetUp: the script functions are removed while the Lua state
  // still exists, and the state goes last.
  void TearDown() override {
    FriendListUnregisterScriptFunctions();
    FriendListShutdown();
    FriendListSetHooks(nullptr);
    NetClientDoubleSet(nullptr);
    DBCacheSetHooks(nullptr);
    ClientServices_Destroy();
    FrameScript_Destroy();
  }
  // The result is not checked; an error in the code is seen through the captured "error: " line.
  static void Run(const std::string& code) { FrameScript_ExecuteText(code.c_str(), "test"); }
  static std::string Last() { return g_captured.empty() ? "" : g_captured.back(); }
  // The body is a one-byte count, then a GUID and an online byte for each friend. Just the online
  // ones carry area, level and class, here 87, 60 and 1, which scripts show as Elwynn Forest, 60
  // and Warrior.
  static void FriendListMessage(const std::vector<std::pair<uint64_t, bool>>& friends) {
    W w;
    w.u8(uint8_t(friends.size()));
    for (auto& f : friends) {
      w.u64(f.first).u8(f.second ? 1 : 0);
      if (f.second) w.u32(87).u32(60).u32(1);
    }
    Message msg(w.b);
    FriendListHandleFriendList(nullptr, SMSG_FRIEND_LIST, 0, &msg);
  }
  static void Status(uint8_t result, uint64_t guid) {
    W w;
    w.u8(result).u64(guid);
    // Results 2 and 6 bring a friend online, so they alone are followed by area, level and class.
    // The other results end after the GUID.
    if (result == 2 || result == 6) w.u32(87).u32(42).u32(2);
    Message msg(w.b);
    FriendListHandleFriendStatus(nullptr, SMSG_FRIEND_STATUS, 0, &msg);
  }
  // A count of -1 announces the true number. A larger one makes a message that promises more GUIDs
  // than it holds.
  static void IgnoreList(const std::vector<uint64_t>& guids, int count = -1) {
    W w;
    w.u8(uint8_t(count < 0 ? guids.size() : size_t(count)));
    for (uint64_t g : guids) w.u64(g);
    Message msg(w.b);
    FriendListHandleIgnoreList(nullptr, SMSG_IGNORE_LIST, 0, &msg);
  }
};

TEST_F(FriendListTest, StatusResultsShowTheirErrors) {
  struct {
    uint8_t result;
    std::string shown;  // with the cached name "Ann" where the error has one
  } cases[] = {
      {0, "249"},     {1, "250"},     {2, "252 Ann"},  {3, "253 Ann"},  {4, "254"},      {5, "256 Ann"},
      {6, "251 Ann"}, {7, "251 Ann"}, {8, "258 Ann"},  {9, "259"},      {10, "255"},     {11, "260"},
      {12, "261"},    {13, "262"},    {14, "263 Ann"}, {15, "264 Ann"}, {16, "265 Ann"}, {99, "257"},
  };
  // With the name cached the error appears within the call; otherwise it would wait for the name,
  // and the check for one error would fail. The rows share one list, so each starts from the state
  // the rows before it left.
  uint64_t ann = Named("Ann");
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.result));
    g_errors.clear();
    Status(c.result, ann);
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0], c.shown);
  }
  // 6 added Ann online, 7 took her offline, 8 kept her; 5 removed her; 15 ignored, 16 not.
  EXPECT_FALSE(FriendListIsIgnored(ann));
  Status(6, ann);
  Run("Capture(GetNumFriends(), GetFriendInfo(1))");
  EXPECT_EQ(Last(), "1,Ann,42,Paladin,Elwynn Forest,1");
  Status(15, ann);
  EXPECT_TRUE(FriendListIsIgnored(ann));
  // GUID 0 must not count as ignored, even while the list has an entry.
  EXPECT_FALSE(FriendListIsIgnored(0));
}

TEST_F(FriendListTest, NamesThatArriveLaterFinishTheJob) {
  uint64_t bob = ++g_nextGuid;
  Status(6, bob);
  // The error needs the name as its argument, so it is held back and a name query goes out
  // instead.
  EXPECT_TRUE(g_errors.empty());
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].opcode, uint32_t(CMSG_NAME_QUERY));
  Answer(bob, "Bob");
  EXPECT_EQ(g_errors, std::vector<std::string>{"251 Bob"});
  Run("Capture(GetFriendInfo(1))");
  EXPECT_EQ(Last(), "Bob,42,Paladin,Elwynn Forest,1");

  // A name the server does not know: the friend is "Unknown", an ignored one is dropped.
  uint64_t ghost = ++g_nextGuid;
  Status(7, ghost);
  Answer(ghost, nullptr);
  EXPECT_EQ(g_errors.back(), "257");
  Run("for i = 1, 2 do Capture(GetFriendInfo(i)) end");
  EXPECT_EQ(g_captured[g_captured.size() - 2], "Bob,42,Paladin,Elwynn Forest,1");
  // Result 7 brought no level, class or area, so those fields show their defaults beside the
  // missing name.
  EXPECT_EQ(g_captured.back(), "Unknown,0,Unknown,Unknown,nil");
  uint64_t shade = ++g_nextGuid;
  IgnoreList({shade});
  // Drops the name query for shade, so the one message left to find is the removal request.
  g_sent.clear();
  Answer(shade, nullptr);
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].opcode, uint32_t(CMSG_DEL_IGNORE));
  // The server confirms the removal; the confirmation's own lookup finds no name
  // either, and asks for no second removal.
  g_sent.clear();
  Status(16, shade);
  EXPECT_FALSE(FriendListIsIgnored(shade));
  Answer(shade, nullptr);
  for (const auto& sent : g_sent) EXPECT_NE(sent.opcode, uint32_t(CMSG_DEL_IGNORE));

  // Leaving the world with a lookup outstanding: its answer finds nothing to change.
  uint64_t late = ++g_nextGuid;
  Status(6, late);
  // The query for late is still open here. The answer must not touch the list that was just shut
  // down; there is nothing to assert beyond getting past the call.
  FriendListShutdown();
  Answer(late, "Late");
  // TearDown shuts the list down again, so it has to be initialised once more.
  FriendListInitialize();
}

TEST_F(FriendListTest, ListsAreSortedAndIndexedFromOne) {
  uint64_t zed = Named("zed"), amy = Named("Amy"), max = Named("Max"), cat = Named("cat"), dan = Named("Dan");
  // Sent in no useful order. Online friends come first, then names without regard to case: Max and
  // zed, followed by Amy, cat and Dan.
  FriendListMessage({{zed, true}, {amy, false}, {max, true}, {cat, false}, {dan, false}});
  Run("Capture(GetNumFriends()) for i = 1, 5 do Capture((GetFriendInfo(i))) end");
  EXPECT_EQ(std::vector<std::string>(g_captured.begin(), g_captured.end()),
            (std::vector<std::string>{"5", "Max", "zed", "Amy", "cat", "Dan"}));
  // A new list replaces the old one instead of adding to it, so the count drops from 5 to 3. Amy
  // moves to the front because she is online now.
  FriendListMessage({{dan, false}, {amy, true}, {cat, false}});
  g_captured.clear();
  // Neither 50 nor 51 holds a friend, yet the answers differ: 51 gives "Unknown" and 1, while 50
  // gives nil and 0.
  Run("Capture(GetNumFriends()) Capture(GetFriendInfo(1)) Capture(GetFriendInfo(51)) Capture(GetFriendInfo(50))");
  EXPECT_EQ(g_captured, (std::vector<std::string>{"3", "Amy,60,Warrior,Elwynn Forest,1",
                                                  "Unknown,1,Unknown,Unknown,nil", "nil,0,Unknown,Unknown,nil"}));
  g_captured.clear();
  // Selections count from one like the other indexes, and 0 reads back as 0, no friend selected.
  Run("SetSelectedFriend(2) Capture(GetSelectedFriend()) SetSelectedFriend(0) Capture(GetSelectedFriend())");
  EXPECT_EQ(g_captured, (std::vector<std::string>{"2", "0"}));

  // Removing by name ignores case; an unknown name shows the error with it.
  g_sent.clear();
  // The three calls send one request and show one error: 'DAN' finds Dan, 'nobody' is reported,
  // and index 40, which has no friend, does nothing.
  Run("RemoveFriend('DAN') RemoveFriend('nobody') RemoveFriend(40)");
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].opcode, uint32_t(CMSG_DEL_FRIEND));
  EXPECT_EQ(g_errors, std::vector<std::string>{"254 nobody"});
  Run("AddFriend('Zoe')");
  EXPECT_EQ(g_tutorials, std::vector<uint32_t>{21});
  EXPECT_EQ(g_sent.back().opcode, uint32_t(CMSG_ADD_FRIEND));
}

TEST_F(FriendListTest, IgnoreListScripts) {
  uint64_t moe = Named("Moe"), abe = Named("abe");
  IgnoreList({moe, abe});
  Run("Capture(GetNumIgnores(), GetIgnoreName(1), GetIgnoreName(2), GetIgnoreName(3), GetIgnoreName(26))");
  EXPECT_EQ(Last(), "2,abe,Moe,Unknown,Unknown");
  g_sent.clear();
  // Moe is on the list already, so nothing is sent. The error carries the cached spelling "Moe",
  // not the typed one.
  Run("AddIgnore('MOE')");
  EXPECT_TRUE(g_sent.empty());
  EXPECT_EQ(g_errors, std::vector<std::string>{"263 Moe"});
  // AddOrDelIgnore chooses by the list: abe is on it and gets a removal request, Newt is not and
  // gets an add request. DelIgnore with an unknown name shows 262 and sends nothing.
  Run("DelIgnore('nobody') AddOrDelIgnore('abe') AddOrDelIgnore('Newt')");
  EXPECT_EQ(g_errors.back(), "262");
  ASSERT_EQ(g_sent.size(), 2u);
  EXPECT_EQ(g_sent[0].opcode, uint32_t(CMSG_DEL_IGNORE));
  EXPECT_EQ(g_sent[1].opcode, uint32_t(CMSG_ADD_IGNORE));

  // More than 25 entries, or fewer bytes than announced: dropped, the list kept.
  std::vector<uint64_t> many(26, moe);
  IgnoreList(many);
  // Three GUIDs need 24 bytes, but just 8 follow the count.
  IgnoreList({moe}, 3);
  Run("Capture(GetNumIgnores())");
  EXPECT_EQ(Last(), "2");
}

TEST_F(FriendListTest, WhoFiltersBecomeRequests) {
  struct {
    const char* filter;
    // Without a level in the filter the range is 0 to 100. An open side takes its end from there:
    // "-15" becomes 0 to 15 and "40-" becomes 40 to 100, while a lone "60" sets both ends.
    uint32_t minLevel, maxLevel;
    std::string name, guild;
    // All bits set means no restriction. A match sets the bit numbered by the row's id, so Human
    // and Warrior, both id 1, give 1 << 1.
    uint32_t raceMask, classMask;
    // "z-nowhere" sends the single zone 0, because an empty list is what a filter without a zone
    // sends. "z-o" fits Goldshire too, but that area has a parent and is left out, leaving 12 and
    // 1519.
    std::vector<uint32_t> zones;
    // At most four words are sent, so "e" is dropped from the row with five. Quotes keep several
    // words together as one.
    std::vector<std::string> words;
  } cases[] = {
      {"10-20 smith", 10, 20, "", "", ~0u, ~0u, {}, {"smith"}},
      {"-15", 0, 15, "", "", ~0u, ~0u, {}, {}},
      {"60", 60, 60, "", "", ~0u, ~0u, {}, {}},
      {"40- a", 40, 100, "", "", ~0u, ~0u, {}, {"a"}},
      {"\"three words here\"", 0, 100, "", "", ~0u, ~0u, {}, {"three words here"}},
      {"a b c d e", 0, 100, "", "", ~0u, ~0u, {}, {"a", "b", "c", "d"}},
      {"z-nowhere", 0, 100, "", "", ~0u, ~0u, {0}, {}},
      {"N-Bob g-Iron r-hum c-war z-elw", 0, 100, "Bob", "Iron", 1u << 1, 1u << 1, {12}, {}},
      {"z-o", 0, 100, "", "", ~0u, ~0u, {12, 1519}, {}},
      {"", 0, 100, "", "", ~0u, ~0u, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    g_sent.clear();
    Run(std::string("SendWho('") + c.filter + "')");
    ASSERT_EQ(g_sent.size(), 1u);
    ASSERT_EQ(g_sent[0].opcode, uint32_t(CMSG_WHO));
    R r{g_sent[0].body};
    EXPECT_EQ(r.u32(), c.minLevel);
    EXPECT_EQ(r.u32(), c.maxLevel);
    EXPECT_EQ(r.str(), c.name);
    EXPECT_EQ(r.str(), c.guild);
    EXPECT_EQ(r.u32(), c.raceMask);
    EXPECT_EQ(r.u32(), c.classMask);
    // The count read here sizes the vector, and as many ids follow. The words are sent the same
    // way.
    std::vector<uint32_t> zones(r.u32());
    for (auto& z : zones) z = r.u32();
    EXPECT_EQ(zones, c.zones);
    std::vector<std::string> words(r.u32());
    for (auto& w : words) w = r.str();
    EXPECT_EQ(words, c.words);
    // Nothing may follow the last word, so the whole layout is accounted for.
    EXPECT_EQ(r.at, g_sent[0].body.size());
  }
}

// count is what the message announces and written is how many rows it holds; they differ to make a
// message that breaks off. Row i is named P(100 - i) and has level 10 + i, so names fall while
// levels rise.
W WhoResults(uint32_t count, uint32_t total, uint32_t written) {
  W w;
  w.u32(count).u32(total);
  for (uint32_t i = 0; i < written; ++i) {
    std::string name = "P" + std::to_string(100 - i);
    w.str(name).str(i == 0 ? "Iron" : "").u32(10 + i).u32(1).u32(2).u32(1519).u32(i % 3);
  }
  return w;
}

TEST_F(FriendListTest, WhoResultsArePrintedKeptAndSorted) {
  Message three(WhoResults(3, 3, 3).b);
  WhoHandleWho(nullptr, SMSG_WHO, 0, &three);
  EXPECT_EQ(g_chat, (std::vector<std::string>{"9 P100: Level 10 Orc Warrior <Iron> - Stormwind City",
                                              "9 P99: Level 11 Orc Warrior - Stormwind City",
                                              "9 P98: Level 12 Orc Warrior - Stormwind City", "9 3 player(s) total"}));
  g_chat.clear();
  Message four(WhoResults(4, 4, 4).b);
  // Three results were printed to chat; a fourth is enough to keep them all out of it.
  WhoHandleWho(nullptr, SMSG_WHO, 0, &four);
  EXPECT_TRUE(g_chat.empty());

  // Sixty rows arrive and 50 are kept, while the total still says 60. Index 51 therefore has
  // nothing to show.
  Message sixty(WhoResults(60, 60, 60).b);
  WhoHandleWho(nullptr, SMSG_WHO, 0, &sixty);
  Run("Capture(GetNumWhoResults()) Capture(GetWhoInfo(1)) Capture(GetWhoInfo(51))");
  EXPECT_EQ(g_captured[0], "50,60");
  EXPECT_EQ(g_captured[1], "P100,Iron,10,Orc,Warrior,Stormwind City,no");  // sorted by name: P100 < P51
  EXPECT_EQ(g_captured[2], "nil,nil,0,nil,nil,nil,nil");

  // A count its bytes cannot hold is dropped at once.
  Message huge(WhoResults(4000000000u, 1, 2).b);
  WhoHandleWho(nullptr, SMSG_WHO, 0, &huge);
  g_captured.clear();
  Run("Capture(GetNumWhoResults())");
  EXPECT_EQ(Last(), "50,60");

  g_captured.clear();
  // Sorting by the same column again turns the order round, whatever the case of its name. P100
  // has the lowest level, 10. P51 then leads with level 59, not P41 with 69, so the rows kept are
  // the first 50 to arrive.
  Run("SortWho('level') Capture(GetWhoInfo(1)) SortWho('LEVEL') Capture(GetWhoInfo(1))");
  EXPECT_EQ(g_captured[0].substr(0, 8), "P100,Iro");
  EXPECT_EQ(g_captured[1].substr(0, 4), "P51,");
}

TEST_F(FriendListTest, WhoLinesWithMismatchedFormatsAreShownAsTheyStand) {
  // The arguments no longer fit the conversions: the line begins with a name where %d asks for a
  // number. Such a format is shown as text and not filled in.
  Run("WHO_LIST_FORMAT = '%d %n %s' WHO_NUM_RESULTS = '%s results'");
  W w;
  w.u32(1).u32(1).str("Al").str("").u32(5).u32(1).u32(1).u32(12).u32(0);
  Message msg(w.b);
  WhoHandleWho(nullptr, SMSG_WHO, 0, &msg);
  EXPECT_EQ(g_chat, (std::vector<std::string>{"9 %d %n %s", "9 %s results"}));
}

TEST_F(FriendListTest, WhoisAnswersGoToTheConsole) {
  W whois;
  // The percent signs belong to the answer's text and have to reach the console unchanged.
  whois.str("%s%n account of Bob");
  Message a(whois.b);
  WhoHandleWhois(nullptr, SMSG_WHOIS, 0, &a);
  W failed;
  // In place of a number of accounts, all bits set reports a failure, and 0 below means that
  // nothing was found.
  failed.u32(0xFFFFFFFFu);
  Message b(failed.b);
  WhoHandleRWhois(nullptr, SMSG_RWHOIS, 0, &b);
  W none;
  none.u32(0);
  Message c(none.b);
  WhoHandleRWhois(nullptr, SMSG_RWHOIS, 0, &c);
  W two;
  // Each account is a name, a count of characters, another number and then the character names.
  // ACC1 lists two, Bob and Rob; ACC2 has a count of 0 and prints just its own line.
  two.u32(2).str("ACC1").u32(2).u32(1).str("Bob").str("Rob").str("ACC2").u32(0).u32(0);
  Message d(two.b);
  WhoHandleRWhois(nullptr, SMSG_RWHOIS, 0, &d);
  W cut;
  // Ends right after the first account's character count, although three accounts were announced.
  cut.u32(3).str("ACC1").u32(1000);
  Message e(cut.b);
  WhoHandleRWhois(nullptr, SMSG_RWHOIS, 0, &e);
  // A million accounts announced, the message ending inside the first one's counts.
  W huge;
  huge.u32(0x000F0FFFu).str("").u32(0x41000004u).u8(0xC0).u8(8).u8(0xFF);
  Message f(huge.b);
  WhoHandleRWhois(nullptr, SMSG_RWHOIS, 0, &f);
  // A huge character count read exactly at the message's end.
  W endsAtCount;
  endsAtCount.u32(1).str("ACC1").u32(0x42006100u).u32(0);
  Message g(endsAtCount.b);
  WhoHandleRWhois(nullptr, SMSG_RWHOIS, 0, &g);
  // The three broken messages add no line at all, not even the account name they did contain:
  // "Account: ACC1" appears once, from the complete answer.
  EXPECT_EQ(dbtest::ConsoleLines(),
            (std::vector<std::string>{"%s%n account of Bob", "RWhoIs failed\n", "Not found\n", "Account: ACC1\n",
                                      "  Bob\n", "  Rob\n", "Account: ACC2\n"}));
}

TEST_F(FriendListTest, BadArgumentsRaiseTheUsageText) {
  struct {
    const char* call;
    const char* usage;
  } cases[] = {
      {"GetFriendInfo()", "Usage: GetFriendInfo(index)"},
      {"GetFriendInfo({})", "Usage: GetFriendInfo(index)"},
      {"SetSelectedFriend('x')", "Usage: SetSelectedFriend(index)"},
      {"AddFriend()", "Usage: AddFriend(\"name\")"},
      {"RemoveFriend({})", "Usage: RemoveFriend([\"name\"] or [index])"},
      {"GetIgnoreName()", "Usage: GetIgnoreName(index)"},
      {"SetSelectedIgnore()", "Usage: SetSelectedIgnore(index)"},
      {"AddOrDelIgnore()", "Usage: AddOrDelIgnore(\"name\")"},
      {"AddIgnore(nil)", "Usage: AddIgnore(\"name\")"},
      {"DelIgnore()", "Usage: DelIgnore(\"name\")"},
      {"SendWho()", "Usage: SendWho(\"filter\")"},
      {"GetWhoInfo('a')", "Usage: GetWhoInfo(index)"},
      {"SortWho()", "Usgae: SortWho(\"type\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    g_captured.clear();
    Run(c.call);
    ASSERT_EQ(g_captured.size(), 1u);
    // Searched for within the line, because _ERRORMESSAGE puts "error: " in front of the text.
    EXPECT_NE(g_captured[0].find(c.usage), std::string::npos) << g_captured[0];
  }
  g_captured.clear();
  // NaN and numbers far beyond an integer's range must be accepted as indexes without a script
  // error. An error would add a line, so the two captured ones also show that SetSelectedFriend
  // raised none.
  Run("Capture(GetFriendInfo(0/0)) Capture(GetFriendInfo(1e300)) SetSelectedFriend(-1e300)");
  EXPECT_EQ(g_captured.size(), 2u);
}

}  // namespace

namespace {
// Points into the live list, so callers look the friend up again after the list may have changed.
// Null means the GUID is not on it.
const FRIEND_INFO* Friend(uint64_t guid) {
  for (const FRIEND_INFO& f : g_friendList->m_friends)
    if (f.guid == guid) return &f;
  return nullptr;
}
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
}  // namespace

TEST_F(FriendListTest, ListsWhoAndWhoisAgainstTheWorldServer) {
  // Takes out the capturing double so that messages really travel, and registers the cache's
  // handlers so that name replies come from the server instead of Answer.
  NetClientDoubleSet(nullptr);
  DBCache_RegisterHandlers();
  const std::string folder = TestTempFolder("kel-social");
  ASSERT_FALSE(folder.empty());
  const std::string log = folder + "/log";
  WorldLoopbackServer running;
  LoginTestServer& server = running.server;
  std::string failed;
  ASSERT_TRUE(WorldLoopbackEnter(&server, log, {}, &failed)) << failed;

  // The lists, the scripted changes (Dave online, Carol offline) and Frank's late name.
  ASSERT_TRUE(WorldLoopbackPoll([] {
    // The checks run from left to right, so no field is read through a null pointer. Both pending
    // counts must reach 0 as well; until then a lookup is open and a name could still change.
    const FRIEND_INFO* frank = Friend(0x100000012);
    const FRIEND_INFO* dave = Friend(0x100000011);
    const FRIEND_INFO* carol = Friend(0x100000010);
    return frank && frank->name && dave && dave->online && dave->level == 7 && carol && !carol->online && carol->name &&
           g_friendList->m_pendingFriendNames == 0 && g_friendList->m_pendingIgnoreNames == 0;
  }));
  EXPECT_STREQ(Friend(0x100000012)->name, "Frank");
  ASSERT_NE(Friend(0x100000013), nullptr);
  EXPECT_STREQ(Friend(0x100000013)->name, "Unknown");  // never found
  // Either slot will do, since the test does not depend on the order of the ignored characters.
  EXPECT_TRUE(g_friendList->m_ignore[0] == 0x100000020 || g_friendList->m_ignore[1] == 0x100000020);
  // The ignored character without a name leaves the server's list.
  ASSERT_TRUE(
      WorldLoopbackPoll([&] { return WorldLoopbackLog(log).find("remove ignore 0x100000021") != std::string::npos; }));
  EXPECT_NE(WorldLoopbackLog(log).find("name query 0x100000012: Frank, answered late"), std::string::npos);

  // 3 results are printed, 4 are not, of 60 the list keeps 50.
  Run("SendWho('N-3 10-20')");
  ASSERT_TRUE(WorldLoopbackPoll([] { return Has(g_chat, "9 3 player(s) total"); }));
  Run("SendWho('N-4')");
  // Four results print nothing to wait for, so the script count is polled instead. The captured
  // lines are emptied on each try to keep Last at the newest answer.
  ASSERT_TRUE(
      WorldLoopbackPoll([] { return g_captured.clear(), Run("Capture(GetNumWhoResults())"), Last() == "4,4"; }));
  Run("SendWho('N-60')");
  ASSERT_TRUE(
      WorldLoopbackPoll([] { return g_captured.clear(), Run("Capture(GetNumWhoResults())"), Last() == "50,60"; }));
  EXPECT_NE(WorldLoopbackLog(log).find("who: levels 10-20 name '3' guild '' races 0xffffffff"), std::string::npos);

  // whois text is data; rwhois failed, not found and two accounts.
  for (const char* command : {"whois Carol", "whois rwhois:-1", "whois rwhois:0", "whois rwhois:2"})
    ConsoleCommandExecute(command, false);
  // "  Bob" ends the answer to the last command, so the lines of the earlier ones are expected to
  // be there by then.
  ASSERT_TRUE(WorldLoopbackPoll([] { return Has(dbtest::ConsoleLines(), "  Bob\n"); }));
  const std::vector<std::string> expect = {"Carol: account ALICE %s%n",
                                           "RWhoIs failed\n",
                                           "Not found\n",
                                           "Account: ALICE\n",
                                           "  Alpha\n",
                                           "  Beta\n",
                                           "Account: BOB\n",
                                           "  Bob\n"};
  const auto& lines = dbtest::ConsoleLines();
  // Looks for the lines as one unbroken run, which fixes their order but allows other console
  // output before and after.
  EXPECT_TRUE(std::search(lines.begin(), lines.end(), expect.begin(), expect.end()) != lines.end());

  // The handlers are removed before TearDown destroys the client services. The log is deleted
  // next, because rmdir removes just an empty folder.
  DBCache_UnregisterHandlers();
  std::remove(log.c_str());
  rmdir(folder.c_str());
}
