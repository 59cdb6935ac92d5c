// Box-filter results worked by hand; pixels are Argb8888 words 0xAARRGGBB.
#include "Texture/MipBoxFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kGuard = 0xABABABAB;

struct FilterCase {
  const char* name;
  uint32_t srcWidth, srcHeight;
  std::vector<uint32_t> src;
  uint32_t dstWidth, dstHeight;
  std::vector<uint32_t> expected;
};

const FilterCase kCases[] = {
    // Alpha 255 / 4 = 63; the colour comes only from the one pixel with alpha.
    {"one opaque white of four", 2, 2, {0xFFFFFFFF, 0x00000000, 0x00000000, 0x00000000}, 1, 1, {0x3FFFFFFF}},
    // No alpha at all: plain averages, red (16 + 32) / 4 = 12, blue 16 / 4 = 4, alpha 0.
    {"all transparent", 2, 2, {0x00100000, 0x00200000, 0x00000010, 0x00000000}, 1, 1, {0x000C0004}},
    // Opaque: red 10 / 4 = 2, green 14 / 4 = 3, blue 18 / 4 = 4 (truncated), alpha 255.
    {"opaque truncates", 2, 2, {0xFF010203, 0xFF020304, 0xFF030405, 0xFF040506}, 1, 1, {0xFF020304}},
    // Alpha sum 340: red 200 * 255 / 340 = 150, blue 90 * 85 / 340 = 22, alpha 340 / 4 = 85; the
    // white of the transparent pixels does not count.
    {"weighted by alpha", 2, 2, {0xFFC80000, 0x5500005A, 0x00FFFFFF, 0x00FFFFFF}, 1, 1, {0x55960016}},
    // Boxes of 2 x 2: blue (0 + 4 + 8 + 12) / 4 = 6 and (100 + 104 + 108 + 112) / 4 = 106.
    {"two boxes side by side",
     4,
     2,
     {0xFF000000, 0xFF000004, 0xFF000064, 0xFF000068, 0xFF000008, 0xFF00000C, 0xFF00006C, 0xFF000070},
     2,
     1,
     {0xFF000006, 0xFF00006A}},
    // A column of 4: blue (10 + 20) * 255 / 510 = 15, alpha 510 / 4 = 127.
    {"column", 1, 4, {0xFF00000A, 0xFF000014, 0x0000001E, 0x00000029}, 1, 1, {0x7F00000F}},
    // Boxes of 1 x 2 over a 2 x 4 source: rows 0-1 and 2-3 of each column.
    {"tall boxes",
     2,
     4,
     {0xFF100000, 0xFF000010, 0xFF300000, 0xFF000030, 0xFF001000, 0x80000000, 0xFF003000, 0x80000000},
     2,
     2,
     {0xFF200000, 0xFF000020, 0xFF002000, 0x80000000}},
    // Scale 1 is a copy: c * a / a = c.
    {"same size", 2, 1, {0x12345678, 0x9ABCDEF0}, 2, 1, {0x12345678, 0x9ABCDEF0}},
    // 4 x 4 to 1 x 1: sixteen opaque pixels, blue 0 ... 15, sum 120 / 16 = 7.
    {"whole level",
     4,
     4,
     {0xFF000000, 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006, 0xFF000007, 0xFF000008,
      0xFF000009, 0xFF00000A, 0xFF00000B, 0xFF00000C, 0xFF00000D, 0xFF00000E, 0xFF00000F},
     1,
     1,
     {0xFF000007}},
};

std::vector<uint32_t> Filter(const FilterCase& c, bool* ok) {
  // One guard word after the destination level.
  std::vector<uint32_t> dst(c.dstWidth * c.dstHeight + 1, kGuard);
  *ok = MipBoxFilter(dst.data(), c.dstWidth, c.dstHeight, c.src.data(), c.srcWidth, c.srcHeight);
  return dst;
}

TEST(MipBoxFilter, WorkedExamples) {
  for (const FilterCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.src.size(), c.srcWidth * c.srcHeight);
    bool ok = false;
    std::vector<uint32_t> dst = Filter(c, &ok);
    EXPECT_TRUE(ok);
    std::vector<uint32_t> expected = c.expected;
    expected.push_back(kGuard);
    EXPECT_EQ(dst, expected);
  }
}

TEST(MipBoxFilter, SizesThatDoNotDivideWriteNothing) {
  struct Case {
    uint32_t srcWidth, srcHeight, dstWidth, dstHeight;
  };
  const Case cases[] = {
      {5, 5, 2, 2}, {4, 4, 3, 2}, {4, 6, 2, 4}, {1, 1, 2, 1}, {1, 1, 1, 2},
      {0, 4, 1, 1}, {4, 0, 1, 1}, {4, 4, 0, 1}, {4, 4, 1, 0}, {0, 0, 0, 0},
  };
  const std::vector<uint32_t> src(64, 0xFFFFFFFF);
  for (const Case& c : cases) {
    std::vector<uint32_t> dst(16, kGuard);
    EXPECT_FALSE(MipBoxFilter(dst.data(), c.dstWidth, c.dstHeight, src.data(), c.srcWidth, c.srcHeight))
        << c.srcWidth << " x " << c.srcHeight << " to " << c.dstWidth << " x " << c.dstHeight;
    EXPECT_EQ(dst, std::vector<uint32_t>(16, kGuard));
  }
}

TEST(MipBoxFilterDeathTest, NullLevelsAreFatal) {
  uint32_t pixel = 0;
  EXPECT_DEATH(MipBoxFilter(nullptr, 1, 1, &pixel, 1, 1), "dest");
  EXPECT_DEATH(MipBoxFilter(&pixel, 1, 1, nullptr, 1, 1), "source");
}

}  // namespace
