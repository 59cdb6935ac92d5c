// Glyph records, glyph cells in the rows of 256 x 256 texture pages, the pages
// themselves with their fill callback, and the FreeType glyph renderer.
#pragma once

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Gx/CGxDevice/CGxTex.h"

class CGxFont;
class CGxTex;

// A glyph as FreeType rendered it, before a GLYPHBITMAPDATA takes it over.
struct GLYPHRENDERDATA {
  uint8_t* m_data = nullptr;  // owned (SMemAlloc)
  uint32_t m_size = 0;
  uint32_t m_width = 0;
  uint32_t m_height = 0;
  uint32_t m_pitch = 0;
  float m_bearing = 0.0f;
  int32_t m_yOffset = 0;
  int32_t m_yStart = 0;
  int32_t m_advance = 0;
  uint8_t m_advanceInPixels = 0;
  void Free();
};

enum : uint32_t {
  GLYPH_TEXCOORDS_VALID = 0x1,
  GLYPH_ADVANCE_PIXELS = 0x2,
  GLYPH_WAITING_DRAW = 0x4,
};

// One rendered character of a font; outlives its cell so that a character placed
// again needs no FreeType call.
class GLYPHBITMAPDATA {
public:
  ~GLYPHBITMAPDATA() { FreeBitmap(); }
  void TakeBitmap(GLYPHRENDERDATA* record, uint32_t margin);
  float GetAdvance(float pixelsPerUnit, bool* inPixels) const {
    bool pixels = m_flags & GLYPH_ADVANCE_PIXELS;
    if (inPixels) *inPixels = pixels;
    return pixels ? static_cast<float>(m_glyphAdvance) : pixelsPerUnit * static_cast<float>(m_glyphAdvance);
  }
  void FreeBitmap();
  bool ValidTextureCoords() const { return m_flags & GLYPH_TEXCOORDS_VALID; }

  uint32_t m_code = 0;
  uint8_t* m_data = nullptr;
  uint32_t m_dataSize = 0;
  uint32_t m_glyphWidth = 0;
  uint32_t m_glyphHeight = 0;
  uint32_t m_glyphCellWidth = 0;
  int32_t m_glyphAdvance = 0;
  float m_positionX = 0.0f;  // bearing in pixels
  uint32_t m_glyphPitch = 0;
  int32_t m_yOffset = 0;
  uint32_t m_yStart = 0;
  float m_topV = 0.0f, m_leftU = 0.0f, m_bottomV = 0.0f, m_rightU = 0.0f;
  uint32_t m_flags = 0;
};

// A glyph's cell: first..last pixel in one row of one page.
class CHARCODEDESC {
public:
  void SetTextureCoords(uint32_t rowNumber, uint32_t glyphSide);
  bool ValidBlockEndPoints() const { return glyphEndPixel != 0xFFFFFFFFu && glyphEndPixel >= glyphStartPixel; }
  bool ValidTextureCoords() const { return bitmapData && bitmapData->ValidTextureCoords(); }

  uint32_t m_code = 0;
  uint32_t dataValid = 0;
  uint32_t textureNumber = 0xFFFFFFFFu;
  uint32_t rowNumber = 0xFFFFFFFFu;
  uint32_t glyphStartPixel = 0xFFFFFFFFu;
  uint32_t glyphEndPixel = 0;
  GLYPHBITMAPDATA* bitmapData = nullptr;
  CHARCODEDESC* m_rowPrev = nullptr;
  CHARCODEDESC* m_rowNext = nullptr;
  uint64_t m_lastUse = 0;  // the font's use clock at the last lookup
};

// Called with each cell an eviction frees, before it is deleted.
typedef void (*GxuFontCellFreed)(void* owner, CHARCODEDESC* cell);

// One row of a page, one cell high, 256 pixels wide; cells ordered by first pixel.
class TEXTURECACHEROW {
public:
  ~TEXTURECACHEROW();
  CHARCODEDESC* AllocateCell(GLYPHBITMAPDATA* data, uint32_t rowNumber, uint32_t cellHeight);
  // Frees *cell and as many following (then leading) cells as its glyph needs; on
  // return *cell is the cell after the last one freed, or null.
  void EvictCells(CHARCODEDESC** cell, uint32_t pixelsNeeded, GxuFontCellFreed freed, void* owner);
  void Clear();
  uint32_t GapAfter(const CHARCODEDESC* c) const;
  uint32_t GapBefore(const CHARCODEDESC* c) const;
  void RecomputeWidest();

  uint32_t m_widestFreeSlot = 256;
  CHARCODEDESC* m_head = nullptr;
  CHARCODEDESC* m_tail = nullptr;

private:
  void Unlink(CHARCODEDESC* c);
  void InsertBefore(CHARCODEDESC* c, CHARCODEDESC* before);
};

// One 256 x 256 page of a font.
class TEXTURECACHE {
public:
  ~TEXTURECACHE() { Destroy(); }
  void Initialize(CGxFont* font, uint32_t pageNumber, uint32_t cellHeight);
  void CreateTexture(bool filtered);
  CHARCODEDESC* AllocateCell(GLYPHBITMAPDATA* data);
  void Upload();
  CGxTex* GetTexturePtr() const { return m_texture; }
  void DrawGlyph(GLYPHBITMAPDATA* data, uint32_t column, uint32_t row, bool thick);
  // Drops the texture, the pixels and the rows (the rows' cells go with them).
  void Destroy();

  uint32_t m_dirty = 1;
  uint32_t* m_pixels = nullptr;
  CGxTex* m_texture = nullptr;
  CGxFont* m_theFace = nullptr;
  uint32_t m_pageNumber = 0;
  TEXTURECACHEROW* m_textureRows = nullptr;
  uint32_t m_rowCount = 0;
};

void GxuFontTextureCallback(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face, uint32_t level,
                            void* userArg, uint32_t& pitch, const void*& pixels);

int32_t IGxuFontGlyphLoadGlyph(FT_Face face, uint32_t code, bool monochrome);
void IGxuFontGlyphGetOffsets(FT_Face face, int32_t* yOffset, int32_t* yStart, uint32_t pixelHeight, uint32_t baseline,
                             uint32_t glyphHeight);
int32_t IGxuFontGlyphRenderGlyph(FT_Face face, uint32_t pixelHeight, uint32_t code, uint32_t baseline,
                                 GLYPHRENDERDATA* record, bool monochrome);
