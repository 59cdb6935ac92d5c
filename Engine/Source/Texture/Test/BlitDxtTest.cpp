// DXT decoding against blocks worked by hand from the S3TC block layout. The encoder below
// builds single blocks; expected colours are computed by hand in the comments.
#include "Texture/Blit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

using NQuorrel::C2iVector;

namespace {

using Indices = std::array<uint8_t, 16>;  // texel 4y + x

// Colour indices that differ between (x, y) and (y, x): (x - y) mod 4.
constexpr Indices kSkew = {0, 1, 2, 3, 3, 0, 1, 2, 2, 3, 0, 1, 1, 2, 3, 0};

std::vector<uint8_t> ColorBlock(uint16_t c0, uint16_t c1, const Indices& idx) {
  std::vector<uint8_t> b = {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), 0, 0, 0, 0};
  for (int i = 0; i < 16; ++i) b[4 + i / 4] |= uint8_t(idx[i] << (2 * (i % 4)));
  return b;
}

std::vector<uint8_t> Dxt3Block(const Indices& alpha, uint16_t c0, uint16_t c1, const Indices& idx) {
  std::vector<uint8_t> b(8, 0);
  for (int i = 0; i < 16; ++i) b[i / 2] |= uint8_t(alpha[i] << (4 * (i % 2)));
  std::vector<uint8_t> color = ColorBlock(c0, c1, idx);
  b.insert(b.end(), color.begin(), color.end());
  return b;
}

std::vector<uint8_t> Dxt5Block(uint8_t a0, uint8_t a1, const Indices& alphaIdx, uint16_t c0, uint16_t c1,
                               const Indices& idx) {
  uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= uint64_t(alphaIdx[i]) << (3 * i);
  std::vector<uint8_t> b = {a0, a1};
  for (int i = 0; i < 6; ++i) b.push_back(uint8_t(bits >> (8 * i)));
  std::vector<uint8_t> color = ColorBlock(c0, c1, idx);
  b.insert(b.end(), color.begin(), color.end());
  return b;
}

std::vector<uint32_t> Decode32(const std::vector<uint8_t>& block, EBlitFormat format) {
  std::vector<uint8_t> out(64);
  Blit(C2iVector(4, 4), BlitAlpha_Copy, block.data(), int32_t(block.size()), format, out.data(), 16,
       BlitFormat_Argb8888);
  std::vector<uint32_t> texels(16);
  std::memcpy(texels.data(), out.data(), 64);
  return texels;
}

std::vector<uint16_t> Decode16(const std::vector<uint8_t>& block, EBlitFormat format, EBlitFormat dstFormat) {
  std::vector<uint8_t> out(32);
  Blit(C2iVector(4, 4), BlitAlpha_Copy, block.data(), int32_t(block.size()), format, out.data(), 8, dstFormat);
  std::vector<uint16_t> texels(16);
  std::memcpy(texels.data(), out.data(), 32);
  return texels;
}

template <typename T>
void ExpectTexels(const std::vector<T>& texels, const std::array<T, 4>& colors, const Indices& idx) {
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(texels[i], colors[idx[i]]) << "texel x " << i % 4 << " y " << i / 4 << " index " << int(idx[i]);
  }
}

struct Dxt1Case {
  const char* name;
  uint16_t c0, c1;
  std::array<uint32_t, 4> argb8888;
  std::array<uint16_t, 4> argb1555;
  std::array<uint16_t, 4> rgb565;
};

