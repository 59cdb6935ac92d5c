// A text laid out once and drawn in many frames: lines that fit the block, one
// textured quad per visible character on its glyph's page, colours, index lists and
// hyperlink rectangles. Also the pooled line containers and string batches.
#pragma once

#include <cstdint>
#include <vector>

#include "Gx/Font/GxuFont.h"

class CGxFont;
class CGxString;

struct VERT {
  NQuorrel::C3Vector pos;
  NQuorrel::C2Vector uv;
};
static_assert(sizeof(VERT) == 20);

// One line's geometry on one page. Emptied arrays keep their storage.
class TEXTLINETEXTURE {
public:
  void Release();
  void Draw(uint32_t page, CGxFont* font, bool drawShadow, const NQuorrel::CImVector* shadowColour,
            const NQuorrel::C2Vector* shadowOffset, const NQuorrel::CImVector* colour);

  std::vector<VERT> m_vert;
  std::vector<NQuorrel::CImVector> m_shadowColors;
  std::vector<NQuorrel::CImVector> m_colors;
  std::vector<uint16_t> m_indices;
  TEXTLINETEXTURE* m_poolNext = nullptr;
};

// One laid-out line: one page entry per texture page of the font.
class IGXUTEXTLINE {
public:
  ~IGXUTEXTLINE();
  void SetPageCount(uint32_t n);
  void Release();

  std::vector<TEXTLINETEXTURE*> m_pages;
  IGXUTEXTLINE* m_poolNext = nullptr;
};

IGXUTEXTLINE* GxuFontNewTextLine();
TEXTLINETEXTURE* GxuFontNewLineTexture();
// Frees the pooled lines and pages (module teardown).
void GxuFontFreeLinePools();

struct BATCHEDRENDERFONTDESC {
  CGxFont* face = nullptr;
  CGxString* head = nullptr;
  CGxString* tail = nullptr;
  CGxStringBatch* batch = nullptr;
  void Render();
  void Unlink(CGxString* s);
};

class CGxStringBatch {
public:
  ~CGxStringBatch() { Clear(); }
  void AddString(CGxString* string);
  void Render();
  // Deletes every per-font entry; the strings stay alive.
  void Clear();

  std::vector<BATCHEDRENDERFONTDESC*> m_fonts;
  CGxStringBatch* m_poolNext = nullptr;
};

class CGxString {
public:
  CGxString() = default;
  ~CGxString();

  int32_t Initialize(float fontHeight, const NQuorrel::C3Vector* position, float blockWidth, float blockHeight,
                     CGxFont* font, const char* text, uint32_t vertJustification, uint32_t horzJustification,
                     float lineSpacing, uint32_t flags, const NQuorrel::CImVector* colour);
  void Rebuild();
  void SetColor(const NQuorrel::CImVector* colour);
  int32_t SetGradient(int32_t startChar, int32_t length);
  void FontChanged();
  void PageChanged(uint32_t page);
  void CheckGeometry();
  void Render();
  void Draw();
  void DrawPage(bool pushStates, uint32_t page);
  void GetProjection(NQuorrel::C44Matrix* out) const;
  void GetView(NQuorrel::C44Matrix* out) const;
  void ComputeOrigin();
  void Release();
  // The defaults of a new string (shadow, page mask, fade).
  void ResetDefaults();
  void LeaveBatch();
  void DropViewMatrices() { m_viewCached = false; }

  // Live list or pool.
  CGxString* m_listPrev = nullptr;
  CGxString* m_listNext = nullptr;
  // The font's list.
  CGxFont* m_fontOwner = nullptr;
  CGxString* m_fontPrev = nullptr;
  CGxString* m_fontNext = nullptr;
  // The batch entry's list.
  BATCHEDRENDERFONTDESC* m_batchDesc = nullptr;
  CGxString* m_batchPrev = nullptr;
  CGxString* m_batchNext = nullptr;

  float m_fontHeight = 0.02f;
  float m_effectiveHeight = 0.02f;
  NQuorrel::C3Vector m_position;
  NQuorrel::CImVector m_colour{0xFF, 0xFF, 0xFF, 0xFF};
  NQuorrel::CImVector m_shadowColour{0, 0, 0, 0xFF};
  NQuorrel::C2Vector m_shadowOffset{0.00125f, -0.00125f};
  float m_blockWidth = 1.0f;
  float m_blockHeight = 1.0f;
  CGxFont* m_currentFace = nullptr;
  std::vector<IGXUTEXTLINE*> m_lines;
  char* m_text = nullptr;
  uint32_t m_textCapacity = 0;
  uint32_t m_vertJustification = 0;
  uint32_t m_horzJustification = 0;
  float m_lineSpacing = 0.0f;
  uint32_t m_flags = 0;
  float m_originX = 0.0f;
  float m_originY = 0.0f;
  uint32_t m_texturePagesUsed = 0;
  uint32_t m_dirty = 0;
  float m_textHeight = 0.0f;
  float m_widestLine = 0.0f;
  int32_t m_fadeStart = -1;
  int32_t m_fadeLength = -1;
  std::vector<GXUFONTHYPERLINKINFO> m_hyperlinks;
  std::vector<NQuorrel::CImVector*> m_colorGradients;
  std::vector<NQuorrel::CImVector*> m_shadowGradients;
  // The cached projection and view of batch draws.
  bool m_viewCached = false;
  NQuorrel::C44Matrix m_cachedProjection;
  NQuorrel::C44Matrix m_cachedView;

private:
  struct LinkState;
  void ClearGeometry();
  void BuildLine(const char* text, uint32_t bytes, NQuorrel::CImVector* current, float penY, float penX,
                 LinkState* link);
  void WriteIndices();
  float Px(float v) const;
  float PxW(float v) const;
};

// Runs the fade over a list of colour pointers (4 per quad, left edge first).
int32_t GxuFontFadeList(std::vector<NQuorrel::CImVector*>& list, uint8_t alpha, int32_t startChar, int32_t length);
