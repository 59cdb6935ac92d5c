/*
 * Checks the size arithmetic of mip chains and the memory block that holds one: a table of level
 * pointers followed by the levels themselves. The tests go from level counts and level sizes to
 * chain and block sizes, and ExpectLayout then recomputes each pointer from those functions for
 * blocks that were allocated or laid out in place. Sizes are 64-bit, and one too large for that is
 * expected as UINT64_MAX.
 */
#include "Texture/Mip.h"

#include <gtest/gtest.h>

#include "SMem.h"

#include <cstdint>
#include <vector>

namespace {

const uint64_t kPtr = sizeof(void*);

// The larger side decides, and a side of 0 counts as 1. 5 x 3 goes through the sides 5, 2, 1, so
// it has 3 levels.
TEST(Mip, LevelCounts) {
  struct Case {
    uint32_t width, height, count;
  };
  const Case cases[] = {
      {512, 512, 10},
      {256, 32, 9},
      {1, 1, 1},
      {0, 0, 1},
      {1, 0, 1},
      {2, 1, 2},
      {1, 8, 4},
      // Sides that are not powers of two halve down to 1 as well.
      {640, 480, 10},
      {5, 3, 3},
      {0xFFFFFFFF, 1, 32},
      {0x80000000, 0x80000000, 32},
  };
  for (const Case& c : cases) EXPECT_EQ(MipLevelCount(c.width, c.height), c.count) << c.width << " x " << c.height;
}

// Each side is halved once per level and never falls below 1. PIXEL_DXT5 8 x 2 at level 1 is 4 x
// 1, one block of 16 bytes. PIXEL_ARGB2565 3 x 3 takes 18 bytes of colour plus 18 alpha bits,
// rounded up to 3 bytes: 21. Level 40 exceeds what a 32-bit shift allows and must still give 1 x
// 1.
TEST(Mip, LevelSizes) {
  struct Case {
    uint32_t level, width, height;
    EPixelFormat format;
    uint64_t size;
  };
  const Case cases[] = {
      // DXT levels never fall below one 4 x 4 block, and partial blocks are whole.
      {0, 16, 16, PIXEL_DXT1, 128},
      {2, 16, 16, PIXEL_DXT1, 8},
      {3, 16, 16, PIXEL_DXT1, 8},
      {4, 16, 16, PIXEL_DXT1, 8},
      {0, 6, 6, PIXEL_DXT1, 32},
      {0, 6, 6, PIXEL_DXT3, 64},
      {0, 4, 4, PIXEL_DXT5, 16},
      {1, 8, 2, PIXEL_DXT5, 16},
      // 565 plane plus 2-bit alpha, a partial byte counting as one.
      {0, 8, 8, PIXEL_ARGB2565, 144},
      {3, 8, 8, PIXEL_ARGB2565, 3},
      {0, 2, 2, PIXEL_ARGB2565, 9},
      {0, 3, 3, PIXEL_ARGB2565, 21},
      {0, 512, 512, PIXEL_ARGB8888, 1048576},
      {9, 512, 512, PIXEL_ARGB8888, 4},
      {40, 512, 512, PIXEL_ARGB8888, 4},
      {1, 256, 32, PIXEL_RGB565, 4096},
      {0, 3, 1, PIXEL_ARGB1555, 6},
      {2, 16, 4, PIXEL_ARGB4444, 8},
      {0, 5, 1, PIXEL_8BPP, 5},
      {0, 0, 0, PIXEL_ARGB8888, 4},
      // Sizes beyond 32 bits neither wrap nor overflow.
      {0, 0xFFFFFFFF, 1, PIXEL_ARGB8888, 0x3FFFFFFFCull},
      {0, 0xFFFFFFFF, 0xFFFFFFFF, PIXEL_ARGB8888, UINT64_MAX},
      {0, 0xFFFFFFFF, 0xFFFFFFFF, PIXEL_DXT1, UINT64_MAX},
      {0, 0xFFFFFFFF, 0xFFFFFFFF, PIXEL_ARGB2565, UINT64_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MipLevelSize(c.level, c.width, c.height, c.format), c.size)
        << "level " << c.level << " " << c.width << " x " << c.height << " format " << c.format;
  }
}

TEST(Mip, ChainAndBlockSizes) {
  struct Case {
    uint32_t count, width, height;
    EPixelFormat format;
    uint64_t chain;
  };
  const Case cases[] = {
      {0, 512, 512, PIXEL_ARGB8888, 0},
      {1, 512, 512, PIXEL_ARGB8888, 1048576},
      {10, 512, 512, PIXEL_ARGB8888, 1398100},
      {12, 512, 512, PIXEL_ARGB8888, 1398108},  // levels past 1 x 1 stay 1 x 1
      {3, 16, 16, PIXEL_DXT1, 128 + 32 + 8},
      {5, 16, 16, PIXEL_DXT1, 128 + 32 + 8 + 8 + 8},
      {4, 8, 8, PIXEL_ARGB2565, 144 + 36 + 9 + 3},
      // 8192 + 2048 + 512 + 128 + 32 + 8 + 4 + 2 + 1 pixels.
      {9, 256, 32, PIXEL_ARGB8888, 10927 * 4},
      {9, 256, 32, PIXEL_RGB565, 10927 * 2},
      {0xFFFFFFFF, 1, 1, PIXEL_ARGB8888, 0x3FFFFFFFCull},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MipChainSize(c.count, c.width, c.height, c.format), c.chain)
        << c.count << " levels of " << c.width << " x " << c.height << " format " << c.format;
    uint32_t levels = MipLevelCount(c.width, c.height);
    // MipBitsSize takes no level count and covers the full chain, so only cases that list every
    // level can be compared: 16 x 16 DXT1 has 5 levels, 184 bytes plus 5 pointers.
    if (c.count == levels) {
      EXPECT_EQ(MipBitsSize(c.format, c.width, c.height), levels * kPtr + c.chain) << c.width << " x " << c.height;
    }
  }
  EXPECT_EQ(MipBitsSize(PIXEL_ARGB8888, 0xFFFFFFFF, 0xFFFFFFFF), UINT64_MAX);
}

