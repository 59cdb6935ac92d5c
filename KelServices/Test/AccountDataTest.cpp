/*
 * Drives the account data code with hand-built server messages and checks what it sends, what it
 * leaves on disk and what s_accountData holds. The fixture puts Capture in place of the network
 * send, so outgoing messages land in g_sent, and FakeAdd and FakeKill in place of the timers, so a
 * save timer fires when a test calls Advance. The usual order is to prepare files, call
 * AccountDataInitialize, hand over the server's five digests with HandleMd5, and then save, load
 * or deliver a copy with HandleUpdate. The last test removes the network double and runs the same
 * exchange against a loopback world server, while its timers stay fake.
 */
#include "AccountData/AccountData.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "Net/Opcodes.h"
#include "NetClientDouble.h"
#include "SRP/Digest/Md5.h"
#include "TestConsole.h"
#include "TestFiles.h"
#include "TestTempRoot.h"
#include "WorldLoopback.h"

namespace {

// The client services register console variables the console frees at the end.
const bool s_console = (ConsoleTestDestroyAtExit(), true);

using Bytes = std::vector<uint8_t>;

struct Sent {
  uint32_t opcode;
  Bytes body;
};
std::vector<Sent> g_sent;

// Splits the message into its first four bytes, the opcode, and the rest. The bytes are copied so
// that a test can look at them after the send has returned.
void Capture(const CDataStore* msg) {
  uint32_t opcode = 0;
  memcpy(&opcode, msg->m_data, 4);
  g_sent.push_back({opcode, Bytes(msg->m_data + 4, msg->m_data + msg->m_size)});
}

// A one-shot timer. The due field is a point on g_clock, not a delay, so it stays correct however
// far Advance moves the clock.
struct FakeTimer {
  uint32_t id;
  uint32_t due;
  EVENTTIMERFUNC handler;
  uintptr_t param;
};
std::vector<FakeTimer> g_timers;
// SetUp does not reset the clock or the id counter. That does no harm, because due times are
// computed from the current clock and SetUp empties the timer list.
uint32_t g_clock = 0;
uint32_t g_nextTimer = 0;

uint32_t FakeAdd(uint32_t delay, EVENTTIMERFUNC handler, uintptr_t param) {
  g_timers.push_back({++g_nextTimer, g_clock + delay, handler, param});
  return g_nextTimer;
}

// Killing an id that has already fired or was never given out removes nothing.
void FakeKill(uint32_t id, const void*, const char*) {
  g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(), [&](const FakeTimer& t) { return t.id == id; }),
                 g_timers.end());
}

// Moves the clock by the whole step first, then fires timers until none is due. They fire in the
// order they were added, not by due time, and a timer added by a handler counts from the clock as
// already advanced.
void Advance(uint32_t ms) {
  g_clock += ms;
  for (bool fired = true; fired;) {
    fired = false;
    for (size_t i = 0; i < g_timers.size(); ++i) {
      // A timer due exactly now fires: one added with a delay of 30000 survives Advance(29999) and
      // goes off on the following Advance(1).
      if (g_timers[i].due > g_clock) continue;
      FakeTimer t = g_timers[i];
      // The timer is copied and erased before its handler runs, because the handler may add or
      // kill timers and so move the vector's elements. For the same reason the scan starts again
      // from the first entry after each call.
      g_timers.erase(g_timers.begin() + long(i));
      t.handler(nullptr, t.param);
      fired = true;
      break;
    }
  }
}

Bytes Md5(const std::string& text) {
  Bytes md5(16);
  MD5_CONTEXT context;
  Md5Init(&context);
  Md5Update(&context, text.data(), uint32_t(text.size()));
  Md5Final(md5.data(), &context);
  return md5;
}

// A digest of sixteen zero bytes, which the tests use where a side has no copy of a type.
const Bytes kZero(16, 0);

// Root() is called for its effect, before the preference path is asked for; its result is not
// needed.
std::string Home() {
  (void)sfiletest::Root();
  return OsGetPrefPath();
}

