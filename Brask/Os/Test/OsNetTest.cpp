/*
 * Runs the networking layer against real loopback sockets: a blocking TestServer plays the remote
 * end while an Owner records what OwnerCallback hears on another thread. A test connects through
 * OsNetConnect, waits on the Owner's condition variable for an event or an amount of data, and
 * then checks state, order and content. The first callback stores the connection in the Owner, so
 * owner.connection is usable only once some event has been heard. The worker threads are started
 * for the whole OsNetTest suite, while the address tests run without that fixture.
 */
#include "Os/OsNet.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SThreadId.h"

namespace {

// Bounds each wait on an Owner, so a missing event becomes a failed check after ten seconds
// instead of a hang.
const auto kWait = std::chrono::seconds(10);
// Network byte order, as s_addr and the tested calls take it. Ports are passed to those calls in
// host order.
const uint32_t kLoopback = htonl(INADDR_LOOPBACK);

// A plain blocking server on 127.0.0.1 at a free port. One that does not listen
// holds a closed port: connects to it are refused, and no other socket can take the
// port while it lives.
class TestServer {
public:
  explicit TestServer(bool listens = true) {
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = kLoopback;
    // sin_port is still 0 here, so the kernel picks a free port; getsockname then reads back which
    // one.
    bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // The backlog leaves room for the 64 connects that ManyConnectionsAboveDescriptor1024 starts
    // before it accepts the first.
    if (listens) listen(m_listen, 128);
  }
  ~TestServer() {
    if (m_peer >= 0) close(m_peer);
    if (m_listen >= 0) close(m_listen);
  }
  uint16_t Port() const { return m_port; }
  // Polls for at most 10,000 ms first, so a connect that never arrives gives false instead of
  // blocking in accept. m_peer holds a single descriptor, so accept again this way only after
  // ClosePeer.
  bool Accept() {
    pollfd p = {m_listen, POLLIN, 0};
    if (poll(&p, 1, 10000) != 1) return false;
    m_peer = accept(m_listen, nullptr, nullptr);
    return m_peer >= 0;
  }
  // Accepts one more peer, which the caller closes; -1 when none came.
  int AcceptAnother() {
    pollfd p = {m_listen, POLLIN, 0};
    if (poll(&p, 1, 10000) != 1) return -1;
    return accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
  }
  // ASSERT_EQ returns from the current function, so this has to be void, and a failure here does
  // not by itself end the calling test.
  void Send(const std::string& text) { ASSERT_EQ(send(m_peer, text.data(), text.size(), 0), ssize_t(text.size())); }
  // Gathers the requested bytes over as many reads as the stream needs. It stops early on ten
  // seconds of silence, on end of stream or on an error and returns what it has, so callers must
  // compare the length or the text.
  std::string Receive(size_t bytes) {
    std::string text;
    char buffer[65536];
    while (text.size() < bytes) {
      pollfd p = {m_peer, POLLIN, 0};
      if (poll(&p, 1, 10000) != 1) break;
      // Never asks for more than is still wanted; bytes of a later message stay in the socket for
      // the next Receive.
      ssize_t got = recv(m_peer, buffer, std::min(sizeof(buffer), bytes - text.size()), 0);
      if (got <= 0) break;
      text.append(buffer, size_t(got));
    }
    return text;
  }
  void ClosePeer() {
    close(m_peer);
    // Without the reset the destructor would close the same number again, which by then may belong
    // to another socket.
    m_peer = -1;
  }

private:
  int m_listen = -1;
  int m_peer = -1;
  uint16_t m_port = 0;
};

// What a connection's owner heard, with bounded waits.
struct Owner {
  // Guards what the callback thread writes and the test thread reads. A test that has waited for
  // an event may read connection without the lock, because that wait took the mutex after the
  // pointer was set.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<uint32_t> events;
  std::vector<std::string> deliveries;  // the data offered by each OS_NET_DATA
  std::vector<uint32_t> consumePlan;    // bytes to consume per delivery; all when the plan runs out
  // Holds a reference of its own, taken in the first callback and given back by the destructor.
  NetConnection* connection = nullptr;
  uint32_t callbackThread = 0;

