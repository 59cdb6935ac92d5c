/*
 * Checks the edit box's text operations on a box without a parent, made directly in C++: limits,
 * cursor steps, highlight, deletions, history and links. Beside its text the box keeps a token
 * table, m_textInfo, and a letter count, which cursor steps and limits have to agree with.
 * ExpectTableFresh compares both with a new reading by EditBoxTokenize, and the random test
 * repeats that after each edit. Tests mostly place the cursor by writing m_cursorPos, so a
 * position must lie within the current text.
 */
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "CSimpleEditBox.h"
#include "EditBoxTokens.h"
#include "WidgetTestSupport.h"

namespace {

class EditBoxText : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    m_box = new CSimpleEditBox(nullptr);
  }
  // The token table and letter count must equal a fresh reading of the text.
  void ExpectTableFresh() {
    // The array covers the whole buffer, not just the text, and starts as zeros. Entries the
    // tokenizer leaves alone must therefore be zero in the box too, which catches stale entries
    // left behind when the text gets shorter.
    std::vector<uint32_t> fresh(size_t(m_box->m_textSize), 0);
    int32_t letters = 0;
    EditBoxTokenize(m_box->m_text, m_box->m_textLength, fresh.data(), &letters);
    for (int32_t i = 0; i < m_box->m_textSize; ++i) ASSERT_EQ(m_box->m_textInfo[i], fresh[size_t(i)]) << "at " << i;
    ASSERT_EQ(m_box->m_letters, letters);
    ASSERT_GE(m_box->m_cursorPos, 0);
    ASSERT_LE(m_box->m_cursorPos, m_box->m_textLength);
  }
  // The cursor is set after the text because its position counts bytes of the new text.
  void Put(const char* text, int32_t cursor) {
    m_box->SetText(text);
    m_box->m_cursorPos = cursor;
  }
  std::string Text() const { return m_box->GetText(); }
  CSimpleEditBox* m_box = nullptr;
};

const char kLink[] = "|Hitem:17|h[Stone]|h";

TEST_F(EditBoxText, LimitsCutFromTheEnd) {
  m_box->SetMaxLetters(5);
  Put("abcde", 0);
  // Inserting at the front gives "xabcde", six letters; the cut takes the last one and not the new
  // one, so the cursor stays behind the 'x'.
  m_box->InsertChar('x');
  EXPECT_EQ(Text(), "xabcd");
  EXPECT_EQ(m_box->m_cursorPos, 1);

  m_box->SetMaxLetters(0);
  m_box->SetMaxBytes(4);
  Put("abcd", 4);
  m_box->InsertChar(0xE9);  // é, two bytes
  // At the end the new letter is itself what lies past the limit: 4 + 2 bytes are cut back to 4,
  // and the text is as before. At the front, the same cut removes "cd" instead.
  EXPECT_EQ(Text(), "abcd");
  Put("abcd", 0);
  m_box->InsertChar(0xE9);
  // The literal is split because a hex escape takes in all hex digits that follow, and 'a' and 'b'
  // are hex digits.
  EXPECT_EQ(Text(),
            "\xC3\xA9"
            "ab");
  EXPECT_EQ(m_box->m_cursorPos, 2);
  ExpectTableFresh();
}

TEST_F(EditBoxText, ColourCodesClingToTheirLetters) {
  Put("|cffff0000red|r", 0);
  EXPECT_EQ(m_box->CountLetters(0, m_box->m_textLength), 3);
  // AdvancePosition returns a number of bytes, positive in both directions. The colour code is 10
  // bytes (0 to 9), 'r' is at 10, 'e' at 11, 'd' at 12 and the closing "|r" at 13 and 14.
  EXPECT_EQ(m_box->AdvancePosition(0, 1, true), 11);    // the colour code and 'r'
  EXPECT_EQ(m_box->AdvancePosition(11, 2, true), 4);    // 'e', 'd' and the "|r"
  EXPECT_EQ(m_box->AdvancePosition(15, -1, true), 3);   // "|r" and 'd'
  EXPECT_EQ(m_box->AdvancePosition(11, -1, true), 11);  // back over 'r' and its colour
}