// Interpolated channel = floor((T2(near) + T1(far)) / 256), T1(v) = floor(256v/3) + 1,
// T2(v) = floor(512v/3) + 1; expansion to 8 bits is a plain shift.
const Dxt1Case kDxt1Cases[] = {
    // red 31 and 0: c2 red (5291 + 1) / 256 = 20, c3 red (1 + 2646) / 256 = 10.
    {"red",
     0xF800,
     0x0000,
     {0xFFF80000, 0xFF000000, 0xFFA00000, 0xFF500000},
     {0xFC00, 0x8000, 0xD000, 0xA800},
     {0xF800, 0x0000, 0xA000, 0x5000}},
    // green 63 / blue 31: c2 green (10753 + 1) / 256 = 42, blue 10; c3 green 21, blue 20.
    {"green-blue",
     0x07E0,
     0x001F,
     {0xFF00FC00, 0xFF0000F8, 0xFF00A850, 0xFF0054A0},
     {0x83E0, 0x801F, 0x82AA, 0x8154},
     {0x07E0, 0x001F, 0x054A, 0x02B4}},
    // (31, 63, 31) and (1, 2, 1): c2 = (21, 42, 21), c3 = (11, 22, 11).
    {"white-grey",
     0xFFFF,
     0x0841,
     {0xFFF8FCF8, 0xFF080808, 0xFFA8A8A8, 0xFF585858},
     {0xFFFF, 0x8421, 0xD6B5, 0xAD6B},
     {0xFFFF, 0x0841, 0xAD55, 0x5ACB}},
    // color0 < color1: three colours, c2 = per-channel average (15, 0, 15), c3 transparent black.
    {"three",
     0x001F,
     0xF800,
     {0xFF0000F8, 0xFFF80000, 0xFF780078, 0x00000000},
     {0x801F, 0xFC00, 0xBC0F, 0x0000},
     {0x001F, 0xF800, 0x780F, 0x0000}},
    // color0 == color1: three colours as well.
    {"equal",
     0x8410,
     0x8410,
     {0xFF808080, 0xFF808080, 0xFF808080, 0x00000000},
     {0xC210, 0xC210, 0xC210, 0x0000},
     {0x8410, 0x8410, 0x8410, 0x0000}},
    // Green 3 and 63 average to 33 in 6 bits: 132 in 8 bits, (3 + 63) / 4 = 16 in 1555.
    {"green-average",
     0x0060,
     0x07E0,
     {0xFF000C00, 0xFF00FC00, 0xFF008400, 0x00000000},
     {0x8020, 0x83E0, 0x8200, 0x0000},
     {0x0060, 0x07E0, 0x0420, 0x0000}},
};

TEST(BlitDxt, Dxt1BlocksDecodeIntoEachFormat) {
  for (const Dxt1Case& c : kDxt1Cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> block = ColorBlock(c.c0, c.c1, kSkew);
    ExpectTexels(Decode32(block, BlitFormat_Dxt1), c.argb8888, kSkew);
    ExpectTexels(Decode16(block, BlitFormat_Dxt1, BlitFormat_Argb1555), c.argb1555, kSkew);
    ExpectTexels(Decode16(block, BlitFormat_Dxt1, BlitFormat_Rgb565), c.rgb565, kSkew);
  }
}

// Alpha nibble of texel i is i, so every nibble position is seen.
constexpr Indices kNibbles = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

TEST(BlitDxt, Dxt3TakesExplicitAlphaAndAlwaysFourColours) {
  // color0 < color1 still interpolates: c2 = (10, 0, 20), c3 = (20, 0, 10) in 5-bit units.
  std::vector<uint8_t> block = Dxt3Block(kNibbles, 0x001F, 0xF800, kSkew);
  const std::array<uint32_t, 4> rgb = {0x0000F8, 0xF80000, 0x5000A0, 0xA00050};
  const std::array<uint16_t, 4> rgb4444 = {0x000F, 0x0F00, 0x050A, 0x0A05};
  std::vector<uint32_t> texels32 = Decode32(block, BlitFormat_Dxt3);
  std::vector<uint16_t> texels16 = Decode16(block, BlitFormat_Dxt3, BlitFormat_Argb4444);
  for (int i = 0; i < 16; ++i) {
    // The nibble times 16: 15 gives 240.
    EXPECT_EQ(texels32[i], uint32_t(i * 16) << 24 | rgb[kSkew[i]]) << "texel " << i;
    EXPECT_EQ(texels16[i], uint16_t(i << 12 | rgb4444[kSkew[i]])) << "texel " << i;
  }
}

// Alpha index of texel i for DXT5: 3i mod 8 reaches every index and every 3-bit position.
constexpr Indices kAlpha3 = {0, 3, 6, 1, 4, 7, 2, 5, 0, 3, 6, 1, 4, 7, 2, 5};

