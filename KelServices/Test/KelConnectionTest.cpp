/*
 * Runs connections over loopback against a small test server and checks framing, send order,
 * failure reports, closing, raw mode and listening. Callbacks arrive on other threads and are
 * recorded in a RecordingResponse, so a test waits on a condition there before it checks results,
 * and takes the response's mutex where it reads the recorded lists while callbacks may still run.
 * The fixture starts networking before any connection exists and shuts it down after its
 * connections are released.
 */
#include "KelConnection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KelConnectionNet.h"
#include "Linux/TestNetServer.h"
#include "TestConnection.h"
#include "WDataStore.h"

namespace {

class KelConnectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    NetInitialize(nullptr, 1, 0);
    ASSERT_TRUE(server.Start());
  }
  void TearDown() override {
    for (KelConnection* conn : conns) {
      // Detach before releasing, because the response is a member of the fixture and must not be
      // called once the fixture is gone.
      NetSetResponse(conn, nullptr);
      NetRelease(conn);
    }
    server.Stop();
    NetDestroy();
  }
  // A framed connection to the test server, connected and accepted.
  KelConnection* Connect() {
    KelConnection* conn = new KelConnection(&response);
    conns.push_back(conn);
    NetConnectToAddress(conn, htonl(0x7F000001), server.Port());
    EXPECT_TRUE(server.Accept());
    EXPECT_TRUE(response.Wait([&] { return response.connected == 1; }));
    EXPECT_EQ(conn->GetState(), KELC_CONNECTED);
    return conn;
  }
  // Swaps unconditionally, which gives network order on a little-endian host: 0x7F000001 becomes
  // 0x0100007F, stored as the bytes 7F 00 00 01.
  static uint32_t htonl(uint32_t host) { return __builtin_bswap32(host); }

  NetTestServer server;
  RecordingResponse response;
  // Connections listed here are released by TearDown, so a test must not release them itself.
  std::vector<KelConnection*> conns;
};

std::vector<uint8_t> Body(size_t size, uint8_t seed) {
  std::vector<uint8_t> body(size);
  // The pattern wraps at 256 and repeats only every 256 bytes, so a body shifted by a few bytes
  // does not compare equal. Seed 1 gives 1, 8, 15 and so on.
  for (size_t i = 0; i < size; ++i) body[i] = uint8_t(seed + i * 7);
  return body;
}

struct ChunkCase {
  const char* name;
  std::vector<size_t> sizes;
  size_t chunk;  // bytes per send; 0 = the whole stream at once
};

TEST_F(KelConnectionTest, SplitsTheStreamIntoMessages) {
  const ChunkCase cases[] = {
      {"many in one read", {1, 2, 0, 300, 5, 1024, 1025}, 0},
      {"boundary 0x7FFF/0x8000", {0x7FFF, 0x8000, 0x8001, 3}, 0},
      {"one byte at a time", {4, 0, 9}, 1},
      {"split across reads", {3000, 0x8000, 7}, 1000},
  };
  // One connection serves all the cases, so read buffer state carries over from one to the next.
  KelConnection* conn = Connect();
  size_t expected = 0;
  for (const ChunkCase& c : cases) {
    std::vector<uint8_t> stream;
    std::vector<std::vector<uint8_t>> bodies;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      bodies.push_back(Body(c.sizes[i], uint8_t(i)));
      auto frame = NetTestServer::Frame(bodies.back());
      stream.insert(stream.end(), frame.begin(), frame.end());
    }
    size_t chunk = c.chunk ? c.chunk : stream.size();
    // The last send may be short: the 35782 bytes of the last case go out as 35 chunks of 1000 and
    // one of 782.
    for (size_t at = 0; at < stream.size(); at += chunk) {
      ASSERT_TRUE(server.Send(stream.data() + at, std::min(chunk, stream.size() - at))) << c.name;
    }
    // The message list is not cleared between cases, so the target is a running total: 7, 11, 14,
    // 17.
    expected += bodies.size();
    ASSERT_TRUE(response.Wait([&] { return response.messages.size() >= expected; })) << c.name;
    std::lock_guard<std::mutex> lock(response.m);
    // Earlier cases' messages come first, so this case's are the last ones in the list.
    std::vector<std::vector<uint8_t>> got(response.messages.end() - bodies.size(), response.messages.end());
    EXPECT_EQ(got, bodies) << c.name;
  }
  // The buffer grew in whole steps to the largest message and stayed there.
  EXPECT_EQ(conn->m_readBufferSize % KELC_READ_STEP, 0);
  // The largest message must fit together with its three-byte prefix, 32772 bytes in all.
  EXPECT_GE(conn->m_readBufferSize, 0x8001 + 3);
}

