/*
 * Drives edit boxes with simulated keys, characters, clipboard text and input-method events, and
 * checks text, cursor, focus and handlers. The boxes come from XML whose handlers append to the
 * Lua string seen, so one comparison covers which handlers ran and in which order; tests clear it
 * before the step they measure. Key and Char answer 0 when the input was taken and 1 when it was
 * left to other frames. Typing is reported as a change by the next Update, not at once. The boxes
 * share one focus, CSimpleEditBox::s_focus, so loading, showing or hiding a box can move it.
 */
#include <string>

#include "CSimpleEditBox.h"
#include "Evt/EvtApi.h"
#include "SUni.h"
#include "SimpleInputEvents.h"
#include "TestListener.h"
#include "WidgetTestSupport.h"

namespace {

// The values count up from 512, so the order matters: ENTER is 513 and END is 523. A name inserted
// in the middle would shift the ones after it.
enum : uint32_t { ESCAPE = 512, ENTER, BACKSPACE, TAB, LEFT, UP, RIGHT, DOWN, INSERT, DELETE, HOME, END };
const uint32_t kCtrl = KEY_META_CTRL, kShift = KEY_META_SHIFT, kAlt = KEY_META_ALT;

class EditBoxInput : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Run("seen = ''");
  }
  static std::string Box(const char* name, const char* attributes = "") {
    // Handlers that concern focus also write the box's name, which tells two boxes apart when the
    // focus passes between them.
    return std::string("<EditBox name='") + name + "' " + attributes +
           "><Size><AbsDimension x='100' y='20'/></Size><Anchors><Anchor point='BOTTOMLEFT'/></Anchors><Scripts>"
           "<OnChar>seen = seen .. 'c[' .. arg1 .. ']'</OnChar>"
           "<OnSpacePressed>seen = seen .. 'space;'</OnSpacePressed>"
           "<OnEnterPressed>seen = seen .. 'enter;'</OnEnterPressed>"
           "<OnEscapePressed>seen = seen .. 'escape;'</OnEscapePressed>"
           "<OnTabPressed>seen = seen .. 'tab;'</OnTabPressed>"
           "<OnTextSet>seen = seen .. 'set;'</OnTextSet>"
           "<OnTextChanged>seen = seen .. 'changed;'</OnTextChanged>"
           "<OnEditFocusGained>seen = seen .. 'gained' .. this:GetName() .. ';'</OnEditFocusGained>"
           "<OnEditFocusLost>seen = seen .. 'lost' .. this:GetName() .. ';'</OnEditFocusLost>"
           "</Scripts></EditBox>";
  }
  CSimpleEditBox* Edit(const char* name) { return static_cast<CSimpleEditBox*>(Find(name)); }
};

TEST_F(EditBoxInput, TypedTextWithLimits) {
  Load(Box("E", "letters='3'"));
  CSimpleEditBox* box = Edit("E");
  ASSERT_TRUE(box);
  EXPECT_EQ(CSimpleEditBox::s_focus, box);  // an auto-focus box takes the focus when shown
  for (uint32_t ch : {0xE9u, 0x20ACu, uint32_t('a'), uint32_t('b')}) EXPECT_EQ(Char(ch), 0);
  // The literal is split because a hex escape takes in every hex digit that follows: written
  // together, the 'a' would become part of \xAC.
  EXPECT_EQ(std::string(box->GetText()),
            "\xC3\xA9\xE2\x82\xAC"
            "a");
  // The fourth character does not fit the limit of three letters, yet it is taken and OnChar still
  // runs for it. No 'changed;' follows the characters, as no update has run since.
  EXPECT_EQ(Global("seen"), "gainedE;changed;c[\xC3\xA9]c[\xE2\x82\xAC]c[a]c[b]");
  Run("seen = ''");
  Update();
  // One report covers the three characters inserted.
  EXPECT_EQ(Global("seen"), "changed;");
  Run("E:SetMaxBytes(4) E:SetText('') seen = ''");
  for (uint32_t ch : {uint32_t('a'), uint32_t('b'), uint32_t('c'), 0xE9u}) Char(ch);
  // The text uses 3 of the 4 bytes. The last character needs 2, making 5, and would also be a
  // fourth letter, so it is left out whole.
  EXPECT_EQ(std::string(box->GetText()), "abc");
}

