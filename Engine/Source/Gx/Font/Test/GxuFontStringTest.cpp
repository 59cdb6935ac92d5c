/*
 * Checks laid-out strings from creation to drawing: line breaking, colours, fading, shadows,
 * hyperlinks, pooling and batches. A string holds lines, each line holds one vertex set per
 * texture page, and a glyph takes four vertices, so the tests count quads and read colours
 * straight from there. Drawing is judged by the events of a recording device, which are cleared
 * just before the call under test. Unless a test changes it, the screen is 640 by 480.
 */
#include <cmath>
#include <cstring>

#include "TestGxuFont.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {
// Alpha is widened to unsigned before the shift, since a value such as 0x80 moved up by 24 bits
// does not fit a signed int.
uint32_t Argb(const CImVector& c) { return uint32_t(c.a) << 24 | c.r << 16 | c.g << 8 | c.b; }

class StringTest : public FontFixture {
protected:
  // The base set-up has to come first, because the font is made from what it prepares.
  void SetUp() override {
    FontFixture::SetUp();
    m_font = MakeFont(DEJAVU_SANS, 0.02f);
  }
  // A failed create is reported but does not stop the test, so the caller then gets a null string.
  // The default block covers a full screen width and height, which keeps short texts from
  // wrapping.
  CGxString* Make(const char* text, uint32_t flags = 0, CImVector colour = CImVector(0xFF, 0xFF, 0xFF, 0xFF),
                  float blockHeight = 1.0f, float spacing = 0.0f) {
    CGxString* s = nullptr;
    C3Vector pos(0.1f, 0.5f, 0.0f);
    EXPECT_TRUE(GxuFontCreateString(m_font, text, 0.02f, &pos, 1.0f, blockHeight, spacing, &s, GxVJ_Top, GxHJ_Left,
                                    flags, &colour));
    return s;
  }
  // Joins the vertex colours line by line and page by page. While a line uses a single page,
  // character i owns entries 4 * i to 4 * i + 3. The list is empty for a single-colour string.
  static std::vector<CImVector> Colours(CGxString* s) {
    std::vector<CImVector> all;
    for (IGXUTEXTLINE* line : s->m_lines)
      for (TEXTLINETEXTURE* page : line->m_pages) all.insert(all.end(), page->m_colors.begin(), page->m_colors.end());
    return all;
  }
  static size_t Quads(CGxString* s) {
    size_t n = 0;
    for (IGXUTEXTLINE* line : s->m_lines)
      for (TEXTLINETEXTURE* page : line->m_pages) n += page->m_vert.size() / 4;
    return n;
  }
  // Make reads this on each call, so a test can assign another font to change what the next
  // strings use.
  CGxFont* m_font = nullptr;
};
}  // namespace

TEST_F(StringTest, ZeroWindowCountsAs640By480) {
  // The module is shut down and started again so that it takes its screen size from the emptied
  // rectangle. The font from the set-up is not used after this; the test makes its own.
  GxuFontDestroy();
  m_device->m_defWindowRect = CGxRect{};
  GxuFontInitialize();
  EXPECT_EQ(GxuFontScreenWidth(), 640u);
  EXPECT_EQ(GxuFontScreenHeight(), 480u);
  // A new size resets every font: pixel sizes follow the screen.
  CGxFont* font = MakeFont(DEJAVU_SANS, 0.02f);
  // 0.02 * 480 = 9.6, rounded to 10 pixels.
  EXPECT_EQ(font->GetPixelSize(), 10u);
  CGxString* s = nullptr;
  C3Vector pos;
  GxuFontCreateString(font, "abc", 0.02f, &pos, 1.0f, 1.0f, 0.0f, &s, 0, 0, 0, nullptr);
  m_device->m_defWindowRect = CGxRect{0.0f, 0.0f, 960.0f, 1280.0f};
  GxuFontWindowSizeChanged();
  // The rectangle lists top, left, bottom, right, so the new screen is 960 high and 0.02 * 960 =
  // 19.2 gives 19 pixels. The string must still have its three quads after its font was reset.
  EXPECT_EQ(font->GetPixelSize(), 19u);
  EXPECT_EQ(Quads(s), 3u);
}

