/*
 * Turns character codes into cells on texture pages, and pairs of codes into pen advances. A
 * lookup that misses the direct tables goes to GetGlyphSlow, which renders the bitmap through
 * RenderGlyph if none is kept and lets PlaceGlyph pack it. When no page has room, old cells are
 * evicted and the strings drawn from that page are marked for a rebuild. Bitmaps outlive their
 * cells, so an evicted glyph can be packed again without FreeType. Strings hang on a linked list,
 * through which page changes and Reset reach them. A face must be open before a glyph is asked
 * for.
 */
#include "Gx/Font/CGxFont.h"

#include <cmath>

#include "Gx/Font/CGxString.h"
#include "Gx/Font/GxuFontInternal.h"
#include "Gx/GxApi/GxApi.h"
#include "SErr.h"
#include "SStr.h"

CGxFont::CGxFont() = default;

// ReleaseFace refills the kerning array through ClearCache, so the array is deleted after it.
// Unlinking the strings clears their owner pointer, which keeps a string's destructor from calling
// into a font that is gone.
CGxFont::~CGxFont() {
  ReleaseFace();
  delete[] m_asciiKerning;
  for (int i = 7; i >= 0; --i) m_textureCache[i].Destroy();
  while (m_strings) UnlinkString(m_strings);
}

// Can be called again on a live font: the old face and all that was cached from it go before the
// new one is opened. The height is stored first because UpdateDimensions reads it.
int32_t CGxFont::Initialize(const char* name, uint32_t flags, float fontHeight) {
  BRASK_ASSERT(name && *name);
  SStrCopy(m_name, name, sizeof(m_name));
  m_fontHeight = fontHeight;
  ReleaseFace();
  m_styleFlags = flags;
  m_faceHandle = GxuFontFaceCreate(name, g_FTLibrary);
  if (!m_faceHandle) return 0;
  return UpdateDimensions();
}

int32_t CGxFont::UpdateDimensions() {
  BRASK_ASSERT(m_faceHandle);
  FT_Face face = GxuFontFaceGetFace(m_faceHandle);
  BRASK_ASSERT(face);
  float screenHeight = static_cast<float>(g_fontScreenHeight);
  float h = m_fontHeight;
  // A face with bitmap strikes is never asked for less than its smallest one. With a smallest
  // strike of 12 on a 480-line screen, a height of 0.02 is raised to 12 / 480 = 0.025.
  if (face->num_fixed_sizes > 0 && screenHeight > 0) {
    int32_t smallest = face->available_sizes[0].height;
    for (int32_t i = 1; i < face->num_fixed_sizes; ++i)
      if (face->available_sizes[i].height < smallest) smallest = face->available_sizes[i].height;
    float strike = static_cast<float>(smallest) / screenHeight;
    if (h < strike) h = strike;
  }
  // The floor is two pixels of screen height. It is skipped while the screen height is unknown
  // (0), since it would divide by zero.
  if (screenHeight > 0 && h < 2.0f / screenHeight) h = 2.0f / screenHeight;
  float px = GxuFontHeightToPixels(false, h);
  // Fractions are dropped and 32 is the ceiling: 13.9 gives 13, 40 gives 32. Larger text is drawn
  // by scaling the quads in CGxString::BuildLine.
  uint32_t pixelSize = px > 32.0f ? 32u : static_cast<uint32_t>(px);
  if (!pixelSize) {
    SErrDisplayErrorFmt(BRASK_ERR_ASSERT, __FILE__, __LINE__, 0, 1,
                        "Error, font %s being created with height %g at screen res of %dx%d which is %d pixels!",
                        m_name, double(h), int(g_fontScreenWidth), int(g_fontScreenHeight), 0);
  }
  // The face may refuse the size (a bitmap face without that strike): keep what we had.
  if (FT_Set_Pixel_Sizes(face, pixelSize, 0)) {
    // Bit 0x1 says that m_pixelSize holds a size accepted earlier. On a first failure there is
    // none to restore.
    if (m_internalFlags & 0x1) FT_Set_Pixel_Sizes(face, m_pixelSize, 0);
    return 0;
  }
  SetPixelSize(pixelSize);
  // The descender may come with either sign, so its magnitude is used. The baseline is the
  // ascender's share of the pixel size, rounded: size 20 with 1600 and -400 gives 20 * 1600 / 2000
  // = 16.
  int32_t ascender = face->ascender;
  int32_t descender = face->descender < 0 ? -face->descender : face->descender;
  m_baseline = ascender + descender > 0
                   ? static_cast<uint32_t>(float(pixelSize) * float(ascender) / float(ascender + descender) + 0.5f)
                   : pixelSize;
  // The extra rows match the margin that RenderGlyph adds around the bitmap: 2 for an outline, 4
  // for a thick one.
  m_cellHeight = (m_styleFlags & EGxFontFlags_ThickOutline) ? pixelSize + 4
                 : (m_styleFlags & EGxFontFlags_Outline)    ? pixelSize + 2
                                                            : pixelSize;
  // Bitmap faces report no design units: their advances are kept in pixels instead.
  m_pixelsPerUnit = face->units_per_EM ? float(face->size->metrics.x_ppem) / float(face->units_per_EM) : 0.0f;
  // Zero is the mark of a face without design units, which RenderGlyph and GetKernedAdvanceSlow
  // test for, so a scalable face must not end up with it.
  if (face->units_per_EM) BRASK_ASSERT(m_pixelsPerUnit != 0.0f);
  return 1;
}