// The shared 512 x 512 Argb8888 block holds any smaller image of 32 or fewer bits per pixel.
TEST(Mip, SmallerImagesFitTheLargestBlock) {
  const uint64_t largest = MipBitsSize(PIXEL_ARGB8888, 512, 512);
  // Small DXT images cost more than their bit depth suggests: a 1 x 1 DXT3 level takes a 16-byte
  // block where Argb8888 needs 4 bytes. The bound is reached by 512 x 512 Argb8888 itself, hence
  // less or equal.
  for (EPixelFormat f : {PIXEL_DXT1, PIXEL_DXT3, PIXEL_DXT5, PIXEL_ARGB8888, PIXEL_ARGB1555, PIXEL_ARGB2565}) {
    for (uint32_t w = 1; w <= 512; w *= 2) {
      for (uint32_t h = 1; h <= 512; h *= 2) EXPECT_LE(MipBitsSize(f, w, h), largest) << f << " " << w << " x " << h;
    }
  }
}

// Pointer i addresses level i; the levels follow the table back to back and end at the block's end.
void ExpectLayout(void** bits, EPixelFormat format, uint32_t width, uint32_t height) {
  uint32_t levels = MipLevelCount(width, height);
  const uint8_t* base = reinterpret_cast<const uint8_t*>(bits);
  // The levels are packed without padding. With 8-byte pointers, 4 x 2 Argb8888 has 3 levels at
  // offsets 24, 56 and 64 and ends at 68; 3 x 5 ARGB2565 has levels of 34, 5 and 3 bytes, so a
  // level can start at an odd address.
  uint64_t offset = levels * kPtr;
  for (uint32_t i = 0; i < levels; ++i) {
    EXPECT_EQ(static_cast<const uint8_t*>(bits[i]), base + offset) << "level " << i;
    offset += MipLevelSize(i, width, height, format);
  }
  EXPECT_EQ(offset, MipBitsSize(format, width, height));
}

