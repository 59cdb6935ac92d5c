// DXT (S3TC) block copies and decoders. A block holds 4 x 4 texels: DXT1 is a colour block of
// 8 bytes (two little-endian 565 colours, then one index byte per row, texel x in bits 2x and
// 2x + 1); DXT3 puts 8 bytes of explicit alpha before it (one little-endian word per row, texel
// x in bits 4x to 4x + 3); DXT5 puts two alpha end values and 16 three-bit indices (48 bits,
// little-endian, texel 4y + x in bits 3(4y + x) to 3(4y + x) + 2) before it.
#include "Texture/BlitDxt.h"

#include "Texture/BlitPixels.h"

#include <cstddef>
#include <cstring>

using NQuorrel::C2iVector;

namespace {

// The table of thirds: t1[v] = floor(256 v / 3) + 1 and t2[v] = floor(512 v / 3) + 1 for the
// 5- and 6-bit channel values, so that (t2[a] + t1[b]) >> 8 is 2/3 a + 1/3 b without a
// division.
struct DxtThirds {
  uint16_t t1[64];
  uint16_t t2[64];
};

constexpr DxtThirds MakeThirds() {
  DxtThirds t{};
  for (uint32_t v = 0; v < 64; ++v) {
    t.t1[v] = static_cast<uint16_t>(256 * v / 3 + 1);
    t.t2[v] = static_cast<uint16_t>(512 * v / 3 + 1);
  }
  return t;
}

constexpr DxtThirds s_thirds = MakeThirds();

uint32_t Third(uint32_t nearer, uint32_t farther) { return (s_thirds.t2[nearer] + s_thirds.t1[farther]) >> 8; }

uint32_t Argb(uint32_t a, uint32_t r5, uint32_t g6, uint32_t b5) { return a << 24 | r5 << 19 | g6 << 10 | b5 << 3; }

// The four colours of a colour block as Argb8888 words (channels expanded by plain shifts).
// Three-colour blocks (color0 <= color1, DXT1 only) end in transparent black.
void DecodeColors(const uint8_t* block, bool allowThree, uint32_t colors[4]) {
  uint32_t c0 = block[0] | block[1] << 8;
  uint32_t c1 = block[2] | block[3] << 8;
  uint32_t r0 = c0 >> 11, g0 = (c0 >> 5) & 0x3F, b0 = c0 & 0x1F;
  uint32_t r1 = c1 >> 11, g1 = (c1 >> 5) & 0x3F, b1 = c1 & 0x1F;
  colors[0] = Argb(255, r0, g0, b0);
  colors[1] = Argb(255, r1, g1, b1);
  if (c0 > c1 || !allowThree) {
    colors[2] = Argb(255, Third(r0, r1), Third(g0, g1), Third(b0, b1));
    colors[3] = Argb(255, Third(r1, r0), Third(g1, g0), Third(b1, b0));
  } else {
    colors[2] = Argb(255, (r0 + r1) / 2, (g0 + g1) / 2, (b0 + b1) / 2);
    colors[3] = 0;
  }
}

void DecodeColorTexels(const uint8_t* block, bool allowThree, uint32_t texels[16]) {
  uint32_t colors[4];
  DecodeColors(block, allowThree, colors);
  for (int y = 0; y < 4; ++y) {
    uint32_t row = block[4 + y];
    for (int x = 0; x < 4; ++x) texels[4 * y + x] = colors[(row >> (2 * x)) & 3];
  }
}

// Texel words of one 4 x 4 block in Argb8888.
void DecodeDxt1(const uint8_t* block, uint32_t texels[16]) { DecodeColorTexels(block, true, texels); }

void DecodeDxt3(const uint8_t* block, uint32_t texels[16]) {
  DecodeColorTexels(block + 8, false, texels);
  for (int y = 0; y < 4; ++y) {
    uint32_t row = block[2 * y] | block[2 * y + 1] << 8;
    for (int x = 0; x < 4; ++x) {
      uint32_t alpha = (row >> (4 * x)) & 0xF;
      // A nibble scales by 16, so 15 gives 240.
      texels[4 * y + x] = (texels[4 * y + x] & 0x00FFFFFF) | (alpha * 16) << 24;
    }
  }
}

void DecodeDxt5(const uint8_t* block, uint32_t texels[16]) {
  DecodeColorTexels(block + 8, false, texels);
  uint32_t a0 = block[0], a1 = block[1];
  uint32_t alphas[8] = {a0, a1};
  // The in-between values are rounded to the nearest integer.
  if (a0 > a1) {
    for (uint32_t i = 1; i < 7; ++i) alphas[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
  } else {
    for (uint32_t i = 1; i < 5; ++i) alphas[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
    alphas[6] = 0;
    alphas[7] = 255;
  }
  uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) {
    texels[i] = (texels[i] & 0x00FFFFFF) | alphas[(bits >> (3 * i)) & 7] << 24;
  }
}

void Store32(uint8_t* p, uint32_t texel) { std::memcpy(p, &texel, 4); }

template <uint16_t (*Pack)(uint32_t)>
void Store16(uint8_t* p, uint32_t texel) {
  uint16_t v = Pack(texel);
  std::memcpy(p, &v, 2);
}

// Decodes every block of the rectangle; blocks at the right and bottom edges write only the
// texels inside it, so levels of 1 x 1 and 2 x 2 decode without overrunning.
template <void (*Decode)(const uint8_t*, uint32_t*), size_t kBlockBytes, void (*Store)(uint8_t*, uint32_t),
          size_t kPixelBytes>
void DecodeBlocks(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride) {
  if (size.x <= 0 || size.y <= 0) return;
  int32_t blocksX = size.x / 4 + (size.x % 4 != 0);
  int32_t blocksY = size.y / 4 + (size.y % 4 != 0);
  uint32_t texels[16];
  for (int32_t by = 0; by < blocksY; ++by) {
    const uint8_t* block = src + static_cast<ptrdiff_t>(by) * srcStride;
    int32_t rows = size.y - 4 * by < 4 ? size.y - 4 * by : 4;
    for (int32_t bx = 0; bx < blocksX; ++bx, block += kBlockBytes) {
      Decode(block, texels);
      int32_t cols = size.x - 4 * bx < 4 ? size.x - 4 * bx : 4;
      for (int32_t ty = 0; ty < rows; ++ty) {
        uint8_t* d =
            dst + static_cast<ptrdiff_t>(4 * by + ty) * dstStride + static_cast<ptrdiff_t>(4 * bx) * kPixelBytes;
        for (int32_t tx = 0; tx < cols; ++tx, d += kPixelBytes) Store(d, texels[4 * ty + tx]);
      }
    }
  }
}

// The blocks of the rectangle are one contiguous run.
void CopyBlocks(const C2iVector& size, size_t blockBytes, const uint8_t* src, uint8_t* dst) {
  if (size.x <= 0 || size.y <= 0) return;
  size_t blocksX = static_cast<size_t>(size.x / 4 + (size.x % 4 != 0));
  size_t blocksY = static_cast<size_t>(size.y / 4 + (size.y % 4 != 0));
  std::memcpy(dst, src, blocksX * blocksY * blockBytes);
}

}  // namespace

void BlitCopyDxt1(const C2iVector& size, const uint8_t* src, int32_t, uint8_t* dst, int32_t) {
  CopyBlocks(size, 8, src, dst);
}

void BlitCopyDxt35(const C2iVector& size, const uint8_t* src, int32_t, uint8_t* dst, int32_t) {
  CopyBlocks(size, 16, src, dst);
}

void BlitDxt1ToArgb8888(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride) {
  DecodeBlocks<DecodeDxt1, 8, Store32, 4>(size, src, srcStride, dst, dstStride);
}

void BlitDxt1ToArgb1555(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride) {
  DecodeBlocks<DecodeDxt1, 8, Store16<BlitPackArgb1555>, 2>(size, src, srcStride, dst, dstStride);
}

void BlitDxt1ToRgb565(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride) {
  DecodeBlocks<DecodeDxt1, 8, Store16<BlitPackRgb565>, 2>(size, src, srcStride, dst, dstStride);
}

void BlitDxt3ToArgb8888(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride) {
  DecodeBlocks<DecodeDxt3, 16, Store32, 4>(size, src, srcStride, dst, dstStride);
}

void BlitDxt3ToArgb4444(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride) {
  DecodeBlocks<DecodeDxt3, 16, Store16<BlitPackArgb4444>, 2>(size, src, srcStride, dst, dstStride);
}

void BlitDxt5ToArgb8888(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride) {
  DecodeBlocks<DecodeDxt5, 16, Store32, 4>(size, src, srcStride, dst, dstStride);
}

void BlitDxt5ToArgb4444(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride) {
  DecodeBlocks<DecodeDxt5, 16, Store16<BlitPackArgb4444>, 2>(size, src, srcStride, dst, dstStride);
}
