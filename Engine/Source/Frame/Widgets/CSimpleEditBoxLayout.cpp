// The edit box's layout and drawing: the text region inside the insets, which
// part of the text it shows (a single-line box scrolls to keep the cursor in
// view), the lines of a multi-line box, the highlight and cursor textures and the
// blink, all from the change flags once per update. Without a font the whole
// text is kept as one line and nothing is measured.
#include <cstring>

#include "CSimpleEditBox.h"
#include "CSimpleFontString.h"
#include "CSimpleTexture.h"
#include "SMem.h"

namespace {

// Anchors the text, highlight and cursor regions in the frame, then redraws them from the bits in
// m_dirtyFlags. UpdateDirty handles text, then highlight, then cursor, because the last two
// measure with the line starts and visible range that the text step sets. Positions are byte
// offsets into the whole text, though the text region receives only the visible part. m_lines
// holds the start of each line plus a closing end, so it has at least two entries and its last
// line is Count() - 2.
const float kTiny = 2.3841858e-7f;

// Hands the bytes over lowest first: 0xFF606060 gives 0x60, 0x60, 0x60 and 0xFF for alpha.
CImVector Colour(uint32_t argb) {
  return CImVector(uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24));
}

}  // namespace

void CSimpleEditBox::CreateRegions() {
  m_fontString = new CSimpleFontString(this, DRAWLAYER_ARTWORK, true);
  m_fontString->SetJustifyH(1);  // LEFT
  for (CSimpleTexture*& texture : m_highlight) {
    texture = new CSimpleTexture(this, DRAWLAYER_ARTWORK, false);
    texture->SetColorTexture(Colour(m_highlightColor));
  }
  m_cursor = new CSimpleTexture(this, DRAWLAYER_OVERLAY, false);
  m_cursor->SetColorTexture(Colour(m_textColor));
  // Comes last because it can reach LayoutText, which uses the highlight and cursor textures once
  // there is a text region.
  SetMultiLine(false);
}

bool CSimpleEditBox::HasFont() const { return m_fontString && m_fontString->m_font; }

float CSimpleEditBox::LineHeight() const {
  return m_fontString ? m_fontString->m_height + m_fontString->m_spacing : 0.0f;
}

void CSimpleEditBox::SetMultiLine(bool on) {
  SetEditFlag(EDITBOX_MULTILINE, on);
  // Until the next update measures the lines, the whole text stands as one, so lookups in m_lines
  // have a valid start and end.
  m_lines.SetCount(2);
  m_lines[0] = 0;
  m_lines[1] = uint32_t(m_textLength);
  if (m_fontString) {
    uint32_t flags = m_fontString->m_flags;
    // A single-line box keeps the line-break escape from breaking its text.
    flags = on ? flags & ~CSimpleFontString::FLAG_NO_NEWLINES : flags | CSimpleFontString::FLAG_NO_NEWLINES;
    m_fontString->SetFlags(flags);
    m_fontString->SetJustifyV(on ? 8 : 16);  // TOP or MIDDLE
  }
  LayoutText();
}

void CSimpleEditBox::SetTextInsets(float left, float right, float top, float bottom) {
  m_textInsets[0] = bottom;
  m_textInsets[1] = left;
  m_textInsets[2] = top;
  m_textInsets[3] = right;
  LayoutText();
}

void CSimpleEditBox::LayoutText() {
  CRect rect;
  // Without a valid rectangle nothing is laid out; OnRectChanged does it when one arrives.
  if ((m_flags & FLAG_RECT_VALID) && GetRect(&rect)) LayoutText(rect);
}

void CSimpleEditBox::LayoutText(const CRect& rect) {
  if (!m_fontString) return;
  float s = m_layoutScale != 0.0f ? m_layoutScale : 1.0f;
  float left = m_textInsets[1], right = m_textInsets[3], top = m_textInsets[2], bottom = m_textInsets[0];
  // The rectangle is scaled while insets are in layout units, so it is divided first: 200 wide at
  // scale 2 with insets of 5 and 5 leaves 90.
  float width = (rect.maxx - rect.minx) / s - (left + right);
  // A multi-line region gets no fixed height; UpdateTextLayout sizes the frame from the text
  // instead.
  float height = IsMultiline() ? 0.0f : (rect.maxy - rect.miny) / s - (top + bottom);
  // Insets wider than the box leave no room: the update skips the layout then.
  m_fontString->ClearAllPoints(false);
  m_fontString->SetWidth(width > 0.0f ? width : 0.0f);
  m_fontString->SetHeight(height > 0.0f ? height : 0.0f);
  m_fontString->SetPoint(FRAMEPOINT_TOPLEFT, this, FRAMEPOINT_TOPLEFT, left, -top, true);
  float h = m_fontString->m_height;
  for (CSimpleTexture* texture : m_highlight) texture->ClearAllPoints(false);
  m_highlight[0]->SetHeight(h);
  m_highlight[2]->SetHeight(h);
  // The middle highlight has no size of its own: it stretches from the bottom right of the first
  // line's highlight to the top left of the last line's.
  m_highlight[1]->SetPoint(FRAMEPOINT_TOPRIGHT, m_highlight[0], FRAMEPOINT_BOTTOMRIGHT, 0.0f, 0.0f, false);
  m_highlight[1]->SetPoint(FRAMEPOINT_BOTTOMLEFT, m_highlight[2], FRAMEPOINT_TOPLEFT, 0.0f, 0.0f, true);
  if (m_imeComposition) m_imeComposition->SetHeight(h);
  m_cursor->ClearAllPoints(false);
  m_cursor->SetWidth(0.003f);
  m_cursor->SetHeight(h);
  m_dirtyFlags |= DIRTY_TEXT | DIRTY_HIGHLIGHT | DIRTY_CURSOR;
}

void CSimpleEditBox::OnRectChanged(const CRect& rect) {
  // Taken before the base call, so that the comparison is with the earlier rectangle. If no edge
  // has moved, the layout is not redone.
  CRect old = m_rect;
  bool wasValid = m_flags & FLAG_RECT_VALID;
  CSimpleFrame::OnRectChanged(rect);
  if (!wasValid || old.minx != rect.minx || old.maxx != rect.maxx || old.miny != rect.miny || old.maxy != rect.maxy)
    LayoutText(rect);
}

void CSimpleEditBox::SetTextColor(uint32_t color) {
  m_textColor = color;
  if (m_cursor) m_cursor->SetColorTexture(Colour(color));
  if (m_fontString) m_fontString->SetVertexColor(Colour(color));
}

void CSimpleEditBox::SetHighlightColor(uint32_t color) {
  m_highlightColor = color;
  for (CSimpleTexture* texture : m_highlight) {
    if (texture) texture->SetColorTexture(Colour(color));
  }
}

void CSimpleEditBox::LoadFontStringXML(const XMLNode* node, CStatus* status) {
  m_fontString->LoadXML(node, status);
  // The region's capacity counts the terminator and m_maxBytes does not: 64 becomes 63.
  // SetMaxBytes adds the one back.
  if (m_fontString->m_byteCapacity > 0) m_maxBytes = m_fontString->m_byteCapacity - 1;
  m_cursor->SetColorTexture(m_fontString->GetVertexColor());
  LayoutText();
}

void CSimpleEditBox::SetMaxBytes(int32_t max) {
  m_maxBytes = max > 0 ? max : 0;
  if (!m_fontString) return;
  // The text region takes a new capacity only while empty: it is emptied, and the
  // next update shows the text again. 0 lifts the limit.
  m_fontString->SetText("");
  m_fontString->SetByteCapacity(m_maxBytes > 0 ? m_maxBytes + 1 : 0);
  m_dirtyFlags |= DIRTY_TEXT;
}

const char* CSimpleEditBox::ShownText() {
  if (!IsPassword()) return m_text;
  // One asterisk for each byte lets offsets into m_text index the masked text too. The buffer is
  // reallocated on every call, so an earlier pointer must not be kept.
  m_passwordText = static_cast<char*>(SMemReAlloc(m_passwordText, uint32_t(m_textLength + 1), __FILE__, __LINE__));
  memset(m_passwordText, '*', size_t(m_textLength));
  m_passwordText[m_textLength] = 0;
  return m_passwordText;
}

