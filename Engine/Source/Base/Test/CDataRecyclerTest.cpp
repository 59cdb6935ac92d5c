/*
 * Checks a recycler that keeps a limited number of returned objects with their sizes and hands
 * them out again, last in first out. A probe subclass counts calls of the virtual Free, which
 * tells a freed object from a kept one. Put gives an object to the recycler and Get gives it back
 * to the caller, who must put it back or free it.
 */
#include "Base/CDataRecycler.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "SMem.h"

namespace {
// Records what goes through the Free slot.
class CProbeRecycler : public CDataRecycler {
public:
  using CDataRecycler::CDataRecycler;
  // Clear has to run here: once the base destructor runs, a virtual call no longer reaches this
  // class's Free and would not be counted.
  ~CProbeRecycler() override { Clear(); }
  void Free(void* object, const char* file, int32_t line) override {
    ++m_frees;
    CDataRecycler::Free(object, file, line);
  }
  int m_frees = 0;
};

void* NewObject(uint32_t bytes) { return SMemAlloc(bytes, __FILE__, __LINE__, 0); }
}  // namespace

TEST(CDataRecycler, GetOnEmpty) {
  CProbeRecycler recycler(4, 4);
  // Both outputs start with other values, which shows that Get writes them even when it has
  // nothing to give.
  void* object = &recycler;
  uint32_t size = 99;
  recycler.Get(&object, &size);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(size, 0u);
}

TEST(CDataRecycler, CapacityAndLastInFirstOut) {
  CProbeRecycler recycler(64, 2);
  void* a = NewObject(8);
  void* b = NewObject(16);
  recycler.Put(a, 8, __FILE__, __LINE__);
  recycler.Put(b, 16, __FILE__, __LINE__);
  recycler.Put(NewObject(4), 4, __FILE__, __LINE__);  // full: freed
  EXPECT_EQ(recycler.m_frees, 1);
  EXPECT_EQ(recycler.m_placesLeft, 0);

  void* got;
  uint32_t size;
  recycler.Get(&got, &size);
  EXPECT_EQ(got, b);
  EXPECT_EQ(size, 16u);
  recycler.Put(got, size, __FILE__, __LINE__);  // room again: kept
  EXPECT_EQ(recycler.m_frees, 1);
  recycler.Get(&got, &size);
  EXPECT_EQ(got, b);
  recycler.Get(&got, &size);
  EXPECT_EQ(got, a);
  EXPECT_EQ(size, 8u);
  // Both objects were taken out again, so the recycler's own Clear will not free them.
  SMemFree(a, __FILE__, __LINE__, 0);
  SMemFree(b, __FILE__, __LINE__, 0);
}

TEST(CDataRecycler, ConstructionLimits) {
  // A node block larger than the capacity is cut to it, here from 100 to 10; a zero for either is
  // raised to 1.
  CDataRecycler limited(100, 10);
  EXPECT_EQ(limited.m_nodesPerBlock, 10u);
  CDataRecycler zero(0, 0);
  EXPECT_EQ(zero.m_nodesPerBlock, 1u);
  EXPECT_EQ(zero.m_placesLeft, 1);
}

TEST(CDataRecycler, ClearFreesKeptObjectsAndRestoresPlaces) {
  CProbeRecycler recycler(2, 5);
  for (int i = 0; i < 5; ++i) recycler.Put(NewObject(4), 4, __FILE__, __LINE__);  // three node blocks
  recycler.Clear();
  EXPECT_EQ(recycler.m_frees, 5);
  EXPECT_EQ(recycler.m_placesLeft, 5);
  EXPECT_EQ(recycler.m_blockList, nullptr);
  void* got = &recycler;
  uint32_t size;
  recycler.Get(&got, &size);
  EXPECT_EQ(got, nullptr);
}

TEST(CDataRecycler, AllocSlotsReportSize) {
  CDataRecycler recycler(4, 4);
  uint32_t size = 0;
  void* object = recycler.Alloc(20, &size, __FILE__, __LINE__);
  EXPECT_EQ(size, 20u);
  object = recycler.ReAlloc(object, 40, &size, __FILE__, __LINE__);
  EXPECT_EQ(size, 40u);
  recycler.Free(object, nullptr, 0);
}

// Several threads trading objects through one small recycler: every object must come
// out exactly as often as it went in, with its own size, and none may be lost.
TEST(CDataRecycler, ConcurrentPutAndGet) {
  constexpr int THREADS = 4;
  constexpr int ROUNDS = 20000;
  // A thread makes an object only when Get finds none, so at most four exist and eight places
  // never run out. Free is then reached only from Clear, after the threads have ended, and the
  // plain counter m_frees is enough.
  CProbeRecycler recycler(3, 8);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&recycler, t] {
      for (int i = 0; i < ROUNDS; ++i) {
        void* object;
        uint32_t size;
        recycler.Get(&object, &size);
        if (!object) {
          // Sizes run from 4 to 7 by thread, so an object that comes out with another thread's
          // size is noticed.
          size = 4 + uint32_t(t);
          object = SMemAlloc(size, __FILE__, __LINE__, 0);
          *static_cast<uint8_t*>(object) = uint8_t(size);
        }
        // The size travels with its object.
        ASSERT_EQ(*static_cast<uint8_t*>(object), uint8_t(size));
        recycler.Put(object, size, __FILE__, __LINE__);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_GE(recycler.m_placesLeft, 0);
  int kept = 8 - recycler.m_placesLeft;
  int freesBefore = recycler.m_frees;
  recycler.Clear();
  EXPECT_EQ(recycler.m_frees - freesBefore, kept);
}