std::string AccountPath(const std::string& file) { return Home() + "/KTF/Account/alice/" + file; }

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string& path, const std::string& text) { sfiletest::WriteFile(path, sfiletest::Text(text)); }

// cache.md5 as the client leaves it: five digests, nothing else.
void WriteCacheMd5(const std::vector<Bytes>& md5s) {
  // The digests are joined in type order with no separators, so type t starts at byte 16 * t: type
  // 4 takes bytes 64 to 79 of the 80.
  Bytes file;
  for (const Bytes& m : md5s) file.insert(file.end(), m.begin(), m.end());
  sfiletest::WriteFile(AccountPath("cache.md5"), file);
}

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

class Message : public CDataStore {
public:
  // The read position is put back to 0 so that the handler starts at the first byte. An empty body
  // skips PutData, as the data pointer of an empty vector may be null.
  explicit Message(const Bytes& bytes) {
    if (!bytes.empty()) PutData(bytes.data(), uint32_t(bytes.size()));
    Finalize();
    m_read = 0;
  }
};

// Five digests give the 80-byte body of the digest message. cache.md5 has the same layout, so the
// tests also use this to build the expected file.
Bytes Md5Message(const std::vector<Bytes>& server) {
  Bytes body;
  for (const Bytes& m : server) body.insert(body.end(), m.begin(), m.end());
  return body;
}

// Writes the low byte first: 3 becomes 03 00 00 00.
void Put32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Builds type, declared size and zlib data. The declared size is a separate argument so that a
// test can make it disagree with the real length of the content; empty content leaves just the
// eight header bytes.
Bytes UpdateMessage(uint32_t type, uint32_t declared, const std::string& content) {
  Bytes body;
  Put32(body, type);
  Put32(body, declared);
  if (!content.empty()) {
    // compressBound gives room for the worst case. compress2 then lowers size to the bytes really
    // produced, and just those are appended.
    uLongf size = compressBound(uLong(content.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, reinterpret_cast<const Bytes::value_type*>(content.data()), uLong(content.size()),
              1);
    body.insert(body.end(), packed.begin(), packed.begin() + long(size));
  }
  return body;
}

// The content of an uploaded CMSG_UPDATE_ACCOUNT_DATA, inflated by zlib itself.
std::string Uploaded(const Sent& sent, uint32_t* type) {
  // The body holds the type at byte 0, the inflated size at byte 4 and the zlib stream from byte
  // 8, so it must be at least eight bytes long. The size is checked against what zlib really
  // produces.
  uint32_t size = 0;
  memcpy(type, sent.body.data(), 4);
  memcpy(&size, sent.body.data() + 4, 4);
  std::string out(size, '\0');
  uLongf produced = size;
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(&out[0]), &produced, sent.body.data() + 8, uLong(sent.body.size() - 8)),
            Z_OK);
  EXPECT_EQ(produced, size);
  return out;
}

std::string g_character = "Bob";
std::vector<std::string> g_loads;

// Notes what a load callback was given: "cache:none" for a null cache handle, otherwise "cache:"
// and up to 256 bytes of the file. The local handle is ignored.
void RecordLoad(HOSFILE local, HOSFILE cache, void* param) {
  std::string text = "cache:";
  if (!cache) {
    text += "none";
  } else {
    char buffer[256];
    uint32_t got = 0;
    if (OsReadFile(cache, buffer, sizeof(buffer), &got)) text.append(buffer, got);
  }
  g_loads.push_back(text);
}

// The text to save travels through param as a C string; its terminating zero is not written.
void WriteCache(HOSFILE local, HOSFILE cache, void* param) {
  const char* text = static_cast<const char*>(param);
  uint32_t written = 0;
  OsWriteFile(cache, text, uint32_t(strlen(text)), &written);
}

