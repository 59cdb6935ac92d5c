/*
 * Adds messages to a message frame from Lua and checks which row each one gets, how it fades and
 * what happens when it needs several rows. New messages wait in a pending list until Update()
 * moves them into rows, so rows are read after an update. The number of rows follows from the
 * frame and font heights; without a font there are none and messages stay pending.
 */
#include <string>

#include "CSimpleMessageFrame.h"
#include "WidgetTestSupport.h"

namespace {

class MessageFrame : public WidgetTest {
protected:
  // A frame w x h script units with a monospaced font 12 units high.
  CSimpleMessageFrame* Make(int w, int h, const char* attributes = "") {
    Load(std::string("<MessageFrame name='M' ") + attributes + "><Size><AbsDimension x='" + std::to_string(w) +
         "' y='" + std::to_string(h) +
         "'/></Size><Anchors><Anchor point='CENTER'/></Anchors>"
         "<FontString font='" WIDGET_TEST_FONT
         "'><FontHeight><AbsValue val='12'/></FontHeight></FontString>"
         "</MessageFrame>");
    return static_cast<CSimpleMessageFrame*>(Find("M"));
  }
  // Gives the text in one row, or "-" for a hidden one, so that several rows can be compared as
  // one string. A message of several rows appears once, with its whole text.
  static std::string Row(CSimpleMessageFrame* m, uint32_t row) {
    CSimpleMessageFrame::LineNode* node = m->m_lines[row].node;
    return node->isVisible ? node->fontString->GetText() : "-";
  }
};

TEST_F(MessageFrame, RowsInBottomAndTopMode) {
  CSimpleMessageFrame* m = Make(300, 64);
  // 64 units hold five rows of 12, with 4 units left over.
  ASSERT_EQ(m->m_rows, 5u);
  Run("M:AddMessage('A') M:AddMessage('B') M:AddMessage('C')");
  EXPECT_EQ(Row(m, 0), "-");  // placed at the next update
  Update();
  EXPECT_EQ(Row(m, 0) + Row(m, 1) + Row(m, 2) + Row(m, 3), "CBA-");
  // Row 0 is the bottom row.
  EXPECT_GT(m->m_lines[0].y, m->m_lines[1].y);
  Run("M:AddMessage('D') M:AddMessage('E') M:AddMessage('F')");
  Update();
  // Six messages for five rows: F is in row 0, B in row 4, and A has been pushed out.
  EXPECT_EQ(Row(m, 4), "B");
  EXPECT_EQ(m->m_numVisible, 5u);

  Load(
      "<MessageFrame name='T' insertMode='TOP'><Size><AbsDimension x='300' y='64'/></Size>"
      "<Anchors><Anchor point='CENTER'/></Anchors><FontString font='" WIDGET_TEST_FONT
      "'><FontHeight>"
      "<AbsValue val='12'/></FontHeight></FontString></MessageFrame>");
  auto* t = static_cast<CSimpleMessageFrame*>(Find("T"));
  Run("T:AddMessage('A') T:AddMessage('TOP')");
  Update();
  EXPECT_EQ(Row(t, 0), "TOP");
  // y counts downwards from the top edge, so the first row in top mode is at 0.
  EXPECT_FLOAT_EQ(t->m_lines[0].y, 0.0f);
}

TEST_F(MessageFrame, HoldThenFade) {
  CSimpleMessageFrame* m = Make(300, 64);
  Run("M:AddMessage('fades', 1, 1, 0, 1, 5) M:AddMessage('stays', 1, 1, 0) M:AddMessage('kept', 1, 1, 0, 1, 5, 1)"
      " M:AddMessage('white', 'x', 1, 0, 1, 5)");
  // Places the messages without letting time pass, so the hold time starts in full.
  Update(0.0f);
  CSimpleMessageFrame::LineNode* fades = m->m_lines[3].node;
  EXPECT_EQ(std::string(fades->fontString->GetText()), "fades");
  EXPECT_EQ(fades->colour.r, 255);
  EXPECT_EQ(fades->colour.g, 255);
  EXPECT_EQ(fades->colour.b, 0);
  Update(5.0f);
  // The sixth argument holds the message for 5, and at exactly 5 it is still opaque. 1.5 later
  // half of the fade of 3 is over: 255 * 0.5 = 127.5, cut to 127.
  EXPECT_EQ(fades->colour.a, 255);
  Update(1.5f);
  EXPECT_EQ(fades->colour.a, 127);
  Update(2.0f);
  EXPECT_FALSE(fades->isVisible);
  EXPECT_EQ(Row(m, 0) + Row(m, 1) + Row(m, 2), "whitekeptstays");
  EXPECT_TRUE(m->m_lines[0].node->noFade);  // no colour: the later arguments do not count
}

TEST_F(MessageFrame, LongMessagesTakeSeveralRows) {
  CSimpleMessageFrame* m = Make(50, 64);
  Run("M:AddMessage('A') M:AddMessage('aaaaa bbbbb ccccc')");
  Update();
  // The message covers rows 0 to 2 and its text is kept in the topmost, row 2. A moves up to row
  // 3.
  EXPECT_EQ(Row(m, 0) + Row(m, 1) + Row(m, 2) + Row(m, 3), "--aaaaa bbbbb cccccA");
  // Three rows: the message takes only its own.
  CSimpleMessageFrame* small = m;
  Run("M:SetHeight(40)");
  Update();
  // 40 units hold three rows of 12.
  ASSERT_EQ(small->m_rows, 3u);
  EXPECT_LE(small->m_numVisible, 3u);
  Run("M:AddMessage('aaaaa bbbbb ccccc')");
  Update();
  EXPECT_EQ(Row(m, 0), "aaaaa bbbbb ccccc");
}

TEST_F(MessageFrame, NoRowsWithoutAFont) {
  Load(
      "<MessageFrame name='N'><Size><AbsDimension x='300' y='64'/></Size><Anchors><Anchor point='CENTER'/>"
      "</Anchors></MessageFrame>");
  auto* n = static_cast<CSimpleMessageFrame*>(Find("N"));
  EXPECT_EQ(n->m_rows, 0u);
  for (int i = 0; i < 1500; ++i) Run("N:AddMessage('x' .. " + std::to_string(i) + ")");
  Update();
  ASSERT_EQ(n->m_pending.Count(), CSimpleMessageFrame::kMaxPending);  // the newest wait
  // Of x0 to x1499 the 500 oldest were dropped, so the list starts at x500 and holds 1000.
  EXPECT_EQ(std::string(n->m_pending[0].text), "x500");
}

}  // namespace
