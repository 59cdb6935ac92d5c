/*
 * Runs Blit on small hand-made pixel buffers and compares the destination with literal expected
 * values. Sources are built from 32-bit words or a byte pattern, and in the copy tests the
 * destination starts filled with kGuard, so that a missing store and a stray one both show when it
 * is read back. The death tests at the end pass bad arguments and format pairs and expect the
 * process to stop with a matching message.
 */
#include "Texture/Blit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using NQuorrel::C2iVector;

namespace {

// No packed value in kPackCases is 0xABAB, so a pixel that was never stored cannot pass for a
// correct one.
constexpr uint8_t kGuard = 0xAB;

// Copies the words in host byte order: on a little-endian machine 0x12345678 becomes the bytes 78
// 56 34 12, blue first and alpha last.
std::vector<uint8_t> Words32(const std::vector<uint32_t>& words) {
  std::vector<uint8_t> bytes(words.size() * 4);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

// Goes through memcpy so that the offset need not be aligned. Nothing checks the range: offset + 4
// must not exceed b.size().
uint32_t Read32(const std::vector<uint8_t>& b, size_t offset) {
  uint32_t v;
  std::memcpy(&v, b.data() + offset, 4);
  return v;
}

uint16_t Read16(const std::vector<uint8_t>& b, size_t offset) {
  uint16_t v;
  std::memcpy(&v, b.data() + offset, 2);
  return v;
}

// One source pixel and its value in each 16-bit format. For 0x12345678 the 565 fields are 0x34 >>
// 3 = 6, 0x56 >> 2 = 21 and 0x78 >> 3 = 15, so 6 << 11 | 21 << 5 | 15 = 0x32AF.
struct PackCase {
  uint32_t argb;
  uint16_t argb4444;
  uint16_t argb1555;
  uint16_t rgb565;
};

// Each channel truncated: a >> 4, a >> 7 and r, g, b >> 3 (green >> 2 for 565).
const PackCase kPackCases[] = {
    {0x00000000, 0x0000, 0x0000, 0x0000}, {0xFFFFFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0xFF000000, 0xF000, 0x8000, 0x0000},
    {0x7FFFFFFF, 0x7FFF, 0x7FFF, 0xFFFF}, {0x80FF0000, 0x8F00, 0xFC00, 0xF800}, {0x0000FF00, 0x00F0, 0x03E0, 0x07E0},
    {0x000000FF, 0x000F, 0x001F, 0x001F}, {0x12345678, 0x1357, 0x194F, 0x32AF}, {0x0F070307, 0x0000, 0x0000, 0x0000},
    {0x10080408, 0x1000, 0x0401, 0x0821},
};

TEST(Blit, PackersTruncateEachChannel) {
  struct Target {
    EBlitFormat format;
    uint16_t PackCase::*expected;
  };
  const Target targets[] = {{BlitFormat_Argb4444, &PackCase::argb4444},
                            {BlitFormat_Argb1555, &PackCase::argb1555},
                            {BlitFormat_Rgb565, &PackCase::rgb565}};
  for (const Target& t : targets) {
    for (const PackCase& c : kPackCases) {
      std::vector<uint8_t> src = Words32({c.argb});
      std::vector<uint8_t> dst(2, kGuard);
      Blit(C2iVector(1, 1), BlitAlpha_Copy, src.data(), 4, BlitFormat_Argb8888, dst.data(), 2, t.format);
      EXPECT_EQ(Read16(dst, 0), c.*t.expected) << "format " << t.format << " pixel " << std::hex << c.argb;
    }
  }
}

// Rows of any width end inside the destination row: the odd last pixel is stored alone.
TEST(Blit, PackersStopAtTheRowEndForEveryWidth) {
  for (int32_t width : {1, 2, 3, 5, 6, 7}) {
    const int32_t height = 3;
    std::vector<uint32_t> words;
    // The 10 is the number of entries in kPackCases, and the check below repeats it; the widest
    // case, 7 x 3 = 21 pixels, wraps round the table twice.
    for (int32_t i = 0; i < width * height; ++i) words.push_back(kPackCases[i % 10].argb);
    std::vector<uint8_t> src = Words32(words);
    const int32_t dstStride = width * 2 + 2;  // two guard bytes after each row
    // The last row gets no guard bytes: the buffer ends with its last pixel, which for width 3
    // means 8 * 2 + 6 = 22 bytes.
    std::vector<uint8_t> dst(static_cast<size_t>(dstStride) * (height - 1) + width * 2, kGuard);
    Blit(C2iVector(width, height), BlitAlpha_Copy, src.data(), width * 4, BlitFormat_Argb8888, dst.data(), dstStride,
         BlitFormat_Rgb565);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        EXPECT_EQ(Read16(dst, y * dstStride + x * 2), kPackCases[(y * width + x) % 10].rgb565)
            << "width " << width << " x " << x << " y " << y;
      }
      if (y + 1 < height) {
        EXPECT_EQ(dst[y * dstStride + width * 2], kGuard) << "width " << width;
        EXPECT_EQ(dst[y * dstStride + width * 2 + 1], kGuard) << "width " << width;
      }
    }
  }
}