class AccountDataTest : public ::testing::Test {
protected:
  // AccountDataInitialize is left to the tests, so that they can put files in place before it
  // runs. The old KTF tree is removed first, or files from an earlier test would take part in the
  // digest comparison.
  void SetUp() override {
    (void)Home();
    OsRemoveDirectoryTree("KTF");
    ClientServices_Initialize(nullptr);
    ClientServices_SetAccountName("alice");
    g_character = "Bob";
    ClientServices_SetCharacterName(g_character.c_str());
    NETCLIENTDOUBLE net = {};
    net.send = Capture;
    NetClientDoubleSet(&net);
    AccountDataSetTimerFunctions(FakeAdd, FakeKill);
    g_sent.clear();
    g_timers.clear();
    g_loads.clear();
  }
  // The account data is shut down while the fake timers, the network double and the client
  // services are still there. Tests that shut down inside a loop reach this as a second shutdown.
  void TearDown() override {
    AccountDataShutdown();
    AccountDataSetTimerFunctions(nullptr, nullptr);
    NetClientDoubleSet(nullptr);
    ClientServices_Destroy();
  }
  void HandleMd5(const std::vector<Bytes>& server) {
    Message msg(Md5Message(server));
    AccountDataHandleMd5(nullptr, SMSG_ACCOUNT_DATA_MD5, 0, &msg);
  }
  void HandleUpdate(const Bytes& body) {
    Message msg(body);
    AccountDataHandleUpdate(nullptr, SMSG_UPDATE_ACCOUNT_DATA, 0, &msg);
  }
};