TEST_F(EditBoxInput, KeyTable) {
  Load(Box("E"));
  CSimpleEditBox* box = Edit("E");
  // Each row gives the text and cursor before a key, then the text and cursor expected after it.
  // Ctrl+W on "ab cd" at 5 removes the word behind the cursor, leaving "ab " and 3. Shift+Delete
  // and a bare 'q' key change nothing: letters arrive as characters, not as keys.
  struct Case {
    const char* text;
    int32_t cursor;
    uint32_t key, meta;
    const char* after;
    int32_t cursorAfter;
  } cases[] = {
      {"ab cd", 5, 'U', kCtrl, "", 0},          {"ab cd", 0, 'K', kCtrl, "", 0},
      {"ab cd", 5, 'W', kCtrl, "ab ", 3},       {"ab cd", 5, BACKSPACE, 0, "ab c", 4},
      {"ab cd", 5, BACKSPACE, kCtrl, "ab ", 3}, {"ab cd", 0, DELETE, 0, "b cd", 0},
      {"ab cd", 0, 'D', kCtrl, "b cd", 0},      {"ab cd", 0, DELETE, kShift, "ab cd", 0},
      {"ab cd", 0, END, 0, "ab cd", 5},         {"ab cd", 5, HOME, 0, "ab cd", 0},
      {"ab cd", 0, RIGHT, kCtrl, "ab cd", 3},   {"ab cd", 5, LEFT, kCtrl, "ab cd", 3},
      {"ab cd", 2, 'B', kCtrl, "ab cd", 1},     {"ab cd", 2, 'F', kCtrl, "ab cd", 3},
      {"ab cd", 2, 'q', 0, "ab cd", 2},
  };
  for (const Case& c : cases) {
    box->SetText(c.text);
    // Set after the text, so that the row's cursor holds whatever SetText does to it.
    box->m_cursorPos = c.cursor;
    EXPECT_EQ(Key(c.key, c.meta), 0) << c.key;
    EXPECT_EQ(std::string(box->GetText()), c.after) << c.key << " " << c.meta;
    EXPECT_EQ(box->m_cursorPos, c.cursorAfter) << c.key << " " << c.meta;
  }
  Run("seen = ''");
  for (uint32_t key : {ESCAPE, ENTER, TAB}) Key(key);
  EXPECT_EQ(Global("seen"), "escape;enter;tab;");
  // Any other key (F1) is taken by the focused box.
  EXPECT_EQ(Key(768), 0);
}

TEST_F(EditBoxInput, MultiLineEnterAndIgnoreArrows) {
  Load(Box("M", "multiLine='true' ignoreArrows='true'"));
  CSimpleEditBox* box = Edit("M");
  Run("seen = ''");
  Key(ENTER);
  EXPECT_EQ(std::string(box->GetText()), "\n");
  // In a multi-line box Enter is a typed character: OnChar runs with a line break and
  // OnEnterPressed does not.
  EXPECT_EQ(Global("seen"), "c[\n]");
  box->SetText("ab");
  box->m_cursorPos = 2;
  EXPECT_EQ(Key(LEFT), 1);  // left to other frames
  EXPECT_EQ(box->m_cursorPos, 2);
  // With Alt held, the arrow moves the cursor in spite of ignoreArrows.
  EXPECT_EQ(Key(LEFT, kAlt), 0);
  EXPECT_EQ(box->m_cursorPos, 1);
}