TEST(Blit, CopiesHonourStridesAndLeaveTheGapsAlone) {
  struct Case {
    EBlitFormat format;
    int32_t pixelBytes;
    int32_t srcPad;
    int32_t dstPad;
  };
  const Case cases[] = {
      {BlitFormat_Argb8888, 4, 0, 0}, {BlitFormat_Argb8888, 4, 4, 8}, {BlitFormat_Argb4444, 2, 0, 0},
      {BlitFormat_Argb1555, 2, 2, 0}, {BlitFormat_Rgb565, 2, 0, 6},
  };
  for (const Case& c : cases) {
    const int32_t width = 3, height = 4;
    const int32_t srcStride = width * c.pixelBytes + c.srcPad;
    const int32_t dstStride = width * c.pixelBytes + c.dstPad;
    std::vector<uint8_t> src(static_cast<size_t>(srcStride) * (height - 1) + width * c.pixelBytes);
    // 7 is odd, so the bytes repeat only after 256 steps; the largest source here has 60 bytes,
    // all different and none equal to kGuard. A row taken from a wrong offset therefore cannot
    // match.
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 7 + 1);
    std::vector<uint8_t> dst(static_cast<size_t>(dstStride) * (height - 1) + width * c.pixelBytes, kGuard);
    Blit(C2iVector(width, height), BlitAlpha_Copy, src.data(), srcStride, c.format, dst.data(), dstStride, c.format);
    for (int32_t y = 0; y < height; ++y) {
      EXPECT_EQ(0, std::memcmp(&dst[y * dstStride], &src[y * srcStride], width * c.pixelBytes)) << "row " << y;
      for (int32_t p = 0; y + 1 < height && p < c.dstPad; ++p)
        EXPECT_EQ(dst[y * dstStride + width * c.pixelBytes + p], kGuard);
    }
  }
}

// Alpha acts as a switch, not a weight: 0x01 and 0x7F both replace the whole colour. The
// destination's alpha survives even when it is 0, as in the third case.
TEST(Blit, ColorKeyTakesColourOfPixelsWithAlpha) {
  struct Case {
    uint32_t src, dst, expected;
  };
  const Case cases[] = {
      {0x00FFFFFF, 0x80123456, 0x80123456},  // alpha 0: left alone
      {0x01FFFFFF, 0x80123456, 0x80FFFFFF},  // any other alpha: colour taken, own alpha kept
      {0xFF000000, 0x00ABCDEF, 0x00000000},
      {0x7F102030, 0xFF405060, 0xFF102030},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> src = Words32({c.src});
    std::vector<uint8_t> dst = Words32({c.dst});
    Blit(C2iVector(1, 1), BlitAlpha_ColorKey, src.data(), 4, BlitFormat_Argb8888, dst.data(), 4, BlitFormat_Argb8888);
    EXPECT_EQ(Read32(dst, 0), c.expected) << std::hex << c.src << " over " << c.dst;
  }
}

