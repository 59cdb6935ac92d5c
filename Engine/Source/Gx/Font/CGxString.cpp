// String layout: lines, quads, colours, hyperlinks and the alpha fade.
#include "Gx/Font/CGxString.h"

#include <cmath>

#include "Gx/Font/CGxFont.h"
#include "Gx/Font/GxuFontInternal.h"
#include "Gx/GxApi/GxApi.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

// The hyperlink being laid out. Rebuild keeps one for the whole text, so a link that wraps stays
// open from line to line. Edges are in pixels and are divided by the screen size when a rectangle
// is stored; linkText points into the string's own text.
struct CGxString::LinkState {
  uint32_t mode = 0;  // 0 none, 2 open
  float top = 0.0f, left = 0.0f, bottom = 0.0f, right = 0.0f;
  const char* linkText = nullptr;
  uint32_t linkLength = 0;
};

// The lines are deleted here, whereas ClearGeometry hands them back through Release. The font is
// told last, and only if it still owns the string; a destroyed font has cleared m_fontOwner.
CGxString::~CGxString() {
  LeaveBatch();
  for (IGXUTEXTLINE* line : m_lines) delete line;
  m_lines.clear();
  if (m_text) SMEM_FREE(m_text);
  if (m_fontOwner) m_fontOwner->UnlinkString(this);
}

float CGxString::Px(float v) const { return GxuFontHeightToPixels(m_flags & EGxStringFlags_WorldSpace, v); }
float CGxString::PxW(float v) const { return GxuFontWidthToPixels(m_flags & EGxStringFlags_WorldSpace, v); }

void CGxString::ResetDefaults() {
  m_shadowColour = CImVector(0, 0, 0, 0xFF);
  m_shadowOffset = NQuorrel::C2Vector(0.00125f, -0.00125f);
  m_texturePagesUsed = 0;
  m_dirty = 0;
  // A start of -1 means that no fade is set; Rebuild tests for it.
  m_fadeStart = m_fadeLength = -1;
}

int32_t CGxString::Initialize(float fontHeight, const C3Vector* position, float blockWidth, float blockHeight,
                              CGxFont* font, const char* text, uint32_t vertJustification, uint32_t horzJustification,
                              float lineSpacing, uint32_t flags, const CImVector* colour) {
  BRASK_ASSERT(text);
  BRASK_ASSERT(font);
  // The buffer only grows: after a 10-character text (capacity 11), "abc" needs 4 bytes and reuses
  // it.
  uint32_t need = SStrLen(text) + 1;
  if (need > m_textCapacity) {
    if (m_text) SMEM_FREE(m_text);
    m_text = static_cast<char*>(SMEM_ALLOC(need));
    m_textCapacity = need;
  }
  SStrCopy(m_text, text, m_textCapacity);
  m_blockWidth = blockWidth;
  m_blockHeight = blockHeight;
  m_lineSpacing = lineSpacing;
  m_position = position ? *position : C3Vector();
  if (!(flags & EGxStringFlags_WorldSpace)) m_position.z = 0.0f;
  m_vertJustification = vertJustification;
  m_horzJustification = horzJustification;
  m_flags = flags;
  m_colour = colour ? *colour : CImVector(0xFF, 0xFF, 0xFF, 0xFF);
  m_currentFace = font;
  // Puts the string on the font's list, so that page changes and screen size changes reach it. It
  // has to happen before the layout below, which may itself cause evictions.
  font->LinkString(this);
  bool world = flags & EGxStringFlags_WorldSpace;
  m_fontHeight = (!world && (flags & EGxStringFlags_FixedSize)) ? GxuFontGetFixedSizeHeight(font) : fontHeight;
  // Text is never laid out below two pixels of screen height: on 480 lines the minimum is 2 / 480,
  // about 0.0042. The height asked for stays in m_fontHeight, so FontChanged can apply the minimum
  // of a new screen.
  float minimum = g_fontScreenHeight ? 2.0f / float(g_fontScreenHeight) : 0.0f;
  m_effectiveHeight = m_fontHeight > minimum ? m_fontHeight : minimum;
  Rebuild();
  return 1;
}