  // Searches the events heard so far, so one that arrived before the call counts and the wait
  // returns at once. False means kWait ran out.
  bool WaitFor(uint32_t event) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, kWait, [&] {
      for (uint32_t e : events) {
        if (e == event) return true;
      }
      return false;
    });
  }
  bool WaitForDeliveries(size_t count) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, kWait, [&] { return deliveries.size() >= count; });
  }
  // Waits until the consumed bytes add up to count (every delivery consumed whole).
  bool WaitForBytes(size_t count) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, kWait, [&] { return consumedBytes >= count; });
  }
  bool Heard(uint32_t event) {
    std::lock_guard<std::mutex> lock(mutex);
    for (uint32_t e : events) {
      if (e == event) return true;
    }
    return false;
  }
  // Counts what was consumed, not what was offered. Unconsumed bytes are offered again: 25 offered
  // with 10 consumed, then 18 offered and consumed, makes 28 here although the deliveries add up
  // to 43.
  size_t consumedBytes = 0;
  // Closes a connection still open and waits for its last report, so no callback
  // reaches a destroyed owner.
  ~Owner() {
    if (!connection) return;
    // The tests see state 2 after OS_NET_CONNECTED and 3 after a disconnect or a failed connect. A
    // failed connect brings no OS_NET_DISCONNECTED, so waiting for one in state 3 could run into
    // the timeout.
    if (OsNetGetState(connection) != 3) {
      OsNetClose(connection);
      EXPECT_TRUE(WaitFor(OS_NET_DISCONNECTED));
    }
    // Comes last, since the state query and the close above still need the reference.
    OsNetRelease(connection);
  }
};

// Records one event under the owner's lock and wakes the waiting test. parameter is the Owner that
// was handed to OsNetConnect, so it must outlive the last callback.
int32_t OwnerCallback(NetConnection* connection, const NETADDR* peer, uint32_t event, void* parameter, const void* data,
                      uint32_t length, uint32_t* consumed) {
  Owner* owner = static_cast<Owner*>(parameter);
  std::lock_guard<std::mutex> lock(owner->mutex);
  owner->callbackThread = SGetCurrentThreadId();
  owner->events.push_back(event);
  // Whichever event comes first, even a failed connect, takes the reference. Later events leave it
  // alone, so the single release in ~Owner balances it.
  if (!owner->connection) owner->connection = OsNetAddRef(connection);
  if (event == OS_NET_DATA) {
    owner->deliveries.emplace_back(static_cast<const char*>(data), length);
    // Taken after the push, so it is the number of this delivery from 0. With the plan {10},
    // delivery 0 consumes 10 bytes, and delivery 1 lies past the plan's end and consumes its whole
    // length.
    size_t index = owner->deliveries.size() - 1;
    *consumed = index < owner->consumePlan.size() ? owner->consumePlan[index] : length;
    owner->consumedBytes += *consumed;
  } else {
    // EXPECT rather than ASSERT: a fatal check needs a void function, and leaving early would skip
    // the notify below.
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);
  }
  owner->changed.notify_all();
  return 0;
}

class OsNetTest : public testing::Test {
protected:
  // Runs once for the suite, so its tests share the same workers. The create here is paired with
  // the destroy in TearDownTestSuite.
  static void SetUpTestSuite() { OsNetCreateWorkerThreads(); }
  static void TearDownTestSuite() { OsNetDestroyWorkerThreads(); }

  // Connects owner to server and accepts on the server side.
  static void Connect(TestServer& server, Owner& owner) {
    // A failed ASSERT below ends only this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    OsNetConnect(kLoopback, server.Port(), OwnerCallback, &owner);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(owner.WaitFor(OS_NET_CONNECTED));
    ASSERT_EQ(OsNetGetState(owner.connection), 2u);
  }
};

}  // namespace