// The floor matters when the source is darker, because the step is negative: truncating -0.996 to
// 0 would leave green at 255 in place of 254. It also makes alpha 255 exact there: red 255 +
// floor(-239 * 255 / 256) = 255 - 239 = 16 = 0x10.
TEST(Blit, BlendMovesEachChannelByAlphaOver256) {
  struct Case {
    uint32_t src, dst, expected;
  };
  // d + floor((s - d) * a / 256); the destination keeps its alpha.
  const Case cases[] = {
      {0x00FFFFFF, 0x11000000, 0x11000000},  // alpha 0: left alone
      {0xFF102030, 0x22FFFFFF, 0x22102030},  // alpha 255: copied
      {0x80FF0000, 0x3300FF00, 0x337F7F00},  // red 0 + 127.5 -> 127; green 255 - 127.5 -> 127
      {0x01FF0000, 0x4400FF00, 0x4400FE00},  // green 255 + floor(-0.996) = 254
      {0xFE0A0A0A, 0x55FFFFFF, 0x550B0B0B},  // 255 + floor(-245 * 254 / 256) = 255 - 244
      {0x40808080, 0x66000000, 0x66202020},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> src = Words32({c.src});
    std::vector<uint8_t> dst = Words32({c.dst});
    Blit(C2iVector(1, 1), BlitAlpha_Blend, src.data(), 4, BlitFormat_Argb8888, dst.data(), 4, BlitFormat_Argb8888);
    EXPECT_EQ(Read32(dst, 0), c.expected) << std::hex << c.src << " over " << c.dst;
  }
}

// A side of zero or less is a no-op and not an error, for same-format copies, packing and DXT
// sources alike.
TEST(Blit, EmptyRectanglesTouchNothing) {
  std::vector<uint8_t> src(64, 0x11);
  for (C2iVector size : {C2iVector(0, 4), C2iVector(4, 0), C2iVector(-1, 4), C2iVector(4, -8)}) {
    for (EBlitFormat f : {BlitFormat_Argb8888, BlitFormat_Rgb565}) {
      std::vector<uint8_t> dst(64, kGuard);
      Blit(size, BlitAlpha_Copy, src.data(), 16, BlitFormat_Argb8888, dst.data(), 16, f);
      EXPECT_EQ(dst, std::vector<uint8_t>(64, kGuard));
    }
    std::vector<uint8_t> dst(64, kGuard);
    Blit(size, BlitAlpha_Copy, src.data(), 16, BlitFormat_Dxt1, dst.data(), 16, BlitFormat_Argb8888);
    Blit(size, BlitAlpha_Copy, src.data(), 16, BlitFormat_Dxt5, dst.data(), 16, BlitFormat_Dxt5);
    EXPECT_EQ(dst, std::vector<uint8_t>(64, kGuard));
  }
}

// Plain formats take width * bytes per pixel. DXT rows count whole blocks of 4 pixels, at 8 bytes
// for Dxt1 and 16 for Dxt3 and Dxt5: width 9 needs 3 blocks, 3 * 16 = 48. Width 0 still counts as
// one DXT block.
TEST(Blit, RowSizes) {
  struct Case {
    EBlitFormat format;
    uint32_t width;
    uint32_t rowSize;
  };
  const Case cases[] = {
      {BlitFormat_Argb8888, 1, 4},    {BlitFormat_Argb8888, 256, 1024}, {BlitFormat_Argb4444, 3, 6},
      {BlitFormat_Argb1555, 64, 128}, {BlitFormat_Rgb565, 1, 2},        {BlitFormat_Dxt1, 1, 8},
      {BlitFormat_Dxt1, 4, 8},        {BlitFormat_Dxt1, 16, 32},        {BlitFormat_Dxt1, 6, 16},
      {BlitFormat_Dxt3, 2, 16},       {BlitFormat_Dxt3, 512, 2048},     {BlitFormat_Dxt5, 0, 16},
      {BlitFormat_Dxt5, 9, 48},
  };
  for (const Case& c : cases) EXPECT_EQ(BlitRowSize(c.format, c.width), c.rowSize) << c.format << " " << c.width;
}

