/*
 * Checks how fonts are opened, sized, spaced and drawn into texture pages, using DejaVu outline
 * fonts and small bitmap fonts written on the spot. The first tests work on bare face handles and
 * their count, the later ones on whole fonts. Asking a font for a glyph places it in a cell of a
 * page row and leaves its bitmap waiting; uploading the pages then draws it, so tests that look at
 * pixels must upload first. Sizes are given as fractions of a screen 480 pixels high.
 */
#include <cmath>
#include <set>

#include "TestGxuFont.h"

TEST_F(FontFixture, FaceSharedAcrossLetterCase) {
  HFACE a = GxuFontFaceCreate(DEJAVU_SANS, g_FTLibrary);
  std::string upper = DEJAVU_SANS;
  for (char& c : upper) c = char(toupper(c));
  // The file system resolves names without case; the face table keys on them too.
  HFACE b = GxuFontFaceCreate(upper.c_str(), g_FTLibrary);
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(GxuFontFaceCount(), 1u);
  // Both creates hold the same entry, so the first release must leave it in place; the count
  // reaches 0 only when the second holder lets go.
  GxuFontFaceRelease(a);
  EXPECT_EQ(GxuFontFaceCount(), 1u);
  GxuFontFaceRelease(b);
  EXPECT_EQ(GxuFontFaceCount(), 0u);
  // Opened again after the last release: read anew.
  HFACE c = GxuFontFaceCreate(DEJAVU_SANS, g_FTLibrary);
  ASSERT_TRUE(c);
  EXPECT_TRUE(GxuFontFaceGetFace(c));
  GxuFontFaceRelease(c);
}

// Each refusal must return null and also leave nothing in the face table, which the count of 0
// after five failed creates confirms. The first font is refused for its FontSpecific character
// set: the same kind of file written with ISO10646 is accepted in BitmapFaceKeepsItsStrike.
TEST_F(FontFixture, FaceRefusals) {
  std::string bdf = WriteBdf(TempPath("nomap.bdf"), "FontSpecific");
  EXPECT_EQ(GxuFontFaceCreate(bdf.c_str(), g_FTLibrary), nullptr);
  EXPECT_EQ(GxuFontFaceCreate("/nonexistent/font.ttf", g_FTLibrary), nullptr);
  EXPECT_EQ(GxuFontFaceCreate(DEJAVU_SANS, nullptr), nullptr);
  EXPECT_EQ(GxuFontFaceCreate("", g_FTLibrary), nullptr);
  std::string junk = TempPath("junk.ttf");
  FILE* f = fopen(junk.c_str(), "w");
  fputs("not a font at all", f);
  // Closing flushes the buffered text, so the create below reads the junk rather than an empty
  // file.
  fclose(f);
  EXPECT_EQ(GxuFontFaceCreate(junk.c_str(), g_FTLibrary), nullptr);
  EXPECT_EQ(GxuFontFaceCount(), 0u);
  EXPECT_EQ(GxuFontFaceGetFace(nullptr), nullptr);
  // The pointer starts as a non-null dummy, so the null seen afterwards must have been written by
  // the failing create itself.
  CGxFont* font = reinterpret_cast<CGxFont*>(1);
  EXPECT_FALSE(GxuFontCreateFont(bdf.c_str(), 0.02f, &font, 0));
  EXPECT_EQ(font, nullptr);
  remove(bdf.c_str());
  remove(junk.c_str());
}

TEST_F(FontFixture, PixelSizeClampsAndCellHeights) {
  struct Case {
    float height;
    uint32_t flags;
    // The cell is the pixel size plus room for the outline: 14 stays 14 without one, grows to 16
    // with the normal outline and to 18 with the thick one. The height is clamped first: 0.5 of
    // 480 would be 240 pixels and becomes 32.
    uint32_t pixels, cell;
  } cases[] = {
      {0.001f, 0, 2, 2},  // below two pixels
      {0.5f, 0, 32, 32},  // above 32 pixels
      {Px(14), 0, 14, 14}, {Px(14), EGxFontFlags_Outline, 14, 16}, {Px(14), EGxFontFlags_ThickOutline, 14, 18},
  };
  for (const Case& c : cases) {
    CGxFont* font = MakeFont(DEJAVU_SANS, c.height, c.flags);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetPixelSize(), c.pixels) << c.height;
    EXPECT_EQ(font->m_cellHeight, c.cell) << c.height;
    if (c.flags & EGxFontFlags_ThickOutline) {
      EXPECT_EQ(GxuFontGetFontFlags(font), 0x9u);
    }
    GxuFontDestroyFont(&font);
    EXPECT_EQ(font, nullptr);
  }
}

