/*
 * Fills a scrolling message log from Lua and checks its ring of stored lines, the part of it on
 * display, fading, link buttons and the scroll handler. Lines are stored in m_lines, and the
 * display nodes show as many of them as fit, counted from the scroll position. Unlike layout and
 * fading, which need Update(), the displayed rows change as soon as a message is added or the log
 * is scrolled. Scrolling back halts fading until the view returns to the bottom.
 */
#include <string>

#include "CSimpleHyperlinkedFrame.h"
#include "CSimpleMessageScrollFrame.h"
#include "WidgetScript.h"
#include "WidgetTestSupport.h"

namespace {

class MessageScrollFrame : public WidgetTest {
protected:
  // A log w x h script units with a monospaced font 12 units high.
  CSimpleMessageScrollFrame* Make(int h, const char* attributes = "", const char* scripts = "") {
    // Sets up seen before the frame loads, because handlers append to it. R rounds to three
    // decimals, so values that went through float conversions can be compared as text.
    Run("seen = '' function R(v) return math.floor(v * 1000 + 0.5) / 1000 end");
    Load(std::string("<ScrollingMessageFrame name='S' ") + attributes + "><Size><AbsDimension x='300' y='" +
         std::to_string(h) +
         "'/></Size><Anchors><Anchor point='BOTTOMLEFT'><Offset><AbsDimension x='100' y='100'/></Offset>"
         "</Anchor></Anchors><FontString font='" WIDGET_TEST_FONT
         "'><FontHeight><AbsValue val='12'/>"
         "</FontHeight></FontString><Scripts>" +
         scripts + "</Scripts></ScrollingMessageFrame>");
    return static_cast<CSimpleMessageScrollFrame*>(Find("S"));
  }
  // Joins the displayed rows from top to bottom, oldest first. Node 0 is the bottom row, so the
  // loop counts down, and the signed index lets it end below 0.
  static std::string Shown(CSimpleMessageScrollFrame* s) {
    std::string rows;
    for (int32_t i = s->m_numDisplayed - 1; i >= 0; --i) rows += s->m_displayNodes[uint32_t(i)]->fontString->GetText();
    return rows;
  }
};

TEST_F(MessageScrollFrame, RingKeepsTheNewest) {
  CSimpleMessageScrollFrame* s = Make(100, "maxLines='3'");
  Run("S:AddMessage('A') S:AddMessage('B') S:AddMessage('C') S:AddMessage('D') n = S:GetNumMessages() "
      "line = S:GetCurrentLine()");
  EXPECT_EQ(Global("n"), "3");
  // A, B and C fill slots 0 to 2, and D takes over A's slot 0, which is then the current line.
  EXPECT_EQ(Global("line"), "0");
  EXPECT_EQ(Shown(s), "BCD");
}

TEST_F(MessageScrollFrame, ColoursAndIds) {
  CSimpleMessageScrollFrame* s = Make(100);
  Run("S:AddMessage('half', 1, 0, 0, 0.5) S:AddMessage('three', 1, 0, 0, 3) S:AddMessage('plain') "
      "S:AddMessage('five', 5) S:AddMessage('huge', 1, 0, 0, 1.7e7) S:AddMessage('endless', 1, 0, 0, 1e300)");
  // 0.5 * 255 = 127.5 is rounded up to 128.
  EXPECT_EQ(s->m_lines[0]->attributes.m_color.a, 128);
  EXPECT_EQ(s->m_lines[0]->id, 0);
  EXPECT_EQ(s->m_lines[1]->attributes.m_color.a, 253);  // 765, low byte
  // The fifth argument serves as both alpha and id: 3 gives the id 3, while 0.5 gives 0.
  EXPECT_EQ(s->m_lines[1]->id, 3);
  // A number straight after the text, without a full colour, is not taken as an id.
  EXPECT_EQ(s->m_lines[3]->id, 0);
  EXPECT_EQ(s->m_lines[4]->attributes.m_color.a, 192);  // 4,335,000,000, past 32 bits: low byte
  EXPECT_EQ(s->m_lines[5]->attributes.m_color.a, 0);    // cut to 1e9: 255,000,000,000, low byte
  Run("S:UpdateColorByID(3, 0, 1, 0)");
  EXPECT_EQ(s->m_lines[1]->attributes.m_color.g, 255);
  EXPECT_EQ(s->m_lines[0]->attributes.m_color.g, 0);
}

TEST_F(MessageScrollFrame, ScrollingBackStopsTheFade) {
  // Two rows fit.
  CSimpleMessageScrollFrame* s = Make(28);
  // 28 units hold two rows of 12, so five messages leave three above the view.
  Run("for i = 1, 5 do S:AddMessage('m' .. i) end");
  EXPECT_EQ(s->m_numDisplayed, 2);
  EXPECT_EQ(Shown(s), "m4m5");
  Run("S:ScrollUp() S:ScrollUp() scroll = S:GetCurrentScroll() bottom = S:AtBottom()");
  EXPECT_EQ(Global("scroll"), "2");
  EXPECT_EQ(Global("bottom"), "nil");
  EXPECT_EQ(Shown(s), "m2m3");
  // Twice the display time of 10 passes, which would fade the rows if the view were at the bottom.
  Update(20.0f);
  EXPECT_TRUE(s->m_displayNodes[0]->line->visible);  // no fading while scrolled back
  Run("S:ScrollToBottom() bottom = S:AtBottom()");
  EXPECT_EQ(Global("bottom"), "1");
  EXPECT_EQ(Shown(s), "m4m5");
  // Back at the bottom the lines get their full display time again, not what was left before
  // scrolling.
  EXPECT_FLOAT_EQ(s->m_displayNodes[0]->line->displaySecondsLeft, 10.0f);
}

TEST_F(MessageScrollFrame, PageUpMovesAllButOne) {
  CSimpleMessageScrollFrame* s = Make(54, "maxLines='20'");
  Run("for i = 1, 10 do S:AddMessage('m' .. i) end");
  // 54 units hold four rows of 12. A page is one row less, so that one line stays in view: the
  // first step goes to 3.
  ASSERT_EQ(s->m_numDisplayed, 4);
  Run("S:PageUp() scroll = S:GetCurrentScroll()");
  EXPECT_EQ(Global("scroll"), "3");
  Run("S:PageUp() S:PageUp() scroll = S:GetCurrentScroll() S:PageUp() top = S:GetCurrentScroll()");
  // With ten messages and four rows the view can go back 10 - 4 = 6, and further pages change
  // nothing.
  EXPECT_EQ(Global("scroll"), "6");  // stopped early at the top, not moved back down
  EXPECT_EQ(Global("top"), "6");
  Run("S:SetScrollFromBottom(0) scroll = S:GetCurrentScroll()");
  EXPECT_EQ(Global("scroll"), "0");
}

TEST_F(MessageScrollFrame, LinesFadeAtTheBottom) {
  CSimpleMessageScrollFrame* s = Make(100, "displayDuration='10' fadeDuration='3'");
  Run("S:AddMessage('old')");
  CSimpleMessageScrollFrame::Line* line = s->m_lines[0];
  Update(10.0f);
  Update(0.5f);
  Update(1.0f);
  // The first update uses up the display time of 10 exactly, and the next two take 1.5 of the 3
  // for fading: 255 * 0.5 = 127.5, cut to 127.
  EXPECT_EQ(line->attributes.m_color.a, 127);
  Update(2.0f);
  EXPECT_FALSE(line->visible);
  EXPECT_EQ(s->m_numDisplayed, 1);  // a faded line keeps its row
}

TEST_F(MessageScrollFrame, HyperlinkButtons) {
  CSimpleMessageScrollFrame* s = Make(100, "",
                                      "<OnHyperlinkEnter>seen = seen .. 'enter ' .. arg1 .. ';'</OnHyperlinkEnter>"
                                      "<OnHyperlinkLeave>seen = seen .. 'leave ' .. arg1 .. ';'</OnHyperlinkLeave>"
                                      "<OnHyperlinkClick>seen = seen .. 'click ' .. arg1 .. ' ' .. arg2 .. ';'"
                                      "</OnHyperlinkClick>");
  Run("S:AddMessage('get |Hitem:17|h[Stone]|h now')");
  ASSERT_EQ(s->m_activeButtons.Count(), 1u);
  CSimpleHyperlinkButton* b = s->m_activeButtons[0];
  Update();
  float x = WidgetScript_ToScript((b->m_rect.minx + b->m_rect.maxx) * 0.5f);
  float y = WidgetScript_ToScript((b->m_rect.miny + b->m_rect.maxy) * 0.5f);
  Move(x, y);
  WidgetTest::Button(true, 1, 1);
  WidgetTest::Button(false, 1, 0);
  // A press and release of the other button adds nothing to seen, so only the left one counts as a
  // click.
  WidgetTest::Button(true, 4, 4);
  WidgetTest::Button(false, 4, 0);
  Move(900, 700);
  EXPECT_EQ(Global("seen"), "enter item:17;click item:17 LeftButton;leave item:17;");
  // Empty link data is no link.
  Run("S:AddMessage('|H|h[none]|h')");
  EXPECT_EQ(s->m_activeButtons.Count(), 1u);
  // Three, one, three links: three buttons made in all.
  s->SetMaxLines(1);
  EXPECT_EQ(s->m_activeButtons.Count(), 0u);  // released with the rows they covered
  Run("S:AddMessage('|Ha:1|h[a]|h |Hb:2|h[b]|h |Hc:3|h[c]|h') S:AddMessage('|Ha:1|h[a]|h')");
  // The log holds a single line now, so each message replaces the one before. The second needs one
  // button and returns two to the pool, and the third takes them out again.
  EXPECT_EQ(s->m_freeButtons.Count(), 2u);
  Run("S:AddMessage('|Ha:1|h[a]|h |Hb:2|h[b]|h |Hc:3|h[c]|h')");
  EXPECT_EQ(s->m_activeButtons.Count(), 3u);
  EXPECT_EQ(s->m_buttonsMade, 3u);
}

TEST_F(MessageScrollFrame, WrappedMessageLeavesTheCallersText) {
  CSimpleMessageScrollFrame* s = Make(100);
  // The width has to be laid out before a message can be wrapped to it.
  Update();
  std::string text = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo";
  std::string before = text;
  int32_t n = s->AddWrappedMessage(text.c_str(), nullptr, 0);
  EXPECT_GT(n, 1);
  // Splitting must not write line ends into the buffer passed in; the rows it makes are stored as
  // separate lines, as many as the return value says.
  EXPECT_EQ(text, before);
  EXPECT_EQ(s->m_numLines, n);
}

TEST_F(MessageScrollFrame, ScrollChangedRunsWhenTheViewIsRefilled) {
  // Two rows fit; the handler logs the scroll position it sees.
  CSimpleMessageScrollFrame* s =
      Make(28, "",
           "<OnMessageScrollChanged>seen = seen .. this:GetName() .. this:GetCurrentScroll() .. ';'"
           "</OnMessageScrollChanged>");
  // The cases build on each other: every one starts from the messages and scroll position the
  // previous one left, so their order matters.
  struct Case {
    const char* code;
    const char* seen;
  } cases[] = {
      {"S:AddMessage('m1') S:AddMessage('m2') S:AddMessage('m3')", "S0;S0;S0;"},
      {"S:ScrollUp()", "S1;"},
      {"S:ScrollUp()", ""},        // already at the top: the rows are only woken
      {"S:AddMessage('m4')", ""},  // stored unseen while scrolled back
      {"S:ScrollToBottom()", "S0;"},
      {"S:ScrollToBottom()", ""},
      {"S:ScrollDown()", ""},
      {"S:SetScrollFromBottom(2)", "S2;"},
      {"S:ScrollToTop()", "S3;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Cleared before each case, so seen holds only the events of that one call.
    Run("seen = ''");
    EXPECT_TRUE(Run(c.code));
    EXPECT_EQ(Global("seen"), c.seen);
  }
  // Clearing empties the view once; an empty log has no view to refill.
  Run("seen = ''");
  s->Clear();
  EXPECT_EQ(Global("seen"), "S0;");
  Run("seen = '' S:ScrollUp() S:ScrollToTop() S:ScrollToBottom() S:SetScrollFromBottom(1)");
  EXPECT_EQ(Global("seen"), "");
}

TEST_F(MessageScrollFrame, ScrollChangedMayChangeTheLog) {
  // The handler adds to the log it reports on; the nesting ends by itself.
  CSimpleMessageScrollFrame* s =
      Make(100, "",
           "<OnMessageScrollChanged>if 4 > this:GetNumMessages() then this:AddMessage('more') end"
           "</OnMessageScrollChanged>");
  // Starts with an empty error list, so that errors[1] is nil only if the nested calls raised
  // nothing.
  Run("errors = {}");
  EXPECT_TRUE(Run("S:AddMessage('first') n = S:GetNumMessages()"));
  Run("e = tostring(errors[1])");
  EXPECT_EQ(Global("e"), "nil");
  // Adding the first message runs the handler, whose own message runs it again inside, until four
  // are stored. The comparison is written with 4 on the left because a bare less-than sign would
  // start a tag in the markup.
  EXPECT_EQ(Global("n"), "4");
  EXPECT_EQ(Shown(s), "firstmoremoremore");
  // A message added while the log is cleared is kept and shown.
  s->Clear();
  // Clearing reports an empty log, so the handler fills it with four new messages before Clear
  // returns, and "first" is gone.
  EXPECT_EQ(s->m_numLines, 4);
  EXPECT_EQ(s->m_lastLine, 4);
  EXPECT_EQ(Shown(s), "moremoremoremore");
}

TEST_F(MessageScrollFrame, LimitsAndUsage) {
  CSimpleMessageScrollFrame* s = Make(100, "maxLines='100000'");
  // A request for 100000 lines is cut to the limit instead of being refused.
  EXPECT_EQ(s->m_maxLines, CSimpleMessageScrollFrame::kMaxLines);
  Run("errors = {}");
  // The wrong argument type makes the script call fail and logs the usage text.
  EXPECT_FALSE(Run("S:SetFontHeight('x')"));
  Run("e = errors[1] or ''");
  EXPECT_NE(Global("e").find("Usage: SetFontHeight(pixelHeight)"), std::string::npos);
  Run("S:SetFontHeight(20) h = R(S:GetFontHeight())");
  EXPECT_EQ(Global("h"), "20");
  // Without a font no row has height: nothing is shown, nothing loops.
  Load(
      "<ScrollingMessageFrame name='N'><Size><AbsDimension x='300' y='100'/></Size><Anchors><Anchor "
      "point='CENTER'/></Anchors></ScrollingMessageFrame>");
  Run("for i = 1, 20 do N:AddMessage('x') end n = N:GetNumLinesDisplayed()");
  EXPECT_EQ(Global("n"), "0");
}

}  // namespace
