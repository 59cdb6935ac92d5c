// Message buffers: growth from no buffer through the two pools to a heap block,
// header room, buffers returned to their pools, detaching, send blocks and their
// size classes, and the pools used from several threads.
#include "WDataStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "SMem.h"

namespace {

// Byte i is i * 7 + 1 cut to eight bits, so index 700 holds 37. Passing the current length as from
// continues the pattern, and Holds can check the message from its start.
void Fill(WDataStore& store, uint32_t count, uint32_t from = 0) {
  for (uint32_t i = from; i < from + count; ++i) store.Put8(uint8_t(i * 7 + 1));
}

bool Holds(const WDataStore& store, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (store.m_data[i] != uint8_t(i * 7 + 1)) return false;
  return true;
}

// Memory is taken at the first write only; until then even a header of 0 bytes is refused.
TEST(WDataStore, StartsWithoutBuffer) {
  WDataStore store;
  EXPECT_EQ(store.m_data, nullptr);
  EXPECT_EQ(store.m_alloc, 0u);
  EXPECT_EQ(store.m_pooledHead, nullptr);
  EXPECT_EQ(store.HeaderSpace(0), nullptr);
}

TEST(WDataStore, GrowsFromSmallToLargePoolWithContents) {
  WDataStore store;
  Fill(store, 700);
  EXPECT_EQ(store.m_alloc, SMALL_BUFFER_SIZE);
  ASSERT_NE(store.m_pooledHead, nullptr);
  EXPECT_EQ(store.m_data, store.m_pooledHead + WDATASTORE_HEAD_SIZE);
  // Header room is counted backwards from m_data. 28 bytes is the most that is given, and 29
  // yields null instead of reaching further into the head.
  EXPECT_EQ(store.HeaderSpace(28), store.m_data - 28);
  EXPECT_EQ(store.HeaderSpace(1), store.m_data - 1);
  EXPECT_EQ(store.HeaderSpace(29), nullptr);
  Fill(store, 68, 700);
  EXPECT_EQ(store.m_alloc, SMALL_BUFFER_SIZE) << "768 bytes still fit";
  // Byte 769 no longer fits the small buffer, so the contents move to a large one, which must have
  // the same header room.
  Fill(store, 1, 768);
  EXPECT_EQ(store.m_alloc, LARGE_BUFFER_SIZE);
  EXPECT_TRUE(Holds(store, 769));
  EXPECT_EQ(store.HeaderSpace(28), store.m_data - 28);
  // The header room is the caller's: writing it leaves the message intact.
  memset(store.HeaderSpace(28), 0x55, 28);
  EXPECT_TRUE(Holds(store, 769));
}

TEST(WDataStore, GrowsIntoHeapBlockAndReturnsLargeBuffer) {
  uint8_t* largeData;
  {
    WDataStore store;
    Fill(store, 16384);
    EXPECT_EQ(store.m_alloc, LARGE_BUFFER_SIZE);
    largeData = store.m_data;
    // 16,385 bytes round up to the next multiple of 256, 16,640. A heap block has no head, so the
    // header room is gone.
    Fill(store, 1, 16384);
    EXPECT_EQ(store.m_alloc, 16640u);
    EXPECT_EQ(store.m_pooledHead, nullptr);
    EXPECT_EQ(store.HeaderSpace(0), nullptr);
    EXPECT_TRUE(Holds(store, 16385));
    Fill(store, 30000, 16385);
    EXPECT_EQ(store.m_alloc % 256, 0u);
    EXPECT_GE(store.m_alloc, 46385u);
    EXPECT_TRUE(Holds(store, 46385));
    // The large buffer went back: it is the next one handed out.
    void* block = WDataStoreAllocBlock(LARGE_BUFFER_SIZE);
    EXPECT_EQ(block, largeData);
    WDataStoreFreeBlock(block, LARGE_BUFFER_SIZE);
  }
}

TEST(WDataStore, DestroyReturnsPooledBuffer) {
  uint8_t* data;
  {
    WDataStore store;
    store.Put32(uint32_t(1));
    data = store.m_data;
  }
  // The 10 bytes come from the small pool, the same one the store used, so the buffer just
  // returned is handed out again.
  void* block = WDataStoreAllocBlock(10);
  EXPECT_EQ(block, data);
  WDataStoreFreeBlock(block, 10);
}

TEST(WDataStore, MessageReadsBackAcrossEveryGrowth) {
  WDataStore store;
  const uint32_t kCount = 6000;  // 24,000 bytes: small, large and heap block in turn
  // The small buffer is full after 192 values and the large one after 4,096. The odd factor gives
  // each i a different 32-bit value, so a lost or repeated one shows.
  for (uint32_t i = 0; i < kCount; ++i) store.Put32(i * 2654435761u);
  store.Finalize();
  for (uint32_t i = 0; i < kCount; ++i) {
    uint32_t value = 0;
    store.Get32(value);
    ASSERT_EQ(value, i * 2654435761u);
  }
  EXPECT_TRUE(store.IsRead());
}

TEST(WDataStore, ResetKeepsPooledBuffer) {
  WDataStore store;
  Fill(store, 100);
  uint8_t* data = store.m_data;
  // Reset empties the message but not the store, so the second fill must find the same buffer.
  store.Reset();
  EXPECT_EQ(store.m_size, 0u);
  Fill(store, 100);
  EXPECT_EQ(store.m_data, data);
}

TEST(WDataStore, DetachedBufferIsAPlainBlock) {
  // One size for each kind of memory: small pool, large pool, heap block. In all three the caller
  // must be able to free the result with SMemFree, and the store must be empty and usable again.
  for (uint32_t size : {100u, 5000u, 20000u}) {
    WDataStore store;
    Fill(store, size);
    uint8_t* data = nullptr;
    uint32_t detachedSize = 0, alloc = 0;
    store.DetachBuffer(&data, &detachedSize, &alloc);
    EXPECT_EQ(detachedSize, size);
    EXPECT_GE(alloc, size);
    for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(data[i], uint8_t(i * 7 + 1));
    SMemFree(data, __FILE__, __LINE__, 0);
    EXPECT_EQ(store.m_pooledHead, nullptr);
    EXPECT_EQ(store.m_alloc, 0u);
    Fill(store, 10);
    EXPECT_EQ(store.m_alloc, SMALL_BUFFER_SIZE);
    EXPECT_TRUE(Holds(store, 10));
  }
}

TEST(WDataStore, SendBlocksFollowTheSizeClasses) {
  struct Case {
    uint32_t bytes;
    uint32_t sameClass;   // another size served by the same pool
    uint32_t otherClass;  // a size served elsewhere
  };
  const Case cases[] = {{1, 768, 769}, {768, 1, 16384}, {769, 16384, 768}, {16384, 769, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    uint8_t* block = static_cast<uint8_t*>(WDataStoreAllocBlock(c.bytes));
    memset(block, 0x11, c.bytes);
    WDataStoreFreeBlock(block, c.bytes);
    // The block is read after its return on purpose: the pool has written 0xDD over the 0x11.
    EXPECT_EQ(block[0], 0xDD) << "freed into its pool";
    // Taken before same: if this size came from the pool of the freed block, it would receive that
    // block here.
    void* other = WDataStoreAllocBlock(c.otherClass);
    EXPECT_NE(other, block);
    void* same = WDataStoreAllocBlock(c.sameClass);
    EXPECT_EQ(same, block);
    WDataStoreFreeBlock(same, c.sameClass);
    WDataStoreFreeBlock(other, c.otherClass);
  }
  // One byte past the large pool: the block comes from SMem and must be freed with the same size
  // to go back there.
  uint8_t* big = static_cast<uint8_t*>(WDataStoreAllocBlock(16385));
  memset(big, 0x22, 16385);
  WDataStoreFreeBlock(big, 16385);
}

TEST(WDataStore, InitialiseTwiceKeepsThePools) {
  void* first = WDataStoreAllocBlock(10);
  WDataStoreFreeBlock(first, 10);
  // If this call made new pools, the next block would not be the one just returned.
  WDataStoreInitialize();
  void* again = WDataStoreAllocBlock(10);
  EXPECT_EQ(again, first);
  WDataStoreFreeBlock(again, 10);
}

// The statement runs in a child process that has to die with this text. The text is a regular
// expression, hence the escaped bars. 1,000 is neither 0, nor the small size, nor at least the
// large one.
TEST(WDataStore, BrokenSizeIsFatal) {
  EXPECT_DEATH(
      {
        WDataStore store;
        // A window of 1,000 bytes that is full: the next byte asks for room.
        store.m_alloc = 1000;
        store.m_size = 1000;
        store.Put8(uint8_t(1));
      },
      "alloc == 0 \\|\\| alloc == SMALL_BUFFER_SIZE \\|\\| alloc >= LARGE_BUFFER_SIZE");
}

TEST(WDataStore, ThreadsShareThePools) {
  const int kThreads = 4, kRounds = 3000;
  const uint32_t sizes[] = {16, 768, 2000, 16384, 20000};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::vector<std::pair<uint8_t*, uint32_t>> held;
      for (int i = 0; i < kRounds; ++i) {
        // Each thread starts at another size, so both pools and the heap are in use at the same
        // time.
        uint32_t bytes = sizes[(i + t) % 5];
        uint8_t* block = static_cast<uint8_t*>(WDataStoreAllocBlock(bytes));
        // Marks up to 64 bytes with the thread's number. A block handed to two threads at once
        // would show the other's mark when it is checked.
        memset(block, t + 1, bytes < 64 ? bytes : 64);
        held.emplace_back(block, bytes);
        // Eight blocks stay held between rounds, so a block is checked after eight later
        // allocations and not straight away.
        if (held.size() > 8) {
          auto [old, oldBytes] = held.front();
          for (uint32_t k = 0; k < (oldBytes < 64 ? oldBytes : 64); ++k) ASSERT_EQ(old[k], t + 1);
          WDataStoreFreeBlock(old, oldBytes);
          held.erase(held.begin());
        }
      }
      for (auto [block, bytes] : held) WDataStoreFreeBlock(block, bytes);
    });
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace
