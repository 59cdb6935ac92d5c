// The edit box's input: the one keyboard focus, typed characters, the key
// commands, mouse placement and drag selection, the clipboard and the input method.
#include <cstring>

#include "CSimpleEditBox.h"
#include "EditBoxTokens.h"
#include "Evt/EvtApi.h"
#include "Os/OsClipboard.h"
#include "Os/OsInput.h"
#include "SMem.h"
#include "SUni.h"
#include "SimpleInputEvents.h"

namespace {

// Routes keys, characters and input-method events through one focus test and turns them into calls
// that insert, delete or move in the text. s_focus is shared by all boxes, and the box losing it
// is told before the one gaining it. Typed and pasted characters follow the rules of TypedText,
// which escapes bars and refuses what the box does not take, whereas input-method text goes to
// Insert as it came. A mouse press starts a selection that moves extend until the release. Key and
// mouse presses bring the layout up to date first, since they depend on line starts and the
// visible range.
enum : uint32_t {
  KEY_ESCAPE = 512,
  KEY_ENTER,
  KEY_BACKSPACE,
  KEY_TAB,
  KEY_LEFT,
  KEY_UP,
  KEY_RIGHT,
  KEY_DOWN,
  KEY_INSERT,
  KEY_DELETE,
  KEY_HOME,
  KEY_END,
  KEY_PRINTSCREEN = 530
};

}  // namespace

void CSimpleEditBox::SetFocus() {
  if (!m_visible) return;
  // The old owner hears of the loss while s_focus still names it, and the new one hears of the
  // gain once s_focus is set. A box that already has the focus goes through both.
  if (s_focus) s_focus->OnFocusChange(false);
  s_focus = this;
  OnFocusChange(true);
}

void CSimpleEditBox::ClearFocus() {
  // Hiding or destroying a box that lacks the focus must not take it from another box.
  if (s_focus != this) return;
  OnFocusChange(false);
  s_focus = nullptr;
}

void CSimpleEditBox::OnFocusChange(bool gained) {
  // UpdateCursor shows the cursor only in the focused box, so either change needs it to run again.
  m_dirtyFlags |= DIRTY_CURSOR;
  if (gained) {
    OsImeEnable(1);
    RunEditHandler(EDIT_ONFOCUSGAINED);
  } else {
    m_imeInputMode = 0;
    OsImeEnable(0);
    RunEditHandler(EDIT_ONFOCUSLOST);
  }
}

void CSimpleEditBox::UpdateIMEComposition() {
  int32_t start = 0, end = 0, cursor = 0;
  if (!OsImeGetCompositionInfo(&start, &end, &cursor)) return;
  // The composition is the highlight: its left end is the composition's start.
  int32_t left = m_highlightLeft;
  // The input method reports counts from the composition's start; AdvancePosition turns each into
  // a distance in bytes, which is what the positions hold.
  m_imeCompositionStart = left + AdvancePosition(left, start, false);
  m_imeCompositionEnd = left + AdvancePosition(left, end, false);
  m_cursorPos = left + AdvancePosition(left, cursor, false);
  m_dirtyFlags |= DIRTY_HIGHLIGHT | DIRTY_CURSOR;
}

// A hidden box refuses. With no focused box, one with EDITBOX_AUTOFOCUS takes the focus and the
// input with it; otherwise only the current owner may act.
bool CSimpleEditBox::TakeFocusForInput() {
  if (!m_visible) return false;
  if (!s_focus && (m_editFlags & EDITBOX_AUTOFOCUS)) {
    SetFocus();
    return true;
  }
  return s_focus == this;
}

void CSimpleEditBox::RunOnShow() {
  CSimpleFrame::RunOnShow();
  if (!s_focus && (m_editFlags & EDITBOX_AUTOFOCUS)) SetFocus();
}

void CSimpleEditBox::RunOnHide() {
  CSimpleFrame::RunOnHide();
  ClearFocus();
}

// Returns true even for a character TypedText refuses, so the focused box consumes it.
bool CSimpleEditBox::OnChar(const CCharEvent& e) {
  if (!TakeFocusForInput()) return false;
  // A character during a composition is inserted as typed.
  InsertChar(e.ch);
  return true;
}

