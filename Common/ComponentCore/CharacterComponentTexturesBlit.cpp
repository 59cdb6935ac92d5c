// The blit of one layer texture into the shared composition buffer, level by level.
#include <cstring>

#include "CharacterComponentTextures.h"

namespace {

// Blend weights of the four alpha values in 16.16 fixed point: 0, 1/3, 2/3, 1.
const uint32_t s_alphaWeights[4] = {0, 21845, 43690, 65536};

// Levels of layout 9 may start at odd addresses (a level of 4 pixels takes 9 bytes).
inline uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  memcpy(&v, p, 2);
  return v;
}
inline void Store16(uint8_t* p, uint16_t v) { memcpy(p, &v, 2); }

inline uint16_t Blend(uint32_t dst, uint32_t src, uint32_t alpha) {
  uint32_t wd = s_alphaWeights[3 - alpha];
  uint32_t ws = s_alphaWeights[alpha];
  uint32_t r = ((dst & 0xF800u) * wd + (src & 0xF800u) * ws) >> 16 & 0xF800u;
  uint32_t g = ((dst & 0x07E0u) * wd + (src & 0x07E0u) * ws) >> 16 & 0x07E0u;
  uint32_t b = ((dst & 0x001Fu) * wd + (src & 0x001Fu) * ws) >> 16 & 0x001Fu;
  return uint16_t(r | g | b);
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
        for (uint32_t col = 0; col < w; ++col, ++pixel) {
          uint32_t a = alpha[pixel >> 2] >> ((pixel & 3) * 2) & 3;
          if (a == 0) continue;
          if (kind == BLIT_ONE_BIT || a == 3) {
            memcpy(d + col * 2, s + col * 2, 2);
          } else {
            Store16(d + col * 2, Blend(Load16(d + col * 2), Load16(s + col * 2), a));
          }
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
