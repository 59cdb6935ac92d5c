// Hyperlink buttons of the simple HTML frame, driven through the root: the pointer
// over a link's button, clicks, the pool, the handlers and their placement.
#include <cstring>
#include <string>

#include "Base/ScreenUnits.h"
#include "CSimpleHTML.h"
#include "CSimpleHyperlinkedFrame.h"
#include "Gx/Font/GxuFont.h"
#include "WidgetScript.h"
#include "WidgetTestSupport.h"

namespace {

// Fixture for HTML frames with links. Handlers write to Lua globals, mostly seen, and the tests
// read those back after moving the pointer or pressing a button.
class Hyperlink : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Run("seen = ''");
  }
  // The Scripts element is left out when no handlers are given. A second frame in the same test
  // needs its own name, because Find looks frames up by name.
  CSimpleHTML* Make(const std::string& scripts = "", const char* name = "H") {
    Load(std::string("<SimpleHTML name='") + name +
         "'><Size><AbsDimension x='400' y='300'/></Size><Anchors><Anchor point='CENTER'/></Anchors>"
         "<FontString font='" WIDGET_TEST_FONT "'><FontHeight><AbsValue val='12'/></FontHeight></FontString>" +
         (scripts.empty() ? "" : "<Scripts>" + scripts + "</Scripts>") + "</SimpleHTML>");
    return static_cast<CSimpleHTML*>(Find(name));
  }
  // Each handler appends its event, so the final string shows the order of events as well as their
  // arguments: arg1 is the link data and, for a click, arg2 is the mouse button.
  CSimpleHTML* MakeWithHandlers() {
    return Make(
        "<OnHyperlinkEnter>seen = seen .. 'enter ' .. arg1 .. ';'</OnHyperlinkEnter>"
        "<OnHyperlinkLeave>seen = seen .. 'leave ' .. arg1 .. ';'</OnHyperlinkLeave>"
        "<OnHyperlinkClick>seen = seen .. 'click ' .. arg1 .. ' ' .. arg2 .. ';'</OnHyperlinkClick>");
  }
  // Aims at the centre of the region's current rectangle, so the layout must be up to date: call
  // Update() after setting text and before this.
  void PointAt(CLayoutFrame* region) {
    Move(WidgetScript_ToScript((region->m_rect.minx + region->m_rect.maxx) * 0.5f),
         WidgetScript_ToScript((region->m_rect.miny + region->m_rect.maxy) * 0.5f));
  }
  void Press(uint32_t button) {
    WidgetTest::Button(true, button, button);
    WidgetTest::Button(false, button, 0);
  }
  // Gives the number of logged script errors as a string, since Global returns text; "0" means
  // that no handler failed.
  std::string Errors() {
    Run("count = table.getn(errors)");
    return Global("count");
  }
};

TEST_F(Hyperlink, EnterClickAndLeaveCarryTheLinkData) {
  CSimpleHTML* h = MakeWithHandlers();
  EXPECT_EQ(h->SetText("take |Hitem:17|h[Stone]|h now", nullptr), 0);
  ASSERT_EQ(h->m_activeButtons.Count(), 1u);
  CSimpleHyperlinkButton* b = h->m_activeButtons[0];
  EXPECT_STREQ(b->m_link, "item:17");
  Update();
  PointAt(b);
  Press(1);
  // Moves the pointer off the link, which is what runs the leave handler.
  Move(900, 700);
  EXPECT_EQ(Global("seen"), "enter item:17;click item:17 LeftButton;leave item:17;");
  // The button clicks on left releases only: a right click runs nothing.
  Run("seen = ''");
  PointAt(b);
  Press(4);
  EXPECT_EQ(Global("seen"), "enter item:17;");
}

