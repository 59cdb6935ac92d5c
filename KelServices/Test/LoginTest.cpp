/*
 * Tests the client's login in layers: ClientLink with replies fed straight into it, Login with its
 * callbacks called by hand, and CLoginController against a loopback login server. In the full path
 * the link talks on the network thread, the session queues states, and Poll applies them on the
 * test's thread, where a recording response keeps them. Loopback tests therefore poll until the
 * state they need appears. The last tests cover transfer offers, which must reach the polling
 * thread together with the state that announced them.
 */
#include "Login/Login.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Base/CDataStore.h"
#include "KelConnectionNet.h"
#include "Linux/TestLoginServer.h"
#include "Linux/TestNetServer.h"
#include "Login/CLoginController.h"
#include "Os/OsTime.h"

using Kresk::ClientLink;

namespace {

// The readiness signals must be blocked before the test runner starts any thread.
const bool s_signalsBlocked = (NetBlockReadinessSignals(), true);

// The test server's 256-bit safe prime, little-endian.
const uint8_t kN[32] = {0x6B, 0xC1, 0x12, 0x97, 0xA6, 0x35, 0x29, 0xB4, 0x96, 0x40, 0xA0, 0xB8, 0xF1, 0x07, 0xBB, 0x4D,
                        0x6E, 0xBA, 0x81, 0x83, 0xB0, 0xE3, 0x63, 0xB5, 0xE0, 0xF6, 0xC0, 0x49, 0xCB, 0x1B, 0x2B, 0x99};

struct Event {
  std::string what;
  int code;
};

// A link response that records what it hears.
struct RecordingResponse : Kresk::ClientResponse {
  int32_t Connected(const NETADDR* peer) override { return Add("Connected", 0), 1; }
  bool Disconnected() override { return Add("Disconnected", 0), false; }
  bool ConnectFailed() override { return Add("ConnectFailed", 0), false; }
  bool AuthenticatedTick() override { return true; }
  void ConnectedTick() override {}
  void ChallengeAccepted(const uint8_t extra[16]) override { Add("ChallengeAccepted", extra[0]); }
  // Offers no entries, so the links in these tests send their proof without any.
  bool GetProofEntries(Kresk::KreskProofEntries* entries) override { return false; }
  void TransferInitiate(const char* name, uint32_t low, uint32_t high, const uint8_t md5[16]) override {
    Add(std::string("TransferInitiate ") + name, int(low));
  }
  void LogonResult(uint8_t code, const uint8_t* key, uint32_t length) override { Add("LogonResult", code); }
  void TransferData(const uint8_t* bytes, uint16_t count) override { Add("TransferData", count); }
  void RealmListReceived(CDataStore* msg) override {
    // The message stands at the entry count here. Fields must be read in wire order, as each read
    // moves the position to the next.
    uint8_t count = 0;
    msg->Get8(count);
    std::vector<std::string> received;
    for (uint8_t i = 0; i < count; ++i) {
      uint32_t flags = 0, population = 0;
      uint8_t kind = 0;
      char name[256], address[256];
      msg->Get32(flags).Get8(kind).GetString(name, sizeof(name)).GetString(address, sizeof(address));
      msg->Get32(population);
      received.push_back(std::string(name) + "@" + address);
    }
    {
      // Heard on the network thread, read by the test's thread.
      std::lock_guard<std::mutex> hold(lock);
      realms = received;
      realmCount = count;
    }
    // Called after the block above has let the lock go, because Add takes the same one.
    Add("RealmListReceived", count);
  }
  void Add(const std::string& what, int code) {
    std::lock_guard<std::mutex> hold(lock);
    events.push_back({what, code});
  }
  std::vector<Event> Events() {
    std::lock_guard<std::mutex> hold(lock);
    return events;
  }
  int RealmCount() {
    std::lock_guard<std::mutex> hold(lock);
    return realmCount;
  }
  std::vector<std::string> Realms() {
    std::lock_guard<std::mutex> hold(lock);
    return realms;
  }
  std::mutex lock;
  std::vector<Event> events;
  // -1 means no list has arrived, which keeps an empty list of 0 apart from none.
  int realmCount = -1;
  std::vector<std::string> realms;
};

std::vector<uint8_t> ChallengeReply(const uint8_t* B, uint8_t lengthN, uint8_t g) {
  std::vector<uint8_t> r = {0x00, 0x00, 0x00};
  r.insert(r.end(), B, B + 32);
  r.insert(r.end(), {1, g, lengthN});
  // Copies just lengthN bytes of the modulus, so a length of 16 gives a well-formed reply with a
  // modulus that is too short.
  r.insert(r.end(), kN, kN + lengthN);
  r.insert(r.end(), 32, 0x5A);  // salt
  for (int i = 0; i < 16; ++i) r.push_back(uint8_t(0xC0 + i));
  return r;
}

void Feed(ClientLink* link, const std::vector<uint8_t>& bytes) {
  // Stands in for the network: there is no connection, so the first argument is null.
  link->DataReceived(nullptr, 0, bytes.data(), uint32_t(bytes.size()));
}

void StartLogon(ClientLink* link) {
  Kresk::LOGON_CHALLENGE_INFO info = {};
  info.accountName = "alice";
  info.password = "password";
  Kresk::KreskClientIdentity(&info.identity);
  // Set by hand, since no connection will move the link to this state and a challenge is sent from
  // it.
  link->SetState(ClientLink::STATE_CONNECTED);
  link->LogonChallenge(&info);  // no connection: the message is dropped
}

// The link driven without a connection: replies are fed straight into DataReceived.
TEST(KreskClientLink, ChallengeRepliesTable) {
  // The number 5 in little-endian: not zero and far below the modulus.
  uint8_t validB[32] = {5};
  uint8_t zeroB[32] = {};
  uint8_t bigB[32];
  // The largest 256-bit number, above the modulus, whose top byte is 0x99.
  memset(bigB, 0xFF, sizeof(bigB));
  // The server's own failures pass through, with 200 becoming 255. Values that the link itself
  // refuses are reported as 5 and leave it connected, ready for another attempt. Only the good
  // reply moves it on, and its code is the first extra byte.
  struct {
    const char* name;
    std::vector<uint8_t> reply;
    std::string event;
    int code;
    uint32_t state;
  } cases[] = {
      {"result 4", {0x00, 0x00, 0x04}, "LogonResult", 4, ClientLink::STATE_CONNECTED},
      {"result 200", {0x00, 0x00, 200}, "LogonResult", 255, ClientLink::STATE_CONNECTED},
      {"B of 0", ChallengeReply(zeroB, 32, 7), "LogonResult", 5, ClientLink::STATE_CONNECTED},
      {"B not below N", ChallengeReply(bigB, 32, 7), "LogonResult", 5, ClientLink::STATE_CONNECTED},
      {"short N", ChallengeReply(validB, 16, 7), "LogonResult", 5, ClientLink::STATE_CONNECTED},
      {"g of 1", ChallengeReply(validB, 32, 1), "LogonResult", 5, ClientLink::STATE_CONNECTED},
      {"accepted", ChallengeReply(validB, 32, 7), "ChallengeAccepted", 0xC0, ClientLink::STATE_CONNECT_VERSION},
  };
  for (auto& c : cases) {
    RecordingResponse response;
    ClientLink link(&response);
    StartLogon(&link);
    // Split in two anywhere: nothing happens before the reply is whole.
    std::vector<uint8_t> head(c.reply.begin(), c.reply.begin() + c.reply.size() / 2);
    std::vector<uint8_t> tail(c.reply.begin() + c.reply.size() / 2, c.reply.end());
    Feed(&link, head);
    EXPECT_TRUE(response.Events().empty()) << c.name;
    Feed(&link, tail);
    auto events = response.Events();
    // Exactly one event: a refused challenge must not also be reported as accepted, nor reported
    // twice.
    ASSERT_EQ(events.size(), 1u) << c.name;
    EXPECT_EQ(events[0].what, c.event) << c.name;
    EXPECT_EQ(events[0].code, c.code) << c.name;
    EXPECT_EQ(link.GetState(), c.state) << c.name;
    // The credential hash never outlives the challenge.
    uint8_t zero[20] = {};
    EXPECT_EQ(memcmp(link.m_srp.hashIP, zero, 20), 0) << c.name;
  }
}

TEST(KreskClientLink, ProofRepliesAndUnaskedReplies) {
  uint8_t validB[32] = {5};
  std::vector<uint8_t> accepted = ChallengeReply(validB, 32, 7);
  std::vector<uint8_t> wrongM2 = {0x01, 0x00};
  // Makes the success reply whole at 26 bytes, so that it is the comparison that fails and not the
  // length. A server proof of zeros does not match.
  wrongM2.insert(wrongM2.end(), 24, 0);
  // The expected events are those after the accepted challenge. Replies that do not belong to this
  // state must leave both events and state untouched.
  struct {
    const char* name;
    std::vector<uint8_t> reply;
    std::vector<std::string> events;
    uint32_t state;
  } cases[] = {
      {"result 10 changes nothing", {0x01, 10}, {}, ClientLink::STATE_CONNECT_VERSION},
      {"result 4", {0x01, 4}, {"LogonResult 4"}, ClientLink::STATE_CONNECTED},
      {"result 99", {0x01, 99}, {"LogonResult 255"}, ClientLink::STATE_CONNECTED},
      {"M2 mismatch", wrongM2, {"LogonResult 11"}, ClientLink::STATE_CONNECTED},
      // A bare reconnect success must not authenticate a logon: the reply is refused.
      {"reconnect proof unasked", {0x03, 0x00}, {}, ClientLink::STATE_CONNECT_VERSION},
      {"realm list unasked", {0x10, 5, 0, 0, 0, 0, 0, 0}, {}, ClientLink::STATE_CONNECT_VERSION},
      {"second challenge reply", accepted, {}, ClientLink::STATE_CONNECT_VERSION},
      {"unknown command", {0x99}, {}, ClientLink::STATE_CONNECT_VERSION},
      {"two transfers and a partial",
       {0x31, 1, 0, 'a', 0x31, 2, 0, 'b', 'c', 0x31, 3, 0},
       {"TransferData 1", "TransferData 2"},
       ClientLink::STATE_CONNECT_VERSION},
  };
  for (auto& c : cases) {
    RecordingResponse response;
    ClientLink link(&response);
    StartLogon(&link);
    Feed(&link, accepted);
    ASSERT_EQ(link.GetState(), ClientLink::STATE_CONNECT_VERSION) << c.name;
    Feed(&link, c.reply);
    auto events = response.Events();
    std::vector<std::string> got;
    // Starts at 1 because event 0 is the accepted challenge, the same in each case.
    for (size_t i = 1; i < events.size(); ++i) got.push_back(events[i].what + " " + std::to_string(events[i].code));
    // In the transfer case the third block lacks its data, so two events appear and the rest stays
    // waiting.
    EXPECT_EQ(got, c.events) << c.name;
    EXPECT_EQ(link.GetState(), c.state) << c.name;
  }
}

TEST(KreskClientLink, SendProofOutsideItsStateSendsNothing) {
  RecordingResponse response;
  ClientLink link(&response);
  uint8_t input[20] = {};
  // A proof answers an accepted challenge. Neither a new link nor one that is merely connected has
  // had one.
  EXPECT_FALSE(link.KreskSendProof(input));
  link.SetState(ClientLink::STATE_CONNECTED);
  EXPECT_FALSE(link.KreskSendProof(input));
  link.RequestRealmList();  // not authenticated: nothing, and no connection anyway
}

struct RecordingLoginResponse : LoginResponse {
  void StateChanged(uint32_t kind, uint32_t code, const char* text) override {
    std::lock_guard<std::mutex> hold(lock);
    events.push_back({kind, code});
    // The text is the peer's address in this state only, and it may be null.
    if (kind == LOGIN_STATE_CONNECTED && text) address = text;
  }
  void TransferData(const uint8_t* bytes, uint16_t count) override { transferBytes += count; }
  std::vector<std::pair<uint32_t, uint32_t>> Events() {
    std::lock_guard<std::mutex> hold(lock);
    return events;
  }
  std::mutex lock;
  std::vector<std::pair<uint32_t, uint32_t>> events;
  std::string address;
  uint32_t transferBytes = 0;
};

TEST(Login, ResultMapping) {
  struct {
    uint8_t code;
    uint32_t kind;
    uint32_t failure;
  } cases[] = {
      {0, LOGIN_STATE_AUTHENTICATED, LOGIN_OK},       {1, LOGIN_STATE_FAILED, LOGIN_FAILED},
      {2, LOGIN_STATE_FAILED, LOGIN_FAILED},          {3, LOGIN_STATE_FAILED, LOGIN_BANNED},
      {4, LOGIN_STATE_FAILED, LOGIN_UNKNOWN_ACCOUNT}, {5, LOGIN_STATE_FAILED, LOGIN_UNKNOWN_ACCOUNT},
      {6, LOGIN_STATE_FAILED, LOGIN_ALREADYONLINE},   {7, LOGIN_STATE_FAILED, LOGIN_NOTIME},
      {8, LOGIN_STATE_FAILED, LOGIN_DBBUSY},          {9, LOGIN_STATE_FAILED, LOGIN_BADVERSION},
      {10, LOGIN_STATE_PATCH_REQUIRED, LOGIN_OK},     {11, LOGIN_STATE_FAILED, LOGIN_FAILED},
      {12, LOGIN_STATE_FAILED, LOGIN_SUSPENDED},      {255, LOGIN_STATE_FAILED, LOGIN_FAILED},
  };
  for (auto& c : cases) {
    // 99 is not an expected result, so an output that the mapping leaves unset shows up.
    uint32_t kind = 99, failure = 99;
    // Codes 4 and 5 end in the same failure, so a user is not told which it was. Code 10 is no
    // failure but a request for a patch.
    LoginMapResult(c.code, &kind, &failure);
    EXPECT_EQ(kind, c.kind) << int(c.code);
    EXPECT_EQ(failure, c.failure) << int(c.code);
  }
}

TEST(Login, SessionNotifications) {
  RecordingLoginResponse response;
  Login login(&response);
  uint8_t input[20] = {};
  login.SendProof(input);  // not connected: nothing
  EXPECT_TRUE(response.Events().empty());

  NETADDR peer = {};
  OsNetAddrFromIp(0x0100007F, 3724, &peer);
  EXPECT_EQ(login.Connected(&peer), 1);
  EXPECT_EQ(response.address, "127.0.0.1:3724");
  uint8_t longKey[50];
  for (int i = 0; i < 50; ++i) longKey[i] = uint8_t(i + 1);
  // 50 bytes are offered and the first 40 are compared: a key longer than expected is cut.
  login.LogonResult(0, longKey, 50);
  EXPECT_EQ(login.m_result, 0);
  EXPECT_EQ(memcmp(login.m_sessionKey, longKey, 40), 0);
  // Closed by the server before the tick: a failure after the success.
  EXPECT_FALSE(login.Disconnected());
  auto events = response.Events();
  std::vector<std::pair<uint32_t, uint32_t>> expected = {{LOGIN_STATE_CONNECTED, 0},
                                                         {LOGIN_STATE_AUTHENTICATED, 0},
                                                         {LOGIN_STATE_DISCONNECTED, 0},
                                                         {LOGIN_STATE_FAILED, LOGIN_FAILED}};
  EXPECT_EQ(events, expected);
  // The close turns the stored success of 0 into a failure, as the login had not been finished by
  // a tick.
  EXPECT_EQ(login.m_result, 1);

  uint8_t shortKey[4] = {9, 9, 9, 9};
  login.LogonResult(0, shortKey, 4);
  EXPECT_EQ(login.m_sessionKey[3], 9);
  // Four bytes are copied and no more. The fifth still holds 5 from the long key, which shows that
  // nothing was read past the short one.
  EXPECT_EQ(login.m_sessionKey[4], 5);

  uint8_t md5[16] = {};
  login.TransferInitiate("patch.bin", 10, 1, md5);
  // The two halves make one 64-bit size: high 1 and low 10 give 4294967306.
  EXPECT_EQ(login.m_transferSize, (uint64_t(1) << 32) + 10);
  EXPECT_STREQ(login.m_transferName, "patch.bin");
}

// --- Loopback against the test login server.

class LoginLoopback : public ::testing::Test {
protected:
  void SetUp() override { NetInitialize(nullptr, 1, 0); }
  void TearDown() override {
    // Also runs after tests that never started the server or have stopped it themselves.
    LoginTestServerStop(&server);
    NetDestroy();
  }
  // Polls the controller until pred holds or 10 s pass.
  template <class Pred>
  bool PollUntil(CLoginController* controller, Pred pred) {
    uint32_t start = OsGetTickCount();
    while (OsGetTickCount() - start < 10000) {
      // Polled before the check, because queued states reach the response only through Poll. The
      // controller is null when a test watches a bare link.
      if (controller) controller->Poll();
      if (pred()) return true;
      OsSleep(5);
    }
    return false;
  }
  static bool Has(RecordingLoginResponse& r, uint32_t kind) {
    for (auto& e : r.Events())
      if (e.first == kind) return true;
    return false;
  }
  static uint32_t LastFailure(RecordingLoginResponse& r) {
    uint32_t code = 0;
    bool first = true;
    // Despite the name, the first failure is kept: a close after it adds a general one that would
    // hide the cause. Without any failure the result is 0.
    for (auto& e : r.Events())
      if (e.first == LOGIN_STATE_FAILED && first) code = e.second, first = false;
    return code;
  }

