// Test-only QEP writer, from the format's layout: the 1,172-byte header (magic, type,
// compression, alpha bits, pixel format, mips flag, sides, 16 offsets, 16 sizes, 256
// palette entries) followed by the levels in order.
#pragma once

#include <string>

#include "TestBytes.h"

struct QepSpec {
  uint8_t compression = 2;
  uint8_t alphaBits = 0;
  uint8_t pixelFormat = 2;
  uint8_t hasMips = 0;
  uint32_t width = 0, height = 0;
  std::vector<Bytes> levels;
  uint8_t palette[256][4] = {};
};

inline Bytes QepBytes(const QepSpec& s) {
  Bytes b = {'Q', 'E', 'P', '2'};
  Put32(b, 1);
  b.insert(b.end(), {s.compression, s.alphaBits, s.pixelFormat, s.hasMips});
  Put32(b, s.width);
  Put32(b, s.height);
  uint32_t offset = 1172;
  for (size_t i = 0; i < 16; ++i) {
    Put32(b, i < s.levels.size() ? offset : 0);
    if (i < s.levels.size()) offset += uint32_t(s.levels[i].size());
  }
  for (size_t i = 0; i < 16; ++i) Put32(b, i < s.levels.size() ? uint32_t(s.levels[i].size()) : 0);
  for (const auto& entry : s.palette) b.insert(b.end(), entry, entry + 4);
  for (const Bytes& level : s.levels) b.insert(b.end(), level.begin(), level.end());
  return b;
}

// Header field offsets for fixtures that damage a header.
enum : size_t {
  QEP_AT_COMPRESSION = 8,
  QEP_AT_ALPHABITS = 9,
  QEP_AT_FORMAT = 10,
  QEP_AT_HASMIPS = 11,
  QEP_AT_WIDTH = 12,
  QEP_AT_HEIGHT = 16,
  QEP_AT_OFFSETS = 20,
  QEP_AT_SIZES = 84,
};

inline void Poke32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// The side of level i of an image, at least 1.
inline uint32_t QepSide(uint32_t side, uint32_t level) { return side >> level ? side >> level : 1; }

// Level data of a palettised image: index bytes from indexOf(x, y, level), then the
// alpha plane packed from alphaOf(j, level) values of alphaBits bits, first pixel lowest.
template <class IndexFn, class AlphaFn>
Bytes QepPaletteLevel(uint32_t w, uint32_t h, uint32_t alphaBits, uint32_t level, IndexFn indexOf, AlphaFn alphaOf) {
  Bytes b;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) b.push_back(uint8_t(indexOf(x, y, level)));
  size_t planeStart = b.size();
  size_t pixels = size_t(w) * h;
  b.resize(planeStart + (pixels * alphaBits + 7) / 8, 0);
  for (size_t j = 0; j < pixels && alphaBits; ++j) {
    uint32_t a = alphaOf(j, level) & ((1u << alphaBits) - 1);
    size_t bit = j * alphaBits;
    b[planeStart + bit / 8] |= uint8_t(a << (bit % 8));
  }
  return b;
}

// A DXT1 block: two 565 end colours and 16 two-bit indices, row 0 in the first byte.
inline Bytes Dxt1Block(uint16_t c0, uint16_t c1, uint32_t indices) {
  Bytes b;
  Put16(b, c0);
  Put16(b, c1);
  Put32(b, indices);
  return b;
}