TEST_F(EditBoxInput, FocusMovesBetweenBoxes) {
  Load(Box("A") + Box("B"));
  CSimpleEditBox* a = Edit("A");
  CSimpleEditBox* b = Edit("B");
  // Both boxes want the focus on loading; the first one keeps it and the second does not take it
  // away.
  EXPECT_EQ(CSimpleEditBox::s_focus, a);
  a->ClearFocus();
  Run("seen = ''");
  // Both want the focus: the first the root offers the character to takes it.
  Char('x');
  CSimpleEditBox* first = CSimpleEditBox::s_focus;
  ASSERT_TRUE(first == a || first == b);
  CSimpleEditBox* other = first == a ? b : a;
  EXPECT_EQ(std::string(first->GetText()), "x");
  // A box without the focus turns a character down while another box has it.
  EXPECT_FALSE(other->OnChar(CCharEvent{}));
  Run("seen = ''");
  first->SetFocus();
  std::string name = first == a ? "A" : "B";
  // Focusing the box that already has the focus still runs both handlers, the loss before the
  // gain.
  EXPECT_EQ(Global("seen"), "lost" + name + ";gained" + name + ";");
  Run("seen = ''");
  first->Hide();
  EXPECT_EQ(CSimpleEditBox::s_focus, nullptr);
  EXPECT_EQ(Global("seen"), "lost" + name + ";");
  first->Show();
  // Nobody holds the focus at this point, so the auto-focus box takes it back on being shown.
  EXPECT_EQ(CSimpleEditBox::s_focus, first);
}

TEST_F(EditBoxInput, Clipboard) {
  Load(Box("E") + Box("P", "password='true' autoFocus='false'"));
  CSimpleEditBox* box = Edit("E");
  s_clipboard = "a b";
  Run("seen = ''");
  Key('V', kCtrl);
  EXPECT_EQ(std::string(box->GetText()), "a b");
  // A paste runs OnChar for each character, and the space runs OnSpacePressed after its own
  // OnChar.
  EXPECT_EQ(Global("seen"), "c[a]c[ ]space;c[b]");
  box->SetText("|cffff0000red|r and |Hitem:17|h[Stone]|h ||");
  Key('A', kCtrl);
  Key('C', kCtrl);
  // Copying keeps what the reader sees: the color codes and the link's wrapping are dropped, while
  // the doubled bar stays doubled.
  EXPECT_EQ(s_clipboard, "red and [Stone] ||");
  Key('X', kCtrl);
  EXPECT_EQ(std::string(box->GetText()), "");
  CSimpleEditBox* password = Edit("P");
  password->SetFocus();
  password->SetText("secret");
  Key('A', kCtrl);
  Key('C', kCtrl);
  // Copying from a password box empties the clipboard: neither the password nor the text copied
  // earlier remains.
  EXPECT_EQ(s_clipboard, "");
}

