// The edit box's text model: insertion with the byte and letter limits, deletion
// that keeps hyperlinks whole, cursor moves, the highlight and the history ring.
#include <cstring>
#include <cwctype>

#include "CSimpleEditBox.h"
#include "EditBoxTokens.h"
#include "SMem.h"
#include "SStr.h"
#include "SUni.h"

// Edits a UTF-8 buffer, m_text, beside a parallel table, m_textInfo, whose entry is nonzero where
// a token starts. Insert and DeleteRange shift both arrays by the same amount and then call
// Retokenize, which corrects the entries and m_letters around the edit. Letter and word deletions
// reach DeleteRange through DeleteChars, and cursor moves end in StepCursor, which also keeps the
// highlight. Cursor, highlight and line starts are byte offsets, while distances given to
// DeleteChars and MoveCursor are letters. BarNear looks at the six bytes from pos - 3 to pos + 2;
// its answer tells Retokenize whether to search farther back for a link start.
bool CSimpleEditBox::BarNear(int32_t pos) const {
  for (int32_t i = pos - 3; i < pos + 3; ++i) {
    if (i >= 0 && i < m_textLength && m_text[i] == '|') return true;
  }
  return false;
}

// Makes room for the given number of extra bytes plus the terminator, in both arrays. Either one
// may move, so pointers into them must not be kept across the call.
void CSimpleEditBox::Reserve(int32_t bytes) {
  if (m_textSize >= m_textLength + bytes + 1) return;
  // Adding 32 before rounding down always leaves room for the terminator: 31 bytes in total give
  // 32, and 32 bytes give 64.
  int32_t size = (m_textLength + bytes + 32) & ~31;
  // Growing by half as much again at least keeps typing or pasting a long text linear.
  const int64_t grown = (int64_t(m_textSize) * 3 / 2 + 31) & ~int64_t(31);
  if (grown > size && grown <= 0x7FFFFFC0) size = int32_t(grown);
  m_text = static_cast<char*>(SMemReAlloc(m_text, uint32_t(size), __FILE__, __LINE__));
  m_textInfo = static_cast<uint32_t*>(SMemReAlloc(m_textInfo, uint32_t(size) * 4u, __FILE__, __LINE__));
  // Zero means that no token starts at a byte, so the new part of the table must not hold leftover
  // memory.
  memset(m_textInfo + m_textSize, 0, size_t(size - m_textSize) * 4u);
  m_textSize = size;
}

