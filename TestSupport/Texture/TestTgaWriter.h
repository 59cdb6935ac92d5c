// Test-only Targa writer, from the format's layout: an 18-byte header, the identifier,
// the colour map and the pixel data as given (the caller encodes any run-length packets).
#pragma once

#include <string>

#include "TestBytes.h"

struct TgaSpec {
  uint8_t imageType = 2;
  uint16_t width = 0, height = 0;
  uint8_t depth = 24;
  uint8_t descriptor = 0;
  std::string id;
  uint8_t mapEntryBits = 24;
  uint16_t mapFirst = 0;
  Bytes map;               // entries as stored
  uint16_t mapLength = 0;  // entries
  Bytes data;
};

inline Bytes TgaBytes(const TgaSpec& s) {
  Bytes b;
  b.push_back(uint8_t(s.id.size()));
  b.push_back(s.mapLength ? 1 : 0);
  b.push_back(s.imageType);
  Put16(b, s.mapFirst);
  Put16(b, s.mapLength);
  b.push_back(s.mapLength ? s.mapEntryBits : 0);
  Put16(b, 0);
  Put16(b, 0);
  Put16(b, s.width);
  Put16(b, s.height);
  b.push_back(s.depth);
  b.push_back(s.descriptor);
  b.insert(b.end(), s.id.begin(), s.id.end());
  b.insert(b.end(), s.map.begin(), s.map.end());
  b.insert(b.end(), s.data.begin(), s.data.end());
  return b;
}

// Pixel (x, y) of a w x h test pattern in file order, as b, g, r (, a) bytes.
inline void TgaPatternPixel(Bytes& out, uint32_t x, uint32_t y, uint32_t bpp) {
  out.push_back(uint8_t(x * 16 + 1));
  out.push_back(uint8_t(y * 16 + 2));
  out.push_back(uint8_t(x + y + 3));
  if (bpp == 4) out.push_back(uint8_t(0x80 + x + y));
}

inline Bytes TgaPattern(uint32_t w, uint32_t h, uint32_t bpp) {
  Bytes out;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) TgaPatternPixel(out, x, y, bpp);
  return out;
}