// A paste leaves a box as typing each of its characters would: text, cursor, letters
// and token table, into boxes of each kind, empty or holding text with the cursor
// inside or a highlight, with and without bars.
TEST_F(EditBoxInput, PasteIsTypingEachCharacter) {
  const char* attributes[] = {"", "multiLine='true'", "numeric='true'"};
  const char* pastes[] = {"plain words",
                          "a|b ||c |cffff0000red|r |Hitem:1|h[x]|h",
                          "tab\there",
                          "line\nbreak\r\x01\x7F end",
                          "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80",
                          "bad \xFF\xC3 bytes \xED\xA0\x80",
                          "12ab34",
                          ""};
  const char* before[] = {"", "start end", "with |cffff0000red|r bar"};
  // Numbers the pairs, since the boxes stay loaded until the test ends and are found by name.
  // There are 3 kinds, 3 texts, 2 highlight settings and 8 pastes, so 144 pairs.
  int n = 0;
  for (const char* attribute : attributes) {
    for (const char* existing : before) {
      for (bool highlight : {false, true}) {
        for (const char* paste : pastes) {
          std::string pasted = "Pasted" + std::to_string(++n), typed = "Typed" + std::to_string(n);
          // Both boxes of a pair get the same XML apart from the name. They are called directly
          // and need no focus, hence autoFocus='false' below.
          const std::string plain = std::string("><Size><AbsDimension x='100' y='20'/></Size><Anchors><Anchor ") +
                                    "point='BOTTOMLEFT'/></Anchors></EditBox>";
          Load("<EditBox name='" + pasted + "' autoFocus='false' " + attribute + plain + "<EditBox name='" + typed +
               "' autoFocus='false' " + attribute + plain);
          CSimpleEditBox* boxes[] = {Edit(pasted.c_str()), Edit(typed.c_str())};
          for (CSimpleEditBox* box : boxes) {
            ASSERT_TRUE(box);
            box->SetText(existing);
            // Halfway can fall inside a code: the text with bars is 24 bytes long, and byte 12
            // lies within |cffff0000, which fills bytes 5 to 14.
            box->m_cursorPos = box->m_textLength / 2;
            if (highlight) {
              box->m_highlightLeft = 1;
              // For an empty text this gives a crossed range, 1 to 0, which both boxes must treat
              // alike.
              box->m_highlightRight = box->m_textLength / 2;
            }
          }
          s_clipboard = paste;
          boxes[0]->PasteFromClipboard();
          for (const uint8_t* p = reinterpret_cast<const uint8_t*>(paste); *p;) {
            uint32_t bytes = 0;
            uint32_t code = SUniDecodeUTF8Char(p, &bytes);
            // A byte that does not decode is skipped by itself, so the loop moves on for malformed
            // text too. The paste must drop the same bytes for the boxes to match.
            if (bytes == 0 || code >= 0x80000000u) {
              ++p;
              continue;
            }
            boxes[1]->InsertChar(code);
            p += bytes;
          }
          const std::string what = std::string(attribute) + " [" + existing + "] " + paste;
          // Stops the test on a difference, because the loop below indexes both token tables by
          // the first box's length.
          ASSERT_EQ(std::string(boxes[0]->GetText()), std::string(boxes[1]->GetText())) << what;
          EXPECT_EQ(boxes[0]->m_cursorPos, boxes[1]->m_cursorPos) << what;
          EXPECT_EQ(boxes[0]->HasHighlight(), boxes[1]->HasHighlight()) << what;
          EXPECT_EQ(boxes[0]->GetLetterCount(), boxes[1]->GetLetterCount()) << what;
          for (int32_t i = 0; i <= boxes[0]->m_textLength; ++i)
            ASSERT_EQ(boxes[0]->m_textInfo[i], boxes[1]->m_textInfo[i]) << what << " at " << i;
        }
      }
    }
  }
}

TEST_F(EditBoxInput, InputMethodEvents) {
  Load(Box("E") + Box("P", "password='true' autoFocus='false'"));
  CSimpleEditBox* box = Edit("E");
  uint32_t start[4] = {1, 0, 0, 0};
  // The root hands the words over as a frame's input-method event.
  CImeEvent event;
  event.value[0] = 1;
  // Goes through the frame type, as the root does, with a CImeEvent; the later calls hand the box
  // the bare values. A first value of 1 starts a composition and 6 ends it.
  EXPECT_TRUE(static_cast<CSimpleFrame*>(box)->OnIMEEvent(event));
  EXPECT_TRUE(box->m_imeInputMode);
  // A character during a composition is inserted as typed.
  Char('x');
  EXPECT_EQ(std::string(box->GetText()), "x");
  uint32_t changed[4] = {2, 0, 0x7, 0};  // the platform has no strings: nothing inserted
  EXPECT_TRUE(box->OnIMEEvent(changed));
  EXPECT_EQ(std::string(box->GetText()), "x");
  uint32_t end[4] = {6, 0, 0, 0};
  box->OnIMEEvent(end);
  EXPECT_FALSE(box->m_imeInputMode);
  box->OnIMEEvent(start);
  box->ClearFocus();
  EXPECT_FALSE(box->m_imeInputMode);  // losing the focus ends the composition
  CSimpleEditBox* password = Edit("P");
  password->SetFocus();
  // The box answers true, so the event counts as handled, but it never enters input mode.
  EXPECT_TRUE(password->OnIMEEvent(start));  // taken and ignored
  EXPECT_FALSE(password->m_imeInputMode);
}