// The gradient lists point at colours inside the lines' pages, so they must be emptied whenever
// the lines go. The fade is forgotten as well, which is why Rebuild saves it beforehand.
void CGxString::ClearGeometry() {
  m_hyperlinks.clear();
  for (IGXUTEXTLINE* line : m_lines) line->Release();
  m_lines.clear();
  m_colorGradients.clear();
  m_shadowGradients.clear();
  m_fadeStart = m_fadeLength = -1;
}

// Lays the whole text out again, one wrapped line per round, with coordinates relative to an
// origin that ComputeOrigin sets at the end. Lines run downwards from it, y growing upwards, so
// the first line's pen is one text height below zero.
void CGxString::Rebuild() {
  int32_t fadeStart = m_fadeStart, fadeLength = m_fadeLength;
  ClearGeometry();
  const float effH = m_effectiveHeight;
  float penY = Px(-effH);
  CImVector current = m_colour;
  const float lineStep = Px(m_lineSpacing + effH);
  LinkState link;
  link.bottom = penY;
  link.top = penY + lineStep;
  float used = 0.0f, widest = 0.0f;
  const char* text = m_text;
  m_texturePagesUsed = 0;
  if (text && m_blockHeight > 0.0f) {
    for (;;) {
      // Counted before the line is built but tested after it, so the last line may hang over the
      // block. With lines of 0.03, no spacing and a block of 0.1, the total passes the limit at
      // 0.12 and four lines are made.
      used += m_lineSpacing + effH;
      if (!*text) break;
      uint32_t tokenLength = 0;
      int32_t code = 0;
      int32_t kind = GxuFontScanToken(text, &tokenLength, nullptr, m_flags, &code, SStrLen(text));
      const char* next = nullptr;
      if (kind == GxuFontToken_LineBreak) {
        // A line break at the start of a line still makes an empty line, because ComputeOrigin
        // takes the text height from the number of lines.
        IGXUTEXTLINE* line = GxuFontNewTextLine();
        m_lines.push_back(line);
        next = text + tokenLength;
        penY -= lineStep;
      } else {
        uint32_t bytes = 0;
        float width = 0.0f;
        GxuFontGetWrappedLine(m_currentFace, text, effH, m_blockWidth, &bytes, &width, &next, m_flags);
        if (width > widest) widest = width;
        // Nothing left to draw and the text is used up: stop without adding an empty last line.
        if (bytes == 0 && next && !*next) break;
        // A block narrower than one character still moves on by one token per line.
        if (bytes == 0 && next == text) {
          bytes = tokenLength;
          next = text + tokenLength;
        }
        float penX = m_horzJustification == GxHJ_Right    ? PxW(-width)
                     : m_horzJustification == GxHJ_Center ? PxW(-width / 2.0f)
                                                          : 0.0f;
        if (link.mode == 2) link.left = penX;
        BuildLine(text, bytes, &current, penY, penX, &link);
        // The link did not end on this line, so its part here gets a rectangle of its own. A link
        // over three lines yields three entries with the same text.
        if (link.mode == 2) {
          GXUFONTHYPERLINKINFO info{link.top / float(g_fontScreenHeight),
                                    link.left / float(g_fontScreenWidth),
                                    link.bottom / float(g_fontScreenHeight),
                                    link.right / float(g_fontScreenWidth),
                                    link.linkText,
                                    link.linkLength};
          m_hyperlinks.push_back(info);
        }
        penY -= lineStep;
        if (m_flags & EGxStringFlags_SingleLine) break;
        link.bottom -= lineStep;
        link.top -= lineStep;
      }
      text = next;
      if (!text || used >= m_blockHeight) break;
    }
  }
  m_widestLine = widest;
  // Needs the finished lines, since the vertical alignment depends on how many there are.
  ComputeOrigin();
  WriteIndices();
  // New quads come with full alpha. Applying the saved fade again keeps a rebuild after a page
  // change from showing text that was still hidden.
  if ((m_flags & EGxStringFlags_ColorGradient) && fadeStart != -1) {
    m_fadeStart = fadeStart;
    m_fadeLength = fadeLength;
    if (!m_shadowGradients.empty()) GxuFontFadeList(m_shadowGradients, m_shadowColour.a, fadeStart, fadeLength);
    GxuFontFadeList(m_colorGradients, m_colour.a, fadeStart, fadeLength);
  }
}