TEST_F(StringTest, LeadingLineBreakIsAnEmptyLine) {
  CGxString* s = Make("\nab");
  ASSERT_EQ(s->m_lines.size(), 2u);
  EXPECT_TRUE(s->m_lines[0]->m_pages.empty());
  // Two lines of 0.02 without extra spacing make 0.04 of the height, or 19.2 pixels; the empty
  // line counts in full.
  EXPECT_FLOAT_EQ(GxuFontGetStringHeight(s), 480.0f * 0.04f);
  // The second line starts one line step lower: its glyph tops lie below -10 px.
  const std::vector<VERT>& v = s->m_lines[1]->m_pages[0]->m_vert;
  ASSERT_FALSE(v.empty());
  EXPECT_LE(v[2].pos.y - v[0].pos.y, 10.0f);
  EXPECT_LE(v[0].pos.y, -20.0f + 0.5f);
}

TEST_F(StringTest, LinesStopAtTheBlockHeight) {
  CGxString* s = Make("a\nb\nc\nd\ne\nf", 0, CImVector(0xFF, 0xFF, 0xFF, 0xFF), 0.05f);
  // Lines start at 0, 0.02 and 0.04, all inside the block of 0.05; a fourth would start at 0.06.
  // The last line may therefore reach past the block's edge.
  EXPECT_EQ(s->m_lines.size(), 3u);
  CGxString* single = Make("a\nb\nc", EGxStringFlags_SingleLine);
  EXPECT_EQ(single->m_lines.size(), 1u);
}

TEST_F(StringTest, ColourEscapeKeepsTheStringAlpha) {
  CGxString* s = Make("a|cFFFF0000b|rc", 0, CImVector(0xFF, 0xFF, 0xFF, 0x80));
  std::vector<CImVector> c = Colours(s);
  ASSERT_EQ(c.size(), 12u);
  EXPECT_EQ(Argb(c[0]), 0x80FFFFFFu);
  // The escape asks for alpha FF, yet only its colour is taken: the alpha stays at the string's
  // 0x80. After the reset escape the third character returns to the string's own colour.
  EXPECT_EQ(Argb(c[4]), 0x80FF0000u);
  EXPECT_EQ(Argb(c[8]), 0x80FFFFFFu);
  // A bad digit draws the escape as text, the bar included.
  CGxString* plain = Make("|cFFFG0000b");
  // The bar, the c, the eight digits and the b are all drawn: 11 quads.
  EXPECT_EQ(Quads(plain), 11u);
  // Single colour: no per-vertex colours, and a colour change rebuilds nothing.
  CGxString* one = Make("a|cFFFF0000b", EGxStringFlags_SingleColor);
  EXPECT_TRUE(Colours(one).empty());
  TEXTLINETEXTURE* page = one->m_lines[0]->m_pages[0];
  // CImVector takes blue, green, red, alpha, so this is opaque red, 0xFFFF0000.
  CImVector red(0, 0, 0xFF, 0xFF);
  GxuFontSetStringColor(one, &red);
  EXPECT_EQ(one->m_lines[0]->m_pages[0], page);
  EXPECT_EQ(Argb(one->m_colour), 0xFFFF0000u);
}