bool CSimpleEditBox::CursorInView() const {
  // Both ends count: with bytes 10 to 15 shown, a cursor at 15, after the last of them, is in
  // view.
  return m_cursorPos >= m_visiblePos && m_cursorPos <= m_visiblePos + m_visibleLen;
}

void CSimpleEditBox::UpdateDirty() {
  if (!HasFont()) {
    // Nothing to measure with: the whole text is one shown line.
    uint32_t dirty = m_dirtyFlags;
    if (dirty & DIRTY_TEXT) {
      m_visiblePos = 0;
      m_visibleLen = m_textLength;
      m_lines.SetCount(2);
      m_lines[0] = 0;
      m_lines[1] = uint32_t(m_textLength);
      if (m_fontString) m_fontString->SetText(ShownText());
    }
    // Cleared before the handler runs, so that changes the handler makes are marked for the next
    // update.
    m_dirtyFlags = 0;
    if (dirty & DIRTY_TEXT) RunEditHandler(EDIT_ONTEXTCHANGED);
    return;
  }
  // Without a width the flags stay set, and the work is done once the region has one.
  if (!(m_fontString->m_width > kTiny)) return;
  // Read before the cursor can add DIRTY_TEXT below, so that scrolling alone does not run the
  // text-changed handler.
  bool textChanged = m_dirtyFlags & DIRTY_TEXT;
  bool compositionOut = m_imeInputMode && m_imeCompositionEnd > m_visiblePos + m_visibleLen;
  if ((m_dirtyFlags & DIRTY_CURSOR) && (!CursorInView() || compositionOut)) m_dirtyFlags |= DIRTY_TEXT;
  if (m_dirtyFlags & DIRTY_TEXT) {
    // Each bit is cleared before its step, so one set again during the step is not lost.
    m_dirtyFlags &= ~DIRTY_TEXT;
    UpdateTextLayout();
  }
  if (m_dirtyFlags & DIRTY_HIGHLIGHT) {
    m_dirtyFlags &= ~DIRTY_HIGHLIGHT;
    UpdateHighlight();
  }
  if (m_dirtyFlags & DIRTY_CURSOR) {
    m_dirtyFlags &= ~DIRTY_CURSOR;
    UpdateCursor();
  }
  if (textChanged) RunEditHandler(EDIT_ONTEXTCHANGED);
}

void CSimpleEditBox::UpdateTextLayout() {
  float w = m_fontString->m_width;
  const char* shown = ShownText();
  if (m_visiblePos > m_textLength) m_visiblePos = 0;
  if (IsMultiline()) {
    // Starts from the last size, or 16. If 20 lines come back for 16 entries, the next try has 21;
    // the strict test leaves an entry for the closing end.
    uint32_t count = m_lines.Count() > 2 ? m_lines.Count() : 16;
    uint32_t lines;
    for (;;) {
      m_lines.SetCount(count);
      lines = m_fontString->GetLineStarts(shown + m_visiblePos, w, &m_lines[0], count);
      if (lines < count) break;
      count = lines + 1;
    }
    if (lines == 0) m_lines[0] = 0, lines = 1;
    m_lines.SetCount(lines + 1);
    // The starts were measured from the visible part; adding m_visiblePos makes them offsets into
    // the whole text, like the closing entry.
    for (uint32_t i = 0; i < lines; ++i) m_lines[i] += uint32_t(m_visiblePos);
    m_lines[lines] = uint32_t(m_textLength);
    m_visibleLen = m_textLength - m_visiblePos;
  } else {
    uint32_t n = m_fontString->GetFitCount(shown + m_visiblePos, uint32_t(m_textLength - m_visiblePos), w);
    // In a password box the fitted asterisks are already bytes; otherwise the count has to be
    // turned into a byte distance.
    m_visibleLen = IsPassword() ? int32_t(n) : AdvancePosition(m_visiblePos, int32_t(n), false);
    if (m_visibleLen > m_textLength - m_visiblePos) m_visibleLen = m_textLength - m_visiblePos;
    SetSingleLine();
    // A password box never scrolls: asterisks would tell the letters' positions.
    if (!IsPassword()) {
      // The composition's end is brought into view first. The cursor is then tested against the
      // range this leaves, so it has the last word.
      if (m_imeInputMode && m_imeCompositionEnd > m_visiblePos + m_visibleLen) ScrollTo(m_imeCompositionEnd, w, w);
      if (m_cursorPos < m_visiblePos) {
        // Leaves text visible on both sides of the cursor: in a width of 200 it lands near 50 when
        // it left on the left, near 150 when it left on the right.
        ScrollTo(m_cursorPos, 0.25f * w, w);
      } else if (m_cursorPos > m_visiblePos + m_visibleLen) {
        ScrollTo(m_cursorPos, 0.75f * w, w);
      }
    }
  }
  // Only the shown bytes go to the text region.
  int32_t n = m_visibleLen;
  char* part = static_cast<char*>(SMemAlloc(uint32_t(n + 1), __FILE__, __LINE__));
  memcpy(part, shown + m_visiblePos, size_t(n));
  part[n] = 0;
  m_fontString->SetText(part);
  SMemFree(part, __FILE__, __LINE__);
  if (IsMultiline()) SetHeight(m_fontString->GetTextHeight() + m_textInsets[2] + m_textInsets[0]);
}