struct Dxt5AlphaCase {
  const char* name;
  uint8_t a0, a1;
  std::array<uint8_t, 8> alphas;  // by alpha index
};

const Dxt5AlphaCase kDxt5Cases[] = {
    // a0 > a1: six in-between values ((7 - i) a0 + i a1) / 7, rounded: 218.6, 182.1, 145.7, 109.3, 72.9, 36.4.
    {"eight", 255, 0, {255, 0, 219, 182, 146, 109, 73, 36}},
    // a0 <= a1: four in-between values ((5 - i) a0 + i a1) / 5, then 0 and 255.
    {"six", 40, 240, {40, 240, 80, 120, 160, 200, 0, 255}},
    {"equal", 77, 77, {77, 77, 77, 77, 77, 77, 0, 255}},
};

TEST(BlitDxt, Dxt5InterpolatesAlphaAndAlwaysFourColours) {
  const Indices& alphaIdx = kAlpha3;
  for (const Dxt5AlphaCase& c : kDxt5Cases) {
    SCOPED_TRACE(c.name);
    // Equal colours interpolate to themselves; index 3 is not transparent in DXT5.
    std::vector<uint8_t> block = Dxt5Block(c.a0, c.a1, alphaIdx, 0x8410, 0x8410, kSkew);
    std::vector<uint32_t> texels32 = Decode32(block, BlitFormat_Dxt5);
    std::vector<uint16_t> texels16 = Decode16(block, BlitFormat_Dxt5, BlitFormat_Argb4444);
    for (int i = 0; i < 16; ++i) {
      uint32_t a = c.alphas[alphaIdx[i]];
      EXPECT_EQ(texels32[i], a << 24 | 0x808080) << "texel " << i;
      EXPECT_EQ(texels16[i], uint16_t((a >> 4) << 12 | 0x888)) << "texel " << i;
    }
  }
}

TEST(BlitDxt, Dxt5ColoursMatchDxt3) {
  std::vector<uint8_t> dxt5 = Dxt5Block(255, 255, Indices{}, 0xF800, 0x0000, kSkew);
  ExpectTexels(Decode32(dxt5, BlitFormat_Dxt5), {0xFFF80000, 0xFF000000, 0xFFA00000, 0xFF500000}, kSkew);
}

// Blocks follow each other along a row; rows of blocks are srcStride apart and fill four
// destination rows dstStride apart.
TEST(BlitDxt, RowsOfBlocksFollowTheStrides) {
  const uint16_t colors[2][2] = {{0xF800, 0x07E0}, {0x001F, 0xFFFF}};
  const int32_t srcStride = 2 * 8 + 8;  // a gap of one block after each row of blocks
  std::vector<uint8_t> src(srcStride + 16, 0xEE);
  for (int by = 0; by < 2; ++by) {
    for (int bx = 0; bx < 2; ++bx) {
      std::vector<uint8_t> block = ColorBlock(colors[by][bx], 0x0000, Indices{});
      std::memcpy(&src[by * srcStride + bx * 8], block.data(), 8);
    }
  }
  const int32_t dstStride = 8 * 4 + 4;
  std::vector<uint8_t> dst(dstStride * 7 + 32, 0xAB);
  Blit(C2iVector(8, 8), BlitAlpha_Copy, src.data(), srcStride, BlitFormat_Dxt1, dst.data(), dstStride,
       BlitFormat_Argb8888);
  const uint32_t expected[2][2] = {{0xFFF80000, 0xFF00FC00}, {0xFF0000F8, 0xFFF8FCF8}};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      uint32_t texel;
      std::memcpy(&texel, &dst[y * dstStride + x * 4], 4);
      EXPECT_EQ(texel, expected[y / 4][x / 4]) << "x " << x << " y " << y;
    }
    if (y < 7) {
      for (int g = 0; g < 4; ++g) EXPECT_EQ(dst[y * dstStride + 32 + g], 0xAB) << "row " << y;
    }
  }
}