TEST_F(StringTest, AlphaGradient) {
  CGxString* s = Make("abc");
  // The fade starts at character 2 and spans four characters, so each takes off a quarter.
  // Characters 0 and 1 stay opaque, and the right edge of character 2 gets 255 * 3 / 4 = 191.25,
  // stored as 191.
  EXPECT_EQ(GxuFontSetAlphaGradient(s, 2, 4), 1);
  std::vector<CImVector> c = Colours(s);
  ASSERT_EQ(c.size(), 12u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(c[i].a, 255) << i;
  // Vertices 0 and 3 are the left edge, 1 and 2 the right.
  EXPECT_EQ(c[8].a, 255);
  EXPECT_EQ(c[11].a, 255);
  EXPECT_EQ(c[9].a, 191);
  EXPECT_EQ(c[10].a, 191);
  EXPECT_EQ(GxuFontSetAlphaGradient(s, 2, 4), 0);  // unchanged
  // A fade of no length starting at the first character hides the whole string.
  EXPECT_EQ(GxuFontSetAlphaGradient(s, 0, 0), 0);
  for (const CImVector& v : Colours(s)) EXPECT_EQ(v.a, 0);
  EXPECT_EQ(GxuFontSetAlphaGradient(s, -1, 2), 2);
  EXPECT_EQ(GxuFontSetAlphaGradient(nullptr, 0, 0), -1);
  EXPECT_EQ(GxuFontSetAlphaGradient(Make(""), 0, 1), 2);
}

TEST_F(StringTest, ShadowDroppedForWorldAndOutlinedFonts) {
  EXPECT_TRUE(Make("a", EGxStringFlags_DropShadow)->m_flags & EGxStringFlags_DropShadow);
  EXPECT_FALSE(Make("a", EGxStringFlags_DropShadow | EGxStringFlags_WorldSpace)->m_flags & EGxStringFlags_DropShadow);
  m_font = MakeFont(DEJAVU_SANS, 0.02f, EGxFontFlags_ThickOutline);
  EXPECT_FALSE(Make("a", EGxStringFlags_DropShadow)->m_flags & EGxStringFlags_DropShadow);
}

TEST_F(StringTest, PooledStringsStartWithDefaults) {
  CGxString* s = Make("a");
  CImVector grey(0x80, 0x80, 0x80, 0x80);
  C2Vector offset(0.5f, 0.5f);
  GxuFontSetStringShadow(s, &grey, &offset);
  GxuFontDestroyString(&s);
  EXPECT_EQ(s, nullptr);
  CGxString* again = Make("b");
  // The shadow set on the destroyed string must not show up here, whether or not the same object
  // is handed out again.
  EXPECT_EQ(Argb(again->m_shadowColour), 0xFF000000u);
  EXPECT_FLOAT_EQ(again->m_shadowOffset.x, 0.00125f);
  EXPECT_EQ(again->m_texturePagesUsed, 1u);
}

TEST_F(StringTest, HyperlinkRecords) {
  CGxString* s = Make("see |Hitem:7|h[Sword]|h now");
  const GXUFONTHYPERLINKINFO* links = nullptr;
  ASSERT_EQ(GxuFontGetHyperlinks(s, &links), 1u);
  // The link text is read by its length, so the check fails if the record reaches into the closing
  // escape.
  EXPECT_EQ(std::string(links[0].linkText, links[0].linkLength), "item:7");
  EXPECT_GT(links[0].right, links[0].left);
  EXPECT_GT(links[0].top, links[0].bottom);
  EXPECT_EQ(GxuFontGetHyperlinks(Make("|H|h[x]|h"), &links), 0u);
  EXPECT_EQ(GxuFontGetHyperlinks(nullptr, &links), 0u);
}

TEST_F(StringTest, DrawingSubmitsOneCallPerPageAndShadow) {
  CGxString* s = Make("Hello", EGxStringFlags_DropShadow);
  m_device->ClearEvents();
  m_device->m_drawPositions.clear();
  GxuFontRenderString(s);
  // Shadow and text: two draws of 5 quads, the page uploaded once.
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 2u);
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_TexUpload), 1u);
  m_device->ClearEvents();
  GxuFontRenderText(m_font, "Hi", 0.02f, &s->m_position, nullptr, 1.0f, 1.0f, 0, 0, 0, 0.0f);
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 1u);
}

