#include <cmath>
#include <cstring>

#include "TestGxuFont.h"

namespace {
class MeasureTest : public FontFixture {
protected:
  void SetUp() override {
    FontFixture::SetUp();
    m_mono = MakeFont(DEJAVU_MONO, Px(14));
    ASSERT_TRUE(m_mono->GetGlyph('m'));
    m_advance = std::ceil(m_mono->GetCharAdvance('m'));
  }
  // Room for n monospaced characters, as a fraction of the screen width.
  float Room(uint32_t n) const { return float(n) * m_advance / 640.0f; }
  CGxFont* m_mono = nullptr;
  float m_advance = 0.0f;
};
}  // namespace

TEST_F(MeasureTest, WidthsInMonoAdvances) {
  struct Case {
    const char* text;
    uint32_t chars;  // width of the widest line in advances
  } cases[] = {
      {"", 0},     {"abc", 3}, {"abc\nabcdef\nab", 6}, {"|cFF00FF00ab|r|Hx:1|hcd|h", 4},  // escapes have no width
      {"a||b", 3},  // an escaped bar is one character
  };
  for (const Case& c : cases) {
    float extent = -1.0f;
    GxuFontGetTextExtent(m_mono, c.text, uint32_t(strlen(c.text)), Px(14), &extent, 0, 0);
    EXPECT_FLOAT_EQ(extent * 640.0f, c.chars * m_advance) << c.text;
  }
  // Height 0 measures at the font's size; world units scale with the height.
  float own = 0.0f, world1 = 0.0f, world2 = 0.0f;
  GxuFontGetTextExtent(m_mono, "abc", 3, 0.0f, &own, 0, 0);
  EXPECT_FLOAT_EQ(own * 640.0f, 3 * m_advance);
  GxuFontGetTextExtent(m_mono, "abc", 3, 1.0f, &world1, 0, EGxStringFlags_WorldSpace);
  GxuFontGetTextExtent(m_mono, "abc", 3, 2.0f, &world2, 0, EGxStringFlags_WorldSpace);
  EXPECT_FLOAT_EQ(world2, 2.0f * world1);
}

TEST_F(MeasureTest, FitStopsBeforeTheOverflowingCharacter) {
  float width = 0.0f;
  uint32_t used = 0;
  float positions[8];
  uint32_t n = GxuFontFitText(m_mono, "abcdefgh", Px(14), Room(5), 8, &width, 0, &used, positions, 8);
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(used, 5u);
  EXPECT_FLOAT_EQ(width * 640.0f, 5 * m_advance);
  EXPECT_FLOAT_EQ(positions[2] * 640.0f, 2 * m_advance);
  // A line break inside the fit is consumed and stops it.
  n = GxuFontFitText(m_mono, "ab\ncd", Px(14), Room(5), 5, &width, 0, &used, nullptr, 0);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(used, 3u);
  EXPECT_EQ(GxuFontFitText(m_mono, "", Px(14), Room(5), 0, &width, 0, &used, nullptr, 0), 0u);
  EXPECT_EQ(used, 0u);
  EXPECT_EQ(GxuFontGetMaxCharsWithinWidth(m_mono, "abcdefgh", Px(14), Room(3), 8, &width, 0, 0), 3u);
  // From the end: the characters that start after (total - room), strictly.
  EXPECT_EQ(GxuFontGetMaxCharsWithinWidthR(m_mono, "abcdefgh", Px(14), Room(3), 8, &width, 0, 0), 2u);
  EXPECT_FLOAT_EQ(width * 640.0f, 2 * m_advance);
  EXPECT_EQ(GxuFontGetMaxCharsWithinWidthR(m_mono, "abcdefgh", Px(14), Room(9), 8, &width, 0, 0), 8u);
}

