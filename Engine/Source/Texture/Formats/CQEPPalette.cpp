// Expanding palettised QEP levels: exact to 32 bits, with error diffusion to the 16-bit
// formats (weights 7, 5, 3, 1 sixteenths to the right, below left, below and below right).
#include <cstring>

#include "Texture/Formats/CQEPFile.h"

namespace {

struct Channels {
  uint32_t bits[3];   // red, green, blue
  uint32_t shift[3];  // position in the output word
};
const Channels kArgb4444 = {{4, 4, 4}, {8, 4, 0}};
const Channels kArgb1555 = {{5, 5, 5}, {10, 5, 0}};
const Channels kRgb565 = {{5, 6, 5}, {11, 5, 0}};

// Two rows of error triplets, entry k for pixel k - 1, shared by every conversion.
int32_t s_errors[2][QEP_MAX_DITHER_WIDTH + 2][3];

// The 8-bit alpha of pixel j from the plane (255 without one); the narrower alpha
// fields take its top bits, which equals the plane's own top bits for every depth.
uint32_t Alpha8(const uint8_t* plane, uint32_t alphaBits, uint64_t j) {
  switch (alphaBits) {
    case 1: return (plane[j >> 3] >> (j & 7)) & 1 ? 255 : 0;
    case 4: return ((plane[j >> 1] >> ((j & 1) * 4)) & 15) * 17;
    case 8: return plane[j];
    default: return 255;
  }
}

// Levels of an image block need not be 2-aligned (Argb2565 levels have odd sizes).
void Store16(uint8_t* p, uint16_t v) { memcpy(p, &v, 2); }
uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  memcpy(&v, p, 2);
  return v;
}

void Diffuse(const uint8_t (*palette)[4], const uint8_t* indices, uint32_t w, uint32_t h, const Channels& c,
             uint8_t* out) {
  memset(s_errors[0], 0, sizeof(s_errors[0][0]) * (w + 2));
  for (uint32_t y = 0; y < h; ++y) {
    int32_t(*cur)[3] = s_errors[y & 1];
    int32_t(*next)[3] = s_errors[(y + 1) & 1];
    memset(next, 0, sizeof(next[0]) * 2);
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t* entry = palette[indices[size_t(y) * w + x]];
      const uint8_t rgb[3] = {entry[2], entry[1], entry[0]};
      uint32_t word = 0;
      for (int k = 0; k < 3; ++k) {
        uint32_t shift = 24 - c.bits[k];
        int32_t value = int32_t(rgb[k]) * 65536 + (cur[x + 1][k] >> 4);
        int32_t quant = int32_t(uint32_t(value + (1 << (shift - 1))) & ~((1u << shift) - 1));
        int32_t level = quant >> shift;
        int32_t top = (1 << c.bits[k]) - 1;
        level = level < 0 ? 0 : level > top ? top : level;
        int32_t e = value - quant;
        cur[x + 2][k] += 7 * e;
        next[x][k] += 5 * e;
        next[x + 1][k] += 3 * e;
        next[x + 2][k] = e;
        word |= uint32_t(level) << c.shift[k];
      }
      Store16(out + (size_t(y) * w + x) * 2, uint16_t(word));
    }
  }
}

}  // namespace

bool CQEPFile::ConvertPaletteDithered(EPixelFormat pixelFormat, uint32_t level, uint8_t* dest) const {
  uint32_t w, h;
  LevelSize(level, &w, &h);
  uint64_t pixels = uint64_t(w) * h;
  const uint8_t* indices = m_inMemoryImage + m_header.mipOffsets[level];
  const uint8_t* plane = indices + pixels;
  uint32_t alphaBits = m_header.alphaBits;
  if (pixelFormat == PIXEL_ARGB8888) {
    // The palette as words without their fourth byte, the alpha ORed in per pixel.
    uint32_t table[256];
    for (int i = 0; i < 256; ++i) {
      const uint8_t* e = m_header.palette[i];
      table[i] = uint32_t(e[0]) | uint32_t(e[1]) << 8 | uint32_t(e[2]) << 16;
    }
    for (uint64_t j = 0; j < pixels; ++j) {
      uint32_t alpha = alphaBits == 8 ? plane[j] : Alpha8(plane, alphaBits, j);
      uint32_t word = table[indices[j]] | alpha << 24;
      memcpy(dest + j * 4, &word, 4);
    }
    return true;
  }
  const Channels* channels = pixelFormat == PIXEL_ARGB4444                                  ? &kArgb4444
                             : pixelFormat == PIXEL_ARGB1555                                ? &kArgb1555
                             : pixelFormat == PIXEL_RGB565 || pixelFormat == PIXEL_ARGB2565 ? &kRgb565
                                                                                            : nullptr;
  if (!channels || w > QEP_MAX_DITHER_WIDTH) return false;
  Diffuse(m_header.palette, indices, w, h, *channels, dest);
  // The alpha fields go in after every colour of the level.
  if (pixelFormat == PIXEL_ARGB2565) {
    uint8_t* alphaOut = dest + pixels * 2;
    memset(alphaOut, 0, pixels / 4 ? pixels / 4 : 1);
    if (alphaBits)
      for (uint64_t j = 0; j < pixels; ++j)
        alphaOut[j / 4] |= uint8_t((Alpha8(plane, alphaBits, j) >> 6) << (2 * (j % 4)));
    return true;
  }
  if (!alphaBits || pixelFormat == PIXEL_RGB565) return true;
  for (uint64_t j = 0; j < pixels; ++j) {
    uint32_t a = Alpha8(plane, alphaBits, j);
    uint16_t field = pixelFormat == PIXEL_ARGB4444 ? uint16_t((a >> 4) << 12) : uint16_t((a >> 7) << 15);
    Store16(dest + j * 2, uint16_t(Load16(dest + j * 2) | field));
  }
  return true;
}
