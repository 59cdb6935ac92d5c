/*
 * Plays the far end of a ServerLink by hand: a loopback test server sends raw command bytes, and
 * the tests check the bytes, callbacks and states that come back. The link takes its time from
 * g_now through FakeClock and is created with manual ticks, so a timeout is produced by moving
 * g_now and calling Tick. Callbacks reach Recorder as lines of text under a lock, because they may
 * come from the network thread. A test therefore uses WaitFor or a Sync round trip before it looks
 * at the result. The last test leaves the link out and feeds the command parser directly.
 */
#include "Kresk/KreskServerLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "KelConnectionNet.h"
#include "Linux/TestNetServer.h"
#include "Os/OsTime.h"
#include "SRP/Digest/Sha1.h"
#include "TestFiles.h"

using Kresk::ServerLink;

namespace {

// The initializer runs before main, so threads started by the test runner or the network code
// later inherit the blocked mask. The comma expression only gives the call a value to store.
const bool s_signalsBlocked = (NetBlockReadinessSignals(), true);

// Atomic, because a test moves it while the link may be reading it on another thread.
std::atomic<uint32_t> g_now{1000};
uint32_t FakeClock() { return g_now.load(); }

// Shared secret of both ends: Create gives it to the link, and Connect hashes it into the digest
// it expects.
const uint8_t kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Turns callbacks into text that tests can search for, so Kick(11, 12) becomes "kick 11 12". The
// public flags let a test choose what the link is told when it asks.
struct Recorder : Kresk::ServerLinkListener {
  void Connected(uint32_t local) override { Add("connected"); }
  bool KeepAlive() override { return keepAlive; }
  void Disconnected() override {
    // Recorded before the hook runs, so a test can see "disconnected" while the hook still holds
    // the callback open.
    Add("disconnected");
    if (onDisconnected) onDisconnected();
  }
  void Kick(uint32_t a, uint32_t b) override { Add("kick " + std::to_string(a) + " " + std::to_string(b)); }
  bool GetHelloInfo(Kresk::KRESK_HELLO_INFO* info) override {
    // Refuses without touching info. For a realm server the link then closes the connection
    // instead of answering the hello.
    if (!haveHello) return false;
    info->realmType = 1;
    info->flags = 1;
    info->port = 8085;
    info->version[0] = 0;
    info->version[1] = 9;
    info->version[2] = 1;
    info->build = 3810;
    strcpy(info->name, "Realm One");
    return true;
  }
  void ProveSessionResult(void* payload, uint8_t result, uint32_t a, uint32_t b, uint32_t c) override {
    // The payload is read as a terminated string, so a test must pass one to ProveSession and not
    // a null or binary pointer.
    Add("prove " + std::string(static_cast<const char*>(payload)) + " " + std::to_string(result) + " " +
        std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  }
  void Add(const std::string& what) {
    std::lock_guard<std::mutex> hold(lock);
    events.push_back(what);
  }
  size_t Count(const std::string& what) {
    std::lock_guard<std::mutex> hold(lock);
    return size_t(std::count(events.begin(), events.end(), what));
  }
  // Takes no lock itself: Count does, and the mutex is not recursive.
  bool Has(const std::string& what) { return Count(what) > 0; }
  std::mutex lock;
  std::vector<std::string> events;
  bool keepAlive = true;
  bool haveHello = true;
  std::function<void()> onDisconnected;  // on the network thread, inside the link's callback
};

// A guard against a hang: the network thread answers in milliseconds, a loaded machine
// under the race detector in seconds.
template <class Pred>
bool WaitFor(Pred pred) {
  // The unsigned difference stays right when the tick counter wraps between the two readings.
  uint32_t start = OsGetTickCount();
  while (OsGetTickCount() - start < 30000) {
    if (pred()) return true;
    OsSleep(2);
  }
  return false;
}

// Lowest byte first, the order of integers on the wire: U32(0xABCD) gives CD AB 00 00.
std::vector<uint8_t> U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

uint32_t ReadU32(NetTestServer& server) {
  uint8_t b[4] = {};
  // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. After a
  // failed read the zeroed buffer makes the result 0.
  EXPECT_TRUE(server.Read(b, 4));
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint16_t ReadU16(NetTestServer& server) {
  uint8_t b[2] = {};
  EXPECT_TRUE(server.Read(b, 2));
  return uint16_t(b[0] | b[1] << 8);
}

uint8_t ReadU8(NetTestServer& server) {
  // A value that the tests never compare with, so a failed read fails the caller's check as well.
  uint8_t b = 0xEE;
  EXPECT_TRUE(server.Read(&b, 1));
  return b;
}

std::vector<uint8_t> ReadBytes(NetTestServer& server, size_t n) {
  std::vector<uint8_t> bytes(n);
  EXPECT_TRUE(server.Read(bytes.data(), n));
  return bytes;
}

void Send(NetTestServer& server, uint8_t command, const std::vector<uint8_t>& body = {}) {
  std::vector<uint8_t> bytes{command};
  bytes.insert(bytes.end(), body.begin(), body.end());
  // A fatal failure here leaves just this helper; the calling test goes on to its next line.
  ASSERT_TRUE(server.Send(bytes));
}

// Takes its first argument by value and extends that copy, so calls can be nested to build a body
// from several fields.
std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class KreskServerLinkTest : public ::testing::Test {
protected:
  void SetUp() override {
    NetInitialize(nullptr, 1, 0);
    ASSERT_TRUE(server.Start());
    // Written after the server has started, because the file must name the port the server was
    // given.
    file =
        sfiletest::WriteFile("login.lst", sfiletest::Text("127.0.0.1:" + std::to_string(server.Port()) + " Kresk\n"));
    // The clock is shared by the whole program and earlier tests have moved it.
    g_now = 1000;
  }
  void TearDown() override {
    // The link goes first, while the network and the listener it reports to still exist; the
    // network is taken down last.
    link.reset();
    server.Stop();
    NetDestroy();
  }
  void Create(uint32_t type, const char* addressFile = nullptr) {
    Kresk::SERVER_LINK_CONFIG config = {};
    config.serverType = type;
    config.name = "Realm One";
    config.key = kKey;
    config.addressFile = addressFile ? addressFile : file.c_str();
    config.clock = FakeClock;
    // No timeout or connection attempt happens on its own: the tests call Tick where they want
    // one.
    config.manualTick = true;
    // The callback captures nothing, so its lines go to static members. They pile up across tests,
    // and a test that counts them clears them first.
    config.log = [](const char* line) {
      std::lock_guard<std::mutex> hold(s_logLock);
      s_log.push_back(line);
    };
    // The new link is built before reset destroys a former one. A test that wants a second link
    // resets the first itself, so that two never share the listener.
    link.reset(new ServerLink(config, &listener));
  }
  // Connects and answers the authentication challenge, checking the link's proof.
  void Connect() {
    // A test may connect twice, so the wait is for the count to rise and not for the word to be
    // present.
    size_t before = listener.Count("connected");
    link->Tick();
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(WaitFor([&] { return listener.Count("connected") > before; }));
    EXPECT_EQ(link->GetState(), ServerLink::STATE_HANDSHAKE);
    std::vector<uint8_t> S(16);
    for (int i = 0; i < 16; ++i) S[i] = uint8_t(0xA0 + i);
    // Command 0x00 brings 16 challenge bytes. The link answers 0x01, a length and its name, a zero
    // byte, 16 bytes of its own and a 20-byte digest.
    Send(server, 0x00, S);
    ASSERT_EQ(ReadU8(server), 0x01);
    uint8_t length = ReadU8(server);
    std::vector<uint8_t> name = ReadBytes(server, length);
    EXPECT_EQ(std::string(name.begin(), name.end()), "Realm One");
    // Zero for both server types that the tests create.
    EXPECT_EQ(ReadU8(server), 0);
    std::vector<uint8_t> C = ReadBytes(server, 16);
    std::vector<uint8_t> digest = ReadBytes(server, 20);
    SHA1_CONTEXT sha;
    Sha1Init(&sha);
    // The digest covers the link's bytes, the server's bytes, the name and the key, in this order.
    // The key itself is not sent; only a holder of it can produce the digest.
    Sha1Update(&sha, C.data(), 16);
    Sha1Update(&sha, S.data(), 16);
    Sha1Update(&sha, name.data(), uint32_t(name.size()));
    Sha1Update(&sha, kKey, 16);
    uint8_t expected[20];
    Sha1Final(expected, &sha);
    EXPECT_EQ(digest, std::vector<uint8_t>(expected, expected + 20));
  }
  // The hello of a realm server; returns the bytes behind its size field.
  std::vector<uint8_t> Hello(uint32_t serverId) {
    // Suits links of type 0 only. A type 1 link answers 0x20 and 0 with nothing behind, and the
    // reads below would wait for bytes that do not come.
    Send(server, 0x20, U32(serverId));
    EXPECT_EQ(ReadU8(server), 0x20);
    EXPECT_EQ(ReadU8(server), 4);
    uint16_t size = ReadU16(server);
    return ReadBytes(server, size);
  }
  // The link's ping, answered; returns once the link has taken the pong.
  void Pong() {
    ASSERT_EQ(ReadU8(server), 0x10);
    // The ping carries the link's clock, so g_now must not move between the Tick that sent it and
    // this check.
    EXPECT_EQ(ReadU32(server), g_now.load());
    Send(server, 0x11, U32(0));
    Sync(0x5050);
  }
  // A ping from the Kresk server and its pong: everything sent before has been handled.
  void Sync(uint32_t value) {
    // Commands are handled in order, so the pong proves the earlier ones are done. As the next
    // byte must be 0x11, this also shows that the link had sent nothing else in between.
    Send(server, 0x10, U32(value));
    ASSERT_EQ(ReadU8(server), 0x11);
    EXPECT_EQ(ReadU32(server), value);
  }

  NetTestServer server;
  std::string file;
  Recorder listener;
  std::unique_ptr<ServerLink> link;
  static std::mutex s_logLock;
  static std::vector<std::string> s_log;
};

std::mutex KreskServerLinkTest::s_logLock;
std::vector<std::string> KreskServerLinkTest::s_log;

TEST_F(KreskServerLinkTest, ProvesItselfAndAnnouncesTheRealm) {
  Create(0);
  ASSERT_NO_FATAL_FAILURE(Connect());
  std::vector<uint8_t> hello = Hello(77);
  std::vector<uint8_t> expected = {9, 'R',  'e',  'a', 'l', 'm', ' ', 'O', 'n', 'e', 127, 0,    0,
                                   1, 0x95, 0x1F, 1,   0,   0,   0,   1,   0,   9,   1,   0xE2, 0x0E};
  ASSERT_EQ(hello.size(), expected.size() + 4);
  EXPECT_EQ(std::vector<uint8_t>(hello.begin(), hello.end() - 4), expected);
  uint32_t created =
      uint32_t(hello[26]) | uint32_t(hello[27]) << 8 | uint32_t(hello[28]) << 16 | uint32_t(hello[29]) << 24;
  // Unsigned, so a time in the future wraps to a huge number and fails too.
  EXPECT_LE(uint32_t(OsTime(nullptr)) - created, 60u);
  // The hello's bytes can arrive before the link has finished with the command. The round trip
  // closes that gap before state and id are read.
  ASSERT_NO_FATAL_FAILURE(Sync(0xABCD));
  EXPECT_EQ(link->GetState(), ServerLink::STATE_ESTABLISHED);
  EXPECT_EQ(link->GetServerId(), 77u);
}

TEST_F(KreskServerLinkTest, UpdateServerHelloAndMissingInformation) {
  Create(1);
  ASSERT_NO_FATAL_FAILURE(Connect());
  Send(server, 0x20, U32(5));
  EXPECT_EQ(ReadU8(server), 0x20);
  EXPECT_EQ(ReadU8(server), 0);
  ASSERT_NO_FATAL_FAILURE(Sync(1));
  EXPECT_EQ(link->GetState(), ServerLink::STATE_ESTABLISHED);

  // A realm server that cannot tell who it is treats the hello as malformed.
  link.reset();
  ASSERT_TRUE(server.WaitClosed());
  listener.haveHello = false;
  // The first link is destroyed, so no callback is adding events while they are cleared without
  // the lock. A "disconnected" left from it must not satisfy the wait below.
  listener.events.clear();
  Create(0);
  ASSERT_NO_FATAL_FAILURE(Connect());
  Send(server, 0x20, U32(5));
  EXPECT_TRUE(server.WaitClosed());
  EXPECT_TRUE(WaitFor([&] { return listener.Has("disconnected"); }));
  EXPECT_EQ(link->GetState(), ServerLink::STATE_IDLE);
}

TEST_F(KreskServerLinkTest, PingsKeepTheLinkAndTheirAbsenceClosesIt) {
  Create(0);
  ASSERT_NO_FATAL_FAILURE(Connect());
  Hello(1);
  ASSERT_NO_FATAL_FAILURE(Sync(2));
  // The clock goes from 1000 to 6001, more than 5 s on, so this Tick pings.
  g_now += 5001;
  link->Tick();
  ASSERT_EQ(ReadU8(server), 0x10);
  EXPECT_EQ(ReadU32(server), g_now.load());
  // The answer restarts the 15 s limit at 6001.
  Send(server, 0x11, U32(0));
  ASSERT_NO_FATAL_FAILURE(Sync(3));
  g_now += 15000;  // exactly the limit after the pong: kept
  link->Tick();
  ASSERT_EQ(ReadU8(server), 0x10);  // and a ping, 5 s after the last
  ReadU32(server);
  // 21002 is 15001 ms after the pong, and the ping just sent has had no answer.
  g_now += 1;
  link->Tick();
  EXPECT_TRUE(server.WaitClosed());
  EXPECT_TRUE(WaitFor([&] { return listener.Has("disconnected"); }));

  // Idle again, long after the last attempt: the next tick connects.
  EXPECT_EQ(link->GetState(), ServerLink::STATE_IDLE);
  link->Tick();
  EXPECT_NE(link->GetState(), ServerLink::STATE_IDLE);
}

TEST_F(KreskServerLinkTest, HandshakeTimeoutAndKeepAlive) {
  Create(0);
  ASSERT_NO_FATAL_FAILURE(Connect());
  g_now += 15000;
  link->Tick();
  // The hello was never sent, so the handshake limit counts from the connection at 1000 and is
  // reached, not passed, at 16000. The exchange also shows that no ping has gone out yet and, as
  // the next tick closes the link, that a server's ping does not extend the limit.
  ASSERT_NO_FATAL_FAILURE(Sync(1));  // still open at the limit
  g_now += 1;
  link->Tick();
  EXPECT_TRUE(server.WaitClosed());
  ASSERT_TRUE(WaitFor([&] { return link->GetState() == ServerLink::STATE_IDLE; }));

  // Keeps the 3 s between attempts even when counted from the close, so the Tick inside Connect
  // tries at once.
  g_now += 3000;
  listener.keepAlive = false;
  ASSERT_NO_FATAL_FAILURE(Connect());
  Hello(1);
  ASSERT_NO_FATAL_FAILURE(Sync(2));
  // No time has passed since the hello, so KeepAlive returning false is what closes the link.
  link->Tick();
  EXPECT_TRUE(server.WaitClosed());
}

TEST_F(KreskServerLinkTest, ProvesAndUnlocksSessions) {
  Create(0);
  ASSERT_NO_FATAL_FAILURE(Connect());
  Hello(1);
  const uint32_t values[3] = {1, 2, 3};
  uint8_t digest[20];
  for (int i = 0; i < 20; ++i) digest[i] = uint8_t(i);
  // The link hands these pointers back in its callback, so they must outlive the requests; static
  // storage does.
  static char first[] = "first", second[] = "second", third[] = "third";
  uint32_t id = link->ProveSession("ALICE", values, digest, true, first);
  ASSERT_EQ(ReadU8(server), 0x21);
  // The size counts what follows it: id 4, name length 1, name 5, values 12, digest 20 and flag 1,
  // which is 43.
  EXPECT_EQ(ReadU16(server), 4 + 1 + 5 + 12 + 20 + 1);
  EXPECT_EQ(ReadU32(server), id);
  EXPECT_EQ(ReadU8(server), 5);
  std::vector<uint8_t> body = ReadBytes(server, 5 + 12 + 20 + 1);
  EXPECT_EQ(std::string(body.begin(), body.begin() + 5), "ALICE");
  EXPECT_EQ(std::vector<uint8_t>(body.begin() + 5, body.begin() + 17), Cat(Cat(U32(1), U32(2)), U32(3)));
  // The digest starts at 5 + 12 = 17, so this is its last byte; the flag comes right behind it.
  EXPECT_EQ(body[17 + 19], 19);
  EXPECT_EQ(body.back(), 1);
  Send(server, 0x21, Cat(Cat(U32(id), {0}), Cat(Cat(U32(10), U32(20)), U32(30))));
  ASSERT_TRUE(WaitFor([&] { return listener.Has("prove first 0 10 20 30"); }));

  // A larger server code reaches the listener as 255; no answer at all as 8.
  uint32_t id2 = link->ProveSession("BOB", values, digest, false, second);
  link->ProveSession("CAROL", values, digest, false, third);
  // Command and size take 3 bytes, then the body: 44 for BOB and 46 for CAROL. Both must be
  // drained or later reads would start inside them.
  ReadBytes(server, 3 + 4 + 1 + 3 + 12 + 20 + 1);
  ReadBytes(server, 3 + 4 + 1 + 5 + 12 + 20 + 1);
  // A result other than 0 ends the reply; the three values follow a 0 only.
  Send(server, 0x21, Cat(U32(id2), {13}));
  Send(server, 0x21, Cat(U32(999), {5}));  // no such request: ignored
  ASSERT_TRUE(WaitFor([&] { return listener.Has("prove second 255 0 0 0"); }));
  // The request for "third" expires inside the Tick, so its result is checked without waiting. The
  // same Tick is also due for a ping, which Pong takes.
  g_now += 8000;
  link->Tick();
  EXPECT_TRUE(listener.Has("prove third 8 0 0 0"));
  ASSERT_NO_FATAL_FAILURE(Pong());

  // An unlock is asked again under a new id until it is answered.
  link->UnlockSession(5, 6);
  ASSERT_EQ(ReadU8(server), 0x23);
  uint32_t unlock = ReadU32(server);
  EXPECT_EQ(ReadU32(server), 5u);
  EXPECT_EQ(ReadU32(server), 6u);
  g_now += 8000;
  link->Tick();
  // The repeated request comes ahead of the ping that the same Tick sends.
  ASSERT_EQ(ReadU8(server), 0x23);
  uint32_t again = ReadU32(server);
  EXPECT_NE(again, unlock);
  EXPECT_EQ(ReadU32(server), 5u);
  EXPECT_EQ(ReadU32(server), 6u);
  // Each step of 8000 ms needs its pong: two steps without one would be 16000 and pass the 15 s
  // limit.
  ASSERT_NO_FATAL_FAILURE(Pong());
  Send(server, 0x23, Cat(U32(again), {0}));
  ASSERT_NO_FATAL_FAILURE(Sync(7));
  g_now += 8000;
  link->Tick();
  ASSERT_NO_FATAL_FAILURE(Pong());  // the ping only: the unlock was answered
  ASSERT_NO_FATAL_FAILURE(Sync(8));

  Send(server, 0x24, Cat(U32(11), U32(12)));
  EXPECT_TRUE(WaitFor([&] { return listener.Has("kick 11 12"); }));
}

TEST_F(KreskServerLinkTest, MalformedCommandsCloseTheLink) {
  Create(0);
  ASSERT_NO_FATAL_FAILURE(Connect());
  // Only the length is sent, without a name behind it: the link refuses on the length alone and
  // does not wait for more.
  Send(server, 0x02, {32});  // a verify name of 32 bytes or more
  EXPECT_TRUE(server.WaitClosed());
  EXPECT_TRUE(WaitFor([&] { return listener.Has("disconnected"); }));
}

// The link lets its connection go inside its Disconnected callback and then tells the
// listener; an owner destroying the link meanwhile must wait for that callback to end.
TEST_F(KreskServerLinkTest, DestroyingWaitsForTheDisconnectUnderWay) {
  // destroyedUnderIt starts as true, so the test fails if the hook never runs.
  std::atomic<bool> destroying{false}, destroyed{false}, destroyedUnderIt{true};
  listener.onDisconnected = [&] {
    WaitFor([&] { return destroying.load(); });
    OsSleep(200);  // room for a destruction that does not wait to finish
    destroyedUnderIt = destroyed.load();
  };
  Create(0);
  ASSERT_NO_FATAL_FAILURE(Connect());
  server.CloseClient();
  // Passes while the hook is still waiting, because the event is recorded first. The destruction
  // therefore starts in the middle of the callback.
  ASSERT_TRUE(WaitFor([&] { return listener.Has("disconnected"); }));
  std::thread owner([&] {
    destroying = true;
    link.reset();
    destroyed = true;
  });
  owner.join();
  // The hook wrote its finding before the link's destruction could end, provided the destruction
  // waited for it.
  EXPECT_FALSE(destroyedUnderIt);
}

TEST_F(KreskServerLinkTest, NoAddressLeavesTheLinkIdle) {
  {
    std::lock_guard<std::mutex> hold(s_logLock);
    s_log.clear();
  }
  Create(0, (sfiletest::Root() + "missing.lst").c_str());
  auto attempts = [&] {
    std::lock_guard<std::mutex> hold(s_logLock);
    return std::count(s_log.begin(), s_log.end(), "Unable to locate a Kresk server!");
  };
  link->Tick();
  EXPECT_EQ(link->GetState(), ServerLink::STATE_IDLE);
  EXPECT_EQ(attempts(), 1);
  // At most one attempt every 3 s.
  g_now += 2999;
  link->Tick();
  EXPECT_EQ(attempts(), 1);
  g_now += 1;
  link->Tick();
  EXPECT_EQ(attempts(), 2);
}

TEST(KreskServerWire, EveryCutCommandIsIncompleteAndNothingIsReadPastIt) {
  // Result 0 in command 0x21 brings three values, 18 bytes in all, while result 4 ends the command
  // after 6.
  std::vector<std::vector<uint8_t>> commands = {
      Cat({0x00}, std::vector<uint8_t>(16, 7)),
      Cat(Cat({0x02, 3}, {1, 2, 3}), std::vector<uint8_t>(36, 9)),
      Cat({0x10}, U32(5)),
      Cat({0x11}, U32(5)),
      Cat({0x20}, U32(5)),
      Cat(Cat({0x21}, U32(9)), Cat({0}, Cat(Cat(U32(1), U32(2)), U32(3)))),
      Cat(Cat({0x21}, U32(9)), {4}),
      Cat(Cat({0x23}, U32(9)), {0}),
      Cat(Cat({0x24}, U32(1)), U32(2)),
  };
  for (const auto& whole : commands) {
    SCOPED_TRACE(int(whole[0]));
    // Starts at 0, so empty input is covered and must also be incomplete.
    for (size_t n = 0; n < whole.size(); ++n) {
      std::vector<uint8_t> cut(whole.begin(), whole.begin() + n);  // exact size: ASan sees any overread
      Kresk::KRESK_SERVER_COMMAND command;
      EXPECT_EQ(Kresk::KreskParseServerCommand(cut.data(), uint32_t(n), &command), Kresk::KRESK_PARSE_INCOMPLETE);
    }
    Kresk::KRESK_SERVER_COMMAND command;
    ASSERT_EQ(Kresk::KreskParseServerCommand(whole.data(), uint32_t(whole.size()), &command), Kresk::KRESK_PARSE_DONE);
    EXPECT_EQ(command.consumed, whole.size());
  }
  uint8_t unknown[] = {0x99, 0, 0, 0, 0};
  Kresk::KRESK_SERVER_COMMAND command;
  // Malformed and not incomplete: waiting for more bytes could never make an unknown command
  // valid.
  EXPECT_EQ(Kresk::KreskParseServerCommand(unknown, 5, &command), Kresk::KRESK_PARSE_MALFORMED);
}

}  // namespace