// Puts text at the cursor in place of any highlight and returns false if it is refused. With
// composition set, the new text becomes the highlight, so the next Insert replaces it.
bool CSimpleEditBox::Insert(const char* text, bool notify, bool composition) {
  // No typing inside a link; in front of its start is allowed.
  if ((m_textInfo[m_cursorPos] & TOKEN_INLINK) && m_cursorPos > 0) {
    int32_t prev = PrevToken(m_cursorPos);
    if (prev >= 0 && (m_textInfo[prev] & TOKEN_INLINK)) return false;
  }
  if (!text) text = "";
  size_t bytes = strlen(text);
  // The text and the token table are indexed by 32-bit positions.
  if (bytes > size_t(0x7FFFFFFF - 64 - m_textLength)) return false;
  // The bound above keeps 64 bytes in hand, so Reserve can add its 32 for rounding without
  // overflowing an int32_t.
  int32_t n = int32_t(bytes);
  // Asked before the highlight is deleted, so text that does not fit by itself is refused with the
  // box unchanged.
  if (!EditBoxTokensFit(text, n)) return false;
  if (HasHighlight()) DeleteHighlight();
  Reserve(n);
  int32_t at = m_cursorPos;
  // The extra byte carries the terminator along; the table has no entry for it to move. Inserting
  // XY into abcd at 2 moves three bytes from 2 to 4 and gives abXYcd.
  memmove(m_text + at + n, m_text + at, size_t(m_textLength - at + 1));
  memmove(m_textInfo + at + n, m_textInfo + at, size_t(m_textLength - at) * 4u);
  memcpy(m_text + at, text, size_t(n));
  memset(m_textInfo + at, 0, size_t(n) * 4u);
  m_textLength += n;
  // A bar in the new text or near either seam can open or complete markup whose link start lies
  // well before the edit.
  bool farBars = memchr(text, '|', size_t(n)) || BarNear(at) || BarNear(at + n);
  if (!Retokenize(at, at + n, farBars, true)) {
    // The join made a link too long for the table: the text is refused.
    memmove(m_text + at, m_text + at + n, size_t(m_textLength - at - n + 1));
    // Retokenize gives up before it writes an entry or changes m_letters, so closing the gap in
    // both arrays restores the state before the gap was opened.
    memmove(m_textInfo + at, m_textInfo + at + n, size_t(m_textLength - at - n) * 4u);
    memset(m_textInfo + m_textLength - n, 0, size_t(n) * 4u);
    m_textLength -= n;
    return false;
  }
  if (composition) {
    m_highlightLeft = at;
    m_highlightRight = at + n;
    m_dirtyFlags |= DIRTY_HIGHLIGHT;
  }
  m_cursorPos = at + n;
  m_dirtyFlags |= DIRTY_TEXT | DIRTY_CURSOR;
  // Needs the new cursor position, which it saves and clamps, and runs before the handlers so that
  // they see the text within its limits.
  TrimToLimits();
  // Handlers run only once the frame is loaded.
  if (notify && !m_loading) {
    // The handler receives the text as it was passed in, even if trimming has just cut part of it.
    RunHandler(HANDLER_ONCHAR, "%s", text);
    // A space is one byte in UTF-8, never part of a longer sequence.
    if (memchr(text, ' ', size_t(n))) RunEditHandler(EDIT_ONSPACEPRESSED);
  }
  return true;
}

void CSimpleEditBox::TrimToLimits() {
  bool overBytes = m_maxBytes > 0 && m_textLength > m_maxBytes;
  bool overLetters = m_maxLetters > 0 && m_letters > m_maxLetters;
  if (!overBytes && !overLetters) return;
  // The excess is cut from the end of the whole text, whatever was inserted.
  int32_t cursor = m_cursorPos;
  // Deleting backward from the end removes whole letters or links, so a byte limit can leave the
  // text shorter than allowed: abcé has 5 bytes and a limit of 4 leaves abc. With a limit of 5
  // letters, XY typed after ab in abcde gives abXYc with the cursor at 4.
  m_cursorPos = m_textLength;
  while (m_maxBytes > 0 && m_textLength > m_maxBytes) DeleteChars(-1);
  while (m_maxLetters > 0 && m_letters > m_maxLetters) DeleteChars(-1);
  m_cursorPos = cursor < m_textLength ? cursor : m_textLength;
}

void CSimpleEditBox::SetText(const char* text) {
  // A text the table cannot hold leaves the box as it was.
  if (text && !EditBoxTokensFit(text, int32_t(strnlen(text, 0x7FFFFFFF)))) return;
  ClearHighlight();
  // Uses the old length, so it must run before m_textLength is reset. The cursor at 0 then lets
  // Insert pass its test for typing inside a link.
  memset(m_textInfo, 0, size_t(m_textLength) * 4u);
  m_cursorPos = 0;
  m_textLength = 0;
  m_text[0] = 0;
  m_letters = 0;
  m_dirtyFlags |= DIRTY_CURSOR | DIRTY_TEXT;
  Insert(text, false, false);
  RunEditHandler(EDIT_ONTEXTSET);
}