// The order matters: strings lay themselves out again in FontChanged and fetch glyphs at once, so
// the old cells must be gone and the new size set by then.
void CGxFont::Reset() {
  BRASK_ASSERT(m_faceHandle);
  ClearCache();
  UpdateDimensions();
  for (CGxString* s = m_strings; s;) {
    CGxString* next = s->m_fontNext;
    s->FontChanged();
    s = next;
  }
}

void CGxFont::ReleaseFace() {
  if (m_faceHandle) GxuFontFaceRelease(m_faceHandle);
  m_faceHandle = nullptr;
  ClearCache();
}

// m_lowCells and m_lowBitmaps hold the same pointers as the maps and own nothing. They must be
// cleared together with the maps, or the inline lookups would return deleted objects. The kerning
// array keeps its storage and goes back to NaN, meaning "not computed".
void CGxFont::ClearCache() {
  for (TEXTURECACHE& page : m_textureCache) page.Destroy();
  for (auto& entry : m_charCodes) delete entry.second;
  m_charCodes.clear();
  for (CHARCODEDESC*& c : m_lowCells) c = nullptr;
  for (GLYPHBITMAPDATA*& g : m_lowBitmaps) g = nullptr;
  if (m_asciiKerning)
    for (uint32_t i = 0; i < 128 * 128; ++i) m_asciiKerning[i] = std::nanf("");
  for (auto& entry : m_glyphBitmaps) delete entry.second;
  m_glyphBitmaps.clear();
  m_kerning.clear();
}

// A linear search, paid only on eviction. Each use takes a new clock value, so no two stamped
// cells tie.
CHARCODEDESC* CGxFont::LeastRecent() const {
  CHARCODEDESC* oldest = nullptr;
  for (const auto& entry : m_charCodes)
    if (!oldest || entry.second->m_lastUse < oldest->m_lastUse) oldest = entry.second;
  return oldest;
}

// Handed to EvictCells as its callback. The code is read from the cell before the delete; the
// bitmap stays in m_glyphBitmaps for a later return.
void CGxFont::CellFreed(void* owner, CHARCODEDESC* cell) {
  CGxFont* font = static_cast<CGxFont*>(owner);
  font->ForgetCell(cell->m_code);
  delete cell;
}

void CGxFont::ForgetCell(uint32_t code) {
  m_charCodes.erase(code);
  if (code < 256) m_lowCells[code] = nullptr;
}

GLYPHBITMAPDATA* CGxFont::GetBitmapSlow(uint32_t code) const {
  auto found = m_glyphBitmaps.find(code);
  return found == m_glyphBitmaps.end() ? nullptr : found->second;
}

// Tries the pages in order and opens the next one only when the earlier ones are full. Once that
// fails too, room is made in the row of the least recently used cell. Returns null if even that
// row cannot take the glyph.
CHARCODEDESC* CGxFont::PlaceGlyph(GLYPHBITMAPDATA* data) {
  const uint32_t kPages = sizeof(m_textureCache) / sizeof(m_textureCache[0]);
  for (uint32_t i = 0; i < kPages; ++i) {
    TEXTURECACHE& page = m_textureCache[i];
    bool fresh = !page.GetTexturePtr();
    if (fresh) {
      page.Initialize(this, i, m_cellHeight);
      page.CreateTexture(m_styleFlags & EGxFontFlags_Filtered);
    }
    if (CHARCODEDESC* cell = page.AllocateCell(data)) {
      cell->textureNumber = i;
      return cell;
    }
    // A glyph that does not fit an empty page will not fit another empty page either.
    if (fresh) break;
  }
  CHARCODEDESC* victim = LeastRecent();
  if (!victim) return nullptr;
  // Copied out now, because the eviction below deletes cells through CellFreed and the victim may
  // be among them.
  uint32_t page = victim->textureNumber, row = victim->rowNumber;
  BRASK_ASSERT(page < kPages);
  BRASK_ASSERT(row < m_textureCache[page].m_rowCount);
  TEXTURECACHEROW& cacheRow = m_textureCache[page].m_textureRows[row];
  cacheRow.EvictCells(&victim, data->m_glyphCellWidth, CellFreed, this);
  // Strings that drew from this page may hold texture coordinates of evicted cells, so they are
  // marked before the space is reused.
  NotifyPageChanged(page);
  CHARCODEDESC* cell = cacheRow.AllocateCell(data, row, m_cellHeight);
  if (!cell) return nullptr;
  cell->textureNumber = page;
  m_textureCache[page].m_dirty = 1;
  return cell;
}

