/*
 * Runs the real loader thread against a 3000-byte file and checks the order in which requests are
 * delivered or discarded. Each request's callbacks append its name to a shared log, which the
 * tests compare with the expected sequence. Where the order depends on what the loader is doing, a
 * Staller holds the first request's readLock so that the loader stands still while the queue is
 * arranged. The tests drive the completion pass themselves, directly or through the waiting
 * functions, and a fake clock makes its time limit exact.
 */
#include "Services/AsyncFileRead/AsyncFileRead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Os/OsTime.h"
#include "SClock.h"
#include "SLock.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "TestTextureFiles.h"

namespace {

// One request over a file of the test installation, logging its callbacks.
struct Request {
  std::string name;
  SFileObject* file = nullptr;
  CAsyncObject* object = nullptr;
  std::vector<uint8_t> buffer;
  std::vector<std::string>* log = nullptr;
};

void Loaded(void* arg) {
  auto* r = static_cast<Request*>(arg);
  r->log->push_back(r->name);
}
void Discarded(void* arg) {
  auto* r = static_cast<Request*>(arg);
  r->log->push_back("discard " + r->name);
}

class AsyncFileReadTest : public testing::Test {
protected:
  void SetUp() override {
    m_install.Write("Data/a.bin", Bytes(3000, 0xA1));
    AsyncFileReadStart();
  }
  // Everything still queued is delivered and the loader joined before records are released and
  // files closed, so no read can use a closed file or a destroyed buffer.
  void TearDown() override {
    AsyncFileReadWaitAll();
    AsyncFileReadStop();
    for (Request& r : m_requests) {
      if (r.object) AsyncFileReadDestroyObject(r.object);
      if (r.file) SFileCloseFile(r.file);
    }
  }
  // A filled request over a.bin (not submitted).
  Request& Make(const std::string& name, uint32_t size = 3000, CDebugSCritSect* readLock = nullptr) {
    // Tests keep references to the elements and userArg points at them, so the vector must not
    // reallocate; a test may make at most 16 requests.
    m_requests.reserve(16);
    Request& r = m_requests.emplace_back();
    r.name = name;
    r.log = &m_log;
    EXPECT_TRUE(SFileOpenFile("a.bin", &r.file));
    r.buffer.resize(size);
    r.object = AsyncFileReadAllocObject();
    r.object->file = r.file;
    r.object->buffer = r.buffer.data();
    r.object->size = size;
    r.object->userArg = &r;
    r.object->userPostloadCallback = Loaded;
    r.object->userDiscardCallback = Discarded;
    r.object->readLock = readLock;
    return r;
  }
  TestInstall m_install;
  std::vector<Request> m_requests;
  std::vector<std::string> m_log;
};

// Holds a lock on its own thread until released, so the loader stalls on a readLock.
class Staller {
public:
  // Returns only once the new thread holds the lock, so a request submitted afterwards with this
  // lock is sure to stall.
  Staller() {
    m_thread = std::thread([this] {
      m_lock.Enter(__FILE__, __LINE__);
      m_held = true;
      while (!m_release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // The delay runs after the release, giving the test time to enter the call under test while
      // the loader is still stalled.
      std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMs));
      m_lock.Leave(__FILE__, __LINE__);
    });
    while (!m_held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Staller() {
    Release(0);
    m_thread.join();
  }
  // Lets go after delayMs, from the staller's thread.
  void Release(uint32_t delayMs) {
    // The delay is stored before the flag because the thread reads it as soon as it sees the flag.
    m_delayMs = delayMs;
    m_release = true;
  }
  CDebugSCritSect* Lock() { return &m_lock; }

private:
  CDebugSCritSect m_lock;
  // Started in the constructor's body, when the atomics declared below already exist; started from
  // the initialiser list it could use them too early.
  std::thread m_thread;
  std::atomic<bool> m_held{false}, m_release{false};
  std::atomic<uint32_t> m_delayMs{0};
};

// AsyncFileReadIsBusy is already true for a request that is merely queued, so the tests allow time
// for the loader to take it.
void WaitUntilBusyReading() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

TEST_F(AsyncFileReadTest, ReadsFillTheBufferAndDeliverOnThePollingThread) {
  Request& r = Make("a");
  AsyncFileReadObject(r.object);
  AsyncFileReadWait(r.object);
  EXPECT_EQ(m_log, std::vector<std::string>{"a"});
  EXPECT_EQ(r.object->bytesRead, 3000u);
  EXPECT_EQ(r.buffer[2999], 0xA1);
  EXPECT_TRUE(r.object->isLoaded);
  // Already delivered: a second wait returns at once.
  AsyncFileReadWait(r.object);
  EXPECT_EQ(m_log.size(), 1u);
  EXPECT_FALSE(AsyncFileReadIsBusy());
}

TEST_F(AsyncFileReadTest, ShortReadIsReported) {
  Request& r = Make("long", 5000);
  r.object->offset = 100;
  AsyncFileReadObject(r.object);
  AsyncFileReadWait(r.object);
  // The file has 3000 bytes and the read starts at 100, which leaves 2900 of the 5000 asked for.
  EXPECT_EQ(r.object->bytesRead, 2900u);
}

TEST_F(AsyncFileReadTest, WaitedRequestIsReadNext) {
  Staller staller;
  Request& a = Make("a", 3000, staller.Lock());
  Request& b = Make("b");
  Request& c = Make("c");
  Request& d = Make("d");
  for (Request* r : {&a, &b, &c, &d}) AsyncFileReadObject(r->object);
  WaitUntilBusyReading();
  // The loader is held in "a" with b, c, d queued. The wait moves "c" to the head during the 30
  // ms, making the queue c, b, d.
  staller.Release(30);
  AsyncFileReadWait(c.object);
  AsyncFileReadWaitAll();
  EXPECT_EQ(m_log, (std::vector<std::string>{"a", "c", "b", "d"}));
}

Request* s_heldRequest = nullptr;
// Runs in every pass, so it clears the pointer to submit just once. canPromote must be 1 before
// the submission, or the request would go to the tail.
void SubmitHeld() {
  if (!s_heldRequest) return;
  s_heldRequest->object->canPromote = 1;
  AsyncFileReadObject(s_heldRequest->object);
  s_heldRequest = nullptr;
}

TEST_F(AsyncFileReadTest, HeldRequestIsWaitedForUntilItsOwnerSubmitsIt) {
  Staller staller;
  Request& a = Make("a", 3000, staller.Lock());
  Request& b = Make("b");
  Request& held = Make("held");
  held.object->canPromote = 0;
  CAsyncObjectList ownerList;
  ownerList.LinkNode(held.object, BTPL_LINK_BEFORE);
  AsyncFileReadObject(a.object);
  AsyncFileReadObject(b.object);
  WaitUntilBusyReading();
  // The owner's poll callback submits it during the wait: it goes to the head.
  s_heldRequest = &held;
  AsyncFileReadRegisterPollCallback(SubmitHeld);
  AsyncFileReadRegisterPollCallback(SubmitHeld);  // once only
  staller.Release(30);
  // The first pass inside the wait has nothing to deliver, but its poll callback submits "held"
  // while "a" is still stalled. As the waited-for request it goes ahead of "b".
  AsyncFileReadWait(held.object);
  AsyncFileReadWaitAll();
  EXPECT_EQ(m_log, (std::vector<std::string>{"a", "held", "b"}));
  // Submitting the request also moved it out of the owner's list.
  EXPECT_EQ(ownerList.Head(), nullptr);
}

TEST_F(AsyncFileReadTest, DestroyingARequestBeingReadDropsIt) {
  Staller staller;
  Request& a = Make("a", 3000, staller.Lock());
  Request& b = Make("b");
  AsyncFileReadObject(a.object);
  AsyncFileReadObject(b.object);
  WaitUntilBusyReading();
  staller.Release(30);
  // Blocks until the staller lets go and the loader has finished with "a". No completion pass runs
  // in between, so its callback cannot be called.
  AsyncFileReadDestroyObject(a.object);
  // Cleared so that TearDown does not release the record a second time.
  a.object = nullptr;
  AsyncFileReadDestroyObject(b.object);  // queued: simply unlinked
  b.object = nullptr;
  AsyncFileReadWaitAll();
  EXPECT_TRUE(m_log.empty());
  // Released records are reused.
  CAsyncObject* reused = AsyncFileReadAllocObject();
  EXPECT_TRUE(reused->canPromote);
  AsyncFileReadDestroyObject(reused);
}

int s_polls = 0;
void CountPoll() { ++s_polls; }
std::vector<float> s_progress;
void Progress(float p, uint32_t value) {
  EXPECT_EQ(value, 77u);
  s_progress.push_back(p);
}
int32_t NothingHeld() { return 0; }

TEST_F(AsyncFileReadTest, PassesAndProgress) {
  s_polls = 0;
  AsyncFileReadRegisterPollCallback(CountPoll);
  AsyncFileReadPoll();
  EXPECT_EQ(s_polls, 1);
  // Idle: no progress at all.
  s_progress.clear();
  AsyncFileReadSetProgressCallback(Progress, 77);
  AsyncFileReadWaitAll();
  // An idle reader never enters the waiting loop, yet the call still drops the callback, which is
  // why it is set again below.
  EXPECT_TRUE(s_progress.empty());
  // A total of 0: 0 until a completion, then 1.
  AsyncFileReadRegisterPendingCallback(NothingHeld);
  AsyncFileReadSetProgressCallback(Progress, 77);
  Request& r = Make("r");
  AsyncFileReadObject(r.object);
  AsyncFileReadWaitAll();
  ASSERT_FALSE(s_progress.empty());
  EXPECT_EQ(s_progress.back(), 1.0f);
  for (float p : s_progress) EXPECT_TRUE(p == 0.0f || p == 1.0f);
}

// Counts microseconds: 8000 is 8 ms.
std::atomic<uint64_t> s_now{0};
uint64_t FakeClock() { return s_now.load(); }
void Slow8(void* arg) {
  Loaded(arg);
  s_now += 8000;
}
void Slow50(void* arg) {
  Loaded(arg);
  s_now += 50000;
}

TEST_F(AsyncFileReadTest, CompletionPassStopsAfterTwentyMilliseconds) {
  struct Case {
    ASYNCCALLBACK callback;
    // Elapsed times of 8 and 16 ms let the pass go on and 24 ms ends it, hence 3; a single 50 ms
    // callback ends it after 1.
    size_t perPass;
  } cases[] = {{Slow8, 3}, {Slow50, 1}};
  for (const Case& c : cases) {
    m_log.clear();
    for (int i = 0; i < 5; ++i) {
      Request& r = Make("r" + std::to_string(i));
      r.object->userPostloadCallback = c.callback;
      AsyncFileReadObject(r.object);
    }
    // Let the loader read all five (about 1 ms each) before any is delivered.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The fake clock is in place just for the measured pass; the wait that delivers the rest runs
    // on the real one.
    SClockSetSource(FakeClock);
    AsyncFileReadPoll();
    SClockSetSource(nullptr);
    EXPECT_EQ(m_log.size(), c.perPass);
    AsyncFileReadWaitAll();
    EXPECT_EQ(m_log.size(), 5u);
  }
}

TEST_F(AsyncFileReadTest, ShutdownReadsTheQueueAndDiscardsUndelivered) {
  Request& a = Make("a");
  Request& b = Make("b");
  AsyncFileReadObject(a.object);
  AsyncFileReadObject(b.object);
  AsyncFileReadStop();
  // No pass ran before the stop, so both requests were read but not delivered, and they are
  // discarded in reading order.
  EXPECT_EQ(m_log, (std::vector<std::string>{"discard a", "discard b"}));
  EXPECT_EQ(a.object->bytesRead, 3000u);
  m_log.clear();
  // TearDown waits and stops again, so it needs a running loader to join.
  AsyncFileReadStart();  // for the fixture's teardown
}

}  // namespace
