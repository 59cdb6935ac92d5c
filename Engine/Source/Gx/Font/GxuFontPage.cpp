// Texture pages of a font and the FreeType glyph renderer. A page's texture is
// filled lazily: placing a glyph only marks it, and the fill callback draws every
// marked glyph into the page's 32-bit buffer with the outline the font asks for.
#include <cstring>

#include "Gx/Font/CGxFont.h"
#include "Gx/Font/GxuFontGlyph.h"
#include "Gx/GxApi/GxApi.h"
#include "SErr.h"
#include "SMem.h"

namespace {
// Width and height of a page in pixels.
const uint32_t kPage = 256;
// Rows in the scratch grids used for outlining; cell rows beyond it are written as transparent.
const uint32_t kGridRows = 36;
}  // namespace

// Splits the page into full rows and leaves the remainder unused: cells of 14 give 18 rows and 4
// spare lines. The font may be null here, but AllocateCell needs it. cellHeight has to match the
// font's m_cellHeight, since the drawing code places row i at i times that value.
void TEXTURECACHE::Initialize(CGxFont* font, uint32_t pageNumber, uint32_t cellHeight) {
  m_theFace = font;
  m_pageNumber = pageNumber;
  BRASK_ASSERT(cellHeight);
  delete[] m_textureRows;
  m_rowCount = kPage / cellHeight;
  m_textureRows = new TEXTURECACHEROW[m_rowCount];
}

void TEXTURECACHE::CreateTexture(bool filtered) {
  BRASK_ASSERT(!m_texture);
  CGxTexFlags flags(filtered ? GxTex_Linear : GxTex_Nearest, 0, 0, 0, 0, 0, 1);
  // The page itself is the callback's user argument, so it must stay at this address for as long
  // as the texture lives.
  int32_t success = GxTexCreateTarget(0, kPage, kPage, 0, GxTex_Argb4444, GxTex_Argb8888, flags, this,
                                      GxuFontTextureCallback, &m_texture);
  BRASK_ASSERT(success);
}

// The first row with room wins. Nothing is drawn yet; m_dirty makes the next fill look for the new
// glyph. Null means that no row could take it.
CHARCODEDESC* TEXTURECACHE::AllocateCell(GLYPHBITMAPDATA* data) {
  BRASK_ASSERT(data);
  BRASK_ASSERT(m_theFace);
  for (uint32_t i = 0; i < m_rowCount; ++i) {
    CHARCODEDESC* cell = m_textureRows[i].AllocateCell(data, i, m_theFace->m_cellHeight);
    if (cell) {
      m_dirty = 1;
      return cell;
    }
  }
  return nullptr;
}

void TEXTURECACHE::Upload() {
  // The dirty flag is left set here, because the callback needs it to know there is work and
  // clears it after drawing.
  if (m_texture && m_dirty) GxTexUpdate(m_texture, 0, 0, kPage, kPage, 1);
}

void TEXTURECACHE::Destroy() {
  // The texture goes first, since its callback refers to this page and hands out m_pixels.
  if (m_texture) GxTexDestroy(m_texture);
  m_texture = nullptr;
  if (m_pixels) SMEM_FREE(m_pixels);
  m_pixels = nullptr;
  delete[] m_textureRows;
  m_textureRows = nullptr;
  m_rowCount = 0;
}

