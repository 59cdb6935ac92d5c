#include <cstring>
#include <string>

#include "CSimpleFontString.h"
#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "Gx/Font/CGxString.h"
#include "Services/TextBlock/TextBlock.h"
#include "SimpleFrameRegistry.h"
#include "TestRegion.h"

namespace {

class FontStringTest : public RegionTest {
protected:
  // A frame F with a font string S of the given attributes (a font of 12 units).
  CSimpleFontString* Make(const std::string& attributes, const std::string& children = "") {
    Load(
        "<Frame name='F'><Size><AbsDimension x='300' y='100'/></Size><Anchors><Anchor point='CENTER'/></Anchors>"
        "<Layers><Layer><FontString name='S' font='" REGION_TEST_FONT "' " +
        attributes + "><FontHeight><AbsValue val='12'/></FontHeight>" + children +
        "</FontString></Layer></Layers></Frame>");
    return SimpleFrameRegistry_FindFontString("S", 0);
  }
};

TEST(FontStringParticles, ConsonantEndingsChooseTheFirstForm) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"book|1A;B;", "bookA"},
      {"pen|1A;B;", "penA"},
      {"data|1A;B;", "dataB"},
      {"2|1A;B;", "2B"},
      {"3|1A;B; x", "3A x"},
      {"|1A;B;", "B"},
      {"a.!|1A;B;", "a.!B"},
      {"k|1A", "kA"},
      {"\xea\xb0\x81|1A;B;",
       "\xea\xb0\x81"
       "A"},  // a Hangul syllable with a final consonant
      {"\xea\xb0\x80|1A;B;",
       "\xea\xb0\x80"
       "B"},  // one without
  };
  for (const auto& c : cases) {
    char text[4096];
    strcpy(text, c.in);
    EXPECT_TRUE(FontString_ResolveParticles(text, sizeof(text))) << c.in;
    EXPECT_STREQ(text, c.out) << c.in;
  }
  // A doubled bar, other numbers and "|01" are left as they are.
  for (const char* same : {"book||1A;B;", "pen|2A;B;", "pen|12x", "x|01A;B;", "plain"}) {
    char text[64];
    strcpy(text, same);
    EXPECT_FALSE(FontString_ResolveParticles(text, sizeof(text))) << same;
    EXPECT_STREQ(text, same);
  }
}

TEST_F(FontStringTest, ByteCapacityCutsAtACharacterBoundary) {
  CSimpleFontString* s = Make("bytes='10'");
  ASSERT_TRUE(s && s->m_font);
  s->SetText("abcdefghijklmnopqrst");
  EXPECT_STREQ(s->GetText(), "abcdefghi");
  // "abcdefgh" then a two-byte character at bytes 8-9: the cut keeps it whole or not at all.
  s->SetText("abcdefgh\xc3\xa9z");
  EXPECT_STREQ(s->GetText(), "abcdefgh");
  s->SetText("abcdefg\xc3\xa9z");
  EXPECT_STREQ(s->GetText(), "abcdefg\xc3\xa9");
}

TEST_F(FontStringTest, ATextWhoseEscapesResolveToNothingIsStored) {
  // "|1|" is a particle escape that leaves no text: the first text a font string
  // holds may be empty once resolved.
  CSimpleFontString* s = Make("");
  ASSERT_TRUE(s);
  s->SetText("|1|");
  ASSERT_NE(s->GetText(), nullptr);
  s->SetText("after");
  EXPECT_STREQ(s->GetText(), "after");
}