TEST_F(EditBoxText, LinkIsOneLetter) {
  std::string text = std::string("a") + kLink + "b";
  Put(text.c_str(), 1);
  // 'a', the seven letters of "[Stone]" and 'b' make 9. The cursor treats the same link as one
  // step, so the two ways of counting differ.
  EXPECT_EQ(m_box->GetLetterCount(), 9);  // the link's visible letters count for the limit
  m_box->MoveRight(false);
  // One step from 1 passes all 20 bytes of the link and lands on 21, in front of 'b'.
  EXPECT_EQ(m_box->m_cursorPos, 1 + int32_t(strlen(kLink)));
  m_box->m_cursorPos = 12;  // inside the visible text
  // Text cannot be put inside a link: Insert returns false and changes nothing.
  EXPECT_FALSE(m_box->Insert("x", false, false));
  EXPECT_EQ(Text(), text);
  m_box->m_cursorPos = 1 + int32_t(strlen(kLink));
  m_box->DeleteBackward();
  EXPECT_EQ(Text(), "ab");
  ExpectTableFresh();
}

TEST_F(EditBoxText, TypedBarIsEscaped) {
  Put("", 0);
  m_box->InsertChar('|');
  EXPECT_EQ(Text(), "||");
  // The doubled bar is two bytes but one letter, so one backward deletion has to remove both.
  EXPECT_EQ(m_box->GetLetterCount(), 1);
  m_box->DeleteBackward();
  EXPECT_EQ(Text(), "");
}

TEST_F(EditBoxText, HighlightLimits) {
  Put("hello", 0);
  // A right end before the left one means the end of the text, here 5. A negative left end becomes
  // 0.
  m_box->HighlightText(3, 1);
  EXPECT_EQ(m_box->m_highlightLeft, 3);
  EXPECT_EQ(m_box->m_highlightRight, 5);
  m_box->HighlightText(-4, -9);
  EXPECT_EQ(m_box->m_highlightLeft, 0);
  EXPECT_EQ(m_box->m_highlightRight, 5);
  m_box->m_cursorPos = 1;
  m_box->ClearHighlight();
  // Moving with true extends the highlight from where the cursor started, at 1. Moving back left
  // pulls in the right end and keeps the left one.
  m_box->MoveRight(true);
  m_box->MoveRight(true);
  EXPECT_EQ(m_box->m_highlightLeft, 1);
  EXPECT_EQ(m_box->m_highlightRight, 3);
  m_box->MoveLeft(true);
  EXPECT_EQ(m_box->m_highlightRight, 2);
}

TEST_F(EditBoxText, WordsAndDeletions) {
  struct Case {
    const char* text;
    int32_t cursor;
    void (*edit)(CSimpleEditBox*);
    const char* after;
    int32_t cursorAfter;
  } cases[] = {
      {"ab cd", 5, [](CSimpleEditBox* b) { b->DeleteToStart(); }, "", 0},
      {"ab cd", 0, [](CSimpleEditBox* b) { b->DeleteToEnd(); }, "", 0},
      {"ab cd  ", 7, [](CSimpleEditBox* b) { b->DeleteWordBackward(); }, "ab ", 3},
      {"ab cd", 0, [](CSimpleEditBox* b) { b->DeleteWordForward(); }, " cd", 0},
      {"ab  cd", 2, [](CSimpleEditBox* b) { b->DeleteWordForward(); }, "ab", 2},
  };
  for (const Case& c : cases) {
    Put(c.text, c.cursor);
    c.edit(m_box);
    EXPECT_EQ(Text(), c.after) << c.text;
    EXPECT_EQ(m_box->m_cursorPos, c.cursorAfter) << c.text;
  }
  Put("ab  cd ef", 0);
  m_box->MoveWordRight(false);
  // A move to the right passes the word and both spaces, and stops at the start of "cd".
  EXPECT_EQ(m_box->m_cursorPos, 4);
  m_box->m_cursorPos = 9;
  m_box->MoveWordLeft(false);
  EXPECT_EQ(m_box->m_cursorPos, 7);
}

TEST_F(EditBoxText, HistoryRing) {
  m_box->SetHistoryLines(5);
  for (const char* line : {"A", "B", "C"}) m_box->AddHistoryLine(line);
  std::string seen;
  for (int i = 0; i < 4; ++i) {
    m_box->HistoryPrevious();
    seen += Text();
  }
  // Only three of the five lines are in use, and stepping back past the oldest, A, wraps to the
  // newest, C, without showing the empty ones.
  EXPECT_EQ(seen, "CBAC");
  m_box->HistoryPrevious();
  m_box->HistoryPrevious();
  m_box->HistoryNext();
  EXPECT_EQ(Text(), "B");

  m_box->SetHistoryLines(3);
  // Going through zero lines drops the old entries, so none of A, B and C may turn up below.
  m_box->SetHistoryLines(0);
  m_box->SetHistoryLines(3);
  for (const char* line : {"1", "2", "3", "4"}) m_box->AddHistoryLine(line);
  seen.clear();
  for (int i = 0; i < 4; ++i) {
    m_box->HistoryPrevious();
    seen += Text();
  }
  // With three lines the fourth entry replaces "1", and the fourth step back wraps from "2" to
  // "4".
  EXPECT_EQ(seen, "4324");
}