void CSimpleEditBox::SetSingleLine() {
  m_lines.SetCount(2);
  m_lines[0] = uint32_t(m_visiblePos);
  m_lines[1] = uint32_t(m_visiblePos + m_visibleLen);
}

void CSimpleEditBox::ScrollTo(int32_t pos, float offset, float w) {
  // Finds how much text ending at pos fits in offset, and starts the visible part that far back.
  // Reading m_text directly is right because password boxes do not come here.
  uint32_t n = m_fontString->GetFitCountFromEnd(m_text, uint32_t(pos), offset);
  m_visiblePos = pos - AdvancePosition(pos, -int32_t(n), false);
  if (m_visiblePos < 0) m_visiblePos = 0;
  uint32_t fit = m_fontString->GetFitCount(m_text + m_visiblePos, uint32_t(m_textLength - m_visiblePos), w);
  m_visibleLen = AdvancePosition(m_visiblePos, int32_t(fit), false);
  SetSingleLine();
}

int32_t CSimpleEditBox::LineIndexOf(int32_t pos) const {
  int32_t last = int32_t(m_lines.Count()) - 2;
  int32_t line = 0;
  while (line < last && int32_t(m_lines[uint32_t(line + 1)]) <= pos) ++line;
  return line;
}

float CSimpleEditBox::WidthBetween(int32_t from, int32_t to) {
  if (to <= from) return 0.0f;
  return m_fontString->GetTextWidth(ShownText() + from, uint32_t(to - from));
}

// Covers part of one line, the line of start. Callers split a longer range by line, as
// UpdateHighlight does.
void CSimpleEditBox::PlaceHighlight(CSimpleTexture* texture, int32_t start, int32_t end) {
  int32_t line = LineIndexOf(start);
  int32_t lineStart = int32_t(m_lines[uint32_t(line)]);
  int32_t next = int32_t(m_lines[uint32_t(line + 1)]);
  // Clipping also handles a scrolled single line: with 10 to 30 visible, a highlight from 5 to 40
  // is drawn from 10 to 30.
  if (start < lineStart) start = lineStart;
  if (end > next) end = next;
  float y = -float(line) * LineHeight();
  float x = WidthBetween(lineStart, start);
  // A highlight that reaches the end of its line in a multi-line box runs on to the full width of
  // the text, so that consecutive lines join into one block.
  float width = end == next && IsMultiline() ? m_fontString->GetStringWidth() - x : WidthBetween(start, end);
  uint32_t point = IsMultiline() ? FRAMEPOINT_TOPLEFT : FRAMEPOINT_LEFT;
  texture->ClearAllPoints(false);
  texture->SetPoint(point, m_fontString, point, x, y, false);
  texture->SetWidth(width);
  texture->Resize(true);
  if (start < end && (width >= kTiny || width <= -kTiny)) {
    texture->Show();
  } else {
    texture->Hide();
  }
}

