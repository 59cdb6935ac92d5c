/*
 * Builds an edit box from markup, changes it through C++ calls or Lua, and checks what the layout
 * makes of it: scroll position, cursor, highlight textures and the string shown. The layout runs
 * in Update(), so the tests call it between an edit and the checks on rectangles or on the view.
 * The box's OnTextChanged handler appends to the Lua global seen, which lets a test tell whether a
 * layout reported a change.
 */
#include <string>

#include "CSimpleEditBox.h"
#include "CSimpleFontString.h"
#include "CSimpleTexture.h"
#include "WidgetScript.h"
#include "WidgetTestSupport.h"

namespace {

class EditBoxLayout : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // The handler in Make concatenates onto seen, and in Lua that is an error while seen is nil,
    // so it has to be a string before a box exists.
    Run("seen = ''");
  }
  // A box 100 x 20 script units with a monospaced font 12 units high.
  CSimpleEditBox* Make(const char* attributes = "", const char* fontAttributes = "") {
    Load(std::string("<EditBox name='E' ") + attributes +
         "><Size><AbsDimension x='100' y='20'/></Size><Anchors><Anchor point='CENTER'/></Anchors>"
         "<FontString font='" WIDGET_TEST_FONT "' " +
         fontAttributes +
         "><FontHeight><AbsValue val='12'/></FontHeight></FontString>"
         "<Scripts><OnTextChanged>seen = seen .. 'changed;'</OnTextChanged></Scripts></EditBox>");
    return static_cast<CSimpleEditBox*>(Find("E"));
  }
  // The cursor's distance from the text's left edge, script units.
  double CursorX(CSimpleEditBox* box) {
    return WidgetScript_ToScript(box->m_cursor->m_rect.minx - box->m_fontString->m_rect.minx);
  }
  // The font is monospaced, so the width of one 'a' serves as the width of every column, both for
  // aiming the mouse and as a tolerance.
  double Advance(CSimpleEditBox* box) { return WidgetScript_ToScript(box->m_fontString->GetTextWidth("a", 1)); }
};

TEST_F(EditBoxLayout, ScrollsToKeepTheCursorInView) {
  CSimpleEditBox* box = Make();
  ASSERT_TRUE(box && box->m_fontString->m_font);
  box->SetText(std::string(40, 'a').c_str());
  box->MoveToEnd(false);
  Update();
  double advance = Advance(box);
  ASSERT_GT(advance, 1.0);
  EXPECT_GT(box->m_visiblePos, 0);
  // Scrolling right leaves the cursor about three quarters into the 100 unit box, at 75. The view
  // starts at a text position, not at a pixel, so the result may be off by up to one letter.
  EXPECT_NEAR(CursorX(box), 75.0, advance);
  EXPECT_TRUE(box->m_cursor->m_shown);
  // Left past the view's start: the cursor lands about a quarter in.
  int32_t start = box->m_visiblePos;
  // With the cursor on the first visible position, a single step left has to leave the view and
  // force a scroll back.
  box->m_cursorPos = start;
  box->MoveLeft(false);
  Update();
  EXPECT_LT(box->m_visiblePos, start);
  EXPECT_NEAR(CursorX(box), 25.0, advance);
}

TEST_F(EditBoxLayout, PasswordShowsAsterisksAndNeverScrolls) {
  CSimpleEditBox* box = Make("password='true'");
  box->SetText("\xC3\xA9t\xC3\xA9");
  Update();
  // The text is three letters but five bytes, as each é takes two in UTF-8. There is one asterisk
  // for each byte, not for each letter.
  EXPECT_EQ(std::string(box->m_fontString->GetText()), "*****");
  box->SetText(std::string(40, 'a').c_str());
  box->MoveToEnd(false);
  Update();
  EXPECT_EQ(box->m_visiblePos, 0);
  EXPECT_FALSE(box->m_cursor->m_shown);  // past the shown part
}

TEST_F(EditBoxLayout, AttributesAndChangedText) {
  CSimpleEditBox* box = Make("blinkSpeed='0' historyLines='-3' letters='9'", "bytes='256'");
  // Out-of-range attributes are adjusted on loading: 256 bytes is stored as 255, and -3 history
  // lines as 0.
  EXPECT_EQ(box->m_maxBytes, 255);
  EXPECT_EQ(box->m_maxLetters, 9);
  EXPECT_EQ(box->m_historyLines, 0);
  EXPECT_EQ(box->m_blinkSpeed, 0.0f);
  // Clearing seen first drops what loading the box may have logged, so the one entry comes from
  // the new insets.
  Run("seen = '' E:SetTextInsets(2, 2, 0, 0)");
  Update();
  EXPECT_EQ(Global("seen"), "changed;");  // a new layout, the same text
  Run("E:SetText('a|cffff0000b|r')");
  box->InsertChar('|');
  Run("t = E:GetText()");
  // The colour codes passed to SetText come back untouched, while the typed bar is doubled so that
  // it cannot start a code.
  EXPECT_EQ(Global("t"), "a|cffff0000b|r||");
  // The cursor never blinks with speed 0.
  box->SetFocus();
  Update(0.0f);
  bool shown = box->m_cursor->m_shown;
  for (int i = 0; i < 5; ++i) Update(1.0f);
  EXPECT_EQ(box->m_cursor->m_shown, shown);
}

