// Drawing: line pages, strings with their own matrices, batches of strings drawn
// page by page per font, and the pools of lines and line pages.
#include <cmath>

#include "Gx/Font/CGxFont.h"
#include "Gx/Font/CGxString.h"
#include "Gx/Font/GxuFontInternal.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/Gxu.h"
#include "SErr.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CImVector;

namespace {
// Heads of two free lists chained through m_poolNext. Release pushes an object and the GxuFontNew
// functions pop it, so vector storage is reused when texts are rebuilt.
IGXUTEXTLINE* s_linePool = nullptr;
TEXTLINETEXTURE* s_pagePool = nullptr;

// Needs at least one vertex, since it takes the address of m_vert[0]. A stride of 4 reads one
// colour per vertex; a stride of 0 keeps reading the single colour passed.
void DrawArrays(TEXTLINETEXTURE* page, const CImVector* colours, uint32_t stride) {
  GxPrimLockVertexPtrs(uint32_t(page->m_vert.size()), &page->m_vert[0].pos, sizeof(VERT), nullptr, 0, colours, stride,
                       nullptr, 0, &page->m_vert[0].uv, sizeof(VERT), nullptr, 0);
  GxPrimDrawElements(GxPrim_Triangles, uint32_t(page->m_indices.size()), page->m_indices.data());
  GxPrimUnlockVertexPtrs();
}

// Changes device state without saving it, so callers wrap it in GxRsPush and GxRsPop.
void SetTextStates() {
  GxRsSet(GxRs_Lighting, 0);
  GxRsSet(GxRs_Culling, 0);
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
}
}  // namespace

// A reused line has no pages, because Release emptied m_pages; SetPageCount must give it some
// before geometry is stored.
IGXUTEXTLINE* GxuFontNewTextLine() {
  if (IGXUTEXTLINE* line = s_linePool) {
    s_linePool = line->m_poolNext;
    line->m_poolNext = nullptr;
    return line;
  }
  return new IGXUTEXTLINE;
}

TEXTLINETEXTURE* GxuFontNewLineTexture() {
  if (TEXTLINETEXTURE* page = s_pagePool) {
    s_pagePool = page->m_poolNext;
    page->m_poolNext = nullptr;
    return page;
  }
  return new TEXTLINETEXTURE;
}

// Frees pooled objects only, not lines still held by strings. A pooled line's page list is empty,
// so its destructor cannot delete a page that this function has already deleted.
void GxuFontFreeLinePools() {
  while (TEXTLINETEXTURE* page = s_pagePool) {
    s_pagePool = page->m_poolNext;
    delete page;
  }
  while (IGXUTEXTLINE* line = s_linePool) {
    s_linePool = line->m_poolNext;
    delete line;
  }
}

// Call it once per use: releasing a page that is already at the pool's head would link it to
// itself.
void TEXTLINETEXTURE::Release() {
  m_vert.clear();
  m_shadowColors.clear();
  m_colors.clear();
  m_indices.clear();
  m_poolNext = s_pagePool;
  s_pagePool = this;
}

IGXUTEXTLINE::~IGXUTEXTLINE() {
  for (TEXTLINETEXTURE* page : m_pages) delete page;
}

// Old pages go back to the pool before the resize, which would otherwise drop or overwrite their
// pointers. Every entry ends up non-null and empty, which the drawing loops rely on, as they call
// Draw without a null test.
void IGXUTEXTLINE::SetPageCount(uint32_t n) {
  for (TEXTLINETEXTURE* page : m_pages) page->Release();
  m_pages.resize(n);
  for (TEXTLINETEXTURE*& page : m_pages) page = GxuFontNewLineTexture();
}

void IGXUTEXTLINE::Release() {
  for (TEXTLINETEXTURE* page : m_pages) page->Release();
  m_pages.clear();
  m_poolNext = s_linePool;
  s_linePool = this;
}