void CSimpleEditBox::UpdateHighlight() {
  if (m_imeComposition) {
    if (m_imeInputMode) {
      PlaceHighlight(m_imeComposition, m_imeCompositionStart, m_imeCompositionEnd);
    } else {
      m_imeComposition->Hide();
    }
  }
  int32_t left = m_highlightLeft, right = m_highlightRight;
  int32_t l = LineIndexOf(left), r = LineIndexOf(right);
  if (l == r) {
    PlaceHighlight(m_highlight[0], left, right);
    m_highlight[1]->Hide();
    m_highlight[2]->Hide();
    return;
  }
  PlaceHighlight(m_highlight[0], left, int32_t(m_lines[uint32_t(l + 1)]));
  // Adjacent lines have nothing between them for the middle texture to cover.
  if (r == l + 1) {
    m_highlight[1]->Hide();
  } else {
    m_highlight[1]->Show();
  }
  // If the highlight ends exactly where its last line starts, this range is empty and
  // PlaceHighlight hides the texture.
  PlaceHighlight(m_highlight[2], int32_t(m_lines[uint32_t(r)]), right);
}

void CSimpleEditBox::UpdateCursor() {
  if (!CursorInView()) {
    m_cursor->Hide();
    return;
  }
  int32_t line = LineIndexOf(m_cursorPos);
  float y = -float(line) * LineHeight();
  float x = WidthBetween(int32_t(m_lines[uint32_t(line)]), m_cursorPos);
  uint32_t point = IsMultiline() ? FRAMEPOINT_TOPLEFT : FRAMEPOINT_LEFT;
  m_cursor->ClearAllPoints(false);
  m_cursor->SetPoint(point, m_fontString, point, x, y, true);
  // Restarting the blink keeps the cursor steady for a full interval after each move.
  m_blinkElapsed = 0.0f;
  if (s_focus == this) {
    m_cursor->Show();
  } else {
    m_cursor->Hide();
  }
}

void CSimpleEditBox::RunOnUpdate(float elapsed) {
  CSimpleFrame::RunOnUpdate(elapsed);
  UpdateDirty();
  // A blink speed of 0 leaves the cursor as UpdateCursor set it.
  if (!m_cursor || m_blinkSpeed == 0.0f || !CursorInView()) return;
  m_blinkElapsed += elapsed;
  if (s_focus == this && m_blinkElapsed > m_blinkSpeed) {
    if (m_cursor->m_shown) {
      m_cursor->Hide();
    } else {
      m_cursor->Show();
    }
    m_blinkElapsed = 0.0f;
  }
}

bool CSimpleEditBox::CharIndexAt(float x, float y, int32_t* position) {
  CRect rect;
  if (!HasFont() || !m_fontString->GetRect(&rect)) return false;
  // The point and the rectangle are in scaled units, so the line height is scaled to match.
  float lineHeight = LineHeight() * m_layoutScale;
  int32_t line = 0;
  int32_t last = int32_t(m_lines.Count()) - 2;
  if (IsMultiline() && lineHeight > 0.0f) {
    float lines = (rect.maxy - y) / lineHeight;
    line = lines > 0.0f ? (lines < float(last) ? int32_t(lines) : last) : 0;
  }
  if (x < rect.minx) {
    *position = 0;
    return true;
  }
  int32_t start = int32_t(m_lines[uint32_t(line)]);
  int32_t next = int32_t(m_lines[uint32_t(line + 1)]);
  // Back to layout units, in which the text region measures its text.
  float offset = (x - rect.minx) / (m_fontString->m_layoutScale != 0.0f ? m_fontString->m_layoutScale : 1.0f);
  uint32_t count = m_fontString->GetFitCount(ShownText() + start, uint32_t(next - start), offset);
  // The measure of an empty range is the whole text's: nothing fits in an empty line.
  if (next == start) count = 0;
  *position = start + (IsPassword() ? int32_t(count) : AdvancePosition(start, int32_t(count), false));
  return true;
}