// Also serves codes below 256 whose direct entry is empty. Returns null when the glyph can be
// neither rendered nor placed, and then leaves no entry behind for the code.
CHARCODEDESC* CGxFont::GetGlyphSlow(uint32_t code) {
  auto found = m_charCodes.find(code);
  if (found != m_charCodes.end()) {
    RecentToFront(found->second);
    return found->second;
  }
  BRASK_ASSERT(m_faceHandle);
  FT_Face face = GxuFontFaceGetFace(m_faceHandle);
  BRASK_ASSERT(face);
  GLYPHBITMAPDATA* data = GetBitmap(code);
  if (!data) {
    data = new GLYPHBITMAPDATA;
    data->m_code = code;
    if (!RenderGlyph(data, face, code)) {
      delete data;
      return nullptr;
    }
    m_glyphBitmaps[code] = data;
    if (code < 256) m_lowBitmaps[code] = data;
  }
  CHARCODEDESC* cell = PlaceGlyph(data);
  if (!cell) {
    m_glyphBitmaps.erase(code);
    if (code < 256) m_lowBitmaps[code] = nullptr;
    delete data;
    return nullptr;
  }
  data->m_flags |= GLYPH_WAITING_DRAW;
  BRASK_ASSERT(cell->ValidTextureCoords());
  // CellFreed finds the table entries to erase through this code, so it must be set before the
  // cell can be evicted.
  cell->m_code = code;
  m_charCodes[code] = cell;
  if (code < 256) m_lowCells[code] = cell;
  RecentToFront(cell);
  return cell;
}

int32_t CGxFont::RenderGlyph(GLYPHBITMAPDATA* data, FT_Face face, uint32_t code) {
  BRASK_ASSERT(face);
  BRASK_ASSERT(data);
  // The pixel size is state of the FT_Face, so it is set for every render and not assumed from the
  // last use.
  int32_t error = FT_Set_Pixel_Sizes(face, m_pixelSize, 0);
  BRASK_ASSERT(!error);
  GLYPHRENDERDATA record;
  if (!IGxuFontGlyphRenderGlyph(face, m_pixelSize, code, m_baseline, &record, m_styleFlags & EGxFontFlags_Monochrome)) {
    record.Free();
    return 0;
  }
  // FreeType gives this advance in 1/64 pixels: 576 becomes 9 pixels.
  if (m_pixelsPerUnit == 0.0f && !record.m_advanceInPixels) {
    record.m_advance = static_cast<int32_t>(face->glyph->advance.x / 64);
    record.m_advanceInPixels = 1;
  }
  uint32_t margin = (m_styleFlags & EGxFontFlags_ThickOutline) ? 4 : (m_styleFlags & EGxFontFlags_Outline) ? 2 : 0;
  data->TakeBitmap(&record, margin);
  return 1;
}

// Never renders: a code without a kept bitmap has advance 0.
float CGxFont::GetCharAdvance(uint32_t code) const {
  const GLYPHBITMAPDATA* data = GetBitmap(code);
  if (!data) return 0.0f;
  bool inPixels = false;
  float advance = data->GetAdvance(m_pixelsPerUnit, &inPixels);
  if (m_styleFlags & EGxFontFlags_ThickOutline) {
    advance += 1.0f;
    if (inPixels) advance += 1.0f;
  }
  return advance;
}