// The mask keeps the page number within 0 to 7. The texture is bound and the font's pages are
// uploaded before the test for vertices, so both happen even for a line with nothing on this page.
void TEXTLINETEXTURE::Draw(uint32_t pageNumber, CGxFont* font, bool drawShadow, const CImVector* shadowColour,
                           const C2Vector* shadowOffset, const CImVector* colour) {
  BRASK_ASSERT(font);
  CGxTex* texture = font->m_textureCache[pageNumber & 7].GetTexturePtr();
  BRASK_ASSERT(texture);
  GxRsSet(GxRs_Texture0, static_cast<void*>(texture));
  font->UploadPages();
  if (m_vert.empty()) return;
  // The shadow goes first so that the text covers it. Its offset is floored to whole pixels, so
  // -1.5 becomes -2, and the shadow keeps the glyphs' pixel alignment.
  if (drawShadow) {
    C44Matrix move;
    move.d0 = std::floor(GxuFontWidthToPixels(false, shadowOffset->x));
    move.d1 = std::floor(GxuFontHeightToPixels(false, shadowOffset->y));
    GxXformPushSet(GxXform_World, move);
    if (!m_shadowColors.empty())
      DrawArrays(this, m_shadowColors.data(), 4);
    else
      DrawArrays(this, shadowColour, 0);
    GxXformPop(GxXform_World);
  }
  if (!m_colors.empty())
    DrawArrays(this, m_colors.data(), 4);
  else
    DrawArrays(this, colour, 0);
}

// Scales the viewport's fractions by the screen size, so one unit of text geometry is one pixel. A
// viewport from 0.25 to 0.75 on an 800-pixel screen gives 200 to 600.
void CGxString::GetProjection(C44Matrix* out) const {
  BRASK_ASSERT(out);
  float minX, maxX, minY, maxY, minZ, maxZ;
  GxXformViewport(&minX, &maxX, &minY, &maxY, &minZ, &maxZ);
  const float W = float(g_fontScreenWidth), H = float(g_fontScreenHeight);
  GxuXformCreateOrtho(std::floor(minX * W), std::floor(maxX * W), std::floor(minY * H), std::floor(maxY * H), -1.0f,
                      1.0f, out);
}

void CGxString::GetView(C44Matrix* out) const {
  BRASK_ASSERT(out);
  float minX, maxX, minY, maxY, minZ, maxZ;
  GxXformViewport(&minX, &maxX, &minY, &maxY, &minZ, &maxZ);
  *out = C44Matrix();
  // With the flag the origin is used as it is; otherwise it shrinks with the viewport, so 401 in a
  // half-width viewport becomes 200.5 and then 200. Flooring keeps the quads on whole pixels.
  if (m_flags & EGxStringFlags_UnscaledOrigin) {
    out->d0 = std::floor(m_originX);
    out->d1 = std::floor(m_originY);
  } else {
    out->d0 = std::floor(m_originX * (maxX - minX));
    out->d1 = std::floor(m_originY * (maxY - minY));
  }
}

void CGxString::Render() {
  if (m_lines.empty()) return;
  CheckGeometry();
  C44Matrix projection, view, savedProjection, savedView;
  // Saved because the string sets its own matrices; both are put back after drawing so that the
  // caller's view survives.
  GxXformProjection(&savedProjection);
  GxXformView(&savedView);
  GetProjection(&projection);
  GetView(&view);
  GxXformSetProjection(projection);
  GxXformSetView(view);
  Draw();
  GxXformSetProjection(savedProjection);
  GxXformSetView(savedView);
}

void CGxString::Draw() {
  BRASK_ASSERT(m_currentFace);
  GxRsPush();
  SetTextStates();
  // World-space strings keep the caller's depth and fog states; the others switch them off until
  // GxRsPop.
  if (!(m_flags & EGxStringFlags_WorldSpace)) {
    GxRsSet(GxRs_DepthWrite, 0);
    GxRsSet(GxRs_DepthTest, 0);
    GxRsSet(GxRs_Fog, 0);
  }
  for (IGXUTEXTLINE* line : m_lines)
    for (uint32_t p = 0; p < line->m_pages.size(); ++p)
      line->m_pages[p]->Draw(p, m_currentFace, m_flags & EGxStringFlags_DropShadow, &m_shadowColour, &m_shadowOffset,
                             &m_colour);
  GxRsPop();
}