// Turns one line's bytes into quads, sorted by texture page. The current colour and the link state
// belong to the caller, so a colour change or an open link carries over into the next line.
void CGxString::BuildLine(const char* text, uint32_t bytes, CImVector* current, float penY, float penX,
                          LinkState* link) {
  BRASK_ASSERT(m_currentFace);
  BRASK_ASSERT(text);
  CGxFont* font = m_currentFace;
  IGXUTEXTLINE* line = GxuFontNewTextLine();
  m_lines.push_back(line);
  line->SetPageCount(font->CountPages());
  const bool world = m_flags & EGxStringFlags_WorldSpace;
  const bool single = m_flags & EGxStringFlags_SingleColor;
  const bool gradient = m_flags & EGxStringFlags_ColorGradient;
  const bool shadowGradient = gradient && (m_flags & EGxStringFlags_DropShadow);
  const float h = Px(m_effectiveHeight);
  // Glyphs are rendered at the font's pixel size and stretched to the string's: text 28 pixels
  // high from a font of 14 has scale 2.
  const float scale = h / float(font->GetPixelSize());
  const uint32_t style = font->m_styleFlags;
  const float quadH = world ? h
                            : h + ((style & EGxFontFlags_ThickOutline) ? 4.0f
                                   : (style & EGxFontFlags_Outline)    ? 2.0f
                                                                       : 0.0f);

  // Count pass (fade strings only): room for every quad, so that the fade's colour
  // pointers into the arrays stay valid. Other strings grow arrays that keep their
  // storage in the pools.
  uint32_t counts[8] = {};
  // Uses the same tests as the drawing loop below, so that the counts match the quads. It also
  // renders and places the glyphs that are not cached yet.
  for (uint32_t read = 0; gradient && read < bytes;) {
    uint32_t length = 0;
    int32_t code = 0;
    int32_t kind = GxuFontScanToken(text + read, &length, nullptr, m_flags, &code, bytes - read);
    read += length;
    if ((kind != GxuFontToken_Char && kind != GxuFontToken_Bar) || code < 0) continue;
    CHARCODEDESC* desc = font->GetGlyph(uint32_t(code));
    if (desc && desc->bitmapData) ++counts[desc->textureNumber & 7];
  }
  // The count pass may have opened a page.
  uint32_t pages = font->CountPages();
  while (line->m_pages.size() < pages) line->m_pages.push_back(GxuFontNewLineTexture());
  uint32_t total = 0;
  for (uint32_t p = 0; p < line->m_pages.size(); ++p) {
    TEXTLINETEXTURE* page = line->m_pages[p];
    page->m_vert.reserve(page->m_vert.size() + 4 * counts[p]);
    if (!single) page->m_colors.reserve(page->m_colors.size() + 4 * counts[p]);
    if (shadowGradient) page->m_shadowColors.reserve(page->m_shadowColors.size() + 4 * counts[p]);
    total += counts[p];
  }
  // These lists hold pointers to colours in the pages and nothing points into the lists
  // themselves, so they may move when a later line makes them grow.
  if (gradient) m_colorGradients.reserve(m_colorGradients.size() + 4 * total);
  if (shadowGradient) m_shadowGradients.reserve(m_shadowGradients.size() + 4 * total);

  // Worked out by the first line the process builds and kept from then on, so the device caps must
  // be set before any text is laid out. World-space text gets no half-pixel shift.
  static const float s_offset = GxCaps().m_pixelCenterOnEdge ? 0.0f : -0.5f;
  const float offset = world ? 0.0f : s_offset;
  if (link->mode == 2) link->right = penX;
  // Zero means that no glyph has been drawn on this line yet, so the first one gets no advance.
  uint32_t prev = 0;
  float advance = 0.0f;
  for (uint32_t read = 0; read < bytes;) {
    uint32_t length = 0;
    int32_t code = 0;
    CImVector colour;
    const char* token = text + read;
    int32_t kind = GxuFontScanToken(token, &length, &colour, m_flags, &code, bytes - read);
    read += length;
    // The advance is found from the last drawn glyph to the token at hand, but the pen moves only
    // when a glyph is drawn. A markup token between two letters therefore does not move the pen,
    // and penX + advance gives the link's edge at that token.
    if (prev) {
      advance = ((m_flags & EGxStringFlags_FixedPitch) ? font->GetFixedCellAdvance(prev, uint32_t(code))
                                                       : font->GetKernedAdvance(prev, uint32_t(code))) *
                scale;
    }
    switch (kind) {
      case GxuFontToken_Color:
        // Markup changes the colour channels only; the alpha stays that of the whole string.
        if (!single) *current = CImVector(colour.b, colour.g, colour.r, m_colour.a);
        continue;
      case GxuFontToken_Restore: *current = m_colour; continue;
      case GxuFontToken_LineBreak: continue;
      case GxuFontToken_HyperlinkStart:
        // A start inside a link that is still open is ignored.
        if (link->mode == 0) {
          link->mode = 2;
          // Leaves out two bytes at each end of the token: a token of 10 bytes gives 6 bytes of
          // link text. The text is not copied or zero-terminated, so it is valid with its length
          // and only while the string keeps its text buffer.
          link->linkText = token + 2;
          link->linkLength = length - 4;
          link->left = penX + advance;
        }
        continue;
      case GxuFontToken_HyperlinkEnd:
        if (link->mode == 2) {
          link->right = penX + advance;
          link->mode = 0;
          GXUFONTHYPERLINKINFO info{link->top / float(g_fontScreenHeight),
                                    link->left / float(g_fontScreenWidth),
                                    link->bottom / float(g_fontScreenHeight),
                                    link->right / float(g_fontScreenWidth),
                                    link->linkText,
                                    link->linkLength};
          m_hyperlinks.push_back(info);
        }
        continue;
      default: break;
    }
    if (code < 0) continue;
    CHARCODEDESC* desc = font->GetGlyph(uint32_t(code));
    // A character without a glyph leaves prev alone, so the next one is spaced from the last glyph
    // that was drawn.
    if (!desc || !desc->bitmapData) continue;
    BRASK_ASSERT(desc->dataValid);
    uint32_t pageNumber = desc->textureNumber;
    BRASK_ASSERT(pageNumber < 8);
    BRASK_ASSERT(font->m_textureCache[pageNumber].GetTexturePtr());
    while (line->m_pages.size() <= pageNumber) line->m_pages.push_back(GxuFontNewLineTexture());
    TEXTLINETEXTURE* page = line->m_pages[pageNumber];
    // PageChanged tests these bits to decide whether an eviction on a page concerns this string.
    m_texturePagesUsed |= 1u << pageNumber;
    GLYPHBITMAPDATA* g = desc->bitmapData;
    if (!single) {
      size_t first = page->m_colors.size();
      page->m_colors.resize(first + 4, *current);
      if (gradient) {
        CImVector* c = &page->m_colors[first];
        // Corners are stored bottom left, bottom right, top right, top left. Taking them as 0, 3,
        // 1, 2 puts the left pair before the right pair, the order GxuFontFadeList needs to fade
        // across a glyph.
        m_colorGradients.insert(m_colorGradients.end(), {c + 0, c + 3, c + 1, c + 2});
      }
    }
    if (shadowGradient) {
      size_t first = page->m_shadowColors.size();
      BRASK_ASSERT(first == page->m_colors.size() - 4 || single);
      for (int i = 0; i < 4; ++i) page->m_shadowColors.push_back(m_shadowColour);
      CImVector* c = &page->m_shadowColors[first];
      m_shadowGradients.insert(m_shadowGradients.end(), {c + 0, c + 3, c + 1, c + 2});
    }
    if (!world) {
      BRASK_ASSERT(advance >= 0.0f);
      // Screen text moves in whole pixels, so that glyphs are sampled without blur: 7.6 becomes 8.
      // World text keeps its fractions.
      advance = std::trunc(advance + 0.5f);
    }
    penX += advance;
    float left = penX + (world ? g->m_positionX * scale : std::ceil(g->m_positionX));
    // The outline margin is split between top and bottom. With the pen at -14, a height of 14 and
    // a thin outline, the quad runs from -15 to 1 before the pixel shift.
    float y = penY - ((style & EGxFontFlags_ThickOutline) ? 2.0f : (style & EGxFontFlags_Outline) ? 1.0f : 0.0f);
    float width = float(g->m_glyphCellWidth) * scale;
    if (!world) width = std::floor(width);
    float top = world ? y + h : y + quadH + offset;
    float bottom = world ? y : y + offset;
    float l = left + offset, r = left + width + offset;
    float dy = float(g->m_yOffset) * scale;
    float z = m_position.z;
    page->m_vert.push_back({C3Vector(l, bottom + dy, z), NQuorrel::C2Vector(g->m_leftU, g->m_bottomV)});
    page->m_vert.push_back({C3Vector(r, bottom + dy, z), NQuorrel::C2Vector(g->m_rightU, g->m_bottomV)});
    page->m_vert.push_back({C3Vector(r, top + dy, z), NQuorrel::C2Vector(g->m_rightU, g->m_topV)});
    page->m_vert.push_back({C3Vector(l, top + dy, z), NQuorrel::C2Vector(g->m_leftU, g->m_topV)});
    prev = uint32_t(code);
  }
  if (link->mode == 2) link->right = penX + advance;
}