struct LayoutCase {
  EPixelFormat format;
  uint32_t width, height;
};
const LayoutCase kLayouts[] = {
    {PIXEL_ARGB8888, 4, 2}, {PIXEL_DXT1, 16, 16}, {PIXEL_ARGB2565, 3, 5}, {PIXEL_RGB565, 1, 1}, {PIXEL_DXT3, 6, 2},
};

TEST(Mip, AllocLaysTheLevelsOut) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.width << " x " << c.height);
    void** bits = MipBitsAlloc(c.format, c.width, c.height, __FILE__, __LINE__);
    ASSERT_NE(bits, nullptr);
    ExpectLayout(bits, c.format, c.width, c.height);
    // Every byte of the last level is inside the allocation (checked by the address sanitizer).
    uint32_t last = MipLevelCount(c.width, c.height) - 1;
    uint8_t* level = static_cast<uint8_t*>(bits[last]);
    for (uint64_t i = 0; i < MipLevelSize(last, c.width, c.height, c.format); ++i) level[i] = 0;
    // One call frees the table and all levels, since they share a single block.
    SMemFree(bits, __FILE__, __LINE__);
  }
}

TEST(Mip, AllocRefusesBlocksOf4GiBOrMore) {
  // 0x8000 * 0x8000 * 4 is exactly 2^32 bytes for level 0 alone; refusal is a null result, not a
  // fatal error.
  EXPECT_EQ(MipBitsAlloc(PIXEL_ARGB8888, 0x8000, 0x8000, __FILE__, __LINE__), nullptr);
  EXPECT_EQ(MipBitsAlloc(PIXEL_ARGB8888, 0xFFFFFFFF, 0xFFFFFFFF, __FILE__, __LINE__), nullptr);
  EXPECT_EQ(MipBitsAlloc(PIXEL_DXT1, 0xFFFFFFFF, 4, __FILE__, __LINE__), nullptr);
}

TEST(Mip, LayoutNeedsABlockLargeEnough) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.width << " x " << c.height);
    const uint64_t size = MipBitsSize(c.format, c.width, c.height);
    // The + 2 makes up for the rounded-down division, so the block is never shorter than size.
    std::vector<void*> block(size / kPtr + 2, reinterpret_cast<void*>(uintptr_t(0xABABABAB)));
    const std::vector<void*> untouched = block;
    // The size passed in is what counts, not the real block, and a refused layout must leave even
    // the pointer table unwritten.
    EXPECT_FALSE(MipBitsLayout(c.format, c.width, c.height, block.data(), size - 1));
    EXPECT_FALSE(MipBitsLayout(c.format, c.width, c.height, block.data(), 0));
    EXPECT_EQ(block, untouched);
    EXPECT_TRUE(MipBitsLayout(c.format, c.width, c.height, block.data(), size));
    ExpectLayout(block.data(), c.format, c.width, c.height);
  }
  // A smaller image over the largest block.
  const uint64_t largest = MipBitsSize(PIXEL_ARGB8888, 512, 512);
  void** shared = MipBitsAlloc(PIXEL_ARGB8888, 512, 512, __FILE__, __LINE__);
  EXPECT_TRUE(MipBitsLayout(PIXEL_RGB565, 256, 32, shared, largest));
  ExpectLayout(shared, PIXEL_RGB565, 256, 32);
  // Level 0 alone needs 2097152 bytes, more than the whole shared block.
  EXPECT_FALSE(MipBitsLayout(PIXEL_ARGB8888, 1024, 512, shared, largest));
  SMemFree(shared, __FILE__, __LINE__);
}

TEST(MipDeathTest, NullBlockIsFatal) {
  // The size given is ample, so the null pointer alone must stop the program; a short block only
  // returns false.
  EXPECT_DEATH(MipBitsLayout(PIXEL_ARGB8888, 4, 4, nullptr, 1024), "bits");
  EXPECT_DEATH(MipLevelSize(0, 4, 4, PIXEL_UNSPECIFIED), "unhandled format");
}

}  // namespace