  LoginTestServer server;
};

TEST_F(LoginLoopback, LogsInWithTheProofAndFetchesTheRealmList) {
  // The server knows the account in capitals while the login gives small letters, so it succeeds
  // only if case is folded before the proof is made.
  ASSERT_TRUE(LoginTestServerStart("ok", "ALICE", "PASSWORD", &server));
  RecordingLoginResponse screens;
  CLoginController controller(&screens);
  ASSERT_TRUE(controller.Start("127.0.0.1", server.port, "alice", "password"));
  // The session clears m_connected last when it handles the disconnect: whatever it
  // raises for it is queued by then, and one more poll applies it.
  ASSERT_TRUE(PollUntil(&controller,
                        [&] { return Has(screens, LOGIN_STATE_DISCONNECTED) && !controller.GetLogin()->m_connected; }));
  controller.Poll();
  std::vector<uint32_t> kinds;
  for (auto& e : screens.Events()) kinds.push_back(e.first);
  std::vector<uint32_t> expected = {LOGIN_STATE_CONNECTING,  LOGIN_STATE_CONNECTED,   LOGIN_STATE_AUTHENTICATING,
                                    LOGIN_STATE_CHECKSUM,    LOGIN_STATE_HANDSHAKING, LOGIN_STATE_AUTHENTICATED,
                                    LOGIN_STATE_DISCONNECTED};
  // The whole sequence is compared, so a failure reported after the successful end would show
  // here.
  EXPECT_EQ(kinds, expected);
  Login* login = controller.GetLogin();
  EXPECT_EQ(login->m_result, 0);
  // Once the login is through, the session key is enough and the password must be gone.
  EXPECT_FALSE(login->HasPassword());
  EXPECT_EQ(login->m_link->m_loginValue, 0x1234u);
  EXPECT_EQ(login->m_challengeExtra[15], 15);

  // A second link reconnects with the session key (the server checks it through the
  // reconnect proof) and fetches the realm list.
  RecordingResponse fetch;
  ClientLink link(&fetch);
  // Set before Connect, since the network thread may report the connection at any moment after it,
  // and a later write would overwrite that state.
  link.SetState(ClientLink::STATE_CONNECTING);
  link.Connect(0x0100007F, server.port);
  ASSERT_TRUE(PollUntil(nullptr, [&] { return link.GetState() == ClientLink::STATE_CONNECTED; }));
  Kresk::LOGON_CHALLENGE_INFO info = {};
  info.accountName = "alice";
  // The key replaces the password; it is the one the server agreed on in the login above.
  info.sessionKey = login->m_sessionKey;
  Kresk::KreskClientIdentity(&info.identity);
  link.ReconnectChallenge(&info);
  // The proof can be sent only once the server's answer has put the link in this state.
  ASSERT_TRUE(PollUntil(nullptr, [&] { return link.GetState() == ClientLink::STATE_RECONNECT_VERSION; }));
  uint8_t input[20] = {};
  EXPECT_TRUE(link.KreskSendProof(input));
  ASSERT_TRUE(PollUntil(nullptr, [&] { return link.GetState() == ClientLink::STATE_AUTHENTICATED; }));
  link.RequestRealmList();
  // The count starts at -1, so this also ends for a list without realms.
  ASSERT_TRUE(PollUntil(nullptr, [&] { return fetch.RealmCount() >= 0; }));
  // The second realm is listed on a port the server holds but never serves.
  EXPECT_THAT(fetch.Realms(), testing::ElementsAre("Test Realm@127.0.0.1:8085",
                                                   testing::MatchesRegex("Second@127\\.0\\.0\\.1:[0-9]+")));
  link.Disconnect();
  ASSERT_TRUE(PollUntil(nullptr, [&] { return link.GetState() == ClientLink::STATE_DISCONNECTED; }));
}

TEST_F(LoginLoopback, FailuresTable) {
  // Pairs a server behaviour with a password. Refusals by the server and by the client's own
  // checks must both end in a failure that the user interface can show.
  struct {
    const char* mode;
    const char* password;
    uint32_t failure;
  } cases[] = {
      {"ok", "wrong", LOGIN_UNKNOWN_ACCOUNT},         // the server refuses M1
      {"zero_b", "password", LOGIN_UNKNOWN_ACCOUNT},  // the link refuses the challenge (its code 5)
      {"short_n", "password", LOGIN_UNKNOWN_ACCOUNT},
      {"bad_m2", "password", LOGIN_FAILED},  // the client refuses M2 (its code 11)
  };
  for (auto& c : cases) {
    ASSERT_TRUE(LoginTestServerStart(c.mode, "ALICE", "PASSWORD", &server)) << c.mode;
    RecordingLoginResponse screens;
    CLoginController controller(&screens);
    ASSERT_TRUE(controller.Start("127.0.0.1", server.port, "alice", c.password));
    ASSERT_TRUE(PollUntil(&controller, [&] { return Has(screens, LOGIN_STATE_FAILED); })) << c.mode;
    EXPECT_EQ(LastFailure(screens), c.failure) << c.mode;
    // Matters most for the bad server proof, where the server had already reported success.
    EXPECT_FALSE(Has(screens, LOGIN_STATE_AUTHENTICATED)) << c.mode;
    EXPECT_EQ(controller.GetLogin()->m_result, 1) << c.mode;
    EXPECT_FALSE(controller.GetLogin()->HasPassword()) << c.mode;
    // The one server object is used again by the next case, so it is stopped here and not left to
    // TearDown.
    LoginTestServerStop(&server);
  }
}

TEST_F(LoginLoopback, SplitRepliesStillLogIn) {
  ASSERT_TRUE(LoginTestServerStart("split", "ALICE", "PASSWORD", &server));
  RecordingLoginResponse screens;
  CLoginController controller(&screens);
  // Mixed case in name and password must fold to the server's capitals as well.
  ASSERT_TRUE(controller.Start("127.0.0.1", server.port, "Alice", "Password"));
  ASSERT_TRUE(PollUntil(&controller, [&] { return Has(screens, LOGIN_STATE_AUTHENTICATED); }));
  EXPECT_EQ(controller.GetLogin()->m_result, 0);
}

// The network thread shows a connection's end in the link's state a moment before the
// session has queued its report of it. A login started in that moment waits for the
// report and drops it: the old session's "failed" must not end the new login.
TEST_F(LoginLoopback, ANewLoginIsNotFailedByTheLastSessionsLateEnd) {
  ASSERT_TRUE(LoginTestServerStart("ok", "ALICE", "PASSWORD", &server));
  RecordingLoginResponse screens;
  CLoginController controller(&screens);
  Login* login = controller.GetLogin();
  // Recreates the moment by hand: the session still counts as connected and one end is marked as
  // being reported.
  login->m_connected = true;
  ++login->m_link->m_endsReporting;
  std::thread late([login] {
    // Long enough for a login that does not wait to start and queue its first state.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    login->Disconnected();
    // Lowered after the report, so a login that waits for zero finds the old states already queued
    // and can drop them.
    --login->m_link->m_endsReporting;
  });
  // Kept in a variable and checked after the join. Leaving the test with the thread still joinable
  // would end the program.
  bool started = controller.Start("127.0.0.1", server.port, "alice", "password");
  late.join();
  ASSERT_TRUE(started);
  ASSERT_TRUE(PollUntil(&controller, [&] { return Has(screens, LOGIN_STATE_AUTHENTICATED); }));
  EXPECT_FALSE(Has(screens, LOGIN_STATE_FAILED));
  // Nothing from the old session may come ahead of the new login's first state.
  EXPECT_EQ(screens.Events().front().first, uint32_t(LOGIN_STATE_CONNECTING));
  EXPECT_EQ(login->m_result, 0);
}

TEST_F(LoginLoopback, ConnectFailureReportsServerDown) {
  RecordingLoginResponse screens;
  CLoginController controller(&screens);
  // Gives a port on which nothing answers, so the connection is refused and does not have to time
  // out.
  NetTestClosedPort closed;
  ASSERT_NE(closed.Port(), 0);
  ASSERT_TRUE(controller.Start("127.0.0.1", closed.Port(), "alice", "password"));
  // The real cause comes first. The close behind it adds a disconnect and a general failure, which
  // is why callers should look at the first one.
  std::vector<std::pair<uint32_t, uint32_t>> expected = {{LOGIN_STATE_CONNECTING, 0},
                                                         {LOGIN_STATE_FAILED, LOGIN_SERVER_DOWN},
                                                         {LOGIN_STATE_DISCONNECTED, 0},
                                                         {LOGIN_STATE_FAILED, LOGIN_FAILED}};
  // The failure is raised as four notifications in a row, the last one after the
  // disconnect: all of them are waited for.
  ASSERT_TRUE(PollUntil(&controller, [&] { return screens.Events().size() >= expected.size(); }));
  EXPECT_EQ(screens.Events(), expected);
}

}  // namespace

