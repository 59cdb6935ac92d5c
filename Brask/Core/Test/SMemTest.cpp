/*
 * Checks the tagged heap: what fresh memory contains, when a block may move, and which misuse ends
 * the process. New bytes are 0xCD unless SMEM_FLAG_ZERO asks for zeroes, and the file and line
 * passed along turn up in the out-of-memory report. Blocks from SMemAlloc and SMemReAlloc go back
 * through SMemFree, while memory from operator new shows the same fill.
 */
#include "SMem.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstring>

namespace {
bool AllBytes(const void* p, size_t n, unsigned char v) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i] != v) return false;
  return true;
}
}  // namespace

TEST(SMem, AllocFillsOrZeroes) {
  void* a = SMemAlloc(16, __FILE__, __LINE__, 0);
  EXPECT_TRUE(AllBytes(a, 16, 0xCD));
  void* z = SMemAlloc(16, __FILE__, __LINE__, SMEM_FLAG_ZERO);
  EXPECT_TRUE(AllBytes(z, 16, 0));
  SMemFree(a, __FILE__, __LINE__);
  SMemFree(z, __FILE__, __LINE__);
}

TEST(SMem, ReAllocNullAllocatesEvenWithNoMove) {
  void* p = SMemReAlloc(nullptr, 100, __FILE__, __LINE__, SMEM_FLAG_NOMOVE);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AllBytes(p, 100, 0xCD));
  SMemFree(p, __FILE__, __LINE__);
}

TEST(SMem, ReAllocNoMoveKeepsBlock) {
  char* p = static_cast<char*>(SMemAlloc(10, __FILE__, __LINE__));
  memcpy(p, "0123456789", 10);
  // Growing from 10 to 100 bytes is refused with null, and the old block stays valid and still has
  // to be freed.
  EXPECT_EQ(SMemReAlloc(p, 100, __FILE__, __LINE__, SMEM_FLAG_NOMOVE), nullptr);
  EXPECT_EQ(memcmp(p, "0123456789", 10), 0);
  SMemFree(p, __FILE__, __LINE__);
}

TEST(SMem, ReAllocGrowKeepsContents) {
  for (uint32_t flags : {0u, SMEM_FLAG_ZERO}) {
    char* p = static_cast<char*>(SMemAlloc(10, __FILE__, __LINE__, SMEM_FLAG_ZERO));
    memcpy(p, "0123456789", 10);
    // The fill is checked from the old usable size on, which may exceed the 10 bytes requested; if
    // it is 24, bytes 24 to 99 are checked.
    size_t oldUsable = malloc_usable_size(p);
    char* q = static_cast<char*>(SMemReAlloc(p, 100, __FILE__, __LINE__, flags));
    EXPECT_EQ(memcmp(q, "0123456789", 10), 0);
    EXPECT_TRUE(AllBytes(q + oldUsable, 100 - oldUsable, flags ? 0 : 0xCD));
    SMemFree(q, __FILE__, __LINE__);
  }
}

TEST(SMem, QueryKinds) {
  uint32_t v = 0;
  EXPECT_EQ(SMemQuery(1, &v), 1u);
  EXPECT_EQ(v, 2u);
  EXPECT_EQ(SMemQuery(9), 0u);
  EXPECT_EQ(SMemQuery(4, 0), 0u);
  EXPECT_EQ(SMemCheckHeap(), 1);
  EXPECT_EQ(SMemEnumerateHeaps(nullptr, nullptr, nullptr), 0);
}

TEST(SMemDeathTest, FreeNullIsFatal) { EXPECT_DEATH(SMemFree(nullptr, __FILE__, __LINE__), "SMemMalloc:[0-9]+: ptr"); }

TEST(SMemDeathTest, PrivateHeapsAreUnimplemented) {
  EXPECT_DEATH(SMemHeapCreate(0, 0, 0), "SMemMalloc:[0-9]+: SMemHeapCreate is unimplemented in USE_SYSTEM_HEAP");
  EXPECT_DEATH(SMemHeapSize(nullptr, 0, nullptr), "SMemHeapSize is unimplemented in USE_SYSTEM_HEAP");
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The sanitizers reserve huge address ranges, so an address-space limit is only
// usable in the plain build.
TEST(SMemDeathTest, OutOfMemoryReportsCallerTag) {
  // The limit is set inside the death-test child, so the parent keeps its own. At 512 MiB it is
  // far below the requested 4294967295 bytes, which makes the allocation fail.
  EXPECT_DEATH(
      {
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 512u << 20;
        setrlimit(RLIMIT_AS, &limit);
        SMemAlloc(0xFFFFFFFFu, "big.cpp", 12, 0);
      },
      "big\\.cpp:12: Out of memory! Trying to allocate 4294967295 bytes\\.");
}
#endif

TEST(SMem, OperatorNewGoesThroughTaggedHeap) {
  // A plain new is a base-library block: filled with 0xCD before construction.
  unsigned char* p = new unsigned char[32];
  // new unsigned char[32] without parentheses leaves the elements uninitialised, so the
  // allocator's fill is still visible.
  EXPECT_TRUE(AllBytes(p, 32, 0xCD));
  delete[] p;
}
