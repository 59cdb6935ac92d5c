// The blit of one layer texture into the shared composition buffer, level by level.
#include <cstring>

#include "CharacterComponentTextures.h"

namespace {

// Blend weights of the four alpha values in 16.16 fixed point: 0, 21845, 43690 and
// 65536 (0, 1/3, 2/3, 1). The middle two are one and two times 21845, so
// d * W[3 - a] + s * W[a] is (2d + s) * 21845 for alpha 1 and (d + 2s) * 21845 for 2.
const uint32_t kThird = 21845;

// Levels of layout 9 may start at odd addresses (a level of 4 pixels takes 9 bytes).
inline uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  memcpy(&v, p, 2);
  return v;
}
inline void Store16(uint8_t* p, uint16_t v) { memcpy(p, &v, 2); }

// Alpha 1 or 2, field by field (each kept in place, so the result is masked to it).
inline uint32_t Blend(uint32_t dst, uint32_t src, uint32_t alpha) {
  uint32_t heavy = alpha == 1 ? dst : src;
  uint32_t light = alpha == 1 ? src : dst;
  uint32_t r = ((heavy & 0xF800u) * 2 + (light & 0xF800u)) * kThird >> 16 & 0xF800u;
  uint32_t g = ((heavy & 0x07E0u) * 2 + (light & 0x07E0u)) * kThird >> 16 & 0x07E0u;
  uint32_t b = ((heavy & 0x001Fu) * 2 + (light & 0x001Fu)) * kThird >> 16 & 0x001Fu;
  return r | g | b;
}

template <bool oneBit>
inline void AlphaPixel(uint8_t* d, const uint8_t* s, uint32_t a) {
  if (a == 0) return;
  if (oneBit || a == 3) {
    memcpy(d, s, 2);
  } else {
    Store16(d, uint16_t(Blend(Load16(d), Load16(s), a)));
  }
}

// One row: pixel is the source's index of its first pixel in the level's alpha plane.
// Layers are mostly covered or clear: four pixels of one alpha byte of 0xFF are copied
// and of 0 skipped at once.
template <bool oneBit>
void AlphaRow(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t pixel, uint32_t w) {
  uint32_t col = 0;
  for (; col < w && (pixel & 3); ++col, ++pixel)
    AlphaPixel<oneBit>(d + col * 2, s + col * 2, alpha[pixel >> 2] >> ((pixel & 3) * 2) & 3);
  for (; col + 4 <= w; col += 4, pixel += 4) {
    uint32_t a = alpha[pixel >> 2];
    if (a == 0) continue;
    if (a == 0xFF) {
      memcpy(d + col * 2, s + col * 2, 8);
      continue;
    }
    for (uint32_t k = 0; k < 4; ++k) AlphaPixel<oneBit>(d + (col + k) * 2, s + (col + k) * 2, a >> (k * 2) & 3);
  }
  for (; col < w; ++col, ++pixel)
    AlphaPixel<oneBit>(d + col * 2, s + col * 2, alpha[pixel >> 2] >> ((pixel & 3) * 2) & 3);
}

inline uint32_t Half(uint32_t v) { return v > 1 ? v >> 1 : 1; }

enum BlitKind { BLIT_OPAQUE, BLIT_ONE_BIT, BLIT_FOUR_LEVEL };

}  // namespace

void CharacterComponentBlit(void* const* layerMips, const MIPPEDTEXTUREINFO& info, uint32_t srcX, uint32_t srcY,
                            uint32_t dstX, uint32_t dstY, uint32_t width, uint32_t height) {
  void** dstMips = CharacterComponentCompositionBits();
  if (!layerMips || !dstMips) return;
  // Only layout 9 carries an alpha plane; a 5-6-5 image of a file with alpha is opaque.
  BlitKind kind = BLIT_OPAQUE;
  if (info.pixelLayout == PIXEL_ARGB2565 && info.alphaDepth == 1) kind = BLIT_ONE_BIT;
  if (info.pixelLayout == PIXEL_ARGB2565 && info.alphaDepth > 1) kind = BLIT_FOUR_LEVEL;
  uint32_t levels = info.mipCount < COMPONENT_TEXTURE_LEVELS ? info.mipCount : COMPONENT_TEXTURE_LEVELS;
  uint32_t layerW = info.width ? info.width : 1;
  uint32_t layerH = info.height ? info.height : 1;
  uint32_t dstSide = COMPONENT_TEXTURE_SIDE;
  for (uint32_t level = 0; level < levels; ++level) {
    // Clip to the layer's level and to the buffer's: a file smaller than its section
    // draws only what it holds.
    uint32_t w = srcX < layerW ? layerW - srcX : 0;
    uint32_t h = srcY < layerH ? layerH - srcY : 0;
    if (w > width) w = width;
    if (h > height) h = height;
    if (dstX >= dstSide) w = 0;
    if (dstY >= dstSide) h = 0;
    if (w > dstSide - dstX) w = dstSide - dstX;
    if (h > dstSide - dstY) h = dstSide - dstY;
    const uint8_t* src = static_cast<const uint8_t*>(layerMips[level]);
    uint8_t* dst = static_cast<uint8_t*>(dstMips[level]);
    if (w && h && src && dst) {
      uint32_t srcPitch = layerW * 2;
      uint32_t dstPitch = dstSide * 2;
      // The alpha plane follows the level's pixels; pixels are indexed from the source
      // position, so a layer drawn from inside itself reads its own alpha.
      const uint8_t* alpha = src + size_t(layerW) * layerH * 2;
      for (uint32_t row = 0; row < h; ++row) {
        const uint8_t* s = src + size_t(srcY + row) * srcPitch + size_t(srcX) * 2;
        uint8_t* d = dst + size_t(dstY + row) * dstPitch + size_t(dstX) * 2;
        if (kind == BLIT_OPAQUE) {
          memcpy(d, s, size_t(w) * 2);
          continue;
        }
        size_t pixel = size_t(srcY + row) * layerW + srcX;
        if (kind == BLIT_ONE_BIT) {
          AlphaRow<true>(d, s, alpha, pixel, w);
        } else {
          AlphaRow<false>(d, s, alpha, pixel, w);
        }
      }
    }
    srcX >>= 1;
    srcY >>= 1;
    dstX >>= 1;
    dstY >>= 1;
    width = Half(width);
    height = Half(height);
    layerW = Half(layerW);
    layerH = Half(layerH);
    dstSide = Half(dstSide);
  }
}
