/*
 * Checks that thread-local slots are numbered in rising order, that a thread starts with nothing
 * stored, and that a value set in one thread stays invisible to the others. Outside the child
 * process, the tests count from a slot they have just allocated, because earlier tests may have
 * taken some.
 */
#include "Os/OsTls.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(OsTls, SlotsAreHandedOutInSequence) {
  // In a child process, so that these are the process's first slots.
  EXPECT_EXIT(
      {
        uint32_t a = OsTlsAlloc();
        uint32_t b = OsTlsAlloc();
        _exit(a == 0 && b == 1 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  uint32_t a = OsTlsAlloc();
  EXPECT_EQ(OsTlsAlloc(), a + 1);
  OsTlsFree(a);
}

TEST(OsTls, FreshThreadGrowsOnlyAsFarAsItStores) {
  const uint32_t base = OsTlsAlloc();
  int value = 0;
  std::thread t([&] {
    EXPECT_EQ(OsTlsGetValue(base), nullptr);
    EXPECT_TRUE(OsTlsSetValue(base + 5, &value));
    EXPECT_EQ(OsTlsGetValue(base + 5), &value);
    EXPECT_EQ(OsTlsGetValue(base + 3), nullptr);
    EXPECT_EQ(OsTlsGetValue(base + 6), nullptr);
    EXPECT_EQ(OsTlsGetValue(base + 1000), nullptr);
  });
  t.join();
}

TEST(OsTls, ThreadsKeepSeparateValues) {
  const uint32_t slot = OsTlsAlloc();
  constexpr int kThreads = 8;
  int values[kThreads + 1];
  // Stored before the threads start, so that a slot shared between threads would show up in their
  // first read.
  OsTlsSetValue(slot, &values[kThreads]);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      EXPECT_EQ(OsTlsGetValue(slot), nullptr);  // the main thread's value is not ours
      for (int round = 0; round < 100; ++round) {
        OsTlsSetValue(slot, &values[i]);
        EXPECT_EQ(OsTlsGetValue(slot), &values[i]);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(OsTlsGetValue(slot), &values[kThreads]);
}