// The result may be a literal and not the caller's buffer, so callers must use the returned
// pointer and not text.
const char* CSimpleEditBox::TypedText(uint32_t code, char* text) const {
  if (code < 32 || code == 127) {
    if (code == 9) return "    ";
    if (code != 10 || !IsMultiline()) return nullptr;
  }
  if ((m_editFlags & EDITBOX_NUMERIC) && (code < '0' || code > '9')) return nullptr;
  // Surrogate halves and values beyond Unicode have no UTF-8 form.
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return nullptr;
  // Doubled, the bar is stored as an escaped bar and cannot begin a colour or link code with the
  // letters typed after it.
  if (code == '|') return "||";
  // A UTF-8 character takes at most 4 bytes, so the zeroed buffer ends the string: U+00E9 becomes
  // C3 A9 00.
  memset(text, 0, 8);
  SUniEncodeUTF8Char(code, reinterpret_cast<uint8_t*>(text));
  return text;
}

void CSimpleEditBox::InsertChar(uint32_t code) {
  char text[8];
  if (const char* typed = TypedText(code, text)) Insert(typed, true, false);
}

bool CSimpleEditBox::OnKeyDown(const CKeyEvent& e) {
  if (!m_visible || e.key == KEY_PRINTSCREEN) return false;
  bool shift = e.metaKeyState & KEY_META_SHIFT;
  bool control = e.metaKeyState & KEY_META_CTRL;
  bool alt = e.metaKeyState & KEY_META_ALT;
  bool arrow = e.key == KEY_LEFT || e.key == KEY_RIGHT || e.key == KEY_UP || e.key == KEY_DOWN;
  // Tested before the focus rule, so an ignored arrow neither takes the focus nor is consumed.
  // With alt held the arrows still work.
  if ((m_editFlags & EDITBOX_IGNOREARROWS) && arrow && !alt) return false;
  if (!TakeFocusForInput()) return false;
  // Edits since the last update may have left m_lines and the visible range behind the text; this
  // brings them up to date before a command uses them.
  UpdateDirty();
  // Folds letters to upper case, 'a' (97) to 'A' (65), so shift does not matter to the control
  // commands.
  uint32_t key = e.key >= 'a' && e.key <= 'z' ? e.key - 32 : e.key;
  if (control && key >= 'A' && key <= 'Z') {
    switch (key) {
      case 'A': HighlightText(0, -1); break;
      case 'B': MoveLeft(shift); break;
      case 'C':
        if (HasHighlight()) CopyToClipboard();
        break;
      case 'X':
        if (HasHighlight()) {
          // The copy reads the highlighted range, so it has to precede the deletion.
          CopyToClipboard();
          DeleteHighlight();
        }
        break;
      case 'D': DeleteForward(); break;
      case 'F': MoveRight(shift); break;
      case 'K': DeleteToEnd(); break;
      case 'U': DeleteToStart(); break;
      case 'W': DeleteWordBackward(); break;
      case 'N': HistoryNext(); break;
      case 'P': HistoryPrevious(); break;
      case 'V': PasteFromClipboard(); break;
      default: break;
    }
    // Control with any letter ends here, so a combination without a command is consumed too.
    return true;
  }
  switch (key) {
    case KEY_ESCAPE: RunEditHandler(EDIT_ONESCAPEPRESSED); break;
    case KEY_ENTER:
      if (IsMultiline()) {
        Insert("\n", true, false);
      } else {
        RunEditHandler(EDIT_ONENTERPRESSED);
      }
      break;
    case KEY_TAB: RunEditHandler(EDIT_ONTABPRESSED); break;
    case KEY_BACKSPACE:
      if (control) {
        DeleteWordBackward();
      } else {
        DeleteBackward();
      }
      break;
    case KEY_DELETE:
      if (shift) {
        if (HasHighlight()) {
          CopyToClipboard();
          DeleteHighlight();
        }
      } else if (control) {
        DeleteWordForward();
      } else {
        DeleteForward();
      }
      break;
    case KEY_INSERT:
      if (control) {
        if (HasHighlight()) CopyToClipboard();
      } else if (shift) {
        PasteFromClipboard();
      }
      break;
    case KEY_LEFT:
      if (control) {
        MoveWordLeft(shift);
      } else {
        MoveLeft(shift);
      }
      break;
    case KEY_RIGHT:
      if (control) {
        MoveWordRight(shift);
      } else {
        MoveRight(shift);
      }
      break;
    case KEY_UP:
      if (IsMultiline()) {
        MoveLineUp(shift);
      } else {
        // A single-line box has no other line to move to, so up and down walk the history.
        HistoryPrevious();
      }
      break;
    case KEY_DOWN:
      if (IsMultiline()) {
        MoveLineDown(shift);
      } else {
        HistoryNext();
      }
      break;
    case KEY_HOME: MoveToStart(shift); break;
    case KEY_END: MoveToEnd(shift); break;
    default: break;
  }
  return true;
}

