/*
 * Drives NetClient end to end against loopback servers run by the test itself, checking what it
 * dispatches, sends, logs and which state it ends in. The fixture builds an initialized client and
 * a listening server for a test, and Pump polls the client's events until a condition holds.
 * Results come back through a recording message handler, captured console lines, a disconnect
 * counter and the text of the connection log. Console lines, counter and log are shared by the
 * tests; the fixture resets the first two before a test, but the log keeps growing.
 */
#include "Net/NetClient.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "ConsoleOutput.h"
#include "Linux/TestNetServer.h"
#include "Net/NetInternal.h"
#include "Os/OsFile.h"
#include "SLog.h"
#include "TestConnection.h"
#include "TestHome.h"
#include "WDataStore.h"

namespace {

std::mutex s_consoleLock;
std::vector<std::string> s_console;

// The lock is needed because console lines can arrive while the test thread is searching: the pong
// test waits for one without polling the client.
void CaptureConsole(const char* text, uint32_t) {
  std::lock_guard<std::mutex> lock(s_consoleLock);
  s_console.push_back(text);
}

bool ConsoleHas(const std::string& line) {
  std::lock_guard<std::mutex> lock(s_consoleLock);
  return std::find(s_console.begin(), s_console.end(), line) != s_console.end();
}

// Loads the state atomically, so a test can watch it while the client is changing it.
int32_t StateOf(NetClient* client) { return __atomic_load_n(&client->m_netState, __ATOMIC_SEQ_CST); }

struct Received {
  NETMESSAGE id;
  std::vector<uint8_t> payload;
};

// Reads the payload; `shortBy` bytes fewer (positive) or more (negative) than it holds.
struct Recorder {
  std::vector<Received> got;
  int32_t shortBy = 0;
};

// Message handler that copies everything from the current read position to the end, then spoils
// the position as shortBy asks. With a 3 byte payload, shortBy 2 moves the position back to 2
// bytes before the end, while a negative value reads one byte past the end, whatever its
// magnitude. The opcode has already been consumed when this runs, so payload holds just what
// follows it.
int32_t Record(void* param, NETMESSAGE id, uint32_t time, CDataStore* msg) {
  Recorder* r = static_cast<Recorder*>(param);
  uint32_t left = msg->m_size - msg->m_read;
  std::vector<uint8_t> payload(left);
  if (left) msg->GetData(payload.data(), left);
  if (r->shortBy > 0) msg->m_read -= uint32_t(r->shortBy);
  if (r->shortBy < 0) {
    uint8_t extra = 0;
    msg->Get8(extra);
  }
  r->got.push_back({id, payload});
  return 0;
}

int s_disconnects;
void CountDisconnect(NetClient*, int32_t reason) { ++s_disconnects; }

std::string s_home;

// What "connection.log" holds so far.
std::string ConnectionLogText() {
  // Without the flush, lines still buffered by the logger would be missing from the file. The
  // whole file is returned, including lines from earlier tests, so search for text that a single
  // test produces.
  SLogFlush(NetConnectionLog());
  std::ifstream in(std::string(OsGetWritePath()) + "/Logs/connection.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class NetClientTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The logs need the OS layer's file names; they go below a private HOME.
    if (OsGetWritePath()[0]) return;
    s_home = TestStartPrivateHome("NetClientTest");
    std::error_code ignored;
    std::filesystem::create_directories(std::string(OsGetWritePath()) + "/Logs", ignored);
  }
  static void TearDownTestSuite() {
    // An empty s_home means the write path was already set before this suite, so the directory is
    // not ours to remove.
    if (s_home.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(s_home, ignored);
  }
  void SetUp() override {
    ConsoleSetWriteHandler(CaptureConsole);
    {
      std::lock_guard<std::mutex> lock(s_consoleLock);
      s_console.clear();
    }
    s_disconnects = 0;
    // Zeroed first, so every hook except the disconnect counter stays null.
    NETCLIENTHOOKS hooks = {};
    hooks.disconnected = CountDisconnect;
    NetClientSetHooks(&hooks);
    client = new NetClient();
    ASSERT_EQ(client->Initialize(), 1);
    ASSERT_TRUE(server.Start());
  }
  void TearDown() override {
    // A test that hands the client over for deletion sets the pointer to null, which skips the
    // shutdown and delete here.
    if (client) {
      client->Shutdown();
      delete client;
    }
    server.Stop();
    NetClientSetHooks(nullptr);
    ConsoleSetWriteHandler(nullptr);
  }
  // Handlers and state changes that depend on NetClientPollEvents need this wait; plain
  // NetTestWait leaves the client's events unpolled.
  bool Pump(const std::function<bool()>& pred) {
    return NetTestWait(pred, [&] { NetClientPollEvents(client); });
  }
  // A failed ASSERT in here returns from this helper, not from the calling test, which carries on
  // with the failure recorded.
  void ConnectDirect() {
    NetClientConnectDirect(client, "127.0.0.1", server.Port());
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(Pump([&] { return StateOf(client) == NS_CONNECTED; }));
  }

  NetClient* client = nullptr;
  NetTestServer server;
  // Handlers get a pointer to this, which stays valid because TearDown deletes the client before
  // the fixture's members are destroyed.
  Recorder recorder;
};

TEST_F(NetClientTest, DispatchesKnownOpcodesAndDropsBadMessages) {
  NetClientSetMessageHandler(client, NETMESSAGE(10), Record, &recorder);
  NetClientSetMessageHandler(client, NETMESSAGE(12), Record, &recorder);
  NetClientSetMessageHandler(client, NETMESSAGE(NUM_MSG_TYPES - 1), Record, &recorder);
  ConnectDirect();
  // Two bytes of opcode, low byte first, start a body: 0x7A, 0x02 is 0x027A, or 634. The two large
  // payloads give bodies of 0x7FFD + 2 = 0x7FFF and 0x7FFE + 2 = 0x8000 bytes, one on each side of
  // that boundary.
  const std::vector<std::vector<uint8_t>> bodies = {
      NetTestServer::Message(10, {1, 2}),
      {0x7A, 0x02, 9, 9},                                           // opcode 634: beyond the table
      {0xFF, 0xFF},                                                 // opcode 65535
      {0x0C},                                                       // too short for an opcode
      {},                                                           // empty
      NetTestServer::Message(11, {5}),                              // no handler
      NetTestServer::Message(12, std::vector<uint8_t>(0x7FFD, 4)),  // body 0x7FFF
      NetTestServer::Message(12, std::vector<uint8_t>(0x7FFE, 5)),  // body 0x8000
      NetTestServer::Message(NUM_MSG_TYPES - 1, {7}),
  };
  std::vector<uint8_t> stream;
  for (const auto& body : bodies) {
    auto frame = NetTestServer::Frame(body);
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  // All frames go out as one stream, so the client has to find where each ends. A wrongly sized
  // bad message would spoil those behind it.
  ASSERT_TRUE(server.Send(stream));
  // Four of the nine messages have a handler and a valid opcode. The last in the stream is one of
  // them, so its arrival shows that the bad ones before it have been passed.
  ASSERT_TRUE(Pump([&] { return recorder.got.size() == 4; }));
  EXPECT_EQ(recorder.got[0].id, NETMESSAGE(10));
  EXPECT_EQ(recorder.got[0].payload, (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(recorder.got[1].id, NETMESSAGE(12));
  EXPECT_EQ(recorder.got[1].payload.size(), 0x7FFDu);
  EXPECT_EQ(recorder.got[2].payload.size(), 0x7FFEu);
  EXPECT_EQ(recorder.got[3].id, NETMESSAGE(NUM_MSG_TYPES - 1));
  // Dropping a bad message must not cost the connection.
  EXPECT_EQ(StateOf(client), NS_CONNECTED);
  std::string log = ConnectionLogText();
  EXPECT_NE(log.find("Message ID 634 of 4 bytes out of range: dropped"), std::string::npos) << log;
  EXPECT_NE(log.find("Message ID 65535 of 2 bytes out of range: dropped"), std::string::npos) << log;
  EXPECT_NE(log.find("Message of 1 bytes has no opcode: dropped"), std::string::npos) << log;
  EXPECT_NE(log.find("Message of 0 bytes has no opcode: dropped"), std::string::npos) << log;
}

struct ReadCase {
  int32_t shortBy;
  const char* line;
};

TEST_F(NetClientTest, ReportsMessagesNotReadExactly) {
  const ReadCase cases[] = {{2, "Message ID 10 under read"}, {-1, "Message ID 10 over read"}};
  NetClientSetMessageHandler(client, NETMESSAGE(10), Record, &recorder);
  ConnectDirect();
  for (const ReadCase& c : cases) {
    // Emptied for each case, so that a size of 1 means this case's message has arrived.
    recorder.got.clear();
    recorder.shortBy = c.shortBy;
    ASSERT_TRUE(server.Send(NetTestServer::Frame(NetTestServer::Message(10, {1, 2, 3}))));
    ASSERT_TRUE(Pump([&] { return recorder.got.size() == 1; })) << c.line;
    EXPECT_TRUE(ConsoleHas(c.line)) << c.line;
  }
}

TEST_F(NetClientTest, SendsClientMessagesFramed) {
  ConnectDirect();
  WDataStore msg;
  msg.Put32(uint32_t(CMSG_PING));
  msg.Put32(uint32_t(77));
  msg.Finalize();
  NetClientSend(client, &msg);
  std::vector<uint8_t> body;
  ASSERT_TRUE(server.ReadFrame(&body));
  // 474 is 0x01DA, sent as 0xDA, 0x01, 0, 0. The opcode takes four bytes here, against two in the
  // bodies made by NetTestServer::Message.
  EXPECT_EQ(body, (std::vector<uint8_t>{474 & 0xFF, 474 >> 8, 0, 0, 77, 0, 0, 0}));
}

// Builds a framed 8 byte pong: a four byte opcode, then the sequence at offset 4, both copied in
// the host's byte order.
std::vector<uint8_t> Pong(uint32_t sequence) {
  std::vector<uint8_t> body(8);
  uint32_t opcode = SMSG_PONG;
  memcpy(body.data(), &opcode, 4);
  memcpy(body.data() + 4, &sequence, 4);
  return NetTestServer::Frame(body);
}

// The waits here use NetTestWait without polling, so the test passes only if pongs are handled as
// they arrive rather than when events are polled.
TEST_F(NetClientTest, PongIsMeasuredOnArrival) {
  ConnectDirect();
  NetClientPing(client);
  std::vector<uint8_t> ping;
  ASSERT_TRUE(server.ReadFrame(&ping));
  ASSERT_EQ(ping.size(), 8u);
  uint32_t sequence;
  memcpy(&sequence, ping.data() + 4, 4);
  EXPECT_EQ(sequence, client->m_pingSequence);
  // One less than the current sequence counts as old: it must be reported and add no latency
  // sample.
  ASSERT_TRUE(server.Send(Pong(sequence - 1)));
  ASSERT_TRUE(NetTestWait([] { return ConsoleHas("Received pong with old sequence"); }));
  ASSERT_TRUE(server.Send(Pong(sequence)));
  ASSERT_TRUE(NetTestWait([&] {
    // Samples are recorded outside the test thread's polling, so the indexes are read under their
    // lock.
    client->m_latencyLock.Enter(__FILE__, __LINE__);
    bool done = client->m_latencyEnd == 1;
    client->m_latencyLock.Leave(__FILE__, __LINE__);
    return done;
  }));
  // A pong too short for its sequence is dropped, and measures nothing.
  ASSERT_TRUE(server.Send(NetTestServer::Frame({475 & 0xFF, 475 >> 8, 0, 0, 1})));
  // Waiting for the log line first proves the short pong was handled; checking the indexes earlier
  // could pass too soon.
  ASSERT_TRUE(NetTestWait(
      [] { return ConnectionLogText().find("Pong of 5 bytes without a sequence: dropped") != std::string::npos; }));
  client->m_latencyLock.Enter(__FILE__, __LINE__);
  EXPECT_EQ(client->m_latencyEnd, 1u);
  EXPECT_EQ(client->m_latencyStart, 0u);
  client->m_latencyLock.Leave(__FILE__, __LINE__);
}

TEST_F(NetClientTest, RemoteCloseReturnsToInitialized) {
  ConnectDirect();
  server.CloseClient();
  ASSERT_TRUE(Pump([&] { return StateOf(client) == NS_INITIALIZED; }));
  // Exactly one, so a repeated notification fails as well as a missing one.
  EXPECT_EQ(s_disconnects, 1);
}

TEST_F(NetClientTest, FailedDirectConnectsReturnToInitialized) {
  const char* hosts[] = {"127.0.0.1", "0.0.0.0"};
  NetTestClosedPort closed;
  ASSERT_NE(closed.Port(), 0);
  for (const char* host : hosts) {
    // The same client is used for both hosts, so a failed connect must also leave it able to start
    // another.
    NetClientConnectDirect(client, host, closed.Port());
    EXPECT_EQ(StateOf(client), NS_CONNECTING) << host;
    EXPECT_TRUE(Pump([&] { return StateOf(client) == NS_INITIALIZED; })) << host;
  }
}

TEST_F(NetClientTest, RedirectLeadsToTheWorldServer) {
  NetTestServer redirect;
  ASSERT_TRUE(redirect.Start());
  NetClientConnect(client, ("127.0.0.1:" + std::to_string(redirect.Port())).c_str());
  EXPECT_EQ(StateOf(client), NS_REDIRECTING);
  ASSERT_TRUE(redirect.Accept());
  std::string answer = "127.0.0.1:" + std::to_string(server.Port());
  // The longest answer that fits: the rest of the buffer keeps the terminator.
  answer.resize(NET_REDIRECT_TEXT - 1, ' ');
  ASSERT_TRUE(redirect.Send(answer.data(), answer.size()));
  redirect.CloseClient();
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(Pump([&] { return StateOf(client) == NS_CONNECTED; }));
}

TEST_F(NetClientTest, BadRedirectAnswersFailTheConnect) {
  const std::string answers[] = {
      std::string(NET_REDIRECT_TEXT, 'a'),                                                 // no room for the terminator
      "127.0.0.1:" + std::to_string(server.Port()) + std::string(NET_REDIRECT_TEXT, ' '),  // too long
      "127.0.0.1",                                                                         // no port
      "127.0.0.1:0",
      "127.0.0.1:99999",
      ":8085",
      "",
  };
  for (const std::string& answer : answers) {
    NetTestServer redirect;
    ASSERT_TRUE(redirect.Start());
    NetClientConnect(client, ("127.0.0.1:" + std::to_string(redirect.Port())).c_str());
    ASSERT_TRUE(redirect.Accept());
    // For the empty answer nothing is sent, and the client sees just the close.
    if (!answer.empty()) redirect.Send(answer.data(), answer.size());
    redirect.CloseClient();
    EXPECT_TRUE(Pump([&] { return StateOf(client) == NS_INITIALIZED; })) << answer.size();
    // The overlong answer begins with this server's real address, so a client that cut it short
    // and connected anyway would be caught here.
    EXPECT_FALSE(server.Accept(0)) << answer.size();
  }
}

TEST_F(NetClientTest, FailedRedirectConnectFailsTheConnect) {
  NetTestClosedPort closed;
  ASSERT_NE(closed.Port(), 0);
  NetClientConnect(client, ("127.0.0.1:" + std::to_string(closed.Port())).c_str());
  EXPECT_TRUE(Pump([&] { return StateOf(client) == NS_INITIALIZED; }));
}

class DeletionProbe : public NetClient {
public:
  explicit DeletionProbe(bool* deleted) : m_deleted(deleted) {}
  // The flag is written through a pointer, so it must outlive the probe.
  ~DeletionProbe() override { *m_deleted = true; }
  bool* m_deleted;
};

TEST_F(NetClientTest, DestroyDeferredDeletesAfterTheBatch) {
  client->Shutdown();
  delete client;
  bool deleted = false;
  client = new DeletionProbe(&deleted);
  ASSERT_EQ(client->Initialize(), 1);
  NetClientSetMessageHandler(client, NETMESSAGE(10), Record, &recorder);
  ConnectDirect();
  // This call merely requests the deletion; the object is still usable for queueing the event
  // below and goes away during the next poll.
  EXPECT_EQ(client->DestroyDeferred(), 1);
  // An event behind the deletion is freed without being handled.
  NetEventQueueAdd(client->m_netEventQueue, NETEVENT_CONNECTED, nullptr, 0);
  NetClient* doomed = client;
  // Cleared before the poll, which leaves doomed dangling; otherwise TearDown would shut down and
  // delete the client a second time.
  client = nullptr;
  NetClientPollEvents(doomed);
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(recorder.got.empty());
}

TEST(NetClientDeathTest, HandlerMisuseIsFatal) {
  NetClient client;
  NetClientSetMessageHandler(&client, NETMESSAGE(5), Record, nullptr);
  // The death test statement runs in a child process, so the handler set above is still in place
  // here afterwards. A taken slot must be cleared before it is set again.
  EXPECT_DEATH(NetClientSetMessageHandler(&client, NETMESSAGE(5), Record, nullptr), "m_handlers");
  // NUM_MSG_TYPES is the first id past the table; the dispatch test registers the one below it
  // successfully.
  EXPECT_DEATH(NetClientSetMessageHandler(&client, NETMESSAGE(NUM_MSG_TYPES), Record, nullptr), "msgId");
  NetClientClearMessageHandler(&client, NETMESSAGE(5));
  NetClientSetMessageHandler(&client, NETMESSAGE(5), Record, nullptr);
  EXPECT_EQ(client.m_handlers[5], Record);
}

}  // namespace