TEST_F(KelConnectionTest, SendsWithTheLengthPrefix) {
  KelConnection* conn = Connect();
  // The first two sizes use the two-byte prefix and the others the three-byte one; 150000 is
  // 0x249F0 and goes out as 0x82, 0x49, 0xF0.
  const size_t sizes[] = {1, 0x7FFF, 0x8000, 150000};
  for (size_t size : sizes) {
    WDataStore msg;
    std::vector<uint8_t> body = Body(size, 3);
    msg.PutData(body.data(), uint32_t(size));
    msg.Finalize();
    int32_t result = NetSendMessage(conn, &msg);
    // Either result means the frame was taken; which one depends on the room left in the socket.
    EXPECT_TRUE(result == KELC_SEND_WRITTEN || result == KELC_SEND_QUEUED) << size;
    std::vector<uint8_t> got;
    ASSERT_TRUE(server.ReadFrame(&got)) << size;
    EXPECT_EQ(got, body) << size;
  }
}

TEST_F(KelConnectionTest, QueuedFramesKeepTheirOrder) {
  KelConnection* conn = Connect();
  // The server reads nothing until the socket's buffers are full and frames queue.
  std::vector<uint8_t> body(8192, 0);
  uint32_t sent = 0, queuedAt = 0;
  // Sending goes on for 64 frames from the first queued one, so if frame 300 queues, the loop ends
  // with sent at 364. That puts several frames in the queue at risk of being overtaken. The cap of
  // 4000 ends the loop if nothing ever queues.
  for (; sent < 4000 && (!queuedAt || sent < queuedAt + 64); ++sent) {
    memcpy(body.data(), &sent, sizeof(sent));
    WDataStore msg;
    msg.PutData(body.data(), uint32_t(body.size()));
    msg.Finalize();
    int32_t result = NetSendMessage(conn, &msg);
    ASSERT_NE(result, KELC_SEND_DROPPED);
    if (result == KELC_SEND_QUEUED && !queuedAt) queuedAt = sent;
  }
  EXPECT_NE(queuedAt, 0u);
  for (uint32_t i = 0; i < sent; ++i) {
    std::vector<uint8_t> got;
    ASSERT_TRUE(server.ReadFrame(&got)) << i;
    uint32_t seq;
    memcpy(&seq, got.data(), sizeof(seq));
    // Each body starts with its send index, so a lost, repeated or overtaking frame shows up at
    // once.
    ASSERT_EQ(seq, i);
  }
}

TEST_F(KelConnectionTest, SendOutsideTheConnectedStateIsRefused) {
  KelConnection* idle = new KelConnection(&response);
  conns.push_back(idle);
  WDataStore msg;
  msg.Put32(uint32_t(1));
  msg.Finalize();
  EXPECT_EQ(NetSendMessage(idle, &msg), KELC_SEND_DROPPED);
  EXPECT_EQ(NetSendRaw(idle, "x", 1), KELC_SEND_DROPPED);
}

struct FailCase {
  const char* name;
  bool unresolved;
};

TEST_F(KelConnectionTest, ConnectFailuresReachTheOwnerOnAWorker) {
  const FailCase cases[] = {{"refused port", false}, {"unresolved address", true}};
  for (const FailCase& c : cases) {
    RecordingResponse failing;
    KelConnection* conn = new KelConnection(&failing);
    NetTestClosedPort closed;
    ASSERT_NE(closed.Port(), 0);
    if (c.unresolved) {
      NetConnectByName(conn, "0.0.0.0", closed.Port());
    } else {
      NetConnectToAddress(conn, htonl(0x7F000001), closed.Port());
    }
    // Never raised from inside the connect call.
    {
      std::lock_guard<std::mutex> lock(failing.m);
      // The failure may already have arrived from a worker by now, so an empty list and another
      // thread's id are both accepted.
      EXPECT_TRUE(failing.threads.empty() || failing.threads[0] != SGetCurrentThreadId()) << c.name;
    }
    EXPECT_TRUE(failing.Wait([&] { return failing.failed == 1; })) << c.name;
    EXPECT_EQ(failing.connected, 0) << c.name;
    EXPECT_EQ(conn->m_sock, -1) << c.name;
    EXPECT_EQ(conn->GetState(), KELC_DISCONNECTED) << c.name;
    {
      std::lock_guard<std::mutex> lock(failing.m);
      ASSERT_EQ(failing.threads.size(), 1u);
      EXPECT_NE(failing.threads[0], SGetCurrentThreadId()) << c.name;
    }
    // This connection stays out of conns because its response dies with the loop iteration, before
    // TearDown would detach it.
    NetSetResponse(conn, nullptr);
    NetRelease(conn);
  }
}

TEST_F(KelConnectionTest, PeerCloseMidMessageDeliversNothing) {
  KelConnection* conn = Connect();
  auto frame = NetTestServer::Frame(Body(100, 1));
  // The frame is 102 bytes long, so the server closes with 48 of the 100 body bytes delivered.
  ASSERT_TRUE(server.Send(frame.data(), 50));
  server.CloseClient();
  EXPECT_TRUE(response.Wait([&] { return response.disconnected == 1 && response.messages.empty(); }));
  EXPECT_EQ(conn->GetState(), KELC_DISCONNECTED);
  EXPECT_EQ(NetSendRaw(conn, "x", 1), KELC_SEND_DROPPED);
}

