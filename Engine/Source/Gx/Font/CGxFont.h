// A font: one face at one height and style. Renders characters on demand, packs
// them into at most 8 pages of 256 x 256 pixels (least recently used glyph evicted
// when all are full) and answers advance and kerning questions in pixels.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "Gx/Font/GxuFontFace.h"
#include "Gx/Font/GxuFontGlyph.h"

class CGxString;

struct KERNNODE {
  uint32_t flags = 0;  // 0x1 fixed-cell advance cached, 0x2 kerned advance cached
  float kernedAdvance = 0.0f;
  float fixedAdvance = 0.0f;
};

class CGxFont {
public:
  CGxFont();
  ~CGxFont();

  // 1 on success; 0 when the face cannot be opened or refuses the pixel size.
  int32_t Initialize(const char* name, uint32_t flags, float fontHeight);
  int32_t UpdateDimensions();
  // After a screen size change: caches emptied, sizes recomputed, strings rebuilt. A
  // face that refuses the new size keeps the old one.
  void Reset();
  void ReleaseFace();
  void ClearCache();
  CHARCODEDESC* GetGlyph(uint32_t code) {
    if (code < 256 && m_lowCells[code]) {
      RecentToFront(m_lowCells[code]);
      return m_lowCells[code];
    }
    return GetGlyphSlow(code);
  }
  GLYPHBITMAPDATA* GetBitmap(uint32_t code) const { return code < 256 ? m_lowBitmaps[code] : GetBitmapSlow(code); }
  float GetCharAdvance(uint32_t code) const;
  float GetKernedAdvance(uint32_t a, uint32_t b) {
    if (a < 128 && b < 128 && m_asciiKerning) {
      float v = m_asciiKerning[a * 128 + b];
      if (v == v) return v;
    }
    return GetKernedAdvanceSlow(a, b);
  }
  float GetFixedCellAdvance(uint32_t a, uint32_t b);
  int32_t CheckTextCached(const char* text) const { return !text || !*text; }
  void NotifyPageChanged(uint32_t pageNumber);
  uint32_t CountPages() const;
  void UploadPages();
  const char* GetFaceName() const;
  uint32_t GetPixelSize() const;
  void SetPixelSize(uint32_t size);
  int32_t RenderGlyph(GLYPHBITMAPDATA* data, FT_Face face, uint32_t code);

  void LinkString(CGxString* string);
  void UnlinkString(CGxString* string);

  // The font system's list of all fonts.
  CGxFont* m_prev = nullptr;
  CGxFont* m_next = nullptr;
  CGxString* m_strings = nullptr;  // head of this font's strings
  std::unordered_map<uint32_t, GLYPHBITMAPDATA*> m_glyphBitmaps;
  std::unordered_map<uint32_t, CHARCODEDESC*> m_charCodes;
  // Keyed by the full pair of code points.
  std::unordered_map<uint64_t, KERNNODE> m_kerning;
  // Least-recently-used order as use stamps: a lookup only stamps its cell, and an
  // eviction (all eight pages full) looks for the oldest stamp.
  uint64_t m_useClock = 0;
  HFACE m_faceHandle = nullptr;
  char m_name[260] = {};
  uint32_t m_cellHeight = 0;
  uint32_t m_baseline = 0;
  uint32_t m_styleFlags = 0;
  float m_fontHeight = 0.0f;
  float m_pixelsPerUnit = 0.0f;
  TEXTURECACHE m_textureCache[8];
  // Direct-mapped views of the tables for codes below 256 and pairs below 128: the
  // layout asks for them for every character.
  CHARCODEDESC* m_lowCells[256] = {};
  GLYPHBITMAPDATA* m_lowBitmaps[256] = {};
  float* m_asciiKerning = nullptr;  // 128 x 128 kerned advances, NaN until computed
  uint32_t m_internalFlags = 0;
  uint32_t m_pixelSize = 0;

private:
  void RecentToFront(CHARCODEDESC* c) { c->m_lastUse = ++m_useClock; }
  CHARCODEDESC* GetGlyphSlow(uint32_t code);
  GLYPHBITMAPDATA* GetBitmapSlow(uint32_t code) const;
  float GetKernedAdvanceSlow(uint32_t a, uint32_t b);
  CHARCODEDESC* LeastRecent() const;
  void ForgetCell(uint32_t code);
  static void CellFreed(void* owner, CHARCODEDESC* cell);
  CHARCODEDESC* PlaceGlyph(GLYPHBITMAPDATA* data);
};
