/*
 * Looks below the connection interface at how the Linux network code learns of socket readiness:
 * through signals aimed at one thread and blocked in the others. The tests ask the kernel about a
 * socket's signal owner, compare thread masks, watch slots being reused and provoke the fallback
 * for a full signal queue. The fixture keeps its connections in conns and releases them before the
 * network is destroyed.
 */
#include "KelConnectionNet.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Linux/TestNetServer.h"
#include "SThread.h"
#include "TestConnection.h"

namespace {

// -1 until the worker has run its start callback, then 0 or 1.
std::atomic<int> s_workerMasked{-1};

bool ReadinessBlocked() {
  sigset_t mask;
  // With a null set the call changes nothing and only reads the calling thread's mask.
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, SIGRTMIN) == 1 && sigismember(&mask, SIGIO) == 1;
}

void RecordWorkerMask() { s_workerMasked = ReadinessBlocked() ? 1 : 0; }

uint32_t Loopback() { return __builtin_bswap32(0x7F000001); }

class KelConnectionNetTest : public ::testing::Test {
protected:
  void SetUp() override {
    NetInitialize(RecordWorkerMask, 1, 0);
    ASSERT_TRUE(server.Start());
  }
  void TearDown() override {
    for (KelConnection* conn : conns) {
      // Detached first, since the network thread may still be using the connection after this
      // release, and the response dies with the fixture.
      NetSetResponse(conn, nullptr);
      NetRelease(conn);
    }
    server.Stop();
    NetDestroy();
  }
  KelConnection* Connect(RecordingResponse* r) {
    KelConnection* conn = new KelConnection(r);
    conns.push_back(conn);
    NetConnectToAddress(conn, Loopback(), server.Port());
    return conn;
  }

  NetTestServer server;
  RecordingResponse response;
  std::vector<KelConnection*> conns;
};

TEST_F(KelConnectionNetTest, SignalsGoToTheNetworkThreadAlone) {
  KelConnection* conn = Connect(&response);
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(response.Wait([&] { return response.connected == 1; }));
  f_owner_ex owner;
  ASSERT_EQ(fcntl(conn->m_sock, F_GETOWN_EX, &owner), 0);
  EXPECT_EQ(owner.type, F_OWNER_TID);
  EXPECT_NE(owner.pid, 0);
  // The main thread's id equals the process id, so this shows that the signals do not go to the
  // main thread.
  EXPECT_NE(owner.pid, getpid());
  EXPECT_EQ(fcntl(conn->m_sock, F_GETSIG), SIGRTMIN);
  EXPECT_TRUE(fcntl(conn->m_sock, F_GETFL) & O_ASYNC);
}

void CollectName(const SThreadEntry* entry, void* context) {
  static_cast<std::vector<std::string>*>(context)->push_back(entry->name);
}

TEST_F(KelConnectionNetTest, EveryThreadHasTheSignalsBlocked) {
  EXPECT_TRUE(ReadinessBlocked());  // the starting thread
  // The worker starts on its own time, so its mask may not be recorded yet.
  ASSERT_TRUE(NetTestWait([] { return s_workerMasked != -1; }));
  EXPECT_EQ(s_workerMasked, 1);
  std::vector<std::string> names;
  SThreadEnumerate(CollectName, &names);
  EXPECT_NE(std::find(names.begin(), names.end(), "Network"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Net Thread 0"), names.end());
}

TEST(NetBlockReadinessSignals, ThreadsStartedAfterwardsInheritTheMask) {
  std::atomic<int> child{-1};
  // A signal mask belongs to a thread. Blocking inside a separate one leaves the test runner's own
  // mask as it was.
  std::thread starter([&] {
    NetBlockReadinessSignals();
    SThread thread;
    struct Param {
      std::atomic<int>* child;
    } param = {&child};
    SThread::Create(
        [](void* p) -> uint32_t {
          *static_cast<Param*>(p)->child = ReadinessBlocked() ? 1 : 0;
          return 0;
        },
        &param, &thread, "NetMaskTest");
    // The thread reads param: it must have ended before param goes out of scope.
    EXPECT_EQ(thread.Wait(5000), SYNC_WAIT_OBJECT_0);
    thread.Wait(SYNC_INFINITE);
  });
  starter.join();
  EXPECT_EQ(child, 1);
}

TEST_F(KelConnectionNetTest, FreedHighSlotIsReusedFirst) {
  KelConnection* a = Connect(&response);
  KelConnection* b = Connect(&response);
  KelConnection* c = Connect(&response);
  ASSERT_GT(c->m_pfdIndex, b->m_pfdIndex);
  ASSERT_GT(b->m_pfdIndex, a->m_pfdIndex);
  int32_t high = c->m_pfdIndex;
  EXPECT_EQ(NetPlatformHighestSlot(), high);
  // Taken off the list so that TearDown does not release it a second time.
  conns.pop_back();
  NetSetResponse(c, nullptr);
  NetRelease(c);
  // The slot is given back on another thread's time, so the highest slot is waited for before the
  // next connection is made.
  EXPECT_TRUE(NetTestWait([&] { return NetPlatformHighestSlot() == b->m_pfdIndex; }));
  KelConnection* d = Connect(&response);
  EXPECT_EQ(d->m_pfdIndex, high);
  EXPECT_EQ(NetPlatformHighestSlot(), high);
}

TEST_F(KelConnectionNetTest, QueueOverflowFallsBackToOnePoll) {
  KelConnection* conn = Connect(&response);
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(response.Wait([&] { return response.connected == 1; }));
  f_owner_ex owner;
  ASSERT_EQ(fcntl(conn->m_sock, F_GETOWN_EX, &owner), 0);
  // What the kernel sends when its signal queue overflows; the queued readiness
  // signals are dropped by the fallback and the poll must find the data instead.
  ASSERT_TRUE(server.Send(NetTestServer::Frame({1, 2, 3})));
  // Sent to the owning thread itself; a signal to the process could not be taken by that thread
  // alone.
  ASSERT_EQ(syscall(SYS_tgkill, getpid(), owner.pid, SIGIO), 0);
  ASSERT_TRUE(server.Send(NetTestServer::Frame({4})));
  // Both frames must arrive: the one whose signal may be dropped and the one sent after the
  // fallback was asked for.
  EXPECT_TRUE(response.Wait([&] { return response.messages.size() == 2; }));
}

}  // namespace