TEST_F(FontStringTest, LayoutOnlyWhenTheShapeChanges) {
  CSimpleFontString* s = Make("text='Hello'");
  ASSERT_TRUE(s && s->m_string);
  HTEXTBLOCK laidOut = s->m_string;
  s->SetText("Hello");  // the same text is free
  EXPECT_EQ(s->m_string, laidOut);
  // A pure move keeps the string.
  CSimpleFrame* f = Frame("F");
  f->ClearAllPoints(false);
  f->SetPoint(FRAMEPOINT_CENTER, m_top, FRAMEPOINT_CENTER, 0.05f, 0.0f, true);
  CSimpleTop::LayoutUntilSettled();
  EXPECT_EQ(s->m_string, laidOut);
  s->SetText("Other");
  CSimpleTop::LayoutUntilSettled();
  EXPECT_TRUE(s->m_string);
  EXPECT_TRUE(Run("w = S:GetStringWidth() S:SetText(nil) e = S:GetStringWidth() t = S:GetText()"));
  EXPECT_NE(Global("w"), "0");
  EXPECT_EQ(Global("e"), "0");
  EXPECT_EQ(Global("t"), "nil");
}

TEST_F(FontStringTest, DefaultAnchorFollowsTheHorizontalJustification) {
  CSimpleFontString* s = Make("justifyH='RIGHT' text='x'");
  ASSERT_TRUE(s->m_points[FRAMEPOINT_RIGHT]);
  EXPECT_FALSE(s->m_points[FRAMEPOINT_CENTER]);
  EXPECT_TRUE(Run("S:SetJustifyH('TOP')"));
  EXPECT_EQ(s->m_flags & CSimpleFontString::FLAG_JUSTIFY_H, 0u);
  EXPECT_FALSE(Run("S:SetJustifyH('SIDEWAYS')"));
}

TEST_F(FontStringTest, ShadowDefaultsAndFrameAlpha) {
  CSimpleFontString* s = Make("text='x'", "<Shadow/>");
  EXPECT_TRUE(s->m_flags & CSimpleFontString::FLAG_SHADOW);
  EXPECT_EQ(s->m_shadowColor.a, 255);
  EXPECT_EQ(s->m_shadowColor.r, 0);
  EXPECT_FLOAT_EQ(s->m_shadowOffset.x, 0.001f);
  EXPECT_FLOAT_EQ(s->m_shadowOffset.y, -0.001f);
  EXPECT_EQ(Messages(), "");
  // The frame's alpha reaches the laid-out text and its shadow, also after a change.
  ASSERT_TRUE(s->m_string);
  EXPECT_TRUE(Run("F:SetAlpha(0.5)"));
  CGxString* string = TextBlockGetStringPtr(s->m_string);
  EXPECT_EQ(string->m_shadowColour.a, 127);
  EXPECT_EQ(string->m_colour.a, 127);
  s->SetText("y");
  CSimpleTop::LayoutUntilSettled();
  ASSERT_TRUE(s->m_string);
  EXPECT_EQ(TextBlockGetStringPtr(s->m_string)->m_shadowColour.a, 127);
}

TEST_F(FontStringTest, BadInputKeepsTheState) {
  Load("<Frame name='F' setAllPoints='true'><Layers><Layer><FontString name='N' font='" REGION_TEST_FONT
       "'/>"
       "<FontString name='P' text='kept'/></Layer></Layers></Frame>");
  EXPECT_EQ(Messages(), "1:Missing font height in FontString element;");
  // Text without a font is kept and laid out once a font comes.
  CSimpleFontString* p = SimpleFrameRegistry_FindFontString("P", 0);
  EXPECT_STREQ(p->GetText(), "kept");
  EXPECT_FALSE(p->m_string);
  p->SetFont(REGION_TEST_FONT, 0.02f, 0);
  CSimpleTop::LayoutUntilSettled();
  EXPECT_TRUE(p->m_font && p->m_string);
  float before = p->m_height;
  for (const char* bad : {"P:SetTextHeight(0)", "P:SetTextHeight(-3)", "P:SetTextHeight(0/0)", "P:SetTextHeight(1e9)",
                          "P:SetTextHeight()", "P:SetAlphaGradient(1)"}) {
    EXPECT_FALSE(Run(bad)) << bad;
  }
  EXPECT_EQ(p->m_height, before);
  EXPECT_TRUE(Run("r = P:SetAlphaGradient(0, 2) n = P:SetAlphaGradient(-1, 2)"));
  EXPECT_EQ(Global("r"), "1");
  EXPECT_EQ(Global("n"), "nil");
}

}  // namespace
