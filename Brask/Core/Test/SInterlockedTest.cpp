/*
 * Pins the return values and atomicity of the SInterlocked operations on 32-bit, 64-bit and
 * pointer values. Increment and decrement return the new value, whereas the exchange, add and
 * subtract calls return the one held before. The 64-bit add and compare-exchange take their
 * operands by address. Single-threaded tests check values and wraparound first, then four threads
 * update shared counters to show that no update is lost.
 */
#include "SInterlocked.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(SInterlocked, ArithmeticReturnsNewOrOldAndWraps) {
  struct Case {
    int32_t start;
    int32_t (*op)(volatile int32_t*);
    int32_t result;
    int32_t after;
  };
  const Case cases[] = {
      {1, SInterlockedDecrement, 0, 0},
      {0, SInterlockedIncrement, 1, 1},
      {0x7FFFFFFF, SInterlockedIncrement, INT32_MIN, INT32_MIN},
      {INT32_MIN, SInterlockedDecrement, 0x7FFFFFFF, 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    volatile int32_t v = c.start;
    EXPECT_EQ(c.op(&v), c.result);
    EXPECT_EQ(v, c.after);
  }

  volatile int32_t v = 10;
  EXPECT_EQ(SInterlockedExchangeAdd(&v, 5), 10);
  EXPECT_EQ(SInterlockedExchangeSubtract(&v, 20), 15);
  EXPECT_EQ(v, -5);
  EXPECT_EQ(SInterlockedExchange(&v, 7), -5);
  EXPECT_EQ(v, 7);
}

TEST(SInterlocked, CompareExchangeStoresOnlyOnMatch) {
  volatile int32_t v = 3;
  // The new value comes before the expected one: 4 does not match 3, so 9 is not stored.
  EXPECT_EQ(SInterlockedCompareExchange(&v, 9, 4), 3);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(SInterlockedCompareExchange(&v, 9, 3), 3);
  EXPECT_EQ(v, 9);

  int a = 0, b = 0, c = 0;
  void* volatile p = &a;
  EXPECT_EQ(SInterlockedCompareExchangePointer(&p, &b, &c), &a);
  EXPECT_EQ(p, &a);
  EXPECT_EQ(SInterlockedCompareExchangePointer(&p, &b, &a), &a);
  EXPECT_EQ(p, &b);
  EXPECT_EQ(SInterlockedExchangePointer(&p, nullptr), &b);
  EXPECT_EQ(p, nullptr);
}

TEST(SInterlocked, SixtyFourBitCarriesAcrossTheHalves) {
  volatile int64_t v = 0x00000000FFFFFFFFll;
  EXPECT_EQ(SInterlockedIncrement64(&v), 0x0000000100000000ll);
  EXPECT_EQ(SInterlockedDecrement64(&v), 0x00000000FFFFFFFFll);
  const int64_t amount = 0x100000001ll;
  // In the low halves 0xFFFFFFFF + 1 gives 0 and a carry; in the high halves 0 + 1 + the carry
  // gives 2.
  EXPECT_EQ(SInterlockedExchangeAdd64(&v, &amount), 0x00000000FFFFFFFFll);
  EXPECT_EQ(SInterlockedRead64(&v), 0x0000000200000000ll);

  const int64_t exchange = -1, wrong = 5, right = 0x0000000200000000ll;
  EXPECT_EQ(SInterlockedCompareExchange64(&v, &exchange, &wrong), right);
  EXPECT_EQ(v, right);
  EXPECT_EQ(SInterlockedCompareExchange64(&v, &exchange, &right), right);
  EXPECT_EQ(v, -1);
}

TEST(SInterlocked, ConcurrentUpdatesAreNotLost) {
  constexpr int kThreads = 4, kRounds = 20000;
  volatile int32_t counter = 0;
  volatile int64_t wide = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      const int64_t step = 0x100000001ll;
      for (int i = 0; i < kRounds; ++i) {
        SInterlockedIncrement(&counter);
        SInterlockedExchangeAdd64(&wide, &step);
        // A compare-exchange loop, the way the lock-free lists use it.
        int32_t old;
        do {
          // Exchanging 0 for 0 changes nothing, so this is an atomic read. If another thread
          // alters counter before the next exchange, that one returns a different value and the
          // loop retries.
          old = SInterlockedCompareExchange(&counter, 0, 0);
        } while (SInterlockedCompareExchange(&counter, old - 1, old) != old);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(counter, 0);
  // 80000 additions put 80000 in both halves, so a loss in either half shows.
  EXPECT_EQ(SInterlockedRead64(&wide), 0x100000001ll * kThreads * kRounds);
}