void GxuFontTextureCallback(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t, uint32_t, void* userArg,
                            uint32_t& pitch, const void*& pixels) {
  BRASK_ASSERT(width);
  BRASK_ASSERT(height);
  BRASK_ASSERT(userArg);
  // Unlock has to leave before the buffer is allocated or the dirty flag is touched.
  if (command == GxTex_Unlock) return;
  TEXTURECACHE* page = static_cast<TEXTURECACHE*>(userArg);
  // The buffer outlives the call, so glyphs drawn earlier stay in it and a fill adds just the
  // newly marked ones.
  if (!page->m_pixels) page->m_pixels = static_cast<uint32_t*>(SMEM_ALLOC_ZERO(width * height * 4));
  // 256 pixels of 4 bytes each.
  pitch = 1024;
  pixels = page->m_pixels;
  // pitch and pixels are already set, so a page with nothing new still supplies its buffer.
  // Without a font the page stays dirty.
  if (!page->m_theFace || !page->m_dirty) return;
  uint32_t glyphHeight = page->m_theFace->m_cellHeight;
  BRASK_ASSERT(glyphHeight);
  bool thick = page->m_theFace->m_styleFlags & 0x8;
  for (uint32_t i = 0; i < page->m_rowCount; ++i) {
    for (CHARCODEDESC* c = page->m_textureRows[i].m_head; c; c = c->m_rowNext) {
      GLYPHBITMAPDATA* g = c->bitmapData;
      if (!g || !(g->m_flags & GLYPH_WAITING_DRAW)) continue;
      // Cleared per glyph, so a later fill of the same page does not draw it again.
      g->m_flags &= ~GLYPH_WAITING_DRAW;
      BRASK_ASSERT(g->m_data);
      BRASK_ASSERT(g->ValidTextureCoords());
      BRASK_ASSERT(c->ValidBlockEndPoints());
      BRASK_ASSERT(g->m_yStart <= glyphHeight);
      page->DrawGlyph(g, c->glyphStartPixel, i * glyphHeight, thick);
    }
  }
  page->m_dirty = 0;
}