// Each quad becomes the triangles 0, 1, 3 and 1, 2, 3, so the second glyph on a page gets 4, 5, 7
// and 5, 6, 7. Numbers start again at 0 on every page of every line.
void CGxString::WriteIndices() {
  for (IGXUTEXTLINE* line : m_lines) {
    for (TEXTLINETEXTURE* page : line->m_pages) {
      size_t numVerts = page->m_vert.size();
      BRASK_ASSERT(!(numVerts % 4));
      page->m_indices.resize(numVerts / 4 * 6);
      uint16_t* out = page->m_indices.data();
      for (uint32_t k = 0; k < numVerts / 4; ++k, out += 6) {
        uint16_t b = static_cast<uint16_t>(4 * k);
        out[0] = b, out[1] = uint16_t(b + 1), out[2] = uint16_t(b + 3);
        out[3] = uint16_t(b + 1), out[4] = uint16_t(b + 2), out[5] = uint16_t(b + 3);
      }
    }
  }
}

void CGxString::ComputeOrigin() {
  const float W = float(g_fontScreenWidth), H = float(g_fontScreenHeight);
  float lines = float(m_lines.size());
  // Spacing counts only between lines: three lines of 0.03 with 0.01 between them on 480 lines
  // give 480 * 0.11 = 52.8 pixels.
  m_textHeight = m_lines.empty() ? 0.0f : H * (lines * m_effectiveHeight + (lines - 1.0f) * m_lineSpacing);
  float x = m_position.x * W;
  if (m_horzJustification == GxHJ_Right)
    x += m_blockWidth * W;
  else if (m_horzJustification == GxHJ_Center)
    x += m_blockWidth * W / 2.0f;
  float y = m_position.y * H;
  float blockH = m_blockHeight * H;
  // The origin is the top of the text, because lines are laid out downwards from it. Bottom
  // alignment thus raises it by the text height; in the middle of a block of 100, text of 40
  // starts at 40 + 30 = 70 and ends at 30.
  if (m_vertJustification == GxVJ_Top)
    y += blockH;
  else if (m_vertJustification == GxVJ_Bottom)
    y += m_textHeight;
  else
    y += m_textHeight + (blockH - m_textHeight) / 2.0f;
  float minX, maxX, minY, maxY, minZ, maxZ;
  GxXformViewport(&minX, &maxX, &minY, &maxY, &minZ, &maxZ);
  float vw = maxX - minX, vh = maxY - minY;
  // Scaled by the viewport's extent; an empty viewport leaves the value undivided.
  m_originX = vw > 0.0f ? x / vw : x;
  m_originY = vh > 0.0f ? y / vh : y;
}