bool CSimpleEditBox::OnKeyRepeat(const CKeyEvent& e) {
  if (!TakeFocusForInput()) return false;
  return OnKeyDown(e);
}

// Applies the same focus test as TakeFocusForInput but carries out no command.
bool CSimpleEditBox::OnKeyUp(const CKeyEvent& e) {
  if (!m_visible) return false;
  if (!s_focus && (m_editFlags & EDITBOX_AUTOFOCUS)) {
    SetFocus();
    return true;
  }
  return s_focus == this;
}

bool CSimpleEditBox::OnMouseDown(const CMouseEvent& e) {
  if (CSimpleFrame::OnMouseDown(e)) return true;
  UpdateDirty();
  bool taken = false;
  int32_t position = 0;
  // During a composition the press leaves the cursor and highlight alone, because the highlight
  // marks the composed text; the box still takes the focus below.
  if (!m_imeInputMode && CharIndexAt(e.x, e.y, &position)) {
    ClearHighlight();
    m_cursorPos = position < 0 ? 0 : position > m_textLength ? m_textLength : position;
    m_dirtyFlags |= DIRTY_CURSOR;
    // Both ends start at the cursor, so this must follow the new m_cursorPos; a drag then extends
    // from there.
    StartHighlight();
    m_mouseSelecting = 1;
    taken = true;
  }
  SetFocus();
  return taken;
}

bool CSimpleEditBox::OnMouseMove(const CMouseEvent& e) {
  if (!CSimpleFrame::OnMouseMove(e)) return false;
  int32_t p = 0;
  if (m_mouseSelecting && CharIndexAt(e.x, e.y, &p)) {
    p = p < 0 ? 0 : p > m_textLength ? m_textLength : p;
    // The distance is from the old cursor, so it is taken before m_cursorPos changes: a drag from
    // 3 to 8 extends by 5, then back to 6 by -2.
    ExtendHighlight(p - m_cursorPos);
    m_cursorPos = p;
    m_dirtyFlags |= DIRTY_CURSOR;
  }
  return true;
}

bool CSimpleEditBox::OnMouseUp(const CMouseEvent& e) {
  if (CSimpleFrame::OnMouseUp(e)) return true;
  if (!m_mouseSelecting) return false;
  m_mouseSelecting = 0;
  return true;
}

void CSimpleEditBox::CopyToClipboard() {
  if (!HasHighlight()) return;
  if (IsPassword()) {
    OsClipboardSetString("");
    return;
  }
  int32_t left = m_highlightLeft, right = m_highlightRight;
  // Dropping codes can only shorten the text, so the highlighted length plus a terminator is
  // enough.
  char* plain = static_cast<char*>(SMemAlloc(uint32_t(right - left + 1), __FILE__, __LINE__));
  int32_t written = 0;
  // Colour and link codes go; letters (line breaks and escaped bars too) stay as stored.
  for (int32_t p = left; p < right;) {
    // The low 16 bits hold the token's length in bytes and the next 8 its code: 0x00030002 is an
    // escaped bar of two bytes. A zero entry counts as one plain byte.
    uint32_t entry = m_textInfo[p];
    uint32_t code = (entry >> 16) & 0xFF;
    int32_t advance = entry ? int32_t(entry & TOKEN_ADVANCE) : 1;
    // A highlight that ends inside a token must not copy past its right end.
    if (advance > right - p) advance = right - p;
    // The test for a nonzero entry matters because CODE_COLORSTART is 0: without it, a byte with
    // no entry would be dropped as a colour code.
    bool markup = entry && (code == CODE_COLORSTART || code == CODE_COLORSTOP || code == CODE_HYPERLINKSTART ||
                            code == CODE_HYPERLINKSTOP);
    if (!markup) {
      memcpy(plain + written, m_text + p, size_t(advance));
      written += advance;
    }
    p += advance;
  }
  plain[written] = 0;
  OsClipboardSetString(plain);
  SMemFree(plain, __FILE__, __LINE__);
}