TEST_F(KelConnectionTest, DisconnectClosesOnAWorker) {
  KelConnection* conn = Connect();
  NetDisconnect(conn);
  EXPECT_TRUE(response.Wait([&] { return response.disconnected == 1; }));
  EXPECT_TRUE(server.WaitClosed());
  EXPECT_EQ(conn->GetState(), KELC_DISCONNECTED);
}

TEST_F(KelConnectionTest, SetResponseInsideACallbackReturnsAtOnce) {
  KelConnection* conn = Connect();
  response.onMessage = [](KelConnection* c) { NetSetResponse(c, nullptr); };
  auto a = NetTestServer::Frame({1});
  auto b = NetTestServer::Frame({2});
  // Both frames go out in one send so that the second can already be buffered when the first
  // callback removes the receiver.
  a.insert(a.end(), b.begin(), b.end());
  ASSERT_TRUE(server.Send(a));
  ASSERT_TRUE(response.Wait([&] { return response.messages.size() == 1; }));
  // The second message has no receiver any more; the connection goes on.
  EXPECT_TRUE(NetTestWait([&] {
    conn->m_lock.Enter(__FILE__, __LINE__);
    bool empty = conn->m_readBytes == 0;
    conn->m_lock.Leave(__FILE__, __LINE__);
    return empty;
  }));
  std::lock_guard<std::mutex> lock(response.m);
  EXPECT_EQ(response.messages.size(), 1u);
}

TEST_F(KelConnectionTest, RawModeHandsTheBytesOn) {
  KelConnection* conn = new KelConnection(&response);
  conns.push_back(conn);
  // The mode is set before connecting, so the first bytes to arrive are already read raw;
  // Connect() would leave no room for this.
  NetSetReadMode(conn, KELC_READ_RAW);
  NetConnectToAddress(conn, htonl(0x7F000001), server.Port());
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(response.Wait([&] { return response.connected == 1; }));
  // Read as a frame, 0x80 0x00 'a' would declare a 97-byte body and nothing would be delivered.
  ASSERT_TRUE(server.Send({0x80, 0x00, 'a', 'b'}));
  EXPECT_TRUE(response.Wait([&] { return response.raw.size() == 4; }));
  EXPECT_EQ(NetSendRaw(conn, "xyz", 3), KELC_SEND_WRITTEN);
  char got[3];
  ASSERT_TRUE(server.Read(got, 3));
  EXPECT_EQ(memcmp(got, "xyz", 3), 0);
}

TEST_F(KelConnectionTest, ConnectsByTextAndReportsADrainedQueue) {
  KelConnection* conn = new KelConnection(&response);
  conns.push_back(conn);
  NetConnectByText(conn, ("127.0.0.1:" + std::to_string(server.Port())).c_str());
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(response.Wait([&] { return response.connected == 1; }));
  char text[32];
  NetGetPeerAddressText(conn, text, sizeof(text));
  EXPECT_EQ(std::string(text), "127.0.0.1:" + std::to_string(server.Port()));
  // Nothing has been sent, so the queue is already empty and the notification still has to come.
  NetRequestDrainNotify(conn);
  EXPECT_TRUE(response.Wait([&] { return response.drained == 1; }));
}

TEST_F(KelConnectionTest, ListenerAcceptsOnLoopback) {
  KelConnection* listener = new KelConnection(&response);
  conns.push_back(listener);
  // The listener binds the port itself; one taken meanwhile by another socket is replaced.
  uint16_t port = 0;
  for (int tries = 0; tries < 10 && !port; ++tries) {
    uint16_t candidate = NetTestUnusedPort();
    if (NetListen(listener, candidate) == 1) port = candidate;
  }
  ASSERT_NE(port, 0);
  RecordingResponse outgoing;
  KelConnection* client = new KelConnection(&outgoing);
  NetConnectToAddress(client, htonl(0x7F000001), port);
  ASSERT_TRUE(response.Wait([&] { return response.acceptedConns.size() == 1; }));
  ASSERT_TRUE(outgoing.Wait([&] { return outgoing.connected == 1; }));
  KelConnection* accepted = response.acceptedConns[0];
  // The accepted connection is handed to the test, which leaves its release to TearDown.
  conns.push_back(accepted);
  WDataStore msg;
  msg.Put16(uint16_t(7));
  msg.Finalize();
  NetSendMessage(client, &msg);
  // The message arrives at the accepted connection but is recorded in the listener's response.
  EXPECT_TRUE(response.Wait([&] { return response.messages.size() == 1; }));
  // The client reports to the local outgoing object, so it is detached here, before that object
  // goes out of scope.
  NetSetResponse(client, nullptr);
  NetRelease(client);
}

}  // namespace