void CGxString::SetColor(const CImVector* colour) {
  if (colour->b == m_colour.b && colour->g == m_colour.g && colour->r == m_colour.r && colour->a == m_colour.a) return;
  m_colour = *colour;
  // Keeps the shadow from being more opaque than the new text colour.
  if (m_colour.a < m_shadowColour.a) m_shadowColour.a = m_colour.a;
  // Single-colour strings store no colour per vertex, so there is nothing to lay out again. Other
  // strings have the old colour written into their quads.
  if ((m_flags & EGxStringFlags_SingleColor) && !(m_flags & EGxStringFlags_ColorGradient) && m_colorGradients.empty() &&
      m_shadowGradients.empty())
    return;
  Rebuild();
}

// Sets the alpha of a list holding four corners per drawn glyph, left pair first. Glyphs before
// startChar stay at full alpha, the next ones fall off, the rest are hidden. Returns 2 if the
// start lies past the end or the list is empty, 0 once alpha has reached zero, 1 if the list ends
// first. startChar must not be negative; both callers see to that.
int32_t GxuFontFadeList(std::vector<CImVector*>& list, uint8_t alpha, int32_t startChar, int32_t length) {
  size_t n = list.size();
  if (!n) return 2;
  size_t s = size_t(startChar) * 4;
  for (size_t i = 0; i < n && i < s; ++i) list[i]->a = alpha;
  if (s >= n) return 2;
  // No length means a hard edge: everything from the start on is hidden.
  if (length < 1) {
    for (size_t i = s; i < n; ++i) list[i]->a = 0;
    return 0;
  }
  int32_t a = alpha;
  // Alpha lost per glyph. For 255 over 4 glyphs it is 64, so the left and right edges run 255 to
  // 191, 191 to 127, 127 to 63 and 63 to 0. Each glyph begins where the last one ended, so the
  // slope has no steps.
  int32_t d = int32_t(std::lround(float(alpha) / float(length)));
  while (s < n) {
    list[s]->a = uint8_t(a);
    if (s + 1 < n) list[s + 1]->a = uint8_t(a);
    a = a - d > 0 ? a - d : 0;
    if (s + 2 < n) list[s + 2]->a = uint8_t(a);
    if (s + 3 < n) list[s + 3]->a = uint8_t(a);
    s += 4;
    if (a == 0) {
      for (; s < n; ++s) list[s]->a = 0;
      return 0;
    }
  }
  return 1;
}