// Draws one glyph into its cell at (column, row). Plain glyphs are copied in white with coverage
// as alpha. Outlined ones are first marked on a grid, then grown by one ring, or two when thick,
// and finally coloured from the marks.
void TEXTURECACHE::DrawGlyph(GLYPHBITMAPDATA* g, uint32_t column, uint32_t row, bool thick) {
  const uint32_t W = g->m_glyphCellWidth;
  const uint32_t H = m_theFace->m_cellHeight;
  const uint32_t flags = m_theFace->m_styleFlags;
  const bool outline = flags & 0x1;
  const bool mono = flags & 0x2;
  uint32_t* dst = m_pixels + row * kPage + column;
  auto put = [&](uint32_t x, uint32_t y, uint32_t v) {
    // Clips to the cell and to the page, so a glyph cannot spill into its neighbours.
    if (x < W && y < H && column + x < kPage && row + y < kPage) dst[y * kPage + x] = v;
  };
  auto bit = [&](uint32_t x, uint32_t y) -> uint32_t {
    // Monochrome rows are packed with the leftmost pixel in the high bit: x = 10 is byte 1 shifted
    // down by 5.
    return mono ? (g->m_data[y * g->m_glyphPitch + x / 8] >> (7 - (x & 7))) & 1 : g->m_data[y * g->m_glyphPitch + x];
  };
  if (!outline) {
    // The cell may still hold pixels of a glyph that was evicted from it, so clear it whole before
    // drawing.
    for (uint32_t y = 0; y < H; ++y)
      for (uint32_t x = 0; x < W; ++x) put(x, y, 0);
    for (uint32_t y = 0; y < g->m_glyphHeight; ++y) {
      for (uint32_t x = 0; x < g->m_glyphWidth; ++x) {
        uint32_t v = bit(x, y);
        // Coverage goes to alpha alone: a value of 128 becomes 0x80FFFFFF.
        put(x, g->m_yStart + y, mono ? (v ? 0xFFFFFFFFu : 0u) : (v << 24) | 0x00FFFFFFu);
      }
    }
    return;
  }
  // Outlined: marks M and coverage V on a cell-sized grid.
  static uint8_t M[kGridRows][kPage];
  static uint8_t V[kGridRows][kPage];
  memset(M, 0, sizeof(M));
  memset(V, 0, sizeof(V));
  const uint32_t shift = thick ? 2 : 1;
  for (uint32_t y = 0; y < g->m_glyphHeight; ++y) {
    for (uint32_t x = 0; x < g->m_glyphWidth; ++x) {
      // The glyph moves down by 1 and right by 1 or 2 to make room for the outline. With m_yStart
      // 3 its top lands on row 4, the first ring on row 3 and the second on row 2, which is why
      // the ring loops start at m_yStart or one above.
      uint32_t gy = g->m_yStart + 1 + y, gx = x + shift;
      if (gy >= H || gy >= kGridRows || gx >= W) continue;
      uint32_t v = bit(x, y);
      if (mono)
        M[gy][gx] = v ? 1 : 0;
      else if (v)
        M[gy][gx] = 1, V[gy][gx] = static_cast<uint8_t>(v);
    }
  }
  // Looks at the eight surrounding marks. A non-zero equal asks for exactly that mark; otherwise a
  // shared bit with mask is enough.
  auto neighbour = [&](uint32_t x, uint32_t y, uint32_t mask, uint32_t equal) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dy) continue;
        int nx = int(x) + dx, ny = int(y) + dy;
        if (nx < 0 || ny < 0 || nx >= int(W) || ny >= int(H)) continue;
        uint8_t m = M[ny][nx];
        if (equal ? m == equal : (m & mask) != 0) return true;
      }
    return false;
  };
  const uint32_t rows = H < kGridRows ? H : kGridRows;
  if (mono) {
    // Marks here are 1 for the glyph, 4 for the first ring and 2 for the second. Each pass looks
    // for a mark other than the one it writes, so updating in place cannot make a ring grow twice.
    for (uint32_t y = g->m_yStart; y < rows; ++y)
      for (uint32_t x = 0; x < W; ++x)
        if (M[y][x] != 1 && neighbour(x, y, 0, 1)) M[y][x] = 4;
    if (thick) {
      for (uint32_t y = g->m_yStart ? g->m_yStart - 1 : 0; y < rows; ++y)
        for (uint32_t x = 0; x < W; ++x)
          if (M[y][x] == 0 && neighbour(x, y, 0, 4)) M[y][x] = 2;
    }
    for (uint32_t y = 0; y < H; ++y)
      for (uint32_t x = 0; x < W; ++x) {
        uint8_t m = y < kGridRows ? M[y][x] : 0;
        put(x, y, m == 1 ? 0xFFFFFFFFu : m == 4 ? 0xFF000000u : m == 2 ? 0x7F000000u : 0u);
      }
    return;
  }
  // The ring numbers differ from the monochrome case: 2 is the first ring and 4 the second.
  // Neither is in the mask of the pass that writes it, so new marks do not spread within a pass.
  for (uint32_t pass = 0; pass < (thick ? 2u : 1u); ++pass) {
    uint8_t mark = pass ? 4 : 2;
    uint32_t setMask = pass ? 3 : 1;
    for (uint32_t y = g->m_yStart ? g->m_yStart - 1 : 0; y < rows; ++y)
      for (uint32_t x = 0; x < W; ++x)
        if (!(M[y][x] & setMask) && neighbour(x, y, setMask, 0)) M[y][x] = mark;
  }
  static const uint8_t kAlpha[10] = {0, 31, 31, 63, 95, 127, 159, 191, 223, 255};
  for (uint32_t y = 0; y < H; ++y)
    for (uint32_t x = 0; x < W; ++x) {
      uint8_t m = y < kGridRows ? M[y][x] : 0;
      if (!m) {
        put(x, y, 0);
        continue;
      }
      // n counts the marked pixels of the 3 by 3 block, this one included, so it runs from 1 to 9.
      // Fewer marked neighbours give a lower alpha, which softens the outer edge.
      uint32_t n = 1;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if (!dx && !dy) continue;
          int nx = int(x) + dx, ny = int(y) + dy;
          if (nx >= 0 && ny >= 0 && nx < int(W) && ny < int(rows) && M[ny][nx]) ++n;
        }
      uint32_t a = uint32_t(kAlpha[n]) << 24;
      uint32_t v = V[y][x];
      // Coverage turns into grey here rather than alpha, blending the white glyph into its black
      // outline: 128 gives 127. Ring pixels have no coverage and stay black.
      uint32_t gray = (v * 255) >> 8;
      put(x, y, v ? a | gray << 16 | gray << 8 | gray : a);
    }
}

// Leaves the rendered bitmap in face->glyph, where the next load overwrites it. Index 0 means the
// face lacks the character and counts as a failure, so no placeholder box is drawn.
int32_t IGxuFontGlyphLoadGlyph(FT_Face face, uint32_t code, bool monochrome) {
  FT_UInt index = FT_Get_Char_Index(face, code);
  if (!index) return 0;
  if (FT_Load_Glyph(face, index, monochrome ? 0x20C2 : 0x208A)) return 0;
  if (FT_Render_Glyph(face->glyph, monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL)) return 0;
  return 1;
}