void CSimpleEditBox::PasteFromClipboard() {
  char* text = OsClipboardGetString();
  if (!text) return;
  // One insertion is tried first; if it is refused, nothing has been inserted and the characters
  // are typed one by one. The clipboard string is freed after either path.
  if (!PasteAtOnce(text)) {
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p;) {
      uint32_t bytes = 0;
      uint32_t code = SUniDecodeUTF8Char(p, &bytes);
      // A byte that starts no character is skipped.
      if (bytes == 0 || code >= 0x80000000u) {
        ++p;
        continue;
      }
      InsertChar(code);
      p += bytes;
    }
  }
  OsClipboardFreeString(text);
}

bool CSimpleEditBox::PasteAtOnce(const char* text) {
  if (m_maxBytes > 0 || m_maxLetters > 0) return false;
  // Typing runs these for each character.
  if (!m_loading &&
      (m_handlers[HANDLER_ONCHAR] || m_editHandlers[EDIT_ONSPACEPRESSED] || m_listeners[EDIT_ONSPACEPRESSED].observer))
    return false;
  if (m_textLength && memchr(m_text, '|', size_t(m_textLength))) return false;
  // A character typed inserts at most four bytes for each byte it takes (a tab).
  const size_t length = strlen(text);
  // Checked before the allocation, this keeps four times the length plus the present text within a
  // signed 32-bit count, with 64 bytes to spare.
  if (length > (0x7FFFFFFFu - 64u - uint32_t(m_textLength)) / 4u) return false;
  char* typed = static_cast<char*>(SMemAlloc(uint32_t(length * 4 + 1), __FILE__, __LINE__));
  size_t written = 0;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p;) {
    // Most of a text is printable ASCII other than the bar, which types as itself.
    if (*p >= 32 && *p < 127 && *p != '|' && (!(m_editFlags & EDITBOX_NUMERIC) || (*p >= '0' && *p <= '9'))) {
      typed[written++] = char(*p++);
      continue;
    }
    uint32_t bytes = 0;
    uint32_t code = SUniDecodeUTF8Char(p, &bytes);
    if (bytes == 0 || code >= 0x80000000u) {
      ++p;
      continue;
    }
    char one[8];
    if (const char* piece = TypedText(code, one)) {
      const size_t n = strlen(piece);
      memcpy(typed + written, piece, n);
      written += n;
    }
    p += bytes;
  }
  typed[written] = 0;
  // The text as one piece must pass the table's check as each character did alone.
  const bool done = EditBoxTokensFit(typed, int32_t(written)) && (written == 0 || Insert(typed, false, false));
  SMemFree(typed, __FILE__, __LINE__);
  return done;
}

bool CSimpleEditBox::OnIMEEvent(const CImeEvent& e) { return OnIMEEvent(e.value); }

bool CSimpleEditBox::OnIMEEvent(const uint32_t (&words)[4]) {
  if (!TakeFocusForInput()) return false;
  // Input-method events are consumed in a password box, but none of their text is inserted.
  if (IsPassword()) return true;
  char text[512];
  switch (words[0]) {
    case 1:
      m_imeInputMode = 1;
      m_mouseSelecting = 0;
      break;
    case 2:
      // One event can carry several flags. The finished text goes in before the new composition,
      // and the clause and cursor come last because they are measured from the highlight around
      // that composition.
      if (words[2] & 0x4) {
        text[0] = 0;
        OsImeGetResultString(text, sizeof(text));
        // With the first and last bytes set to 0, the buffer is a terminated string whatever the
        // call wrote, at most 511 bytes long.
        text[sizeof(text) - 1] = 0;
        Insert(text, true, false);
      }
      if (words[2] & 0x2) {
        text[0] = 0;
        OsImeGetCompositionString(text, sizeof(text));
        text[sizeof(text) - 1] = 0;
        Insert(text, false, true);
      }
      if (words[2] & 0x1) UpdateIMEComposition();
      break;
    case 6: m_imeInputMode = 0; break;
    default: break;
  }
  return true;
}
