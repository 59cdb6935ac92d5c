/*
 * Feeds markup to an HTML widget through SetText and checks the regions it makes: text blocks,
 * images and the pooled buttons behind links. Make builds the widget and Block reads a text region
 * back. A new text replaces what the widget held, so a test can pass several in a row to one
 * widget. SetText gives 1 when the markup is taken as HTML and 0 when it is shown as plain text.
 */
#include <string>

#include "CSimpleHTML.h"
#include "CSimpleTexture.h"
#include "WidgetTestSupport.h"

namespace {

class SimpleHTML : public WidgetTest {
protected:
  CSimpleHTML* Make(const char* templates = "") {
    Load(std::string("<SimpleHTML name='H'><Size><AbsDimension x='300' y='300'/></Size><Anchors><Anchor "
                     "point='CENTER'/></Anchors><FontString font='" WIDGET_TEST_FONT
                     "'><FontHeight><AbsValue val='12'/></FontHeight></FontString>") +
         templates + "</SimpleHTML>");
    return static_cast<CSimpleHTML*>(Find("H"));
  }
  // The cast is unchecked, so i must name a text region; an image's region is a CSimpleTexture.
  static std::string Block(CSimpleHTML* h, uint32_t i) {
    return static_cast<CSimpleFontString*>(h->m_regions[i])->GetText();
  }
};

TEST_F(SimpleHTML, ParagraphsBreaksAndLinks) {
  CSimpleHTML* h = Make();
  struct Case {
    const char* body;
    const char* block;
  } cases[] = {
      {"<P>Hello<BR/>there</P>", "Hello\nthere"},
      {"<P><BR/>there</P>", "\nthere"},
      {"<P>Click <A href='note:3'>here</A> now</P>", "Click |Hnote:3|hhere|hnow"},
      {"<P>a<BR/><BR/>b</P>", "a\n\nb"},
      {"<P>x <A href='a|Hforged'>y</A> z</P>", "x yz"},  // a bar in the address: plain text
      {"<P>x <A href=''>y</A> z</P>", "x z"},
  };
  // One widget takes the cases in turn, so a count of 1 also shows that the previous case's block
  // is gone. Text after a link loses its leading space: " now" comes out as "now".
  for (const Case& c : cases) {
    std::string doc = std::string("<HTML><BODY>") + c.body + "</BODY></HTML>";
    EXPECT_EQ(h->SetText(doc.c_str(), nullptr), 1) << c.body;
    ASSERT_EQ(h->m_regions.Count(), 1u) << c.body;
    EXPECT_EQ(Block(h, 0), c.block) << c.body;
  }
  EXPECT_EQ(h->m_activeButtons.Count(), 0u);
  h->SetText("<HTML><BODY><P>Click <A href='note:3'>here</A> now</P></BODY></HTML>", nullptr);
  EXPECT_EQ(h->m_activeButtons.Count(), 1u);
  // Twice: only the second text's blocks, the first's buttons back in the pool.
  h->SetText("<HTML><BODY><P>one</P><P>two</P></BODY></HTML>", nullptr);
  EXPECT_EQ(h->m_regions.Count(), 2u);
  EXPECT_EQ(h->m_activeButtons.Count(), 0u);
  // One, not two: the third case's link and the one just above used the same pooled button.
  EXPECT_EQ(h->m_freeButtons.Count(), 1u);
}

TEST_F(SimpleHTML, PlainTextAndWrongRoots) {
  CSimpleHTML* h = Make();
  CStatus status;
  EXPECT_EQ(h->SetText("just <b>text", &status), 0);
  EXPECT_EQ(Block(h, 0), "just <b>text");
  EXPECT_EQ(status.Head(), nullptr);
  // Well-formed markup under another root is also shown whole, but unlike the loose text above it
  // leaves a message.
  EXPECT_EQ(h->SetText("<P>para</P>", &status), 0);
  EXPECT_EQ(Block(h, 0), "<P>para</P>");
  ASSERT_NE(status.Head(), nullptr);
  EXPECT_STREQ(status.Head()->text, "Unknown element type: P (expected HTML)");
  CStatus other;
  h->SetText("<HTML><HEAD/><BODY><P>a</P><TABLE/></BODY></HTML>", &other);
  std::string all;
  for (const CStatus::STATUSENTRY* e = other.Head(); e; e = other.Next(e)) all += std::string(e->text) + ";";
  EXPECT_EQ(all, "Unknown element type: HEAD (expected BODY);Unknown element type: TABLE;");
}

TEST_F(SimpleHTML, TemplatesAlignAndImages) {
  CSimpleHTML* h = Make("<FontStringHeader1 font='" WIDGET_TEST_FONT
                        "'><FontHeight><AbsValue val='20'/>"
                        "</FontHeight></FontStringHeader1>");
  h->SetText(
      "<HTML><BODY><H1>big</H1><H2>body</H2><P align='CENTER'>mid</P><P>left</P>"
      "<IMG height='30'/><P>below</P></BODY></HTML>",
      nullptr);
  ASSERT_EQ(h->m_regions.Count(), 6u);
  auto* big = static_cast<CSimpleFontString*>(h->m_regions[0]);
  auto* body = static_cast<CSimpleFontString*>(h->m_regions[1]);
  EXPECT_GT(big->m_height, body->m_height);  // H2 has no font: the body template
  // Under this mask 2 is centred and 1 is left. The fourth block names no alignment and does not
  // keep the CENTER of the block before it.
  EXPECT_EQ(static_cast<CSimpleFontString*>(h->m_regions[2])->m_flags & CSimpleFontString::FLAG_JUSTIFY_H, 2u);
  EXPECT_EQ(static_cast<CSimpleFontString*>(h->m_regions[3])->m_flags & CSimpleFontString::FLAG_JUSTIFY_H, 1u);
  Update();
  auto* left = static_cast<CSimpleFontString*>(h->m_regions[3]);
  auto* below = static_cast<CSimpleFontString*>(h->m_regions[5]);
  float imageHeight = static_cast<CSimpleTexture*>(h->m_regions[4])->GetHeight();
  EXPECT_GT(imageHeight, 0.0f);
  // Update has to lay the blocks out before their rectangles are read. y grows upward, so the gap
  // between the two paragraphs is exactly the image's height.
  EXPECT_NEAR(left->m_rect.miny - below->m_rect.maxy, imageHeight, 1e-5f);
  Run("H:SetTextColor(1, 0, 0) H:SetText('<HTML><BODY><P>red</P></BODY></HTML>')");
  EXPECT_EQ(static_cast<CSimpleFontString*>(h->m_regions[0])->GetVertexColor().g, 0);
  EXPECT_TRUE(Run("H:SetText(nil) H:SetText({})"));
}

}  // namespace
