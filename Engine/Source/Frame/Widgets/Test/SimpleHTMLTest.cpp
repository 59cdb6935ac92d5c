#include <string>

#include "CSimpleHTML.h"
#include "CSimpleTexture.h"
#include "WidgetScript.h"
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
  // The texts of the content's font strings ("<img>" for images), "#" between blocks.
  static std::string Blocks(CSimpleHTML* h) {
    std::string out;
    for (uint32_t i = 0; i < h->m_regions.Count(); ++i) {
      if (i) out += "#";
      auto* text = dynamic_cast<CSimpleFontString*>(h->m_regions[i]);
      out += text ? (text->GetText() ? text->GetText() : "") : "<img>";
    }
    return out;
  }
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
  EXPECT_EQ(h->m_freeButtons.Count(), 1u);
}

TEST_F(SimpleHTML, PlainTextAndWrongRoots) {
  CSimpleHTML* h = Make();
  CStatus status;
  EXPECT_EQ(h->SetText("just <b>text", &status), 0);
  EXPECT_EQ(Block(h, 0), "just <b>text");
  EXPECT_EQ(status.Head(), nullptr);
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
  EXPECT_EQ(static_cast<CSimpleFontString*>(h->m_regions[2])->m_flags & CSimpleFontString::FLAG_JUSTIFY_H, 2u);
  EXPECT_EQ(static_cast<CSimpleFontString*>(h->m_regions[3])->m_flags & CSimpleFontString::FLAG_JUSTIFY_H, 1u);
  Update();
  auto* left = static_cast<CSimpleFontString*>(h->m_regions[3]);
  auto* below = static_cast<CSimpleFontString*>(h->m_regions[5]);
  float imageHeight = static_cast<CSimpleTexture*>(h->m_regions[4])->GetHeight();
  EXPECT_GT(imageHeight, 0.0f);
  EXPECT_NEAR(left->m_rect.miny - below->m_rect.maxy, imageHeight, 1e-5f);
  Run("H:SetTextColor(1, 0, 0) H:SetText('<HTML><BODY><P>red</P></BODY></HTML>')");
  EXPECT_EQ(static_cast<CSimpleFontString*>(h->m_regions[0])->GetVertexColor().g, 0);
}

TEST_F(SimpleHTML, MoreParagraphsAndMalformedContent) {
  CSimpleHTML* h = Make();
  struct Case {
    const char* text;
    int result;
    const char* blocks;
    const char* messages;
  } cases[] = {
      {"<HTML><BODY><P>a<BR/><A href='x'>l</A>b</P></BODY></HTML>", 1, "a\n|Hx|hl|hb", ""},
      {"<HTML><BODY><P>no <A href=''>link</A> <A href='y'></A>text</P></BODY></HTML>", 1, "no text", ""},
      {"<HTML><BODY><P>end <A href='z'>here</A></P></BODY></HTML>", 1, "end|Hz|hhere|h", ""},
      {"<HTML><BODY><P>x</P><BR/><H1>y</H1></BODY></HTML>", 1, "x#\n#y", ""},
      {"<HTML><BODY><P></P></BODY></HTML>", 1, "", ""},
      {"<HTML><BODY><P>a<B>b</B>c</P></BODY></HTML>", 1, "a c", "1:Unknown element type: B;"},
      {"<HTML><BODY><TABLE><P>b</P></TABLE><P>a</P></BODY></HTML>", 1, "a", "1:Unknown element type: TABLE;"},
      {"not <xml", 0, "not <xml", ""},
      {"", 0, "", ""},
  };
  for (const Case& c : cases) {
    m_status.Clear();
    EXPECT_EQ(h->SetText(c.text, &m_status), c.result) << c.text;
    EXPECT_EQ(Blocks(h), c.blocks) << c.text;
    EXPECT_EQ(Messages(), c.messages) << c.text;
  }
}

TEST_F(SimpleHTML, ImagesStackBelowTextOnly) {
  WriteTga("Interface\\pic.tga", 8, 16);
  CSimpleHTML* h = Make();
  h->SetText(
      "<HTML><BODY><IMG src='Interface\\pic.tga' width='32' height='16'/><IMG height='10' width='4' align='RIGHT'/>"
      "<P align='RIGHT'>after</P><IMG height='24'/><IMG height='6' width='4' align='CENTER'/><P>lower</P>"
      "<IMG align='TOP' width='4' height='5'/></BODY></HTML>",
      nullptr);
  EXPECT_EQ(Blocks(h), "<img>#<img>#after#<img>#<img>#lower#<img>");
  Update();
  CRect frame = h->m_rect, img = h->m_regions[0]->m_rect, right = h->m_regions[1]->m_rect;
  CRect text = h->m_regions[2]->m_rect, centre = h->m_regions[4]->m_rect, lower = h->m_regions[5]->m_rect;
  // Images before any text anchor to the frame's top and overlap; the first text
  // block starts at the frame's top too.
  EXPECT_FLOAT_EQ(img.maxy, frame.maxy);
  EXPECT_FLOAT_EQ(img.minx, frame.minx);
  EXPECT_NEAR(img.maxy - img.miny, WidgetScript_ToLayout(16.0f), 1e-6f);
  EXPECT_FLOAT_EQ(right.maxx, frame.maxx);
  EXPECT_FLOAT_EQ(right.maxy, frame.maxy);
  EXPECT_FLOAT_EQ(text.maxy, frame.maxy);
  EXPECT_EQ(static_cast<CSimpleFontString*>(h->m_regions[2])->m_flags & CSimpleFontString::FLAG_JUSTIFY_H, 4u);
  EXPECT_FLOAT_EQ(static_cast<CSimpleFontString*>(h->m_regions[2])->GetWidth(), h->GetWidth());
  // After a text block the images push the next block down by their heights.
  EXPECT_NEAR(text.miny - lower.maxy, WidgetScript_ToLayout(30.0f), 1e-5f);
  EXPECT_NEAR((centre.minx + centre.maxx) / 2.0f, (frame.minx + frame.maxx) / 2.0f, 1e-5f);
  // An alignment other than left, centre or right leaves the image unanchored.
  CRect unanchored;
  EXPECT_FALSE(h->m_regions[6]->GetRect(&unanchored));
}