void CGxString::DrawPage(bool pushStates, uint32_t page) {
  if (pushStates) {
    GxRsPush();
    SetTextStates();
  }
  // The decrement sits in the condition, so the unsigned index runs from the last line to 0
  // without wrapping, and an empty list is skipped.
  for (size_t i = m_lines.size(); i-- > 0;) {
    IGXUTEXTLINE* line = m_lines[i];
    if (page < line->m_pages.size())
      line->m_pages[page]->Draw(page, m_currentFace, m_flags & EGxStringFlags_DropShadow, &m_shadowColour,
                                &m_shadowOffset, &m_colour);
  }
  if (pushStates) GxRsPop();
}

void CGxString::LeaveBatch() {
  if (m_batchDesc) m_batchDesc->Unlink(this);
}

// Dropping the cached matrices makes the next batch draw compute them again. The entry itself
// stays in its batch, even when its list is now empty.
void BATCHEDRENDERFONTDESC::Unlink(CGxString* s) {
  (s->m_batchPrev ? s->m_batchPrev->m_batchNext : head) = s->m_batchNext;
  (s->m_batchNext ? s->m_batchNext->m_batchPrev : tail) = s->m_batchPrev;
  s->m_batchPrev = s->m_batchNext = nullptr;
  s->m_batchDesc = nullptr;
  s->DropViewMatrices();
}

// Strings are grouped by font, with a new entry made the first time a font is seen. A string
// belongs to one entry at a time, so adding it again moves it to the tail.
void CGxStringBatch::AddString(CGxString* string) {
  BRASK_ASSERT(string);
  CGxFont* currentFace = string->m_currentFace;
  BRASK_ASSERT(currentFace);
  BATCHEDRENDERFONTDESC* desc = nullptr;
  for (BATCHEDRENDERFONTDESC* d : m_fonts)
    if (d->face == currentFace) desc = d;
  if (!desc) {
    desc = new BATCHEDRENDERFONTDESC;
    desc->face = currentFace;
    desc->batch = this;
    m_fonts.push_back(desc);
  }
  BRASK_ASSERT(desc->face == currentFace);
  // Must run before desc->tail is read: the string may be that tail already, and would otherwise
  // be linked to itself.
  string->LeaveBatch();
  string->m_batchDesc = desc;
  string->m_batchPrev = desc->tail;
  (desc->tail ? desc->tail->m_batchNext : desc->head) = string;
  desc->tail = string;
}

// Unlink moves head to the next string, which ends the inner loop. Each string is detached before
// its entry is deleted, so none keeps a pointer to a freed entry.
void CGxStringBatch::Clear() {
  for (BATCHEDRENDERFONTDESC* desc : m_fonts) {
    while (desc->head) desc->Unlink(desc->head);
    delete desc;
  }
  m_fonts.clear();
}

// The entries set matrices string by string and do not restore them, so one save and restore here
// covers the whole batch.
void CGxStringBatch::Render() {
  C44Matrix projection, view;
  GxXformProjection(&projection);
  GxXformView(&view);
  for (BATCHEDRENDERFONTDESC* desc : m_fonts) desc->Render();
  GxXformSetProjection(projection);
  GxXformSetView(view);
}

// Pages form the outer loop, so strings sharing a page texture are drawn one after another.
// Overlapping strings are therefore layered by page first and by list order second.
void BATCHEDRENDERFONTDESC::Render() {
  BRASK_ASSERT(face);
  GxRsPush();
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
  GxRsSet(GxRs_Lighting, 0);
  for (uint32_t page = 0; page < 8; ++page) {
    for (CGxString* s = head; s; s = s->m_batchNext) {
      // Set for each string because one list may mix world-space and screen strings.
      int32_t world = (s->m_flags & EGxStringFlags_WorldSpace) ? 1 : 0;
      GxRsSet(GxRs_DepthWrite, world);
      GxRsSet(GxRs_DepthTest, world);
      GxRsSet(GxRs_Fog, world);
      // Once per render is enough, and page 0 comes first, so the check precedes all drawing of
      // this string.
      if (page == 0) s->CheckGeometry();
      // The matrices are kept across renders until DropViewMatrices is called; a changed origin or
      // viewport shows only after that.
      if (!s->m_viewCached) {
        s->GetProjection(&s->m_cachedProjection);
        s->GetView(&s->m_cachedView);
        s->m_viewCached = true;
      }
      GxXformSetProjection(s->m_cachedProjection);
      GxXformSetView(s->m_cachedView);
      s->DrawPage(false, page);
    }
  }
  GxRsPop();
}