// Rectangles that are not whole blocks write only their own texels. Source and destination
// are sized exactly, so a read or write beyond them shows under the address sanitizer.
TEST(BlitDxt, PartialBlocksAreClippedAtTheRightAndBottom) {
  struct Case {
    EBlitFormat src, dst;
    int32_t pixelBytes;
  };
  const Case formats[] = {{BlitFormat_Dxt1, BlitFormat_Argb8888, 4}, {BlitFormat_Dxt1, BlitFormat_Rgb565, 2},
                          {BlitFormat_Dxt1, BlitFormat_Argb1555, 2}, {BlitFormat_Dxt3, BlitFormat_Argb4444, 2},
                          {BlitFormat_Dxt3, BlitFormat_Argb8888, 4}, {BlitFormat_Dxt5, BlitFormat_Argb8888, 4},
                          {BlitFormat_Dxt5, BlitFormat_Argb4444, 2}};
  const C2iVector sizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 4}, {6, 5}, {5, 6}, {4, 8}};
  for (const Case& f : formats) {
    // Reference: one whole block decoded into the same format.
    std::vector<uint8_t> block = f.src == BlitFormat_Dxt1   ? ColorBlock(0xFFFF, 0x0841, kSkew)
                                 : f.src == BlitFormat_Dxt3 ? Dxt3Block(kNibbles, 0xFFFF, 0x0841, kSkew)
                                                            : Dxt5Block(255, 0, kAlpha3, 0xFFFF, 0x0841, kSkew);
    std::vector<uint8_t> ref(16 * f.pixelBytes);
    Blit(C2iVector(4, 4), BlitAlpha_Copy, block.data(), int32_t(block.size()), f.src, ref.data(), 4 * f.pixelBytes,
         f.dst);
    for (const C2iVector& size : sizes) {
      SCOPED_TRACE(testing::Message() << f.src << " -> " << f.dst << " " << size.x << "x" << size.y);
      int32_t blocksX = (size.x + 3) / 4, blocksY = (size.y + 3) / 4;
      int32_t srcStride = int32_t(BlitRowSize(f.src, uint32_t(size.x)));
      ASSERT_EQ(srcStride, blocksX * int32_t(block.size()));
      std::vector<uint8_t> src;
      for (int32_t i = 0; i < blocksX * blocksY; ++i) src.insert(src.end(), block.begin(), block.end());
      std::vector<uint8_t> dst(size.x * size.y * f.pixelBytes);
      Blit(size, BlitAlpha_Copy, src.data(), srcStride, f.src, dst.data(), size.x * f.pixelBytes, f.dst);
      for (int32_t y = 0; y < size.y; ++y) {
        for (int32_t x = 0; x < size.x; ++x) {
          EXPECT_EQ(0, std::memcmp(&dst[(y * size.x + x) * f.pixelBytes], &ref[((y % 4) * 4 + x % 4) * f.pixelBytes],
                                   f.pixelBytes))
              << "x " << x << " y " << y;
        }
      }
    }
  }
}

TEST(BlitDxt, CopiesTakeTheBlocksAsOneRun) {
  struct Case {
    EBlitFormat format;
    C2iVector size;
    size_t bytes;
  };
  const Case cases[] = {
      {BlitFormat_Dxt1, {1, 1}, 8},     {BlitFormat_Dxt1, {2, 2}, 8},  {BlitFormat_Dxt1, {8, 4}, 16},
      {BlitFormat_Dxt1, {16, 16}, 128}, {BlitFormat_Dxt3, {4, 4}, 16}, {BlitFormat_Dxt3, {8, 2}, 32},
      {BlitFormat_Dxt5, {16, 8}, 128},  {BlitFormat_Dxt5, {6, 6}, 64},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> src(c.bytes);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 13 + 5);
    std::vector<uint8_t> dst(c.bytes + 8, 0xAB);
    // The strides are ignored.
    Blit(c.size, BlitAlpha_Copy, src.data(), 1, c.format, dst.data(), 3, c.format);
    EXPECT_EQ(std::vector<uint8_t>(dst.begin(), dst.begin() + c.bytes), src) << c.format << " " << c.size.x;
    EXPECT_EQ(std::vector<uint8_t>(dst.begin() + c.bytes, dst.end()), std::vector<uint8_t>(8, 0xAB));
  }
}

}  // namespace
