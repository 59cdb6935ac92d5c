/*
 * Moves rectangles of pixels between two byte buffers, one row at a time. Same-format copies
 * funnel into CopyRows. The three 16-bit conversions share one template loop and differ only in
 * the pack function given as its argument. Colour key and blend work on single bytes and leave the
 * destination's alpha byte as it was. There is no shared state, and rows are addressed from the
 * start of the buffer.
 */
#include "Texture/BlitPixels.h"

#include <cstddef>
#include <cstring>

using NQuorrel::C2iVector;

// Both ways of reading a pixel depend on this: byte 3 in memory is the alpha that the pack
// functions take from bits 24 to 31.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words are stored in host order");

namespace {

// memcpy keeps the load valid at any address, so rows need no 4-byte alignment.
uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// Row copies of rowBytes, or one copy of the whole rectangle when both strides are tight.
void CopyRows(const C2iVector& size, size_t pixelBytes, const uint8_t* src, int32_t srcStride, uint8_t* dst,
              int32_t dstStride) {
  // Must come before the casts, which would turn a negative size into a huge byte count.
  if (size.x <= 0 || size.y <= 0) return;
  size_t rowBytes = static_cast<size_t>(size.x) * pixelBytes;
  if (static_cast<size_t>(srcStride) == rowBytes && static_cast<size_t>(dstStride) == rowBytes) {
    std::memcpy(dst, src, rowBytes * static_cast<size_t>(size.y));
    return;
  }
  for (int32_t y = 0; y < size.y; ++y) {
    std::memcpy(dst + static_cast<ptrdiff_t>(y) * dstStride, src + static_cast<ptrdiff_t>(y) * srcStride, rowBytes);
  }
}

// Two pixels per 32-bit store, the first in the low half; an odd last pixel is stored alone
// so that rows of any width end inside the destination row.
template <uint16_t (*Pack)(uint32_t)>
void BlitPack16(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride) {
  for (int32_t y = 0; y < size.y; ++y) {
    const uint8_t* s = src + static_cast<ptrdiff_t>(y) * srcStride;
    uint8_t* d = dst + static_cast<ptrdiff_t>(y) * dstStride;
    int32_t x = 0;
    for (; x + 1 < size.x; x += 2, s += 8, d += 4) {
      // Red 0xFFFF0000 then green 0xFF00FF00 pack to 0xF800 and 0x07E0 in Rgb565, stored as
      // 0x07E0F800.
      Store32(d, static_cast<uint32_t>(Pack(Load32(s))) | static_cast<uint32_t>(Pack(Load32(s + 4))) << 16);
    }
    if (x < size.x) Store16(d, Pack(Load32(s)));
  }
}

// floor(v / 256) for negative v too.
int32_t FloorDiv256(int32_t v) { return v >= 0 ? v / 256 : -((-v + 255) / 256); }

}  // namespace

void BlitCopy32(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride) {
  CopyRows(size, 4, src, srcStride, dst, dstStride);
}

void BlitCopy16(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride) {
  CopyRows(size, 2, src, srcStride, dst, dstStride);
}

void BlitColorKey32(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride) {
  for (int32_t y = 0; y < size.y; ++y) {
    const uint8_t* s = src + static_cast<ptrdiff_t>(y) * srcStride;
    uint8_t* d = dst + static_cast<ptrdiff_t>(y) * dstStride;
    for (int32_t x = 0; x < size.x; ++x, s += 4, d += 4) {
      // Only alpha 0 is the key; alpha 1 already copies the colour whole.
      if (s[3] == 0) continue;
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
}

void BlitBlend32(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride) {
  for (int32_t y = 0; y < size.y; ++y) {
    const uint8_t* s = src + static_cast<ptrdiff_t>(y) * srcStride;
    uint8_t* d = dst + static_cast<ptrdiff_t>(y) * dstStride;
    for (int32_t x = 0; x < size.x; ++x, s += 4, d += 4) {
      int32_t a = s[3];
      if (a == 0) continue;
      for (int c = 0; c < 3; ++c) {
        // Alpha 255 is a case of its own because dividing by 256 falls short: 0 towards 255 would
        // give 65025 / 256 = 254. Otherwise 200 towards 100 at alpha 128 gives 200 - 50 = 150.
        d[c] = a == 255 ? s[c] : static_cast<uint8_t>(d[c] + FloorDiv256((s[c] - d[c]) * a));
      }
    }
  }
}

void BlitArgb8888ToArgb4444(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                            int32_t dstStride) {
  BlitPack16<BlitPackArgb4444>(size, src, srcStride, dst, dstStride);
}

void BlitArgb8888ToArgb1555(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                            int32_t dstStride) {
  BlitPack16<BlitPackArgb1555>(size, src, srcStride, dst, dstStride);
}

void BlitArgb8888ToRgb565(const C2iVector& size, const uint8_t* src, int32_t srcStride, uint8_t* dst,
                          int32_t dstStride) {
  BlitPack16<BlitPackRgb565>(size, src, srcStride, dst, dstStride);
}