TEST_F(EditBoxText, TooLongLinkIsRefused) {
  std::string data(70000, 'a');
  std::string link = "|H" + data + "|h[x]|h";
  Put("keep", 4);
  EXPECT_FALSE(m_box->Insert(link.c_str(), false, false));
  EXPECT_EQ(Text(), "keep");
  // SetText refuses as a whole too: the old text stays instead of being emptied or cut.
  m_box->SetText(link.c_str());
  EXPECT_EQ(Text(), "keep");
  // Made by a join: the start is there, the typed close completes it.
  std::string start = "|H" + data;
  // Without its closing parts this is no link yet, so the same length is accepted as plain text.
  m_box->SetText(start.c_str());
  m_box->m_cursorPos = m_box->m_textLength;
  EXPECT_FALSE(m_box->Insert("|h[x]|h", false, false));
  EXPECT_EQ(Text(), start);
  ExpectTableFresh();
  // The largest link that fits is taken.
  std::string largest = "|H" + std::string(0xFFFF - 4, 'b') + "|h[x]|h";
  m_box->SetText(largest.c_str());
  EXPECT_EQ(Text(), largest);
  EXPECT_EQ(m_box->GetLetterCount(), 3);
  ExpectTableFresh();
}

TEST_F(EditBoxText, TableFollowsRandomEdits) {
  // The pieces are halves of codes, whole codes and a lone UTF-8 lead byte, so that joins and cuts
  // keep making and breaking tokens.
  const char* pieces[] = {"a",  "|",  "||", "|c",       "ffff0000",     "|r",   "|H", "item:1", "|h", "[x]",
                          "|n", "\n", " ",  "\xC3\xA9", "\xE2\x82\xAC", "\xC3", "H",  "h",      "c",  "r"};
  // The fixed seed, with plain remainders instead of library distributions, gives the same edits
  // on every platform, so a failing step can be repeated.
  std::mt19937 rng(20);
  m_box->SetMaxBytes(0);
  for (int step = 0; step < 4000; ++step) {
    switch (rng() % 6) {
      case 0:
      case 1:
      case 2: {
        std::string text;
        for (uint32_t n = rng() % 4; n-- > 0;) text += pieces[rng() % (sizeof(pieces) / sizeof(pieces[0]))];
        // The + 1 lets the cursor stand at the end and avoids a remainder by zero when the text is
        // empty. The position may fall in the middle of a code or letter.
        m_box->m_cursorPos = int32_t(rng() % uint32_t(m_box->m_textLength + 1));
        m_box->Insert(text.c_str(), false, false);
        break;
      }
      case 3: {
        int32_t a = int32_t(rng() % uint32_t(m_box->m_textLength + 1));
        int32_t b = int32_t(rng() % uint32_t(m_box->m_textLength + 1));
        m_box->DeleteRange(a < b ? a : b, a < b ? b : a);
        break;
      }
      case 4:
        m_box->m_cursorPos = int32_t(rng() % uint32_t(m_box->m_textLength + 1));
        if (rng() % 2) {
          m_box->DeleteBackward();
        } else {
          m_box->DeleteForward();
        }
        break;
      default:
        // Keeps the text short, so that edits often land next to earlier ones.
        if (m_box->m_textLength > 200) m_box->SetText("");
        break;
    }
    ExpectTableFresh();
    // A failed ASSERT returns only from the helper, so the loop has to stop itself here.
    if (HasFatalFailure()) return;
  }
}

// A link start that lies inside an earlier, unclosed link, read again after an
// edit past it (found by the fuzzer): it stays inside that link.
TEST_F(EditBoxText, LinkStartInsideAnOpenLinkStaysInIt) {
  for (const char* text : {"|Hitem:1|h", "|Hitem:1item:1", "|h", "|ha"}) {
    SCOPED_TRACE(text);
    m_box->Insert(text, false, false);
    ExpectTableFresh();
  }
}

}  // namespace