TEST_F(MeasureTest, RedGreenBreaksBeforeTheSpace) {
  uint32_t bytes = 0;
  float width = 0.0f;
  const char* next = nullptr;
  const char* text = "red green";
  GxuFontWordWrap(m_mono, text, Px(14), Room(7), &bytes, &width, &next, 0, 0);
  EXPECT_EQ(bytes, 3u);
  EXPECT_STREQ(next, "green");
  EXPECT_FLOAT_EQ(width * 640.0f, 3 * m_advance);
  // All of it fits: no next line.
  GxuFontWordWrap(m_mono, text, Px(14), Room(20), &bytes, &width, &next, 0, 0);
  EXPECT_EQ(bytes, 9u);
  EXPECT_EQ(next, nullptr);
  // A word without a break is cut at the last character that fits.
  GxuFontWordWrap(m_mono, "abcdefghij", Px(14), Room(4), &bytes, &width, &next, 0, 0);
  EXPECT_EQ(bytes, 4u);
  EXPECT_STREQ(next, "efghij");
  // A line break inside the fit ends the line after its last non-space character.
  GxuFontWordWrap(m_mono, "ab  \ncd", Px(14), Room(6), &bytes, &width, &next, 0, 0);
  EXPECT_EQ(bytes, 2u);
  EXPECT_STREQ(next, "cd");
}

TEST(GxuFontCanBreak, Rules) {
  struct Case {
    int32_t prev, cur;
    uint32_t flags;
    int32_t result;
  } cases[] = {
      {0, 'a', 0, 0},      {'-', 'a', 0, 1},    {'a', -1, 0, 1},        {' ', 'a', 0, 0},       {'a', ' ', 0, 1},
      {'$', '1', 0, 0},    {'(', 'a', 0, 0},    {'a', ')', 0, 0},       {'a', ',', 0, 0},       {'a', '.', 0, 0},
      {'a', 'b', 0, 0},    {'a', 'b', 0x40, 1}, {0x4E2D, 0x6587, 0, 1}, {0x4E2D, 0x3002, 0, 0}, {0x300C, 0x4E2D, 0, 0},
      {'a', 0xAC00, 0, 1}, {0x4E2D, 'a', 0, 0}, {0x4E2D, 0xFF01, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GxuFontCanBreak(c.prev, c.cur, c.flags), c.result) << std::hex << c.prev << " " << c.cur;
  EXPECT_EQ(GxuFontIsSpace('\t'), 1);
  EXPECT_EQ(GxuFontIsSpace(0xA0), 0);
  EXPECT_EQ(GxuFontIsSpace(-1), 0);
}

TEST_F(MeasureTest, EastAsianTextBreaksBetweenCharacters) {
  // "中文。中文" as bytes: the break may not come before the full stop.
  const char* text = "\xE4\xB8\xAD\xE6\x96\x87\xE3\x80\x82\xE4\xB8\xAD\xE6\x96\x87";
  const char* next = nullptr;
  EXPECT_EQ(GxuFontFindLineBreak(text, 6, 0, &next), 3u);
  EXPECT_EQ(next, text + 3);
  EXPECT_EQ(GxuFontFindLineBreak(text, 9, 0, &next), 9u);
  EXPECT_EQ(next, text + 9);
}

TEST_F(MeasureTest, LineOffsetsCountBeyondTheirRoom) {
  uint32_t offsets[4] = {};
  const char* text = "one\ntwo\nthree";
  EXPECT_EQ(GxuFontGetLineOffsets(m_mono, text, uint32_t(strlen(text)), Px(14), Room(20), offsets, 1, 0, 0), 3u);
  EXPECT_EQ(offsets[0], 0u);
  EXPECT_EQ(GxuFontGetLineOffsets(m_mono, text, uint32_t(strlen(text)), Px(14), Room(20), offsets, 4, 0, 0), 3u);
  EXPECT_EQ(offsets[1], 4u);
  EXPECT_EQ(offsets[2], 8u);
  EXPECT_EQ(GxuFontGetLineOffsets(m_mono, "ab\n", 3, Px(14), Room(20), offsets, 4, 0, 0), 2u);
  EXPECT_EQ(offsets[1], 3u);
  EXPECT_EQ(GxuFontGetLineOffsets(m_mono, "", 0, Px(14), Room(20), offsets, 4, 0, 0), 0u);
  EXPECT_FLOAT_EQ(GxuFontGetWrappedTextHeight(m_mono, "\nred green", Px(14), Room(7), 0.01f, 0),
                  3 * Px(14) + 2 * 0.01f);
  EXPECT_EQ(GxuFontGetWrappedTextHeight(m_mono, "", Px(14), Room(7), 0.01f, 0), 0.0f);
}
