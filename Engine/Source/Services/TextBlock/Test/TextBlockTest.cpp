/*
 * Checks the text block layer against the font module beneath it: sharing and release of fonts,
 * refused heights, style words, and conversion between units. On the 4:3 screen used here a
 * diagonal height is divided by 0.6 and a width by 0.8 on the way in, and results are multiplied
 * by the same factors on the way back.
 */
#include "Services/TextBlock/TextBlock.h"

#include "TestGxuFont.h"

using NQuorrel::C3Vector;

// Equal name, flags and height give the same handle with a count of 2, while the outline flag
// alone makes another font.
TEST_F(FontFixture, TextBlockFontsAreSharedByKey) {
  HTEXTFONT a = TextBlockGenerateFont(DEJAVU_SANS, 0, 0.02f);
  HTEXTFONT b = TextBlockGenerateFont(DEJAVU_SANS, 0, 0.02f);
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(HandleGetObject(a)->m_refcount, 2);
  CGxFont* first = TextBlockGetFontPtr(a);
  HTEXTFONT other = TextBlockGenerateFont(DEJAVU_SANS, TEXTBLOCK_FONT_OUTLINE, 0.02f);
  EXPECT_NE(other, a);
  HandleRelease(other);
  HandleRelease(a);
  HandleRelease(b);
  // The earlier references are gone, so the count must start again at 1. A table entry left behind
  // would hand out a destroyed object here.
  HTEXTFONT c = TextBlockGenerateFont(DEJAVU_SANS, 0, 0.02f);
  ASSERT_TRUE(c);
  EXPECT_EQ(HandleGetObject(c)->m_refcount, 1);
  (void)first;
  HandleRelease(c);
}

// Zero and negative heights fail the range test before a font is tried; the missing file passes it
// with 0.02 / 0.6 and fails when the font is created.
TEST_F(FontFixture, TextBlockHeightsOutsideTheFontRangeGiveNoFont) {
  // 0.6 is the vertical factor of a 4:3 screen: 0.9 diagonal units are 1.5 screens.
  EXPECT_EQ(TextBlockGenerateFont(DEJAVU_SANS, 0, 0.9f), nullptr);
  EXPECT_EQ(TextBlockGenerateFont(DEJAVU_SANS, 0, 0.0f), nullptr);
  EXPECT_EQ(TextBlockGenerateFont(DEJAVU_SANS, 0, -0.1f), nullptr);
  EXPECT_EQ(TextBlockGenerateFont("/nonexistent.ttf", 0, 0.02f), nullptr);
}

// Thick alone is 0x4, but the font module reports the outline bit as well, giving 0x5. The
// expected height comes from the font's real pixel size over 480 rows, not from the requested
// 0.02.
TEST_F(FontFixture, TextBlockThickOutlineReportsBothFlags) {
  HTEXTFONT font = TextBlockGenerateFont(DEJAVU_SANS, TEXTBLOCK_FONT_THICK, 0.02f);
  ASSERT_TRUE(font);
  EXPECT_EQ(TextBlockGetFontFlags(font), 0x5u);
  EXPECT_NEAR(TextBlockGetFontHeight(font), 0.6f * float(TextBlockGetFontPtr(font)->GetPixelSize()) / 480.0f, 1e-6f);
  HandleRelease(font);
}

// Cases with several bits fix the precedence: 0x3 is centre over left, 0x7 is right over both, and
// 0x28 is top over bottom.
TEST(TextBlockStyle, WordsToJustificationsAndFlags) {
  struct Case {
    uint32_t style, horz, vert, flags;
  } cases[] = {
      {0, GxHJ_Center, GxVJ_Middle, 0},
      {0x1, GxHJ_Left, GxVJ_Middle, 0},
      {0x3, GxHJ_Center, GxVJ_Middle, 0},
      {0x7, GxHJ_Right, GxVJ_Middle, 0},
      {0x28, GxHJ_Center, GxVJ_Top, 0},
      {0x20, GxHJ_Center, GxVJ_Bottom, 0},
      {0x100 | 0x40, GxHJ_Center, GxVJ_Middle, EGxStringFlags_DropShadow | EGxStringFlags_SingleLine},
      {0x10000 | 0x2000, GxHJ_Center, GxVJ_Middle, EGxStringFlags_NoEscapes | EGxStringFlags_NoColorCodes},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextBlockHorzJustification(c.style), c.horz) << c.style;
    EXPECT_EQ(TextBlockVertJustification(c.style), c.vert) << c.style;
    EXPECT_EQ(TextBlockStringFlags(c.style), c.flags) << c.style;
  }
}

// Style 0x109 combines left (0x1), top (0x8) and drop shadow (0x100).
TEST_F(FontFixture, TextBlockOwnsItsString) {
  HTEXTFONT font = TextBlockGenerateFont(DEJAVU_MONO, 0, 0.02f);
  C3Vector pos(0.1f, 0.1f, 0.0f);
  HTEXTBLOCK block = TextBlockCreate(font, "abc", nullptr, &pos, 0.02f, 0.8f, 0.6f, 0x100 | 0x9, 0, 0.0f);
  ASSERT_TRUE(block);
  CGxString* s = TextBlockGetStringPtr(block);
  EXPECT_EQ(s->m_horzJustification, uint32_t(GxHJ_Left));
  EXPECT_TRUE(s->m_flags & EGxStringFlags_DropShadow);
  // Diagonal units: 0.8 wide on a 4:3 screen is the whole width.
  EXPECT_FLOAT_EQ(s->m_blockWidth, 1.0f);
  float extent = 0.0f;
  TextBlockGetTextExtent(font, "abc", 3, 0.02f, &extent, 0, 0);
  float norm = 0.0f;
  GxuFontGetTextExtent(TextBlockGetFontPtr(font), "abc", 3, 0.02f / 0.6f, &norm, 0, 0);
  EXPECT_FLOAT_EQ(extent, norm * 0.8f);
  uint32_t offsets[2];
  // Three lines are counted although there is room for one offset: the limit bounds what is
  // stored, not the result.
  EXPECT_EQ(TextBlockGetLineOffsets(font, "a\nb\nc", 0.02f, 0.8f, offsets, 1, 0, 0), 3u);
  HandleRelease(block);
  HandleRelease(font);
}