TEST_F(EditBoxInput, ListenersFollowTheirHandlers) {
  Load(Box("E") +
       "<EditBox name='Q' autoFocus='false'><Size><AbsDimension x='100' y='20'/></Size><Anchors>"
       "<Anchor point='TOPLEFT'/></Anchors></EditBox>");
  CSimpleEditBox* box = Edit("E");
  CObserver* observer = TestListener_Create();
  // Slots: enter, escape, space, tab, text changed, text set.
  for (uint32_t i = 0; i < CSimpleEditBox::kNumListeners; ++i) box->m_listeners[i] = {i + 1, observer};
  // A row uses either key or ch, and 0 means the other is not sent. In each row the script handler
  // runs before the listener, whose id is its slot index plus 1.
  struct Case {
    uint32_t key, ch;
    const char* seen;
  } cases[] = {
      {ENTER, 0, "enter;L1;"},
      {ESCAPE, 0, "escape;L2;"},
      {TAB, 0, "tab;L4;"},
      {0, ' ', "c[ ]space;L3;"},
  };
  box->SetFocus();
  for (const Case& c : cases) {
    Run("seen = ''");
    if (c.key) Key(c.key);
    if (c.ch) Char(c.ch);
    EXPECT_EQ(Global("seen"), c.seen) << c.key << " " << c.ch;
  }
  Run("seen = ''");
  box->SetText("x");
  // Setting text notifies at once, whereas the change itself waits for the update below.
  EXPECT_EQ(Global("seen"), "set;L6;");
  Run("seen = ''");
  Update();
  EXPECT_EQ(Global("seen"), "changed;L5;");
  // An empty slot notifies nobody; a box without handlers still notifies its listeners.
  box->m_listeners[3].observer = nullptr;
  Run("seen = ''");
  Key(TAB);
  EXPECT_EQ(Global("seen"), "tab;");
  CSimpleEditBox* plain = Edit("Q");
  plain->m_listeners[0] = {7, observer};
  plain->SetFocus();
  Run("seen = ''");
  Key(ENTER);
  EXPECT_EQ(Global("seen"), "L7;");
  // The boxes are still alive here, so their slots are emptied before the observer they point to
  // is destroyed.
  for (CSimpleEditBox* b : {box, plain})
    for (auto& slot : b->m_listeners) slot.observer = nullptr;
  TestListener_Destroy(observer);
}

TEST_F(EditBoxInput, ScriptMethods) {
  Load(Box("E"));
  EXPECT_TRUE(Run("E:SetText('hello') t = E:GetText() E:HighlightText(3, 1) E:Insert('|cffffffffX|r')"));
  EXPECT_EQ(Global("t"), "hello");
  // An end before the start highlights up to the end of the text: from 3, that is "lo", which
  // Insert replaces. The color codes go in as they are.
  EXPECT_EQ(std::string(Edit("E")->GetText()), "hel|cffffffffX|r");
  struct Bad {
    const char* code;
    const char* message;
  } bad[] = {{"E:SetText()", "Usage: SetText(\"text\")"},
             {"E:SetMaxBytes(-1)", "Usage: SetMaxBytes(max)"},
             {"E:SetMaxLetters()", "Usage: SetMaxLetters(max)"},
             {"E:AddHistoryLine()", "Usage: AddHistoryLine(\"text\")"},
             {"E:SetTextInsets(1, 2, 3)", "Usage: SetTextInsets(l, r, t, b)"},
             {"E.GetText()", "Attempt to find 'this' in non-table object"}};
  for (const Bad& b : bad) {
    // Cleared for each case, so errors[1] belongs to the call just made and not to an earlier one.
    Run("errors = {}");
    EXPECT_FALSE(Run(b.code));
    Run("e = errors[1] or ''");
    // Searches within the message rather than comparing it whole, so text around the usage line
    // does not matter.
    EXPECT_NE(Global("e").find(b.message), std::string::npos) << b.code << " -> " << Global("e");
  }
  // None of the refused calls has touched the text.
  EXPECT_EQ(std::string(Edit("E")->GetText()), "hel|cffffffffX|r");
  // Negative and NaN numbers are accepted without an error here, unlike the missing arguments
  // above.
  EXPECT_TRUE(Run("E:HighlightText(-5, 0/0) E:SetMaxLetters(0/0) E:ClearFocus() E:SetFocus()"));
}

}  // namespace