TEST_F(SimpleHTML, SharedStatusHoldsOnlyTheLastText) {
  CSimpleHTML* h = Make();
  for (int i = 0; i < 3; ++i) h->SetText("<HTML><BODY><B/><I/></BODY></HTML>", nullptr);
  uint32_t n = 0;
  CStatus* shared = CSimpleHTML::SharedStatus();
  for (const CStatus::STATUSENTRY* e = shared->Head(); e; e = shared->Next(e)) ++n;
  EXPECT_EQ(n, 2u);
}

TEST_F(SimpleHTML, ImageSizesAndPaths) {
  WriteTga("Interface\\pic.tga", 8, 16);
  WriteTga("Art\\pic.tga", 8, 16);
  CSimpleHTML* h = Make();
  // The gap an image leaves between the text blocks around it.
  auto gap = [&](const char* img) {
    h->SetText((std::string("<HTML><BODY><P>a</P>") + img + "<P>b</P></BODY></HTML>").c_str(), nullptr);
    Update();
    return static_cast<CLayoutFrame*>(h->m_regions[0])->m_rect.miny - h->m_lastTextRegion->m_rect.maxy;
  };
  // Negative or non-finite sizes count as 0: nothing moves up or turns NaN.
  for (const char* img : {"<IMG height='-30' width='-5'/>", "<IMG height='nan' width='inf'/>", "<IMG height='1e999'/>",
                          "<IMG height='0'/>"}) {
    EXPECT_EQ(gap(img), 0.0f) << img;
    EXPECT_EQ(static_cast<CSimpleTexture*>(h->m_regions[1])->GetWidth(), 0.0f) << img;
  }
  EXPECT_NEAR(gap("<IMG height='30'/>"), WidgetScript_ToLayout(30.0f), 1e-5f);
  // Without a height the file's own: read from the interface folder only.
  EXPECT_NEAR(gap("<IMG src='Interface\\pic.tga'/>"), WidgetScript_ToLayout(16.0f), 1e-5f);
  EXPECT_EQ(gap("<IMG src='Art\\pic.tga'/>"), 0.0f);
  EXPECT_EQ(gap("<IMG src='Interface\\..\\Art\\pic.tga'/>"), 0.0f);
}

TEST_F(SimpleHTML, FileAttributeStaysInTheInterfaceFolder) {
  std::string page = "<HTML><BODY><H1>from file</H1></BODY></HTML>";
  Write("Interface\\page.html", page);
  Write("Art\\page.html", page);
  Load(
      "<SimpleHTML name='A' file='Interface\\page.html'/><SimpleHTML name='B' file='Interface\\none.html'/>"
      "<SimpleHTML name='C' file='Art\\page.html'/>");
  EXPECT_EQ(Blocks(static_cast<CSimpleHTML*>(Find("A"))), "from file");
  EXPECT_EQ(static_cast<CSimpleHTML*>(Find("B"))->m_regions.Count(), 0u);
  EXPECT_EQ(static_cast<CSimpleHTML*>(Find("C"))->m_regions.Count(), 0u);
  EXPECT_NE(Messages().find("Invalid HTML file path: Art\\page.html"), std::string::npos) << Messages();
}

TEST_F(SimpleHTML, ScriptArguments) {
  CSimpleHTML* h = Make();
  EXPECT_TRUE(Run("H:SetText('<HTML><BODY><P>s</P></BODY></HTML>')"));
  // A text is required; a wrong object or call is refused; nothing changes.
  Load("<Frame name='Plain'/>");
  for (const char* bad : {"H:SetText()", "H:SetText(nil)", "H:SetText({})", "H.SetText('x')",
                          "H.SetText(Plain, '<HTML><BODY><P>no</P></BODY></HTML>')", "H.SetTextColor({}, 1, 1, 1)"}) {
    EXPECT_FALSE(Run(bad)) << bad;
    EXPECT_EQ(Blocks(h), "s") << bad;
  }
  struct Case {
    const char* args;
    uint32_t argb;
  } cases[] = {{"1, 0, 0", 0xFFFF0000u},       {"0, 0.5, 1, 0.5", 0x800080FFu},
               {"-1, 'x', 0, 0", 0x00000000u}, {"0.2, 0.2, 0.2, nil", 0xFF333333u},
               {"0/0, 2, 0", 0xFF00FE00u},     {"1e300, 0, 0", 0xFFFF0000u}};
  for (const Case& c : cases) {
    EXPECT_TRUE(Run(std::string("H:SetTextColor(") + c.args + ")")) << c.args;
    for (const CSimpleFontStringAttributes& font : h->m_fonts) {
      CImVector v = font.m_color;
      EXPECT_EQ((uint32_t(v.a) << 24) | (uint32_t(v.r) << 16) | (uint32_t(v.g) << 8) | v.b, c.argb) << c.args;
    }
  }  // The block already shown keeps its colour.
  CImVector shown = static_cast<CSimpleFontString*>(h->m_regions[0])->GetVertexColor();
  EXPECT_EQ(shown.r, 255);
  EXPECT_EQ(shown.g, 255);
}

}  // namespace