// EXPECT_DEATH runs the statement in a child process and searches its error output for the
// pattern, so rewording an assertion in the tested code breaks these tests.
TEST(BlitDeathTest, ProgramErrorsAreFatal) {
  uint8_t src[64] = {};
  uint8_t dst[64] = {};
  const C2iVector one(1, 1);
  EXPECT_DEATH(BlitRowSize(BlitFormat_Unknown, 4), "format >= BlitFormat_Argb8888 && format < BlitFormats_Last");
  EXPECT_DEATH(BlitRowSize(BlitFormats_Last, 4), "format >= BlitFormat_Argb8888 && format < BlitFormats_Last");
  EXPECT_DEATH(BlitRowSize(BlitFormat_Argb8888, 0), "rowSize");
  EXPECT_DEATH(Blit(one, EBlitAlpha(4), src, 4, BlitFormat_Argb8888, dst, 4, BlitFormat_Argb8888),
               "alpha < BlitAlphas_Last");
  EXPECT_DEATH(Blit(one, BlitAlpha_Copy, src, 4, EBlitFormat(8), dst, 4, BlitFormat_Argb8888),
               "srcFmt < BlitFormats_Last");
  EXPECT_DEATH(Blit(one, BlitAlpha_Copy, src, 4, BlitFormat_Argb8888, dst, 4, EBlitFormat(9)),
               "dstFmt < BlitFormats_Last");
  EXPECT_DEATH(Blit(one, BlitAlpha_Copy, nullptr, 4, BlitFormat_Argb8888, dst, 4, BlitFormat_Argb8888), "src");
  EXPECT_DEATH(Blit(one, BlitAlpha_Copy, src, 4, BlitFormat_Argb8888, nullptr, 4, BlitFormat_Argb8888), "dst");
}

// A pair may work in one alpha mode only: Argb8888 to Rgb565 is packed under BlitAlpha_Copy above
// but has no routine for BlitAlpha_Blend.
TEST(BlitDeathTest, CombinationsWithoutARoutineAreFatal) {
  uint8_t src[64] = {};
  uint8_t dst[64] = {};
  struct Case {
    EBlitFormat src, dst;
    EBlitAlpha alpha;
  };
  const Case cases[] = {
      {BlitFormat_Argb4444, BlitFormat_Rgb565, BlitAlpha_Copy},
      {BlitFormat_Rgb565, BlitFormat_Argb1555, BlitAlpha_Copy},
      {BlitFormat_Argb8888, BlitFormat_Dxt1, BlitAlpha_Copy},
      {BlitFormat_Dxt1, BlitFormat_Argb4444, BlitAlpha_Copy},
      {BlitFormat_Dxt5, BlitFormat_Rgb565, BlitAlpha_Copy},
      {BlitFormat_Argb8888, BlitFormat_Rgb565, BlitAlpha_Blend},
      {BlitFormat_Argb8888, BlitFormat_Argb8888, EBlitAlpha(3)},
      {BlitFormat_Unknown, BlitFormat_Argb8888, BlitAlpha_Copy},
  };
  for (const Case& c : cases) {
    EXPECT_DEATH(Blit(C2iVector(1, 1), c.alpha, src, 16, c.src, dst, 16, c.dst), "blit")
        << c.src << " -> " << c.dst << " alpha " << c.alpha;
  }
}

}  // namespace