TEST_F(StringTest, BatchesDrawPageByPagePerFont) {
  CGxFont* other = MakeFont(DEJAVU_MONO, 0.03f);
  CGxString* a = Make("abc");
  CGxString* b = nullptr;
  C3Vector pos(0.2f, 0.2f, 0.0f);
  GxuFontCreateString(other, "xyz", 0.03f, &pos, 1.0f, 1.0f, 0.0f, &b, 0, 0, 0, nullptr);
  CGxStringBatch* batch = GxuFontCreateBatch();
  EXPECT_EQ(GxuFontAddToBatch(batch, a), 1);
  EXPECT_EQ(GxuFontAddToBatch(batch, b), 1);
  EXPECT_EQ(GxuFontAddToBatch(nullptr, b), 0);
  m_device->ClearEvents();
  EXPECT_EQ(GxuFontRenderBatch(batch), 1);
  // The two strings use different fonts and so different pages, which cannot share a draw.
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 2u);
  // Moving a batched string drops its cached matrices.
  EXPECT_TRUE(a->m_viewCached);
  C3Vector moved(0.3f, 0.3f, 0.0f);
  GxuFontSetStringPosition(a, &moved);
  EXPECT_FALSE(a->m_viewCached);
  GxuFontDestroyString(&a);  // leaves the batch
  m_device->ClearEvents();
  GxuFontRenderBatch(batch);
  // Only the second string is left: destroying the first one took it out of the batch.
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 1u);
  EXPECT_EQ(GxuFontDestroyBatch(batch), 1);
  EXPECT_EQ(GxuFontAddToGlobalBatch(b), 1);
  m_device->ClearEvents();
  GxuFontRenderGlobalBatch();
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 1u);
  // The global batch lets go of its strings once drawn, so a string has to be added again for the
  // next rendering.
  EXPECT_EQ(b->m_batchDesc, nullptr);
}

TEST_F(StringTest, NarrowBlockStillEnds) {
  CGxString* s = nullptr;
  C3Vector pos;
  // Narrower than any character, very tall: one character per line, no endless loop.
  GxuFontCreateString(m_font, "abcd", 0.02f, &pos, 0.0001f, 1000.0f, 0.0f, &s, 0, 0, 0, nullptr);
  // The block is 0.0001 * 640 = 0.064 pixels wide, so each line must take at least one character
  // for the layout to advance.
  EXPECT_EQ(s->m_lines.size(), 4u);
}

TEST_F(StringTest, WrappedHyperlinkGivesOneRecordPerLine) {
  CGxString* s = nullptr;
  C3Vector pos;
  GxuFontCreateString(m_font, "go |Hquest:9|h[the long visible text]|h", 0.02f, &pos, 0.15f, 1.0f, 0.0f, &s, GxVJ_Top,
                      GxHJ_Left, 0, nullptr);
  ASSERT_GE(s->m_lines.size(), 2u);
  const GXUFONTHYPERLINKINFO* links = nullptr;
  uint32_t n = GxuFontGetHyperlinks(s, &links);
  ASSERT_GE(n, 2u);
  // The block is 0.15 * 640 = 96 pixels wide, so the visible text wraps, and each piece must carry
  // the full link target.
  for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(std::string(links[i].linkText, links[i].linkLength), "quest:9");
  // Each record lies one line below the previous one.
  EXPECT_LT(links[1].top, links[0].top);
}

TEST_F(StringTest, WorldStringsDrawUnderTheCallersMatrix) {
  CGxString* s = nullptr;
  C3Vector pos(0.0f, 0.0f, 3.0f);
  GxuFontCreateString(m_font, "name", 1.0f, &pos, 100.0f, 100.0f, 0.0f, &s, GxVJ_Top, GxHJ_Left,
                      EGxStringFlags_WorldSpace, nullptr);
  EXPECT_FLOAT_EQ(s->m_position.z, 3.0f);
  NQuorrel::C44Matrix world;
  m_device->ClearEvents();
  GxuFontRenderStringWorld(s, &world);
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 1u);
  // A null string has to be accepted as well.
  GxuFontRenderStringWorld(nullptr, &world);
}