// Records, for each patch-required state applied, the offer the controller then holds.
struct OfferRecorder : LoginResponse {
  void StateChanged(uint32_t kind, uint32_t code, const char* text) override {
    if (kind != LOGIN_STATE_PATCH_REQUIRED) return;
    const LOGIN_TRANSFER_OFFER* offer = controller->GetTransferOffer();
    // Copied, because the controller may hold a different offer by the next state. An empty one
    // keeps the lists the same length when there is none.
    offers.push_back(offer ? *offer : LOGIN_TRANSFER_OFFER{});
    carried.push_back(offer != nullptr);
  }
  void TransferData(const uint8_t*, uint16_t) override {}
  CLoginController* controller = nullptr;
  std::vector<LOGIN_TRANSFER_OFFER> offers;
  std::vector<bool> carried;
};

// Offers written on another thread while the main thread polls: each state brings
// the offer that raised it, never one mixed from two.
TEST(LoginController, OffersReachTheMainThreadWholeWithTheirState) {
  OfferRecorder screens;
  CLoginController controller(&screens);
  // The controller needs the response to be built, so the way back is set afterwards. It must be
  // there before the first Poll.
  screens.controller = &controller;
  Login* login = controller.GetLogin();
  constexpr uint32_t kOffers = 2000;
  std::atomic<bool> done{false};
  std::thread network([&] {
    for (uint32_t i = 1; i <= kOffers; ++i) {
      uint8_t md5[16];
      // Name, size and digest all derive from i, so parts of two different offers cannot pass for
      // one.
      memset(md5, int(i & 0xFF), sizeof(md5));
      // The longest name the session keeps, then short ones: a torn copy shows.
      std::string name = i == 1 ? std::string(LOGIN_TRANSFER_NAME - 1, 'n') : "patch-" + std::to_string(i);
      // The first offer fills both halves of the size, high 0xFFFFFFFF and low 1; the later ones
      // use the low half alone.
      login->TransferInitiate(name.c_str(), i, i == 1 ? 0xFFFFFFFFu : 0, md5);
    }
    done = true;
  });
  while (!done) controller.Poll();
  network.join();
  // Offers queued after the loop's last Poll are still waiting, and the writer has ended, so one
  // more takes them.
  controller.Poll();
  // One state for each offer: none is lost or merged, even when several are queued between two
  // polls.
  ASSERT_EQ(screens.offers.size(), kOffers);
  for (uint32_t i = 1; i <= kOffers; ++i) {
    const LOGIN_TRANSFER_OFFER& o = screens.offers[i - 1];
    ASSERT_TRUE(screens.carried[i - 1]) << i;
    std::string name = i == 1 ? std::string(LOGIN_TRANSFER_NAME - 1, 'n') : "patch-" + std::to_string(i);
    ASSERT_EQ(std::string(o.name), name) << i;
    ASSERT_EQ(o.size, i == 1 ? (uint64_t(0xFFFFFFFFu) << 32 | 1) : uint64_t(i)) << i;
    // The fill byte is the low byte of i, so offer 256 is filled with 0 again.
    for (uint8_t b : o.md5) ASSERT_EQ(b, uint8_t(i & 0xFF)) << i;
  }
}

