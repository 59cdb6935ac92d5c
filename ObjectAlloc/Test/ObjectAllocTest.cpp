// Object heaps: handles and block choice, fill patterns, reuse order, the usage
// reports, misuse as fatal errors, and use from several threads.
#include "ObjectAlloc.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ConsoleOutput.h"

namespace {

std::vector<std::string> g_lines;
std::vector<uint32_t> g_colors;

void Capture(const char* text, uint32_t colorClass) {
  g_lines.push_back(text);
  g_colors.push_back(colorClass);
}

class ObjectAllocTest : public testing::Test {
protected:
  // Every test starts from an empty registry; the shutdown report is not wanted here.
  void SetUp() override {
    testing::internal::CaptureStderr();
    ObjectHeapShutdown();
    testing::internal::GetCapturedStderr();
  }
  void TearDown() override { SetUp(); }

  static uint32_t Alloc(uint32_t heap) {
    uint32_t handle = 0xFFFFFFFF;
    EXPECT_EQ(ObjectHeapAlloc(heap, &handle), 1);
    return handle;
  }
};

TEST_F(ObjectAllocTest, HandlesFillBlocksInOrder) {
  uint32_t heap = ObjectHeapCreate(16, 4, "four");
  EXPECT_EQ(heap, 0u);
  EXPECT_EQ(ObjectHeapCreate(8, 2, "second"), 1u);
  for (uint32_t expected = 0; expected < 4; ++expected) EXPECT_EQ(Alloc(heap), expected);
  // Block 0 is full: the next object opens block 1.
  EXPECT_EQ(Alloc(heap), 4u);
  uint8_t* first = static_cast<uint8_t*>(ObjectHeapGetPtr(heap, 0));
  EXPECT_EQ(static_cast<uint8_t*>(ObjectHeapGetPtr(heap, 3)), first + 3 * 16);
}

TEST_F(ObjectAllocTest, FullestBlockWithRoomIsChosenLowestOnTie) {
  const uint32_t perBlock = 40;
  uint32_t heap = ObjectHeapCreate(4, perBlock, "choice");
  std::vector<uint32_t> handles;
  for (uint32_t i = 0; i < 2 * perBlock; ++i) handles.push_back(Alloc(heap));
  // Block 0 keeps 10 objects, block 1 keeps 20.
  for (uint32_t i = 10; i < perBlock; ++i) ObjectHeapFree(heap, handles[i]);
  for (uint32_t i = perBlock + 20; i < 2 * perBlock; ++i) ObjectHeapFree(heap, handles[i]);
  uint32_t next = Alloc(heap);
  EXPECT_EQ(next / perBlock, 1u);
  // Now 10 and 21; free down to 10 and 10: the tie goes to block 0.
  for (uint32_t i = perBlock + 10; i < perBlock + 20; ++i) ObjectHeapFree(heap, handles[i]);
  ObjectHeapFree(heap, next);
  EXPECT_EQ(Alloc(heap) / perBlock, 0u);
}

TEST_F(ObjectAllocTest, FreedLastIsHandedOutFirst) {
  uint32_t heap = ObjectHeapCreate(32, 8, "reuse");
  for (int i = 0; i < 5; ++i) Alloc(heap);
  const uint32_t order[] = {2, 4, 0};
  for (uint32_t h : order) ObjectHeapFree(heap, h);
  EXPECT_EQ(Alloc(heap), 0u);
  EXPECT_EQ(Alloc(heap), 4u);
  EXPECT_EQ(Alloc(heap), 2u);
  EXPECT_EQ(Alloc(heap), 5u);
}

TEST_F(ObjectAllocTest, FillPatterns) {
  const uint32_t size = 24;
  uint32_t heap = ObjectHeapCreate(size, 3, "fill");
  uint32_t h = Alloc(heap);
  uint8_t* object = static_cast<uint8_t*>(ObjectHeapGetPtr(heap, h));
  for (uint32_t i = 0; i < size; ++i) EXPECT_EQ(object[i], 0xEE);
  memset(object, 1, size);
  ObjectHeapFree(heap, h);
  for (uint32_t i = 0; i < size; ++i) EXPECT_EQ(object[i], 0xDD);
}

TEST_F(ObjectAllocTest, OddObjectSizesKeepObjectsApartAndStackIntact) {
  uint32_t heap = ObjectHeapCreate(3, 5, "odd");
  std::set<void*> seen;
  for (uint32_t i = 0; i < 5; ++i) {
    uint32_t h = Alloc(heap);
    EXPECT_EQ(h, i);
    seen.insert(ObjectHeapGetPtr(heap, h));
  }
  EXPECT_EQ(seen.size(), 5u);
  for (uint32_t i = 0; i < 5; ++i) ObjectHeapFree(heap, i);
  EXPECT_EQ(Alloc(heap), 4u);
}

// A size that is a multiple of the strictest alignment keeps every object of a block
// aligned for any type, from the first to the last, in the first block and the next.
TEST_F(ObjectAllocTest, ObjectsOfAnAlignedSizeAreAlignedForAnyType) {
  const uint32_t perBlock = 32;
  const uint32_t size = 3 * alignof(std::max_align_t);
  uint32_t heap = ObjectHeapCreate(size, perBlock, "aligned");
  for (uint32_t i = 0; i < 2 * perBlock; ++i) {
    uint32_t handle = Alloc(heap);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ObjectHeapGetPtr(heap, handle)) % alignof(std::max_align_t), 0u) << handle;
  }
}

