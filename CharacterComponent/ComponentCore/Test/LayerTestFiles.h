// Test support: layer texture files in 5-6-5 colours, written as palettised QEP files
// whose palette entries are exact 5-6-5 colours (the 16-bit decode then adds no error).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "CharacterComponent.h"
#include "CharacterComponentTextures.h"
#include "TestQepWriter.h"
#include "Texture/Mip.h"

// colorOf(x, y, level) gives a 5-6-5 colour (at most 256 distinct ones per file),
// alphaOf(pixel index, level) an alpha of alphaBits bits (0, 1, 4 or 8).
inline Bytes LayerQep(uint32_t w, uint32_t h, uint8_t alphaBits,
                      const std::function<uint16_t(uint32_t, uint32_t, uint32_t)>& colorOf,
                      const std::function<uint32_t(size_t, uint32_t)>& alphaOf, uint32_t levels = 0) {
  QepSpec s;
  s.compression = 1;
  s.pixelFormat = 8;
  s.alphaBits = alphaBits;
  s.width = w;
  s.height = h;
  if (!levels) levels = MipLevelCount(w, h);
  s.hasMips = levels > 1;
  std::vector<uint16_t> colors;
  auto indexOf = [&](uint32_t x, uint32_t y, uint32_t level) {
    uint16_t c = colorOf(x, y, level);
    for (size_t i = 0; i < colors.size(); ++i)
      if (colors[i] == c) return uint32_t(i);
    if (colors.size() == 256) {
      ADD_FAILURE() << "more than 256 colours in a layer";
      return 0u;
    }
    colors.push_back(c);
    uint8_t* entry = s.palette[colors.size() - 1];
    entry[0] = uint8_t((c & 31) << 3);
    entry[1] = uint8_t(((c >> 5) & 63) << 2);
    entry[2] = uint8_t((c >> 11) << 3);
    return uint32_t(colors.size() - 1);
  };
  for (uint32_t l = 0; l < levels; ++l)
    s.levels.push_back(QepPaletteLevel(QepSide(w, l), QepSide(h, l), alphaBits, l, indexOf, alphaOf));
  return QepBytes(s);
}

// A layer of one colour; alpha bits 0 means opaque.
inline Bytes SolidLayer(
    uint32_t w, uint32_t h, uint16_t color, uint8_t alphaBits = 0,
    const std::function<uint32_t(size_t, uint32_t)>& alphaOf = [](size_t, uint32_t) { return 0xFFu; }) {
  return LayerQep(
      w, h, alphaBits, [color](uint32_t, uint32_t, uint32_t) { return color; }, alphaOf);
}

// The colour of the section holding body-texture pixel (x, y) of level 0: a grey step
// per section (0x0841 times the section's number plus one).
inline uint16_t SectionColor(uint32_t x, uint32_t y) {
  for (uint32_t n = 0; n < NUM_COMPONENT_SECTIONS; ++n) {
    const COMPONENTSECTIONRECT& r = g_componentSectionRects[n];
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return uint16_t(0x0841 * (n + 1));
  }
  return 0;
}

// A 256 x 256 skin whose pixels have the colour of their section, on every level.
inline Bytes SectionSkin() {
  return LayerQep(
      256, 256, 0, [](uint32_t x, uint32_t y, uint32_t l) { return SectionColor(x << l, y << l); },
      [](size_t, uint32_t) { return 0u; });
}