// Result 10 asks for the patch before the offer names it: that state carries no
// offer, nor does one from an earlier login reach a new one.
TEST_F(LoginLoopback, APatchResultBeforeTheOfferCarriesNone) {
  OfferRecorder screens;
  CLoginController controller(&screens);
  screens.controller = &controller;
  Login* login = controller.GetLogin();
  login->LogonResult(10, nullptr, 0);
  controller.Poll();
  uint8_t md5[16] = {7};
  login->TransferInitiate("Patch", 5, 0, md5);
  controller.Poll();
  // The first state came from the result alone; the second came with the offer that names the
  // patch.
  ASSERT_EQ(screens.carried, (std::vector<bool>{false, true}));
  EXPECT_STREQ(screens.offers[1].name, "Patch");
  EXPECT_EQ(screens.offers[1].size, 5u);
  EXPECT_EQ(screens.offers[1].md5[0], 7);

  // Start needs an address to try, not a server that answers. The failures that follow are ignored
  // by the recorder, which keeps patch states only.
  NetTestClosedPort closed;
  ASSERT_TRUE(controller.Start("127.0.0.1", closed.Port(), "alice", "password"));
  // Starting has already let the earlier offer go, before any new result arrives.
  EXPECT_EQ(controller.GetTransferOffer(), nullptr);
  login->LogonResult(10, nullptr, 0);
  controller.Poll();
  ASSERT_EQ(screens.carried.size(), 3u);
  // The new login's request must not appear with "Patch" from the login before it.
  EXPECT_FALSE(screens.carried[2]);
  EXPECT_EQ(controller.GetTransferOffer(), nullptr);
}
