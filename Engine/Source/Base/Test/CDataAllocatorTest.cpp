/*
 * Checks the block allocator through its public fields and the addresses it hands out: size
 * rounding, chunk growth, reuse order and the leak report. Blocks go back before Destroy, except
 * where the leak report itself is wanted, because Destroy reports blocks that are still out.
 */
#include "Base/CDataAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(CDataAllocator, SizesAreRaisedAndAligned) {
  CDataAllocator tiny(2, 0);
  EXPECT_EQ(tiny.m_blocksPerChunk, 1u);
  // A block holds at least the free-list link, and every block stays pointer-aligned.
  EXPECT_EQ(tiny.m_blockSize, sizeof(void*));
  CDataAllocator odd(12, 4);
  // With 8-byte pointers, 12 is rounded up to the next multiple of 8.
  EXPECT_EQ(odd.m_blockSize, 16u);
  void* a = odd.GetData(0, "odd", -2);
  void* b = odd.GetData(0, "odd", -2);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % alignof(void*), 0u);
  EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 16);
  odd.PutData(a);
  odd.PutData(b);
  odd.Destroy("odd", -2);
  tiny.Destroy(nullptr, 0);
}

TEST(CDataAllocator, ChunksAndReuseOrder) {
  CDataAllocator alloc(16, 3);
  void* blocks[4];
  for (void*& b : blocks) b = alloc.GetData(1, "rec", -2);
  EXPECT_EQ(alloc.m_dataUsed, 4u);
  // The first three share a chunk in address order; the fourth needed a new chunk.
  EXPECT_EQ(static_cast<char*>(blocks[1]) - static_cast<char*>(blocks[0]), 16);
  EXPECT_EQ(static_cast<char*>(blocks[2]) - static_cast<char*>(blocks[1]), 16);
  // The first word of a chunk links to the next chunk and null ends the list, so these checks
  // prove exactly two chunks.
  void* firstChunk = *static_cast<void**>(alloc.m_chunkList);
  EXPECT_NE(firstChunk, nullptr);
  EXPECT_EQ(*static_cast<void**>(firstChunk), nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(static_cast<char*>(blocks[3])[i], 0);

  alloc.PutData(blocks[1]);
  alloc.PutData(blocks[2]);
  EXPECT_EQ(alloc.GetData(0, "rec", -2), blocks[2]);  // last returned first
  EXPECT_EQ(alloc.GetData(0, "rec", -2), blocks[1]);
  for (void* b : blocks) alloc.PutData(b);
  alloc.Destroy("rec", -2);
  EXPECT_EQ(alloc.m_chunkList, nullptr);
}

TEST(CDataAllocator, DestroyReportsLeaksAndCarriesOn) {
  CDataAllocator alloc(8, 4);
  alloc.GetData(0, "rec", -2);
  alloc.GetData(0, "rec", -2);
  testing::internal::CaptureStderr();
  alloc.Destroy("SWING", -2);
  std::string err = testing::internal::GetCapturedStderr();
  // The report gives the count, the name and line passed to Destroy, then blocks per chunk and
  // block size.
  EXPECT_NE(err.find(": leaked 2: SWING(-2) [4][8]"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1);  // one line
  EXPECT_EQ(alloc.m_dataUsed, 0u);
  EXPECT_EQ(alloc.m_chunkList, nullptr);
  // Usable again after Destroy.
  void* b = alloc.GetData(0, "rec", -2);
  alloc.PutData(b);
  alloc.Destroy("rec", -2);
}

TEST(CDataAllocator, PutDataWithNoneOutIsFatal) {
  CDataAllocator alloc(8, 4);
  int block[4];
  // Nothing was handed out, so m_dataUsed is 0 and any address has to be refused.
  EXPECT_DEATH(alloc.PutData(block), "m_dataUsed > 0");
}