float CGxFont::GetKernedAdvanceSlow(uint32_t a, uint32_t b) {
  float* ascii = nullptr;
  if (a < 128 && b < 128) {
    if (!m_asciiKerning) {
      m_asciiKerning = new float[128 * 128];
      for (uint32_t i = 0; i < 128 * 128; ++i) m_asciiKerning[i] = std::nanf("");
    }
    ascii = &m_asciiKerning[a * 128 + b];
    if (!std::isnan(*ascii)) return *ascii;
  }
  // The index operator creates an empty node for a new pair; flag 0x2 tells whether its kerned
  // value has been filled in.
  KERNNODE& node = m_kerning[(uint64_t(a) << 32) | b];
  if (node.flags & 0x2) return node.kernedAdvance;
  BRASK_ASSERT(m_faceHandle);
  FT_Face face = GxuFontFaceGetFace(m_faceHandle);
  BRASK_ASSERT(face);
  float k = 0.0f;
  if (FT_HAS_KERNING(face) && m_pixelsPerUnit != 0.0f) {
    FT_Vector v{0, 0};
    if (!FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b), FT_KERNING_UNSCALED, &v) &&
        v.x < 0)
      k = static_cast<float>(v.x);
  }
  // Only negative kerning was let through above. An advance of 9.2 with -150 units at 0.01 pixels
  // per unit gives ceil(7.7) = 8. The result is cached, so the first character should already be
  // rendered when a pair is asked for.
  float value = std::ceil(GetCharAdvance(a) + m_pixelsPerUnit * k);
  // Kerning larger than the advance would move the pen backwards.
  if (!(value >= 0.0f)) value = 0.0f;
  node.flags |= 0x2;
  node.kernedAdvance = value;
  if (ascii) *ascii = value;
  return value;
}

// Distance between two glyphs that are each centred in a square cell: the rest of the first cell
// plus the gap before the second glyph. With cells of 16 and widths 7 and 10 it is 16 - 4 = 12,
// plus 3, so 15.
float CGxFont::GetFixedCellAdvance(uint32_t a, uint32_t b) {
  KERNNODE& node = m_kerning[(uint64_t(a) << 32) | b];
  if (node.flags & 0x1) return node.fixedAdvance;
  const float C = static_cast<float>(m_cellHeight);
  if (!GetBitmap(a)) {
    node.flags |= 0x1;
    node.fixedAdvance = 0.0f;
    return 0.0f;
  }
  float wa = std::trunc(GetCharAdvance(a));
  if (wa >= C) return C;
  float r = C - std::floor((C - wa) / 2.0f);
  float wb = std::trunc(GetCharAdvance(b));
  if (wb >= C) return r;
  return r + std::floor((C - wb) / 2.0f);
}

// Strings are only marked here. This can run in the middle of a string's layout, through
// PlaceGlyph, so rebuilding on the spot would re-enter it.
void CGxFont::NotifyPageChanged(uint32_t pageNumber) {
  BRASK_ASSERT(pageNumber < 8);
  for (CGxString* s = m_strings; s; s = s->m_fontNext) s->PageChanged(pageNumber);
}

// Pages are opened from the front without gaps, which lets the layout use the count as the size of
// its page array.
uint32_t CGxFont::CountPages() const {
  uint32_t count = 0;
  bool emptyFound = false;
  for (const TEXTURECACHE& page : m_textureCache) {
    if (page.GetTexturePtr()) {
      BRASK_ASSERT(!emptyFound);
      ++count;
    } else {
      emptyFound = true;
    }
  }
  return count;
}

void CGxFont::UploadPages() {
  for (TEXTURECACHE& page : m_textureCache) page.Upload();
}

const char* CGxFont::GetFaceName() const {
  BRASK_ASSERT(m_faceHandle);
  return m_name;
}

uint32_t CGxFont::GetPixelSize() const {
  BRASK_ASSERT(0x00000001 & m_internalFlags);
  return m_pixelSize;
}

void CGxFont::SetPixelSize(uint32_t size) {
  m_pixelSize = size;
  m_internalFlags |= 0x1;
}

// Linking twice to the same font does nothing, and a string of another font is taken off that list
// first, so it is on one list at most.
void CGxFont::LinkString(CGxString* s) {
  if (s->m_fontOwner == this) return;
  if (s->m_fontOwner) s->m_fontOwner->UnlinkString(s);
  s->m_fontPrev = nullptr;
  s->m_fontNext = m_strings;
  if (m_strings) m_strings->m_fontPrev = s;
  m_strings = s;
  s->m_fontOwner = this;
}

void CGxFont::UnlinkString(CGxString* s) {
  // Makes a second unlink, or one through the wrong font, a no-op.
  if (s->m_fontOwner != this) return;
  (s->m_fontPrev ? s->m_fontPrev->m_fontNext : m_strings) = s->m_fontNext;
  if (s->m_fontNext) s->m_fontNext->m_fontPrev = s->m_fontPrev;
  s->m_fontPrev = s->m_fontNext = nullptr;
  s->m_fontOwner = nullptr;
}