TEST(OsNetAddrTest, Addresses) {
  NETADDR addr;
  OsNetAddrFromIp(kLoopback, 6123, &addr);
  char text[32];
  EXPECT_STREQ(OsNetAddrToString(&addr, text, sizeof(text)), "127.0.0.1:6123");
  uint16_t port = 0;
  EXPECT_EQ(OsNetAddrGetAddress(&addr, &port), kLoopback);
  EXPECT_EQ(port, 6123);
  // 2 is AF_INET.
  EXPECT_EQ(addr.family, 2);

  // Addresses are expected in network byte order, ports in host order. A text without a colon is
  // accepted with port 0, but a colon with nothing after it is refused, as is 99999, which exceeds
  // the 16-bit limit of 65535.
  struct Case {
    const char* text;
    bool ok;
    uint32_t address;
    uint16_t port;
  } cases[] = {
      {"10.1.2.3:80", true, htonl(0x0A010203), 80},
      {"255.255.255.255", true, 0xFFFFFFFFu, 0},
      {"10.1.2.3:", false, 0, 0},
      {"10.1.2.3:99999", false, 0, 0},
      {"not an address", false, 0, 0},
      {"1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16.17", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NETADDR parsed;
    ASSERT_EQ(OsNetAddrFromString(c.text, &parsed), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(OsNetAddrGetAddress(&parsed, &port), c.address);
    EXPECT_EQ(port, c.port);
  }

  NETADDR other = addr;
  int32_t result = -1;
  EXPECT_TRUE(OsNetAddrCompare(&addr, &other, &result));
  EXPECT_EQ(result, OS_NET_ADDR_EQUAL);
  // The fields are changed one after another and not restored, which pins down the precedence:
  // with address and port both different the port is reported, and with all three different the
  // family is.
  other.address = 0;
  EXPECT_FALSE(OsNetAddrCompare(&addr, &other, &result));
  EXPECT_EQ(result, OS_NET_ADDR_ADDRESS);
  other.port = 1;
  OsNetAddrCompare(&addr, &other, &result);
  EXPECT_EQ(result, OS_NET_ADDR_PORT);
  other.family = 10;
  OsNetAddrCompare(&addr, &other, &result);
  EXPECT_EQ(result, OS_NET_ADDR_FAMILY);
  EXPECT_EQ(OsNetByteSwap32(0x01020304u), 0x04030201u);
  OsNetAddrBroadcast(7, &addr);
  EXPECT_EQ(OsNetAddrGetAddress(&addr, &port), 0xFFFFFFFFu);
  EXPECT_EQ(port, 7);
}

namespace {
// calls tells a callback without addresses from no callback at all, which the empty vector alone
// could not.
struct Resolved {
  int calls = 0;
  std::vector<NETADDR> addresses;
  uint16_t port = 0;
};
// Copies the list, because the test reads it after the callback has returned. A null list must
// come with a count of 0.
void OnResolved(const NETADDR* addresses, uint32_t count, void* parameter, uint16_t port) {
  Resolved* r = static_cast<Resolved*>(parameter);
  r->calls++;
  r->port = port;
  if (addresses)
    r->addresses.assign(addresses, addresses + count);
  else
    EXPECT_EQ(count, 0u);
}
}  // namespace

TEST(OsNetAddrTest, Resolve) {
  Resolved numeric;
  // The results are checked right after the call with no wait, so for these inputs the callback
  // has to run before OsNetResolveHost returns.
  EXPECT_TRUE(OsNetResolveHost("127.0.0.1", 3724, OnResolved, &numeric));
  EXPECT_EQ(numeric.calls, 1);
  ASSERT_EQ(numeric.addresses.size(), 1u);
  EXPECT_EQ(numeric.addresses[0].address, kLoopback);
  // The NETADDR holds its port in network order, while the port argument of the callback is in
  // host order; both stand for 3724.
  EXPECT_EQ(ntohs(numeric.addresses[0].port), 3724);
  EXPECT_EQ(numeric.port, 3724);
  Resolved none;
  // An empty host still returns true and calls back once, with no addresses. The failure shows in
  // the callback, not in the return value.
  EXPECT_TRUE(OsNetResolveHost("", 1, OnResolved, &none));
  EXPECT_EQ(none.calls, 1);
  EXPECT_TRUE(none.addresses.empty());
  EXPECT_EQ(OsNetGetHostAddress("127.0.0.1"), kLoopback);
  EXPECT_EQ(OsNetGetHostAddress(""), 0u);
}

TEST_F(OsNetTest, WorkersRunOnTheirOwnKernelThreads) {
  std::vector<uint32_t> ids;
  for (uint32_t i = 0; i < 4; ++i) {
    uint32_t id = 0;
    // An id of 0 means the worker is not known yet. 500 tries 10 ms apart allow about five seconds
    // for it to appear.
    for (int tries = 0; tries < 500 && !(id = OsNetGetWorkerThreadId(i)); ++tries) usleep(10000);
    ASSERT_NE(id, 0u);
    EXPECT_NE(id, SGetCurrentThreadId());
    for (uint32_t other : ids) EXPECT_NE(id, other);
    ids.push_back(id);
  }
  // Workers have the indices 0 to 3; the first index past them gives 0.
  EXPECT_EQ(OsNetGetWorkerThreadId(4), 0u);
  // Nested starts and stops leave the workers running.
  OsNetCreateWorkerThreads();
  OsNetDestroyWorkerThreads();
  EXPECT_EQ(OsNetGetWorkerThreadId(0), ids[0]);
}

TEST_F(OsNetTest, ExchangeAndPartialConsumption) {
  TestServer server;
  Owner owner;
  // Set before connecting, because the callback thread reads the plan as soon as data arrives.
  owner.consumePlan = {10};
  ASSERT_NO_FATAL_FAILURE(Connect(server, owner));
  // 1 when the data fits the socket at once. LargeSendsAreQueuedInOrder gets 0 for data that is
  // queued and still arrives, so 0 alone does not mean the bytes are lost.
  EXPECT_EQ(OsNetSend(owner.connection, "hello", 5), 1);
  EXPECT_EQ(server.Receive(5), "hello");

  std::string first = "0123456789abcdefghijklmno";  // 25 bytes, 10 consumed
  server.Send(first);
  // Sending XYZ only after the first delivery keeps the two sends from being offered as one.
  ASSERT_TRUE(owner.WaitForDeliveries(1));
  server.Send("XYZ");
  ASSERT_TRUE(owner.WaitForDeliveries(2));
  // Declared after owner and so unlocked before ~Owner runs, whose WaitFor needs the same mutex.
  std::lock_guard<std::mutex> lock(owner.mutex);
  EXPECT_EQ(owner.deliveries[0], first);
  // The 15 bytes left over come first, followed by the 3 new ones: 18 in all.
  EXPECT_EQ(owner.deliveries[1], first.substr(10) + "XYZ");
  EXPECT_NE(owner.callbackThread, SGetCurrentThreadId());
}

TEST_F(OsNetTest, PeerCloseIsReportedAndLaterSendsFail) {
  TestServer server;
  Owner owner;
  ASSERT_NO_FATAL_FAILURE(Connect(server, owner));
  server.ClosePeer();
  ASSERT_TRUE(owner.WaitFor(OS_NET_DISCONNECTED));
  EXPECT_EQ(OsNetGetState(owner.connection), 3u);
  EXPECT_TRUE(OsNetIsClosed(owner.connection));
  EXPECT_EQ(OsNetSend(owner.connection, "x", 1), 0);
  // Starts at 99 so that the 0 checked below must have been written by the call.
  uint32_t sent = 99;
  EXPECT_EQ(OsNetSendBlocking(owner.connection, "x", 1, &sent, 100), OS_NET_SEND_NO_SOCKET);
  EXPECT_EQ(sent, 0u);
}

TEST_F(OsNetTest, OwnerClose) {
  TestServer server;
  Owner owner;
  ASSERT_NO_FATAL_FAILURE(Connect(server, owner));
  // Closing from the owner's side is reported to the owner with the same event as a close by the
  // peer.
  OsNetClose(owner.connection);
  ASSERT_TRUE(owner.WaitFor(OS_NET_DISCONNECTED));
  EXPECT_EQ(server.Receive(1), "");  // the server sees the end of the stream
}

TEST_F(OsNetTest, ConnectToClosedPortFails) {
  TestServer closed(false);
  ASSERT_NE(closed.Port(), 0);
  Owner owner;
  OsNetConnect(kLoopback, closed.Port(), OwnerCallback, &owner);
  ASSERT_TRUE(owner.WaitFor(OS_NET_CONNECT_FAILED));
  std::lock_guard<std::mutex> lock(owner.mutex);
  // Compares the whole list, so an OS_NET_CONNECTED or OS_NET_DISCONNECTED beside the failure
  // would show.
  EXPECT_EQ(owner.events, std::vector<uint32_t>{OS_NET_CONNECT_FAILED});
  EXPECT_EQ(OsNetGetState(owner.connection), 3u);
}

// The read buffer holds 1,460 bytes: an owner that lets it fill while the peer
// keeps sending loses the connection; one that consumes hears every byte.
TEST_F(OsNetTest, ReadBufferOf1460Bytes) {
  const std::string full(1460, 'a'), rest = "more";
  struct Case {
    const char* name;
    bool consumes;
  } cases[] = {{"never consumes", false}, {"consumes everything", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestServer server;
    Owner owner;
    // More zeros than the buffer has bytes. If the plan ran out, the callback would begin to
    // consume whole deliveries and the buffer would never stay full.
    if (!c.consumes) owner.consumePlan = std::vector<uint32_t>(2000, 0);
    ASSERT_NO_FATAL_FAILURE(Connect(server, owner));
    server.Send(full);
    server.Send(rest);
    if (c.consumes) {
      // 1,460 + 4 = 1,464 bytes, in however many deliveries they come; the pieces are joined
      // before comparing.
      ASSERT_TRUE(owner.WaitForBytes(full.size() + rest.size()));
      std::string heard;
      std::lock_guard<std::mutex> lock(owner.mutex);
      for (const std::string& d : owner.deliveries) heard += d;
      EXPECT_EQ(heard, full + rest);
      EXPECT_EQ(OsNetGetState(owner.connection), 2u);
      continue;
    }
    // The wait has to come before the lock below, as it takes the same mutex and the callback
    // needs it to report the event.
    ASSERT_TRUE(owner.WaitFor(OS_NET_DISCONNECTED));
    std::lock_guard<std::mutex> lock(owner.mutex);
    ASSERT_FALSE(owner.deliveries.empty());
    // Each delivery offers everything held so far; the last one the full buffer,
    // and nothing beyond it ever reaches the owner.
    for (const std::string& d : owner.deliveries) EXPECT_EQ(d, full.substr(0, d.size()));
    EXPECT_EQ(owner.deliveries.back(), full);
    EXPECT_EQ(owner.events.back(), OS_NET_DISCONNECTED);
    EXPECT_EQ(OsNetGetState(owner.connection), 3u);
  }
}

TEST_F(OsNetTest, LargeSendsAreQueuedInOrder) {
  TestServer server;
  Owner owner;
  ASSERT_NO_FATAL_FAILURE(Connect(server, owner));
  // Far more than a loopback socket takes at once.
  std::string first(16 << 20, 0), second(100000, 0);
  // The two buffers carry different repeating patterns, so bytes of the second send overtaking the
  // first show up in the comparison.
  for (size_t i = 0; i < first.size(); ++i) first[i] = char(i * 7);
  for (size_t i = 0; i < second.size(); ++i) second[i] = char(i * 13 + 1);
  EXPECT_EQ(OsNetSend(owner.connection, first.data(), uint32_t(first.size())), 0);
  // Far smaller, yet it must queue too: sent directly, it would overtake what is left of the
  // first.
  EXPECT_EQ(OsNetSend(owner.connection, second.data(), uint32_t(second.size())), 0);
  // The server reads nothing until here, so the socket buffers fill up and the sends above cannot
  // finish at once.
  std::string received = server.Receive(first.size() + second.size());
  ASSERT_EQ(received.size(), first.size() + second.size());
  // A plain == keeps a failure from printing some 16 MB of text.
  EXPECT_TRUE(received == first + second);
  // The queue is empty again: a blocking send goes straight out.
  uint32_t sent = 0;
  EXPECT_EQ(OsNetSendBlocking(owner.connection, "tail", 4, &sent, 5000), OS_NET_SEND_OK);
  EXPECT_EQ(sent, 4u);
  EXPECT_EQ(server.Receive(4), "tail");
}

namespace {

// Raises the descriptor limit and fills the descriptors up to above 1,024, so that
// every socket opened next has a descriptor no select set could hold.
class HighDescriptors {
public:
  static constexpr int kFloor = 1100;
  HighDescriptors() {
    getrlimit(RLIMIT_NOFILE, &m_old);
    rlimit raised = m_old;
    const rlim_t wanted = 4096;
    // The soft limit may go up to the hard limit without privileges. With a hard limit of 1,024 it
    // stays there, open fails before kFloor, and Ready is false.
    if (raised.rlim_cur < wanted) raised.rlim_cur = raised.rlim_max < wanted ? raised.rlim_max : wanted;
    setrlimit(RLIMIT_NOFILE, &raised);
    for (;;) {
      // open returns the lowest free number, so going on until kFloor leaves no low descriptor for
      // the sockets that follow.
      int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (fd < 0) break;
      m_dummies.push_back(fd);
      if (fd >= kFloor) break;
    }
  }
  ~HighDescriptors() {
    for (int fd : m_dummies) close(fd);
    setrlimit(RLIMIT_NOFILE, &m_old);
  }
  bool Ready() const { return !m_dummies.empty() && m_dummies.back() >= kFloor; }

private:
  rlimit m_old;
  std::vector<int> m_dummies;
};

// Closes the server's ends of the connections.
struct Peers {
  // Takes over the descriptors from AcceptAnother, so they are closed even when an ASSERT ends the
  // test early.
  std::vector<int> fds;
  ~Peers() {
    for (int fd : fds) close(fd);
  }
};

}  // namespace

TEST_F(OsNetTest, ManyConnectionsAboveDescriptor1024) {
  // Has to come before the sockets it is meant to push upwards. Being declared first, it is
  // destroyed last and frees the low numbers only at the end.
  HighDescriptors high;
  if (!high.Ready()) GTEST_SKIP() << "the descriptor limit cannot be raised above " << HighDescriptors::kFloor;
  int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  EXPECT_GT(probe, 1024);
  close(probe);

  TestServer server;
  const int kCount = 64;
  std::vector<std::unique_ptr<Owner>> owners;
  for (int i = 0; i < kCount; ++i) {
    // Each Owner is allocated on its own, so the pointer given to OsNetConnect stays valid while
    // the vector grows.
    owners.emplace_back(new Owner());
    OsNetConnect(kLoopback, server.Port(), OwnerCallback, owners.back().get());
  }
  Peers peers;
  for (int i = 0; i < kCount; ++i) {
    int fd = server.AcceptAnother();
    // Peers are kept in the order of acceptance, which need not match the order of owners; the
    // test relies on names, not positions.
    ASSERT_GT(fd, 1024);
    peers.fds.push_back(fd);
  }
  for (auto& owner : owners) ASSERT_TRUE(owner->WaitFor(OS_NET_CONNECTED));

  // Each owner names itself; the server answers every peer with that name reversed.
  for (int i = 0; i < kCount; ++i) {
    char name[5];
    // Four characters and the terminator fill the array; only the four are sent. For i = 7 the
    // owner sends c007 and must later hear 700c, so a reply led to the wrong connection would
    // carry another number.
    snprintf(name, sizeof(name), "c%03d", i);
    EXPECT_EQ(OsNetSend(owners[size_t(i)]->connection, name, 4), 1);
  }
  for (int fd : peers.fds) {
    char name[4];
    size_t got = 0;
    // A stream may split even four bytes, so it reads until the name is complete.
    while (got < sizeof(name)) {
      pollfd p = {fd, POLLIN, 0};
      ASSERT_EQ(poll(&p, 1, 10000), 1);
      ssize_t n = recv(fd, name + got, sizeof(name) - got, 0);
      ASSERT_GT(n, 0);
      got += size_t(n);
    }
    std::string reply(name, sizeof(name));
    reply.assign(reply.rbegin(), reply.rend());
    ASSERT_EQ(send(fd, reply.data(), reply.size(), 0), 4);
  }
  for (int i = 0; i < kCount; ++i) {
    Owner& owner = *owners[size_t(i)];
    ASSERT_TRUE(owner.WaitForBytes(4));
    char name[5];
    snprintf(name, sizeof(name), "c%03d", i);
    std::string expected(name, 4);
    expected.assign(expected.rbegin(), expected.rend());
    std::string heard;
    std::lock_guard<std::mutex> lock(owner.mutex);
    for (const std::string& d : owner.deliveries) heard += d;
    EXPECT_EQ(heard, expected) << i;
  }

  // A failed connect on a high descriptor is still reported.
  TestServer closed(false);
  ASSERT_NE(closed.Port(), 0);
  Owner refused;
  OsNetConnect(kLoopback, closed.Port(), OwnerCallback, &refused);
  ASSERT_TRUE(refused.WaitFor(OS_NET_CONNECT_FAILED));
  EXPECT_EQ(OsNetGetState(refused.connection), 3u);

  // The server going away is heard on every connection.
  for (int fd : peers.fds) close(fd);
  // Emptied so that ~Peers does not close the same numbers a second time.
  peers.fds.clear();
  for (auto& owner : owners) EXPECT_TRUE(owner->WaitFor(OS_NET_DISCONNECTED));
}
