/*
 * Computes level sizes and lays all levels of an image out in one block. The chain size sums
 * MipLevelSize over the levels, the block size adds the pointer table, and allocation and layout
 * both start from that block size, so their figures agree. Sizes clamp at UINT64_MAX instead of
 * wrapping, which lets a comparison with a limit refuse oversized images.
 */
#include "Texture/Mip.h"

#include "SErr.h"
#include "SMem.h"

#include <cstddef>

namespace {

uint64_t AddSat(uint64_t a, uint64_t b) {
  uint64_t r;
  return __builtin_add_overflow(a, b, &r) ? UINT64_MAX : r;
}

uint64_t MulSat(uint64_t a, uint64_t b) {
  uint64_t r;
  return __builtin_mul_overflow(a, b, &r) ? UINT64_MAX : r;
}

uint64_t LevelSide(uint32_t side, uint32_t level) {
  // Shifting a 32-bit value by 32 or more is undefined, so such levels go straight to a side of 1.
  uint64_t s = level < 32 ? side >> level : 0;
  return s < 1 ? 1 : s;
}

bool IsDxt(EPixelFormat format) { return format == PIXEL_DXT1 || format == PIXEL_DXT3 || format == PIXEL_DXT5; }

// pixels x bits / 8 without forming the product of pixels and bits first.
uint64_t PixelBytes(uint64_t pixels, uint32_t bits) { return AddSat(MulSat(pixels / 8, bits), pixels % 8 * bits / 8); }

}  // namespace

uint32_t MipLevelCount(uint32_t width, uint32_t height) {
  uint32_t count = 1;
  while (width > 1 || height > 1) {
    if (width > 1) width >>= 1;
    if (height > 1) height >>= 1;
    ++count;
  }
  return count;
}

uint64_t MipLevelSize(uint32_t level, uint32_t width, uint32_t height, EPixelFormat format) {
  uint64_t w = LevelSide(width, level);
  uint64_t h = LevelSide(height, level);
  if (IsDxt(format)) {
    // Whole blocks: a 6 x 6 level takes 2 x 2 blocks.
    w = (w + 3) & ~uint64_t(3);
    h = (h + 3) & ~uint64_t(3);
  }
  uint64_t pixels = MulSat(w, h);
  // A clamped product must be passed on as it is; dividing it by 8 would turn it into an
  // ordinary-looking size.
  if (pixels == UINT64_MAX) return UINT64_MAX;
  // GetBitDepth rejects this format, so it is sized here: 5 pixels take 10 + 1 + 1 = 12 bytes.
  if (format == PIXEL_ARGB2565) return AddSat(MulSat(pixels, 2), pixels / 4 + (pixels % 4 != 0));
  return PixelBytes(pixels, GetBitDepth(format));
}

uint64_t MipChainSize(uint32_t count, uint32_t width, uint32_t height, EPixelFormat format) {
  uint32_t levels = MipLevelCount(width, height);
  // Caps the loop at the real levels however large count is. Five ARGB8888 levels of 2 x 2 give 16
  // + 4 from the loop and 3 x 4 for the rest, 32 bytes.
  uint32_t distinct = count < levels ? count : levels;
  uint64_t size = 0;
  for (uint32_t level = 0; level < distinct; ++level) size = AddSat(size, MipLevelSize(level, width, height, format));
  // Every level past the last is the same 1 x 1 level again.
  if (count > levels) size = AddSat(size, MulSat(count - levels, MipLevelSize(levels - 1, width, height, format)));
  return size;
}

uint64_t MipBitsSize(EPixelFormat format, uint32_t width, uint32_t height) {
  uint32_t levels = MipLevelCount(width, height);
  return AddSat(uint64_t(levels) * sizeof(void*), MipChainSize(levels, width, height, format));
}

void** MipBitsAlloc(EPixelFormat format, uint32_t width, uint32_t height, const char* file, int32_t line) {
  uint64_t size = MipBitsSize(format, width, height);
  // SMemAlloc is given a 32-bit size; without this check the cast would cut a larger one down.
  if (size > UINT32_MAX) return nullptr;
  void** bits = static_cast<void**>(SMemAlloc(static_cast<uint32_t>(size), file, line));
  // The block is exactly the layout's size, so this cannot refuse.
  static_cast<void>(MipBitsLayout(format, width, height, bits, size));
  return bits;
}

bool MipBitsLayout(EPixelFormat format, uint32_t width, uint32_t height, void** bits, uint64_t bitsSize) {
  BRASK_VALIDATE(bits, "bits");
  uint64_t levelDataSize = MipBitsSize(format, width, height);
  if (levelDataSize > bitsSize) return false;
  uint32_t levels = MipLevelCount(width, height);
  uint8_t* base = reinterpret_cast<uint8_t*>(bits);
  uint64_t offset = uint64_t(levels) * sizeof(void*);
  for (uint32_t level = 0; level < levels; ++level) {
    // Entries are absolute addresses into this block, so a block copied elsewhere has to be laid
    // out again.
    bits[level] = base + offset;
    offset += MipLevelSize(level, width, height, format);
  }
  BRASK_VALIDATE(offset == levelDataSize, "offset == levelDataSize");
  return true;
}