TEST_F(FontFixture, KerningTightensOnlyInDejaVuSans) {
  CGxFont* sans = MakeFont(DEJAVU_SANS, Px(32));
  CGxFont* mono = MakeFont(DEJAVU_MONO, Px(32));
  for (CGxFont* font : {sans, mono}) {
    ASSERT_TRUE(font->GetGlyph('A'));
    ASSERT_TRUE(font->GetGlyph('V'));
  }
  // Unkerned advances are rounded up to whole pixels, so this is the value a pair without
  // tightening must give.
  float plain = std::ceil(sans->GetCharAdvance('A'));
  EXPECT_LT(sans->GetKernedAdvance('A', 'V'), plain);
  EXPECT_EQ(sans->GetKernedAdvance('A', 'V'), std::floor(sans->GetKernedAdvance('A', 'V')));
  // Pairs that kern apart get no extra room.
  EXPECT_LE(sans->GetKernedAdvance('A', 'A'), plain);
  EXPECT_EQ(mono->GetKernedAdvance('A', 'V'), std::ceil(mono->GetCharAdvance('A')));
  // A second character above U+FFFF does not share the entry of its low half.
  float tight = sans->GetKernedAdvance('A', 'V');
  // 'V' is 0x56, so this character is 0x10056. A pair key cut to 16 bits would find the tightened
  // A-V entry; the plain advance shows that it does not.
  EXPECT_EQ(sans->GetKernedAdvance('A', 'V' + 0x10000), plain);
  EXPECT_EQ(sans->GetKernedAdvance('A', 'V'), tight);
}

TEST_F(FontFixture, FixedCellAdvance) {
  CGxFont* mono = MakeFont(DEJAVU_MONO, Px(20));
  ASSERT_TRUE(mono->GetGlyph('i'));
  ASSERT_TRUE(mono->GetGlyph('W'));
  float C = float(mono->m_cellHeight);
  float wi = std::trunc(mono->GetCharAdvance('i'));
  // The narrow glyph is centred in a square cell, and the advance is the rest of the first cell
  // plus the left margin of the second. For a cell of 20 and a width of 12 the margin is 4, so the
  // sum is 16 + 4 = 20. With 'i' twice the margins cancel, also when the halving is rounded down.
  float r = C - std::floor((C - wi) / 2.0f);
  EXPECT_EQ(mono->GetFixedCellAdvance('i', 'i'), r + std::floor((C - wi) / 2.0f));
  // No bitmap for the first character: 0.
  EXPECT_EQ(mono->GetFixedCellAdvance(0x10FFFF, 'i'), 0.0f);
}

TEST_F(FontFixture, BitmapFaceKeepsItsStrike) {
  std::string bdf = WriteBdf(TempPath("uni.bdf"), "ISO10646");
  // A 10-pixel strike: a font asking for 5 pixels gets 10; one asking for 20 is refused.
  CGxFont* font = MakeFont(bdf.c_str(), Px(5));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->GetPixelSize(), 10u);
  ASSERT_TRUE(font->GetGlyph('A'));
  // No design units in a bitmap face: pixel advances, no kerning, never NaN.
  EXPECT_EQ(font->GetCharAdvance('A'), 6.0f);
  EXPECT_EQ(font->GetKernedAdvance('A', 'B'), 6.0f);
  CGxFont* big = nullptr;
  EXPECT_FALSE(GxuFontCreateFont(bdf.c_str(), Px(20), &big, 0));
  EXPECT_EQ(big, nullptr);
  // A screen change to a size the face refuses keeps the old size.
  m_device->m_defWindowRect = CGxRect{0.0f, 0.0f, 960.0f, 1280.0f};
  GxuFontWindowSizeChanged();
  EXPECT_EQ(font->GetPixelSize(), 10u);
  // The font must still be able to place glyphs after the screen change, not just report its size.
  EXPECT_TRUE(font->GetGlyph('B'));
  remove(bdf.c_str());
}