TEST_F(ObjectAllocTest, UsageCommandReportsEveryHeap) {
  uint32_t a = ObjectHeapCreate(100, 10, "Alpha");
  ObjectHeapCreate(8, 4, "Empty");
  for (int i = 0; i < 3; ++i) Alloc(a);
  std::string longName(100, 'n');
  ObjectHeapCreate(1, 1, longName.c_str());
  g_lines.clear();
  g_colors.clear();
  CONSOLEWRITEHANDLER previous = ConsoleSetWriteHandler(Capture);
  EXPECT_EQ(HeapUsageCommand("HeapUsage", ""), 1);
  ConsoleSetWriteHandler(previous);
  const std::vector<std::string> expected = {
      "3 Heaps in use:",
      "    \"Alpha\" 1 blocks, 10 objs per block (1000 bytes per block): 3 objs allocated (30%)",
      "    \"Empty\" 0 blocks, 4 objs per block (32 bytes per block): 0 objs allocated (0%)",
      "    \"" + std::string(79, 'n') + "\" 0 blocks, 1 objs per block (1 bytes per block): 0 objs allocated (0%)",
      "300 total object bytes used, 1000 bytes allocated for heaps",
  };
  EXPECT_EQ(g_lines, expected);
  for (uint32_t color : g_colors) EXPECT_EQ(color, 7u);
}

TEST_F(ObjectAllocTest, ShutdownReportsAndEmptiesTheRegistry) {
  uint32_t a = ObjectHeapCreate(16, 2, "Beta");
  Alloc(a);
  Alloc(a);
  Alloc(a);
  testing::internal::CaptureStderr();
  ObjectHeapShutdown();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "1 Heaps in use:\n"
            "    \"Beta\" 2 blocks, 2 objs per block (32 bytes per block): 3 objs allocated\n"
            "48 total object bytes used, 64 bytes allocated for heaps\n");
  EXPECT_EQ(ObjectHeapCreate(4, 4, "again"), 0u);
}

TEST_F(ObjectAllocTest, ThreadsShareOneHeap) {
  uint32_t heap = ObjectHeapCreate(8, 16, "shared");
  const int kThreads = 4, kRounds = 2000;
  std::vector<std::vector<uint32_t>> kept(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        uint32_t h = 0;
        ObjectHeapAlloc(heap, &h);
        uint32_t* object = static_cast<uint32_t*>(ObjectHeapGetPtr(heap, h));
        object[0] = uint32_t(t);
        object[1] = h;
        if (i % 2) {
          EXPECT_EQ(object[1], h);
          ObjectHeapFree(heap, h);
        } else {
          kept[t].push_back(h);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<uint32_t> unique;
  for (int t = 0; t < kThreads; ++t) {
    for (uint32_t h : kept[t]) {
      EXPECT_TRUE(unique.insert(h).second) << "handle " << h << " given twice";
      const uint32_t* object = static_cast<const uint32_t*>(ObjectHeapGetPtr(heap, h));
      EXPECT_EQ(object[0], uint32_t(t));
      EXPECT_EQ(object[1], h);
    }
  }
  EXPECT_EQ(unique.size(), size_t(kThreads * kRounds / 2));
}

TEST_F(ObjectAllocTest, MisuseIsFatal) {
  uint32_t heap = ObjectHeapCreate(8, 4, "misuse");
  uint32_t h = Alloc(heap);
  EXPECT_DEATH(ObjectHeapCreate(0, 4, "zero"), "objectSize > 0");
  EXPECT_DEATH(ObjectHeapCreate(8, 0, "zero"), "heapObjects > 0");
  EXPECT_DEATH(ObjectHeapAlloc(heap, nullptr), "memHandle");
  uint32_t out;
  EXPECT_DEATH(ObjectHeapAlloc(heap + 5, &out), "heapId < globals->objects.Count\\(\\)");
  EXPECT_DEATH(ObjectHeapGetPtr(heap, 4), "");
  EXPECT_DEATH(ObjectHeapFree(heap, 8), "");
  EXPECT_DEATH(ObjectHeapGetPtr(heap + 1, 0), "");
  ObjectHeapFree(heap, h);
  EXPECT_DEATH(ObjectHeapFree(heap, h), "m_allocated");
}

}  // namespace
