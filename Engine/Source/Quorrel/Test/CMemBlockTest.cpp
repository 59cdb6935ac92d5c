/*
 * Checks a memory block that hands out a user area, mem of size bytes, placed after an optional
 * reserve inside one allocation, mem_ of size_ bytes. The tests resize, copy, swap, detach and
 * attach blocks, then compare pointers, sizes and contents. The death tests make calls that break
 * a precondition and match the text of the failed check.
 */
#include "Quorrel/CMemBlock.h"

#include <gtest/gtest.h>

#include <cstring>

using NQuorrel::CMemBlock;

TEST(CMemBlockTest, EmptyBlockHoldsTheSentinel) {
  CMemBlock b(0, 0, __FILE__, __LINE__);
  EXPECT_TRUE(b.IsValid());
  EXPECT_EQ(b.mem_, CMemBlock::Sentinel());
  EXPECT_EQ(b.size_, 0u);
  // Growing a sentinel block allocates afresh, zero-filled.
  b.SetSize(8, true);
  ASSERT_NE(b.mem_, CMemBlock::Sentinel());
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(b.mem[i], 0);
}

TEST(CMemBlockTest, SetSizeKeepsTheReserveAndContents) {
  CMemBlock b(16, 8, __FILE__, __LINE__);
  EXPECT_EQ(b.mem, b.mem_ + 8);
  for (uint32_t i = 0; i < 16; ++i) b.mem[i] = uint8_t(i + 1);
  // The reserve comes on top of the requested size: 32 user bytes plus 8 reserved make size_ 40.
  b.SetSize(32, true);
  EXPECT_EQ(b.size_, 40u);
  EXPECT_EQ(b.size, 32u);
  EXPECT_EQ(b.mem, b.mem_ + 8);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(b.mem[i], i + 1);
  for (uint32_t i = 16; i < 32; ++i) EXPECT_EQ(b.mem[i], 0);
  uint8_t* before = b.mem_;
  b.SetSize(32, false);  // same size: cleared in place
  EXPECT_EQ(b.mem_, before);
  for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(b.mem[i], 0);
}

TEST(CMemBlockTest, CopyCompareAndAssign) {
  CMemBlock a(3, 0, __FILE__, __LINE__), b(4, 0, __FILE__, __LINE__);
  memcpy(a.mem, "abc", 3);
  memcpy(b.mem, "abcd", 4);
  // Only the common length counts, here min(3, 4) = 3 bytes, so "abc" and "abcd" compare equal.
  // Copy is cut to the same length and returns it.
  EXPECT_EQ(a.Compare(b), 0);
  b.mem[1] = 'z';
  EXPECT_EQ(a.Compare(b), -1);
  EXPECT_EQ(b.Compare(a), 1);
  EXPECT_EQ(a.Copy(b), 3u);
  EXPECT_EQ(memcmp(a.mem, "azc", 3), 0);

  CMemBlock r(4, 4, __FILE__, __LINE__);
  memcpy(r.mem, "wxyz", 4);
  CMemBlock c(r);
  EXPECT_EQ(c.size_, 8u);
  EXPECT_EQ(c.mem, c.mem_ + 4);
  EXPECT_EQ(c.Compare_(r), 0);
  a = r;
  EXPECT_EQ(a.size, 4u);
  EXPECT_EQ(memcmp(a.mem, "wxyz", 4), 0);
  auto& self = a;
  a = self;  // self-assignment keeps the contents
  EXPECT_EQ(memcmp(a.mem, "wxyz", 4), 0);
}

TEST(CMemBlockTest, SwapDetachAttach) {
  CMemBlock a(4, 0, __FILE__, __LINE__), b(8, 2, __FILE__, __LINE__);
  uint8_t* am = a.mem_;
  a.Swap(b);
  EXPECT_EQ(b.mem_, am);
  EXPECT_EQ(a.size, 8u);
  EXPECT_EQ(a.size_, 10u);

  void* raw;
  uint32_t rawSize;
  // This short form has no way to report a reserve, so it needs size_ == size. The swap gave b the
  // block without one; a now holds 2 reserved bytes and takes the four-argument form below.
  b.Detach(&raw, &rawSize);
  EXPECT_EQ(raw, am);
  EXPECT_EQ(rawSize, 4u);
  EXPECT_FALSE(b.IsValid());
  b.Attach(raw, rawSize);
  EXPECT_TRUE(b.IsValid());

  void *user, *raw2;
  uint32_t userSize, rawSize2;
  a.Detach(&user, &userSize, &raw2, &rawSize2);
  EXPECT_EQ(static_cast<uint8_t*>(user), static_cast<uint8_t*>(raw2) + 2);
  EXPECT_EQ(a.Attach(user, userSize, raw2, rawSize2), user);
  EXPECT_EQ(a.size, 8u);
}

TEST(CMemBlockTest, Fill) {
  uint8_t buf[64];
  for (uint32_t start : {0u, 1u, 3u}) {
    for (uint32_t count : {0u, 5u, 15u, 16u, 33u, 50u}) {
      memset(buf, 0, sizeof(buf));
      CMemBlock::Fill8(buf + start, 0xAB, count);
      for (uint32_t i = 0; i < sizeof(buf); ++i)
        EXPECT_EQ(buf[i], (i >= start && i < start + count) ? 0xAB : 0) << start << " " << count << " " << i;
    }
  }
  uint32_t words[7] = {};
  // The length is in bytes, not words: 24 bytes fill words[0] to words[5] and must leave words[6]
  // alone.
  CMemBlock::Fill32(words, 0x12345678u, 24);
  EXPECT_EQ(words[5], 0x12345678u);
  EXPECT_EQ(words[6], 0u);
}

TEST(CMemBlockDeathTest, BrokenAssumptions) {
  EXPECT_DEATH(
      {
        CMemBlock a(4, 4, __FILE__, __LINE__);
        void* p;
        uint32_t n;
        a.Detach(&p, &n);
      },
      "this->size_ == this->size");
  EXPECT_DEATH(
      {
        CMemBlock a(4, 0, __FILE__, __LINE__);
        a.Free();
        CMemBlock b(a);
      },
      "m.IsValid\\(\\)");
  EXPECT_DEATH(
      {
        CMemBlock a(4, 0, __FILE__, __LINE__);
        a.Attach(a.mem, 4);
      },
      "IsValid\\(\\) == false");
  EXPECT_DEATH(
      {
        uint32_t w[2];
        CMemBlock::Fill32(w, 0, 6);
      },
      "\\(size & 0x3\\) == 0");
  // The sum wraps in 32 bits: 0xFFFFFFF0 + 0x20 = 0x10, which would pass for a tiny block.
  EXPECT_DEATH(CMemBlock(0xFFFFFFF0u, 0x20u, __FILE__, __LINE__), "size \\+ reserve");
}