// Removes the bytes from start up to end, after clamping them to the text and widening them around
// a link. The highlight is cleared even when the range turns out empty.
void CSimpleEditBox::DeleteRange(int32_t start, int32_t end) {
  ClearHighlight();
  if (start < 0) start = 0;
  if (end > m_textLength) end = m_textLength;
  if (start >= end) return;
  if ((m_textInfo[start] & TOKEN_INLINK) && start > 0 && ((m_textInfo[start] >> 16) & 0xFF) != CODE_HYPERLINKSTART) {
    // A range that touches a link takes the link's start and visible text with it.
    while (start > 0 && ((m_textInfo[start] >> 16) & 0xFF) != CODE_HYPERLINKSTART) start = PrevToken(start);
    if (!(m_textInfo[start] & TOKEN_INLINK)) start = NextToken(start);
  }
  if (m_textInfo[start] & TOKEN_INLINK) {
    int32_t stop = start;
    while (stop < m_textLength && ((m_textInfo[stop] >> 16) & 0xFF) != CODE_HYPERLINKSTOP) {
      int32_t next = NextToken(stop);
      // Moves on at least one byte, so the search for the link stop ends even if NextToken does
      // not advance.
      stop = next > stop ? next : stop + 1;
    }
    if (end < stop) end = stop;
  }
  int32_t n = end - start;
  // Worked out before the bytes are moved, since the deleted text and its seams can no longer be
  // read afterwards.
  bool farBars = memchr(m_text + start, '|', size_t(n)) || BarNear(start) || BarNear(end);
  // The count must be lowered while the table still holds these entries; Retokenize adjusts
  // m_letters only for the entries it reads again.
  m_letters -= CountLetters(start, n);
  memmove(m_text + start, m_text + end, size_t(m_textLength - end + 1));
  memmove(m_textInfo + start, m_textInfo + end, size_t(m_textLength - end) * 4u);
  memset(m_textInfo + m_textLength - n, 0, size_t(n) * 4u);
  m_textLength -= n;
  // With refuseLong false, a link start that has become too long is read as a plain bar, so a
  // deletion is never refused.
  Retokenize(start, start, farBars, false);
  m_cursorPos = start;
  m_dirtyFlags |= DIRTY_TEXT | DIRTY_CURSOR;
}

void CSimpleEditBox::DeleteChars(int32_t amount) {
  if (amount == 0) return;
  // The result is a distance and never negative, so the sign of amount decides on which side of
  // the cursor the range lies. A hyperlink is passed as one letter.
  int32_t bytes = AdvancePosition(m_cursorPos, amount, true);
  if (amount < 0) {
    DeleteRange(m_cursorPos - bytes, m_cursorPos);
  } else {
    DeleteRange(m_cursorPos, m_cursorPos + bytes);
  }
}

bool CSimpleEditBox::IsSpaceAt(int32_t pos) const {
  if (pos < 0 || pos >= m_textLength) return false;
  uint32_t bytes = 0;
  uint32_t code = SUniDecodeUTF8Char(reinterpret_cast<const uint8_t*>(m_text + pos), &bytes);
  return code < 0x80000000u && iswspace(wint_t(code));
}

void CSimpleEditBox::DeleteBackward() {
  if (HasHighlight()) return DeleteHighlight();
  if (m_cursorPos > 0) DeleteChars(-1);
}

void CSimpleEditBox::DeleteForward() {
  if (HasHighlight()) return DeleteHighlight();
  if (m_cursorPos < m_textLength) DeleteChars(1);
}

// Deletes the spaces before the cursor and then the word before them: "foo bar  " with the cursor
// at the end becomes "foo ". A deletion that leaves the cursor in place ends the loop.
void CSimpleEditBox::DeleteWordBackward() {
  if (HasHighlight()) return DeleteHighlight();
  while (m_cursorPos > 0) {
    int32_t before = m_cursorPos;
    if (!IsSpaceAt(PrevToken(m_cursorPos))) {
      while (m_cursorPos > 0 && !IsSpaceAt(PrevToken(m_cursorPos))) {
        int32_t at = m_cursorPos;
        DeleteChars(-1);
        if (m_cursorPos == at) break;
      }
      return;
    }
    DeleteChars(-1);
    if (m_cursorPos == before) return;
  }
}