int32_t CGxString::SetGradient(int32_t startChar, int32_t length) {
  if (startChar < 0 || length < 0) return 2;
  if (startChar == m_fadeStart && length == m_fadeLength) return 0;
  m_fadeStart = startChar;
  m_fadeLength = length;
  // Fading needs colours per vertex, so the first call drops the single-colour flag and lays the
  // text out again. Later calls only rewrite alpha in place, which is cheap enough for text
  // revealed step by step.
  if (!(m_flags & EGxStringFlags_ColorGradient)) {
    m_flags |= EGxStringFlags_ColorGradient;
    m_flags &= ~EGxStringFlags_SingleColor;
    Rebuild();
  }
  if (!m_shadowGradients.empty()) GxuFontFadeList(m_shadowGradients, m_shadowColour.a, startChar, length);
  return GxuFontFadeList(m_colorGradients, m_colour.a, startChar, length);
}

// Called by CGxFont::Reset after the screen size changed. The fixed-size height and the two-pixel
// minimum both depend on the screen, so they are worked out again before the layout.
void CGxString::FontChanged() {
  BRASK_ASSERT(m_currentFace);
  DropViewMatrices();
  bool world = m_flags & EGxStringFlags_WorldSpace;
  if (!world && (m_flags & EGxStringFlags_FixedSize)) m_fontHeight = GxuFontGetFixedSizeHeight(m_currentFace);
  float minimum = g_fontScreenHeight ? 2.0f / float(g_fontScreenHeight) : 0.0f;
  m_effectiveHeight = m_fontHeight > minimum ? m_fontHeight : minimum;
  Rebuild();
}

// Only marks the string; the rebuild waits for CheckGeometry, since the eviction may come from a
// layout that is still running.
void CGxString::PageChanged(uint32_t page) {
  if (m_texturePagesUsed & (1u << page)) m_dirty = 1;
}

void CGxString::CheckGeometry() {
  if (!m_dirty) return;
  BRASK_ASSERT(m_currentFace);
  // CheckTextCached is true only for null or empty text, so a marked string with any text is
  // always laid out again.
  if (!m_currentFace->CheckTextCached(m_text)) Rebuild();
  m_dirty = 0;
}

// Gives up the geometry and the batch but keeps the text buffer and the link to the font, so a
// later Initialize can reuse the buffer.
void CGxString::Release() {
  LeaveBatch();
  ClearGeometry();
  DropViewMatrices();
}