TEST_F(EditBoxLayout, CursorBlinks) {
  CSimpleEditBox* box = Make("blinkSpeed='0.5'");
  box->SetFocus();
  box->SetText("ab");
  Update(0.0f);
  EXPECT_TRUE(box->m_cursor->m_shown);
  Update(0.3f);
  EXPECT_TRUE(box->m_cursor->m_shown);
  // 0.3 alone stays below the blink speed of 0.5; the second 0.3 brings the total to 0.6 and hides
  // the cursor. The next 0.6 passes the limit again and shows it.
  Update(0.3f);
  EXPECT_FALSE(box->m_cursor->m_shown);
  Update(0.6f);
  EXPECT_TRUE(box->m_cursor->m_shown);
}

TEST_F(EditBoxLayout, MultiLineGrowsAndHighlightsLines) {
  CSimpleEditBox* box = Make("multiLine='true'");
  box->SetText("one");
  Update();
  float oneLine = box->GetHeight();
  box->SetText("one\ntwo\nthree");
  Update();
  // m_lines holds one entry more than the three lines of text.
  ASSERT_EQ(box->m_lines.Count(), 4u);
  EXPECT_NEAR(box->GetHeight(), 3.0f * oneLine, oneLine * 0.05f);
  // The lines start at offsets 0, 4 and 8. Range 1 to 6 touches the first two, range 1 to 10 also
  // reaches "three" and so covers all of "two", which needs the middle texture.
  box->HighlightText(1, 6);  // two lines: no middle texture
  Update();
  EXPECT_TRUE(box->m_highlight[0]->m_shown);
  EXPECT_FALSE(box->m_highlight[1]->m_shown);
  EXPECT_TRUE(box->m_highlight[2]->m_shown);
  box->HighlightText(1, 10);
  Update();
  EXPECT_TRUE(box->m_highlight[1]->m_shown);
  // Line moves keep the column.
  box->m_cursorPos = 5;  // "t|wo"
  // Offset 5 is column 1 of the line starting at 4. Down gives 8 + 1 = 9, and two moves up give 5
  // and then 0 + 1 = 1.
  box->MoveLineDown(false);
  EXPECT_EQ(box->m_cursorPos, 9);
  box->MoveLineUp(false);
  box->MoveLineUp(false);
  EXPECT_EQ(box->m_cursorPos, 1);
}

TEST_F(EditBoxLayout, MouseSelectsText) {
  CSimpleEditBox* box = Make("autoFocus='false'");
  box->SetText("abcdefgh");
  Update();
  // The press below must be what gives the box its focus, so nothing may hold it yet.
  ASSERT_EQ(CSimpleEditBox::s_focus, nullptr);
  double advance = Advance(box);
  double left = WidgetScript_ToScript(box->m_fontString->m_rect.minx);
  double y = WidgetScript_ToScript((box->m_rect.miny + box->m_rect.maxy) * 0.5f);
  // 2.2 letters from the left edge lies just past the boundary before 'c', which gives position 2.
  // Dragging to 5.2 gives 5, and the selection runs between the two.
  Move(float(left + advance * 2.2), float(y));
  Button(true, 1, 1);
  EXPECT_EQ(CSimpleEditBox::s_focus, box);
  EXPECT_EQ(box->m_cursorPos, 2);
  Move(float(left + advance * 5.2), float(y));
  Button(false, 1, 0);
  EXPECT_EQ(box->m_highlightLeft, 2);
  EXPECT_EQ(box->m_highlightRight, 5);
  EXPECT_EQ(box->m_cursorPos, 5);
}

TEST_F(EditBoxLayout, MaxBytesWithTextShown) {
  CSimpleEditBox* box = Make();
  box->SetText("abcdef");
  Update();
  EXPECT_TRUE(Run("E:SetMaxBytes(3)"));
  // The new limit empties the shown string at once; the next layout fills it again.
  EXPECT_EQ(std::string(box->m_fontString->GetText()), "");
  Update();
  // Shown again within the new capacity; the box's own text is trimmed at the next edit.
  EXPECT_EQ(std::string(box->m_fontString->GetText()), "abc");
  EXPECT_EQ(std::string(box->GetText()), "abcdef");
  box->InsertChar('x');
  Update();
  // The insertion applies the limit of 3 to the whole text, so the typed 'x' is cut off along with
  // "def".
  EXPECT_EQ(std::string(box->GetText()), "abc");
  Run("E:SetMaxBytes(0)");
  box->SetText("abcdef");
  Update();
  // Six letters are shown again, so a limit of 0 means no limit.
  EXPECT_EQ(std::string(box->m_fontString->GetText()), "abcdef");
}

TEST_F(EditBoxLayout, InsetsWiderThanTheBoxSkipTheLayout) {
  CSimpleEditBox* box = Make();
  // The insets take 160 of the 100 units, which leaves no width to lay text out in.
  Run("E:SetTextInsets(80, 80, 0, 0) E:SetText('abc')");
  Update();
  EXPECT_TRUE(box->m_dirtyFlags & CSimpleEditBox::DIRTY_TEXT);  // kept for a later update
  Run("E:SetTextInsets(0, 0, 0, 0)");
  Update();
  EXPECT_EQ(std::string(box->m_fontString->GetText()), "abc");
}

}  // namespace