void CSimpleEditBox::DeleteWordForward() {
  if (HasHighlight()) return DeleteHighlight();
  while (m_cursorPos < m_textLength) {
    // Progress is measured by length here, because deleting ahead leaves the cursor where it is.
    // From the start, "  foo bar" becomes " bar".
    int32_t length = m_textLength;
    if (!IsSpaceAt(m_cursorPos)) {
      while (m_cursorPos < m_textLength && !IsSpaceAt(m_cursorPos)) {
        int32_t before = m_textLength;
        DeleteChars(1);
        if (m_textLength == before) break;
      }
      return;
    }
    DeleteChars(1);
    if (m_textLength == length) return;
  }
}

void CSimpleEditBox::DeleteToStart() {
  // Letters inside a link are counted one by one, though DeleteChars passes the link in one step.
  // The count can therefore exceed the steps needed, and the walk simply stops at the start of the
  // text.
  int32_t n = CountLetters(0, m_cursorPos);
  if (n > 0) DeleteChars(-n);
}

void CSimpleEditBox::DeleteToEnd() {
  int32_t n = CountLetters(m_cursorPos, m_textLength - m_cursorPos);
  if (n > 0) DeleteChars(n);
}

void CSimpleEditBox::MoveCursor(int32_t distance, bool extend) {
  if (distance == 0) return;
  int32_t bytes = AdvancePosition(m_cursorPos, distance, true);
  StepCursor(distance < 0 ? -bytes : bytes, extend);
}

void CSimpleEditBox::StepCursor(int32_t bytes, bool extend) {
  if (extend) {
    if (!HasHighlight()) StartHighlight();
    // Must run before the cursor moves, because ExtendHighlight works out the new end from the old
    // cursor position.
    ExtendHighlight(bytes);
  } else {
    ClearHighlight();
  }
  m_cursorPos += bytes;
  m_dirtyFlags |= DIRTY_CURSOR;
}

// The direction and the new position show which end the cursor is dragging. With 3 to 7
// highlighted and the cursor at 7, -2 gives 3 to 5 and +1 gives 3 to 8; with the cursor at 3, +1
// gives 4 to 7 and -1 gives 2 to 7.
void CSimpleEditBox::ExtendHighlight(int32_t delta) {
  if (delta == 0) return;
  int32_t p = m_cursorPos + delta;
  if (delta < 0) {
    if (p < m_highlightLeft) {
      m_highlightLeft = p;
    } else {
      m_highlightRight = p;
    }
  } else if (m_highlightRight >= p) {
    m_highlightLeft = p;
  } else {
    m_highlightRight = p;
  }
  m_dirtyFlags |= DIRTY_HIGHLIGHT;
}

void CSimpleEditBox::ClearHighlight() {
  // An empty highlight is reset too: its ends must stay within the text.
  if (HasHighlight()) m_dirtyFlags |= DIRTY_HIGHLIGHT;
  m_highlightLeft = m_highlightRight = 0;
}

void CSimpleEditBox::HighlightText(int32_t start, int32_t end) {
  // Positions from scripts: below 0 counts as 0.
  if (start < 0) start = 0;
  if (start > m_textLength) start = m_textLength;
  // An end before the start means the end of the text. In a text of 10 bytes, 4 and 2 give 4 to
  // 10, while 20 and 25 give an empty highlight at 10.
  if (end > m_textLength || end < start) end = m_textLength;
  m_highlightLeft = start;
  m_highlightRight = end;
  m_dirtyFlags |= DIRTY_HIGHLIGHT;
}

void CSimpleEditBox::MoveLeft(bool extend) {
  if (m_cursorPos > 0) MoveCursor(-1, extend);
}

void CSimpleEditBox::MoveRight(bool extend) {
  if (m_cursorPos < m_textLength) MoveCursor(1, extend);
}

// Each walk stops when a step goes nowhere (a position inside a token, put there
// by a script), so none can loop.
void CSimpleEditBox::MoveWordRight(bool extend) {
  while (m_cursorPos < m_textLength) {
    int32_t at = m_cursorPos;
    // The rest of a word is passed first and then the spaces after it, so the cursor stops at the
    // next word: in "foo  bar" it goes from 0 to 5.
    if (IsSpaceAt(m_cursorPos)) {
      while (m_cursorPos < m_textLength && IsSpaceAt(m_cursorPos)) {
        int32_t before = m_cursorPos;
        MoveCursor(1, extend);
        if (m_cursorPos == before) break;
      }
      return;
    }
    MoveCursor(1, extend);
    if (m_cursorPos == at) return;
  }
}