TEST_F(Hyperlink, ButtonLiesOverTheVisibleText) {
  CSimpleHTML* h = Make();
  // Link text at the start, in the middle of the line, and centred (the body font
  // is also centred vertically in its block).
  struct Case {
    // before is the text left of the link, used to work out where the button must start. Null
    // marks the centred case, where the midpoints are compared instead.
    const char* html;
    const char* before;
  } cases[] = {{"<HTML><BODY><P><A href='q:1'>[ab]</A> tail</P></BODY></HTML>", ""},
               {"<HTML><BODY><P>xy <A href='q:1'>[ab]</A> tail</P></BODY></HTML>", "xy "},
               {"<HTML><BODY><P align='CENTER'><A href='q:1'>[ab]</A></P></BODY></HTML>", nullptr}};
  for (const Case& c : cases) {
    h->SetText(c.html, nullptr);
    Update();
    ASSERT_EQ(h->m_activeButtons.Count(), 1u) << c.html;
    auto* text = static_cast<CSimpleFontString*>(h->m_regions[0]);
    const CRect& t = text->m_rect;
    const CRect& r = h->m_activeButtons[0]->m_rect;
    // GetTextWidth measures without the layout scale while rectangles include it, so each width is
    // multiplied by it before comparing.
    float s = text->m_layoutScale;
    const float tolerance = 0.6f / 768.0f;  // within a pixel of a 768-line screen
    EXPECT_NEAR(r.maxx - r.minx, text->GetTextWidth("[ab]", 4) * s, tolerance) << c.html;
    EXPECT_NEAR(r.maxy, t.maxy, tolerance) << c.html;
    EXPECT_NEAR(r.maxy - r.miny, t.maxy - t.miny, tolerance) << c.html;
    if (c.before) {
      // An empty prefix is taken as 0 without asking the font to measure it.
      float left = *c.before ? text->GetTextWidth(c.before, uint32_t(strlen(c.before))) * s : 0.0f;
      EXPECT_NEAR(r.minx - t.minx, left, tolerance) << c.html;
    } else {
      EXPECT_NEAR((r.minx + r.maxx) / 2.0f, (t.minx + t.maxx) / 2.0f, tolerance) << c.html;
    }
  }
}

TEST_F(Hyperlink, EmptyLinkDataAndNoHandler) {
  CSimpleHTML* h = Make();
  h->SetText("|H|h[none]|h", nullptr);
  // A link without data gets no button, although its visible text is there.
  EXPECT_EQ(h->m_activeButtons.Count(), 0u);
  // Without handlers pointing and clicking do nothing, and nothing fails.
  h->SetText("|Hq:2|h[link]|h", nullptr);
  ASSERT_EQ(h->m_activeButtons.Count(), 1u);
  Update();
  PointAt(h->m_activeButtons[0]);
  Press(1);
  Move(900, 700);
  EXPECT_EQ(Errors(), "0");
}

TEST_F(Hyperlink, EmptyLinkRecordCopiesNothing) {
  CSimpleHTML* h = Make();
  h->SetText("|Hq:2|h[link]|h", nullptr);
  Update();
  auto* text = static_cast<CSimpleFontString*>(h->m_regions[0]);
  CSimpleHyperlinkButton* b = h->m_activeButtons[0];
  GXUFONTHYPERLINKINFO empty{0.0f, 0.0f, 0.0f, 0.0f, nullptr, 0};
  // The button already holds "q:2". A record with a null pointer and zero length must replace that
  // with an empty string, not leave the old data or a null behind.
  b->SetHyperlink(text, &empty);
  EXPECT_STREQ(b->m_link, "");
}

TEST_F(Hyperlink, ButtonsArePooled) {
  CSimpleHTML* h = Make();
  h->SetText("|Ha|h[1]|h |Hb|h[2]|h |Hc|h[3]|h", nullptr);
  EXPECT_EQ(h->m_activeButtons.Count(), 3u);
  CSimpleHyperlinkButton* first = h->m_activeButtons[0];
  h->SetText("|Hd|h[4]|h", nullptr);
  EXPECT_EQ(h->m_activeButtons.Count(), 1u);
  // Going from three links to one hides the two spare buttons and keeps them for later texts
  // instead of deleting them.
  EXPECT_EQ(h->m_freeButtons.Count(), 2u);
  EXPECT_FALSE(h->m_freeButtons[0]->m_visible);
  h->SetText("|He|h[5]|h |Hf|h[6]|h |Hg|h[7]|h", nullptr);
  EXPECT_EQ(h->m_activeButtons.Count(), 3u);
  EXPECT_EQ(h->m_freeButtons.Count(), 0u);
  // The three texts need 3 + 1 + 3 = 7 buttons in turn, yet only three were ever made.
  EXPECT_EQ(h->m_buttonsMade, 3u);
  bool reused = false;
  // The order in which the pool hands buttons out is not fixed here, only that the first one is
  // among those in use again.
  for (uint32_t i = 0; i < 3; ++i) reused |= h->m_activeButtons[i] == first;
  EXPECT_TRUE(reused);
  EXPECT_STREQ(h->m_activeButtons[0]->m_link, "e");
}