// yStart is the row of the cell where the glyph's top goes, and yOffset is how far it had to be
// shifted to stay inside. With baseline 12, a top of 10 gives yStart 2, and a top of 14 gives
// yStart 0 and yOffset 2.
void IGxuFontGlyphGetOffsets(FT_Face face, int32_t* yOffset, int32_t* yStart, uint32_t pixelHeight, uint32_t baseline,
                             uint32_t glyphHeight) {
  BRASK_ASSERT(yOffset && yStart && face && pixelHeight && glyphHeight);
  *yOffset = *yStart = 0;
  if (glyphHeight <= pixelHeight) {
    int32_t top = face->glyph->bitmap_top;
    if (top > int32_t(baseline))
      *yOffset = top - int32_t(baseline);
    else
      *yStart = int32_t(baseline) - top;
  }
  int32_t room = int32_t(pixelHeight) - int32_t(glyphHeight);
  // A glyph reaching below the cell is pushed up. With height 16, glyph height 8 and yStart 10,
  // room is 8, so yStart becomes 8 and yOffset -2.
  if (room < *yStart) {
    *yOffset = room - *yStart;
    *yStart = room;
  }
}

int32_t IGxuFontGlyphRenderGlyph(FT_Face face, uint32_t pixelHeight, uint32_t code, uint32_t baseline,
                                 GLYPHRENDERDATA* record, bool monochrome) {
  BRASK_ASSERT(face);
  BRASK_ASSERT(pixelHeight);
  BRASK_ASSERT(record);
  // The record may be reused, so its old bitmap is released first; a failed load then leaves it
  // empty.
  record->Free();
  *record = GLYPHRENDERDATA();
  if (!IGxuFontGlyphLoadGlyph(face, code, monochrome)) return 0;
  FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  // Negative pitches (bottom-up bitmaps) are not produced by these render modes;
  // refuse them rather than read outside the buffer.
  if (bm.pitch < 0) return 0;
  uint32_t width = bm.width;
  uint32_t height = bm.rows < pixelHeight ? bm.rows : pixelHeight;
  uint32_t pitch = static_cast<uint32_t>(bm.pitch);
  uint64_t size = uint64_t(bm.rows) * pitch;
  bool blank = !width || !height || !bm.buffer || !pitch || !size;
  // A glyph wider than a page row could never get a cell.
  if (!blank && width > 250) return 0;
  // Characters such as the space have no bitmap. They get an empty one a quarter of the height
  // wide, rounded up (14 gives 4), because measuring gives no width to a glyph without bitmap
  // data.
  if (blank) {
    height = pixelHeight;
    width = (pixelHeight + 3) / 4;
    pitch = monochrome ? (width + 7) / 8 * 8 : width;
    size = uint64_t(pitch) * pixelHeight;
  }
  record->m_data = static_cast<uint8_t*>(SMEM_ALLOC_ZERO(static_cast<uint32_t>(size)));
  if (!blank) memcpy(record->m_data, bm.buffer, size);
  record->m_size = static_cast<uint32_t>(size);
  record->m_width = width;
  record->m_height = height;
  record->m_pitch = pitch;
  // The linear advance is kept as FreeType reports it. The fallback is in 64ths of a pixel, so 640
  // becomes 10, and m_advanceInPixels tells readers which unit they have.
  if (slot->linearHoriAdvance) {
    record->m_advance = static_cast<int32_t>(slot->linearHoriAdvance);
  } else {
    record->m_advance = static_cast<int32_t>(slot->advance.x / 64);
    record->m_advanceInPixels = 1;
  }
  record->m_bearing = static_cast<float>(slot->metrics.horiBearingX) / 64.0f;
  // A blank glyph has no top to align, so its offsets keep their defaults.
  if (!blank) IGxuFontGlyphGetOffsets(face, &record->m_yOffset, &record->m_yStart, pixelHeight, baseline, height);
  return 1;
}