// Runs the three-way comparison for type 1, with L the digest of the local file, C the last agreed
// digest and S the server's. Equal L and S need no transfer. If L still equals C, the change was
// made on the server and its copy is requested. If L differs from both, the local file is
// uploaded.
TEST_F(AccountDataTest, CompareDecidesUploadDownloadOrNothing) {
  const std::string kLocal = "bind A JUMP";
  const Bytes L = Md5(kLocal), other = Md5("server copy");
  enum Action { NOTHING, UPLOAD, REQUEST };
  struct {
    const char* what;
    bool file;
    Bytes C;
    Bytes S;
    Action action;
    // The digest expected in cache.md5 right after the comparison. For a request it is already the
    // server's digest, although the copy itself has not arrived yet.
    Bytes after;
  } cases[] = {
      {"first login, nothing anywhere", false, kZero, kZero, NOTHING, kZero},
      {"first login, a server copy", false, kZero, other, REQUEST, other},
      {"L = C = S", true, L, L, NOTHING, L},
      {"unchanged here, changed there", true, L, other, REQUEST, other},
      {"changed here, changed there: the local file wins", true, Md5("older"), other, UPLOAD, L},
      {"a file, the server has none", true, L, kZero, UPLOAD, L},
      {"changed here to what the server has", true, Md5("older"), L, NOTHING, L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OsRemoveDirectoryTree("KTF");
    if (c.file) WriteText(AccountPath("bindings-cache.ktf"), kLocal);
    WriteCacheMd5({kZero, c.C, kZero, kZero, kZero});
    g_sent.clear();
    AccountDataInitialize();
    HandleMd5({kZero, c.S, kZero, kZero, kZero});
    if (c.action == NOTHING) {
      EXPECT_TRUE(g_sent.empty());
    } else {
      ASSERT_EQ(g_sent.size(), 1u);
      EXPECT_EQ(g_sent[0].opcode, uint32_t(c.action == UPLOAD ? CMSG_UPDATE_ACCOUNT_DATA : CMSG_REQUEST_ACCOUNT_DATA));
      uint32_t type = 0;
      if (c.action == UPLOAD) {
        EXPECT_EQ(Uploaded(g_sent[0], &type), kLocal);
      } else {
        // A request carries nothing but the four-byte type.
        memcpy(&type, g_sent[0].body.data(), 4);
        EXPECT_EQ(g_sent[0].body.size(), 4u);
      }
      EXPECT_EQ(type, 1u);
    }
    // After a request the type goes on waiting for the copy; the other outcomes end its wait at
    // once.
    EXPECT_EQ(s_accountData[1].pending, c.action == REQUEST ? 1 : 0);
    Bytes expected = Md5Message({kZero, c.after, kZero, kZero, kZero});
    EXPECT_EQ(ReadBytes(AccountPath("cache.md5")), expected);
    AccountDataShutdown();
  }
}

TEST_F(AccountDataTest, AHeldReadRunsOnceTheServerCopyIsStored) {
  AccountDataInitialize();
  // No digests have arrived yet, so the type is pending and the callback is held back.
  AccountDataLoad(3, RecordLoad, nullptr);
  EXPECT_TRUE(g_loads.empty());
  const std::string copy = "layout from the server";
  HandleMd5({kZero, kZero, kZero, Md5(copy), kZero});
  EXPECT_TRUE(g_loads.empty());  // requested, still waiting
  HandleUpdate(UpdateMessage(3, uint32_t(copy.size()), copy));
  ASSERT_EQ(g_loads.size(), 1u);
  EXPECT_EQ(g_loads[0], "cache:" + copy);
  EXPECT_EQ(ReadText(Home() + "/KTF/Account/alice/Bob/layout-cache.txt"), copy);
  // A later save and timer agree with the stored copy: nothing is uploaded.
  g_sent.clear();
  // A minute is twice the save delay, so a timer left behind by storing the copy would have fired
  // by now.
  Advance(60000);
  EXPECT_TRUE(g_sent.empty());
}

TEST_F(AccountDataTest, SavesUploadThirtySecondsAfterTheLastOne) {
  AccountDataInitialize();
  AccountDataSave(4, WriteCache, const_cast<char*>("dropped"));  // pending: nothing written
  EXPECT_TRUE(g_timers.empty());
  EXPECT_FALSE(OsFileExists("KTF\\Account\\alice\\Bob\\chat-cache.txt"));
  HandleMd5({kZero, kZero, kZero, kZero, kZero});

  AccountDataSave(4, WriteCache, const_cast<char*>("first"));
  // Counting from the first save, its upload would be due at 30000. The second save at 20000 moves
  // that to 50000; the next step ends at 49999, and the last millisecond sends the upload.
  Advance(20000);
  AccountDataSave(4, WriteCache, const_cast<char*>("second"));
  Advance(29999);
  EXPECT_TRUE(g_sent.empty());
  Advance(1);
  ASSERT_EQ(g_sent.size(), 1u);
  uint32_t type = 0;
  EXPECT_EQ(Uploaded(g_sent[0], &type), "second");
  EXPECT_EQ(type, 4u);
  Bytes stored = ReadBytes(AccountPath("cache.md5"));
  ASSERT_EQ(stored.size(), 80u);
  EXPECT_EQ(Bytes(stored.begin() + 64, stored.end()), Md5("second"));
  Advance(100000);
  EXPECT_EQ(g_sent.size(), 1u);
}

TEST_F(AccountDataTest, TheFlushUploadsBeforeTheLogoutRequest) {
  AccountDataInitialize();
  HandleMd5({kZero, kZero, kZero, kZero, kZero});
  AccountDataSave(2, WriteCache, const_cast<char*>("/macro"));
  // The logout request goes out when the character is in the world, so the flag is set by hand.
  ClientServices_SetInWorld(1);
  ClientServices_RequestLogout(false);
  ASSERT_EQ(g_sent.size(), 2u);
  EXPECT_EQ(g_sent[0].opcode, uint32_t(CMSG_UPDATE_ACCOUNT_DATA));
  EXPECT_EQ(g_sent[1].opcode, uint32_t(CMSG_LOGOUT_REQUEST));
  // The flush also removes the save timer, so the same data is not uploaded again when its delay
  // runs out.
  EXPECT_TRUE(g_timers.empty());
}

TEST_F(AccountDataTest, BadCopiesAreNotStored) {
  const std::string kept = "kept layout";
  WriteText(Home() + "/KTF/Account/alice/Bob/layout-cache.txt", kept);
  // Unchanged since the last agreement, so the server's other copy is asked for.
  WriteCacheMd5({kZero, kZero, kZero, Md5(kept), kZero});
  // The content is 12 bytes long, so the declared sizes 11 and 13 miss it by one in either
  // direction. The last case ends inside the type field.
  struct {
    const char* what;
    Bytes body;
  } cases[] = {
      {"a byte short", UpdateMessage(3, 11, "twelve bytes")},
      {"a byte long", UpdateMessage(3, 13, "twelve bytes")},
      {"4 GB declared", UpdateMessage(3, 0xFFFFFFFFu, "twelve bytes")},
      {"not zlib",
       [] {
         Bytes b = UpdateMessage(3, 12, "");
         b.insert(b.end(), {1, 2, 3, 4});
         return b;
       }()},
      {"cut in the header", Bytes{3, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AccountDataInitialize();
    // The kept file matches its cached digest and the server's differs, so this sends a request
    // and the type goes on waiting. The next case needs that match again, which is why a refused
    // copy has to set the agreement back to the kept file.
    HandleMd5({kZero, kZero, kZero, Md5("server layout"), kZero});
    AccountDataLoad(3, RecordLoad, nullptr);
    g_loads.clear();
    HandleUpdate(c.body);
    EXPECT_EQ(ReadText(Home() + "/KTF/Account/alice/Bob/layout-cache.txt"), kept);
    // A shorter message does not hold a complete type and size, so it ends no wait.
    if (c.body.size() >= 8) {
      // The type's wait ends, with its agreement set to the kept file.
      EXPECT_EQ(s_accountData[3].pending, 0);
      EXPECT_EQ(Bytes(s_accountData[3].cache_md5, s_accountData[3].cache_md5 + 16), Md5(kept));
      EXPECT_EQ(g_loads.size(), 1u);
    }
    AccountDataShutdown();
  }
  // An unknown type stores nothing anywhere.
  AccountDataInitialize();
  // The types are 0 to 4. The value 5 is the first one past the end, and 0xFFFFFFFF would become
  // -1 if it were read as signed.
  HandleUpdate(UpdateMessage(5, 4, "abcd"));
  HandleUpdate(UpdateMessage(0xFFFFFFFFu, 4, "abcd"));
  // A digest message cut short leaves every type waiting.
  Message cut(Bytes(79, 0));
  AccountDataHandleMd5(nullptr, SMSG_ACCOUNT_DATA_MD5, 0, &cut);
  // Five digests need 80 bytes and the message has 79, so not even the complete ones among them
  // are used.
  for (const auto& entry : s_accountData) EXPECT_EQ(entry.pending, 1);
}

TEST_F(AccountDataTest, AFailedWriteKeepsTheOldFile) {
  AccountDataInitialize();
  HandleMd5({kZero, kZero, kZero, kZero, kZero});
  AccountDataSave(1, WriteCache, const_cast<char*>("old"));
  ASSERT_EQ(ReadText(AccountPath("bindings-cache.ktf")), "old");
  // Drops the timer of the successful save, so that the check at the end sees what the failed one
  // did.
  g_timers.clear();
  // Writes to /dev/full fail with "no space left". With the temporary name linked to it, the save
  // fails before the real file is replaced. symlink itself would fail if the first save had left
  // its temporary file behind.
  ASSERT_EQ(symlink("/dev/full", AccountPath("bindings-cache.ktf.tmp").c_str()), 0);
  AccountDataSave(1, WriteCache, const_cast<char*>("new contents that cannot be written"));
  EXPECT_EQ(ReadText(AccountPath("bindings-cache.ktf")), "old");
  EXPECT_TRUE(g_timers.empty());
}

TEST_F(AccountDataTest, NamesThatCannotBeFoldersOpenNoFile) {
  const char* names[] = {"../x", "a\\b", ".", "", "a/b"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    OsRemoveDirectoryTree("KTF");
    g_character = name;
    ClientServices_SetCharacterName(g_character.c_str());
    AccountDataInitialize();
    // Ends the wait of all types; a save that is still pending would be dropped before the folder
    // name mattered.
    HandleMd5({kZero, kZero, kZero, kZero, kZero});
    AccountDataSave(3, WriteCache, const_cast<char*>("layout"));
    HandleUpdate(UpdateMessage(4, 4, "chat"));
    g_loads.clear();
    AccountDataLoad(3, RecordLoad, nullptr);
    ASSERT_EQ(g_loads.size(), 1u);
    EXPECT_EQ(g_loads[0], "cache:none");
    EXPECT_FALSE(OsDirectoryExists("KTF\\Account\\alice\\Bob"));
    // These are the places the names would lead to if they were joined to the path unchecked:
    // "../x" to Account/x, and "." or an empty name to the account folder itself.
    EXPECT_FALSE(OsFileExists("KTF\\Account\\x\\layout-cache.txt"));
    EXPECT_FALSE(OsFileExists("KTF\\Account\\layout-cache.txt"));
    EXPECT_FALSE(OsFileExists("KTF\\Account\\alice\\layout-cache.txt"));
    AccountDataShutdown();
  }
  // Without a usable account name the account-wide files are not opened either.
  OsRemoveDirectoryTree("KTF");
  ClientServices_SetAccountName("..");
  AccountDataInitialize();
  HandleMd5({kZero, kZero, kZero, kZero, kZero});
  AccountDataSave(0, WriteCache, const_cast<char*>("config"));
  EXPECT_FALSE(OsDirectoryExists("KTF\\Account"));
}

}  // namespace

TEST_F(AccountDataTest, FollowsTheAccountAgainstTheWorldServer) {
  // Messages now go out over the real connection. The fake timers stay in place and nothing here
  // advances them.
  NetClientDoubleSet(nullptr);
  const std::string copies = TestTempFolder("kel-account"), log = copies + "/log";
  ASSERT_FALSE(copies.empty());
  // The server holds a configuration and a layout; the bindings are only here.
  WriteText(copies + "/account-data-0", "SET realmName \"Test Realm\"");
  WriteText(copies + "/account-data-3", "layout from the server");
  WriteText(AccountPath("bindings-cache.ktf"), "bind A JUMP");
  WorldLoopbackServer running;
  LoginTestServer& server = running.server;
  std::string failed;
  ASSERT_TRUE(WorldLoopbackEnter(&server, log, {"--account-data", copies.c_str()}, &failed)) << failed;
  // The world entry: the server's digests are handled by the next poll.
  AccountDataInitialize();
  // Three results are awaited, in whatever order they come: the configuration and the layout
  // downloaded, and the bindings uploaded. The layout goes into the folder of Alpha, the character
  // of this login, not the fixture's Bob.
  ASSERT_TRUE(WorldLoopbackPoll([&] {
    return ReadText(AccountPath("config-cache.ktf")) == "SET realmName \"Test Realm\"" &&
           ReadText(AccountPath("Alpha/layout-cache.txt")) == "layout from the server" &&
           WorldLoopbackLog(log).find("account data 1 uploaded: 11 bytes") != std::string::npos;
  }));
  EXPECT_EQ(ReadText(copies + "/account-data-1"), "bind A JUMP");
  Bytes stored = ReadBytes(AccountPath("cache.md5"));
  ASSERT_EQ(stored.size(), 80u);
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 16), Md5("SET realmName \"Test Realm\""));
  EXPECT_EQ(Bytes(stored.begin() + 16, stored.begin() + 32), Md5("bind A JUMP"));

  // A change waiting for its save timer is uploaded before the logout request.
  AccountDataSave(4, WriteCache, const_cast<char*>("/join trade"));
  ClientServices_RequestLogout(false);
  ASSERT_TRUE(WorldLoopbackPoll([&] { return WorldLoopbackLog(log).find("logout: request") != std::string::npos; }));
  const std::string text = WorldLoopbackLog(log);
  // With no timer firing, the flush at logout is what sends this upload. If its log line were
  // missing, find would return npos, the largest value, and the comparison would fail.
  EXPECT_LT(text.find("account data 4 uploaded: 11 bytes"), text.find("logout: request"));
  EXPECT_EQ(ReadText(copies + "/account-data-4"), "/join trade");

  // rmdir removes empty folders only, so the files have to go first.
  for (const char* name : {"/log", "/account-data-0", "/account-data-1", "/account-data-3", "/account-data-4"})
    std::remove((copies + name).c_str());
  rmdir(copies.c_str());
}