void CSimpleEditBox::MoveWordLeft(bool extend) {
  while (m_cursorPos > 0) {
    int32_t at = m_cursorPos;
    // Spaces before the cursor are passed first, then the word, ending at its first letter: in
    // "foo bar " the cursor goes from 8 to 4.
    if (!IsSpaceAt(m_cursorPos - 1)) {
      while (m_cursorPos > 0 && !IsSpaceAt(m_cursorPos - 1)) {
        int32_t before = m_cursorPos;
        MoveCursor(-1, extend);
        if (m_cursorPos == before) break;
      }
      return;
    }
    MoveCursor(-1, extend);
    if (m_cursorPos == at) return;
  }
}

void CSimpleEditBox::MoveToStart(bool extend) {
  while (m_cursorPos > 0) {
    int32_t at = m_cursorPos;
    MoveCursor(-1, extend);
    if (m_cursorPos == at) return;
  }
}

void CSimpleEditBox::MoveToEnd(bool extend) {
  while (m_cursorPos < m_textLength) {
    int32_t at = m_cursorPos;
    MoveCursor(1, extend);
    if (m_cursorPos == at) return;
  }
}

namespace {

// The shown line whose start is the last one not above pos.
int32_t LineOf(const TSGrowableArray<uint32_t>& lines, int32_t pos) {
  int32_t last = int32_t(lines.Count()) - 2;
  int32_t line = 0;
  while (line < last && int32_t(lines[uint32_t(line + 1)]) <= pos) ++line;
  return line;
}

}  // namespace

void CSimpleEditBox::MoveLineUp(bool extend) {
  if (!IsMultiline() || m_lines.Count() < 2) return;
  int32_t line = LineOf(m_lines, m_cursorPos);
  if (line == 0) return;
  int32_t start = int32_t(m_lines[uint32_t(line)]);
  // The column is a number of letters, not a width. Letters inside links count singly, which is
  // why the walk along the target line does not skip links.
  int32_t column = CountLetters(start, m_cursorPos - start);
  int32_t target = int32_t(m_lines[uint32_t(line - 1)]);
  int32_t next = int32_t(m_lines[uint32_t(line)]);
  int32_t p = target + AdvancePosition(target, column, false);
  // If the line above is shorter, the walk runs into the next line and is pulled back to one
  // letter before it. With starts 0 and 3 in "ab\ndefgh", the cursor at 7 has column 4; the walk
  // gives 4, so the cursor lands at 2, before the newline.
  if (next > target && p >= next) p = next - AdvancePosition(next, -1, false);
  if (p == m_cursorPos) return;
  StepCursor(p - m_cursorPos, extend);
}

void CSimpleEditBox::MoveLineDown(bool extend) {
  if (!IsMultiline() || m_lines.Count() < 2) return;
  int32_t last = int32_t(m_lines.Count()) - 2;
  int32_t line = LineOf(m_lines, m_cursorPos);
  if (line >= last) return;
  int32_t start = int32_t(m_lines[uint32_t(line)]);
  int32_t column = CountLetters(start, m_cursorPos - start);
  int32_t target = int32_t(m_lines[uint32_t(line + 1)]);
  // This index exists because line is below last, and last is two less than the number of entries.
  int32_t next = int32_t(m_lines[uint32_t(line + 2)]);
  int32_t p = target + AdvancePosition(target, column, false);
  // The last line runs to the end of the text, not to a following line.
  if (line + 1 < last && next > target && p >= next) p = next - AdvancePosition(next, -1, false);
  if (p > m_textLength) p = m_textLength;
  if (p == m_cursorPos) return;
  StepCursor(p - m_cursorPos, extend);
}