TEST_F(FontFixture, LeastRecentlyUsedGlyphIsEvictedAfterEightPages) {
  CGxFont* font = MakeFont(DEJAVU_SANS, Px(32));
  std::vector<uint32_t> placed;
  bool evicted = false;
  for (uint32_t code = 0x21; code < 0x2000 && !evicted; ++code) {
    if (!font->GetGlyph(code)) continue;
    placed.push_back(code);
    // Each glyph is asked for once and in order, so the first one placed is also the least
    // recently used. Its disappearance from the table marks the first eviction and ends the loop.
    evicted = font->m_charCodes.count(placed.front()) == 0;
  }
  ASSERT_TRUE(evicted);
  EXPECT_EQ(font->CountPages(), 8u);
  uint32_t first = placed.front();
  // The bitmap stays: placing it again needs no rendering.
  GLYPHBITMAPDATA* kept = font->GetBitmap(first);
  ASSERT_TRUE(kept);
  CHARCODEDESC* again = font->GetGlyph(first);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->bitmapData, kept);
  // The rendered bitmap is reused, but its new cell has no pixels yet, so the glyph has to wait
  // for the next upload again.
  EXPECT_TRUE(kept->m_flags & GLYPH_WAITING_DRAW);
  // Every cell the font lists lies in the row and page it names.
  for (auto& entry : font->m_charCodes) {
    CHARCODEDESC* c = entry.second;
    // An assertion that stops the test, because the page number is used as an index right below.
    ASSERT_LT(c->textureNumber, 8u);
    bool found = false;
    for (CHARCODEDESC* r = font->m_textureCache[c->textureNumber].m_textureRows[c->rowNumber].m_head; r;
         r = r->m_rowNext)
      found |= r == c;
    EXPECT_TRUE(found);
  }
}

TEST_F(FontFixture, PageFillDrawsGlyphsOnce) {
  CGxFont* font = MakeFont(DEJAVU_SANS, Px(14));
  CHARCODEDESC* a = font->GetGlyph('A');
  CHARCODEDESC* space = font->GetGlyph(' ');
  ASSERT_TRUE(a && space);
  // A blank glyph of 14 pixels is a quarter of the height wide.
  EXPECT_EQ(space->bitmapData->m_glyphCellWidth, 4u);
  font->UploadPages();
  TEXTURECACHE& page = font->m_textureCache[0];
  ASSERT_TRUE(page.m_pixels);
  EXPECT_EQ(page.m_dirty, 0u);
  EXPECT_FALSE(a->bitmapData->m_flags & GLYPH_WAITING_DRAW);
  uint32_t ink = 0;
  // A page is 256 pixels wide, so a pixel is found at y * 256 + x, with alpha in its top byte. The
  // end pixel belongs to the glyph, hence the inclusive bound.
  for (uint32_t y = 0; y < 14; ++y)
    for (uint32_t x = a->glyphStartPixel; x <= a->glyphEndPixel; ++x) ink += page.m_pixels[y * 256 + x] >> 24 ? 1 : 0;
  EXPECT_GT(ink, 10u);
  for (uint32_t y = 0; y < 14; ++y)
    for (uint32_t x = space->glyphStartPixel; x <= space->glyphEndPixel; ++x)
      EXPECT_EQ(page.m_pixels[y * 256 + x] >> 24, 0u);
  size_t uploads = m_device->Count(CGxDeviceRecording::Rec_TexUpload);
  // Nothing was placed since the last upload, so a second call must send no texture to the device.
  font->UploadPages();
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_TexUpload), uploads);
}

TEST_F(FontFixture, ThickOutlineRings) {
  CGxFont* font = MakeFont(DEJAVU_SANS, Px(20), EGxFontFlags_ThickOutline | EGxFontFlags_Monochrome);
  CHARCODEDESC* i = font->GetGlyph('l');
  ASSERT_TRUE(i);
  font->UploadPages();
  const uint32_t* px = font->m_textureCache[0].m_pixels;
  // Collecting distinct values tests only that each shade occurs somewhere in the cell, not where:
  // opaque white, opaque black, and black at alpha 0x7F.
  std::set<uint32_t> values;
  for (uint32_t y = 0; y < font->m_cellHeight; ++y)
    for (uint32_t x = i->glyphStartPixel; x <= i->glyphEndPixel; ++x) values.insert(px[y * 256 + x]);
  EXPECT_TRUE(values.count(0xFFFFFFFFu));
  EXPECT_TRUE(values.count(0xFF000000u));
  EXPECT_TRUE(values.count(0x7F000000u));
}
