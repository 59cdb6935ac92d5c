/*
 * Checks who may hold the lock types at the same moment and what it takes to release them.
 * CCritSect, CDebugSCritSect and CLazyCritSect let their holder enter again, so exclusion is
 * probed with TryEnter from a second thread through OnOtherThread. A successful entry is paired
 * with a Leave on the same thread. The later tests cover the race to create a lazy mutex and the
 * text SDebugPrintf writes.
 */
#include "SLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs f on another thread and returns its answer.
template <typename F>
bool OnOtherThread(F f) {
  bool result = false;
  std::thread t([&] { result = f(); });
  t.join();
  return result;
}

}  // namespace

TEST(CCritSect, RecursiveEntryNeedsAsManyLeaves) {
  CCritSect lock;
  lock.Enter();
  lock.Enter();
  EXPECT_FALSE(OnOtherThread([&] { return lock.TryEnter(); }));
  lock.Leave();
  EXPECT_FALSE(OnOtherThread([&] { return lock.TryEnter(); }));
  lock.Leave();
  EXPECT_TRUE(OnOtherThread([&] {
    // A lock taken here must also be released here, because the thread that owns it ends with the
    // lambda.
    bool taken = lock.TryEnter();
    if (taken) lock.Leave();
    return taken;
  }));
}

TEST(CDebugSCritSect, RecursiveAndExclusive) {
  CDebugSCritSect lock;
  lock.Enter(__FILE__, __LINE__);
  EXPECT_TRUE(lock.TryEnter());  // the holder may enter again
  EXPECT_FALSE(OnOtherThread([&] { return lock.TryEnter(); }));
  lock.Leave(__FILE__, __LINE__);
  lock.Leave(nullptr, 0);
  EXPECT_TRUE(OnOtherThread([&] {
    bool taken = lock.TryEnter();
    if (taken) lock.Leave(__FILE__, __LINE__);
    return taken;
  }));
}

TEST(CDebugSCritSect, DumpPrintsOnlyItsHeaderAndSkipsDestroyedLocks) {
  CDebugSCritSect first;
  CDebugSCritSect second;
  // Destroyed before the dump: were it still listed, the dump would read freed
  // memory (caught by the address-sanitizer build).
  CDebugSCritSect* gone = new CDebugSCritSect;
  delete gone;

  testing::internal::CaptureStderr();
  CDebugSCritSect::DumpAllEntries();
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(testing::IsSubstring("", "", "SLock.cpp(", out));
  const std::string tail = ") : CDebugSCritSect:DumpAllEntries\n";
  // Guards the subtraction below, which would wrap around if the output were shorter than tail.
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  EXPECT_EQ(out.find('\n'), out.size() - 1);  // exactly one line
}

// The first argument of Enter, TryEnter and Leave picks the mode, 0 for shared and 1 for
// exclusive, and Leave is given the mode used on entry.
TEST(SRWLock, ReadersShareWritersExclude) {
  SRWLock lock;
  lock.Enter(0, __FILE__, __LINE__);
  EXPECT_FALSE(OnOtherThread([&] { return lock.TryEnter(1); }));
  EXPECT_TRUE(OnOtherThread([&] {
    bool taken = lock.TryEnter(0);
    if (taken) lock.Leave(0, __FILE__, __LINE__);
    return taken;
  }));
  lock.Leave(0, __FILE__, __LINE__);

  lock.Enter(1, __FILE__, __LINE__);
  EXPECT_FALSE(OnOtherThread([&] { return lock.TryEnter(0); }));
  EXPECT_FALSE(OnOtherThread([&] { return lock.TryEnter(1); }));
  lock.Leave(1, __FILE__, __LINE__);
  EXPECT_TRUE(lock.TryEnter(1));
  lock.Leave(1, __FILE__, __LINE__);
}

TEST(CLazyCritSect, FirstEnterCreatesAndLockIsRecursive) {
  CLazyCritSect lock{};  // zero-filled, as a static one is before any constructor runs
  // Enter returns true for the call that created the mutex, not as a sign of success; the lock is
  // held after a false result too.
  EXPECT_TRUE(lock.Enter());
  EXPECT_FALSE(lock.Enter());
  lock.Leave();
  lock.Leave();
  EXPECT_FALSE(lock.Enter());
  lock.Leave();
}

TEST(CLazyCritSect, RacingFirstEntriesCreateOneMutex) {
  constexpr int kThreads = 8, kRounds = 200;
  CLazyCritSect lock{};
  std::atomic<bool> go{false};
  std::atomic<int> creators{0};
  int counter = 0;  // plain: only correct if every thread took the same mutex
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // Holds the threads back until all have been started, so that their first entries overlap as
      // far as possible.
      while (!go.load()) {
      }
      for (int i = 0; i < kRounds; ++i) {
        if (lock.Enter()) creators.fetch_add(1);
        ++counter;
        lock.Leave();
      }
    });
  }
  go.store(true);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(creators.load(), 1);
  EXPECT_EQ(counter, kThreads * kRounds);
  EXPECT_EQ(lock.m_spin, 0);
}

TEST(SDebugPrintf, WritesToStandardErrorAndReturnsLength) {
  testing::internal::CaptureStderr();
  int32_t n = SDebugPrintf("%s=%d\n", "x", 42);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "x=42\n");
  EXPECT_EQ(n, 5);
}