TEST_F(Hyperlink, LaterHandlerElementWinsAndAnEmptyOneClears) {
  CSimpleHTML* h = Make(
      "<OnHyperlinkEnter>seen = 'first'</OnHyperlinkEnter>"
      "<OnHyperlinkEnter>seen = 'second ' .. arg1</OnHyperlinkEnter>");
  h->SetText("|Hq:3|h[x]|h", nullptr);
  Update();
  PointAt(h->m_activeButtons[0]);
  EXPECT_EQ(Global("seen"), "second q:3");
  // The second element has no body and removes the handler set by the first, leaving the reference
  // at 0.
  CSimpleHTML* cleared = Make("<OnHyperlinkLeave>seen = 'x'</OnHyperlinkLeave><OnHyperlinkLeave/>", "H2");
  EXPECT_EQ(cleared->m_onHyperlinkLeave, 0);
}

TEST_F(Hyperlink, ClickHandlerReplacingTheText) {
  // The handler replaces the text while the click on one of its buttons is still being handled, so
  // that button is released and may be used again before the click returns.
  CSimpleHTML* h = Make(
      "<OnHyperlinkClick>this:SetText('|Hnext:' .. arg1 .. '|h[n]|h') seen = seen .. arg1 .. ';'"
      "</OnHyperlinkClick>");
  h->SetText("|Hq:4|h[x]|h", nullptr);
  Update();
  PointAt(h->m_activeButtons[0]);
  Press(1);
  EXPECT_EQ(Global("seen"), "q:4;");
  ASSERT_EQ(h->m_activeButtons.Count(), 1u);
  // arg1 was still "q:4" when the new link was built from it, so reusing the button did not
  // disturb the data of the running click.
  EXPECT_STREQ(h->m_activeButtons[0]->m_link, "next:q:4");
  EXPECT_EQ(h->m_regions.Count(), 1u);
  EXPECT_EQ(Errors(), "0");
}

TEST_F(Hyperlink, TextSetWhileTheContentIsBuiltIsRefused) {
  // Hiding the button under the pointer runs the leave handler in the middle of
  // the next SetText: its own SetText must not build content inside that one.
  CSimpleHTML* h = Make("<OnHyperlinkLeave>inner = this:SetText('|Hz:1|h[inner]|h') or 'none'</OnHyperlinkLeave>");
  h->SetText("|Hq:5|h[x]|h", nullptr);
  Update();
  // The pointer has to rest on the link first; otherwise hiding its button would run no leave
  // handler and the nested call would not happen.
  PointAt(h->m_activeButtons[0]);
  EXPECT_TRUE(Run("H:SetText('<HTML><BODY><P>outer</P></BODY></HTML>')"));
  // Content built by the inner call would show up as a second region or as an active button for
  // its link.
  ASSERT_EQ(h->m_regions.Count(), 1u);
  EXPECT_EQ(std::string(static_cast<CSimpleFontString*>(h->m_regions[0])->GetText()), "outer");
  EXPECT_EQ(h->m_activeButtons.Count(), 0u);
  EXPECT_EQ(Errors(), "0");
}

TEST_F(Hyperlink, TextSetWhileTheFrameIsDestroyedIsRefused) {
  // The same handler while the frame goes away: nothing may be built in it then.
  CSimpleHTML* h =
      Make("<OnHyperlinkLeave>calls = (calls or 0) + 1 this:SetText('|Hz:1|h[late]|h')</OnHyperlinkLeave>");
  h->SetText("|Hq:6|h[x]|h", nullptr);
  Update();
  PointAt(h->m_activeButtons[0]);
  // Deleting the frame hides the button under the pointer and so runs the leave handler, exactly
  // once. From here on h is gone, and the results are read from Lua globals only.
  delete h;
  EXPECT_EQ(Global("calls"), "1");
  EXPECT_EQ(Errors(), "0");
}

}  // namespace
