// The scrolling message frame's ring, rows, scrolling and fading.
#include "CSimpleMessageScrollFrame.h"

#include <cmath>
#include <cstring>

#include "SMem.h"

const FrameScript_Class CSimpleMessageScrollFrame::s_class = {"ScrollingMessageFrame", &CSimpleFrame::s_class};

namespace {

// At least one line is needed, as slot numbers are taken modulo the line count.
int32_t Limited(int32_t lines) {
  if (lines < 1) return 1;
  return lines > CSimpleMessageScrollFrame::kMaxLines ? CSimpleMessageScrollFrame::kMaxLines : lines;
}

}  // namespace

CSimpleMessageScrollFrame::CSimpleMessageScrollFrame(CSimpleFrame* parent, int32_t maxLines)
    : CSimpleHyperlinkedFrame(parent) {
  SetMaxLines(maxLines);
}

CSimpleMessageScrollFrame::~CSimpleMessageScrollFrame() {
  DestroyRows();
  DestroyLines();
  m_numDisplayed = 0;
  ReleaseHyperlinkButtons(m_activeButtons);
  FrameScript_Object::SetScriptHandler(m_onMessageScrollChanged, nullptr, nullptr);
}

// Leaves m_numDisplayed alone, so a caller must reset it or call RefreshDisplay straight after,
// before anything walks the displayed rows. RefreshDisplay makes new rows as it needs them.
void CSimpleMessageScrollFrame::DestroyRows() {
  for (uint32_t i = 0; i < m_displayNodes.Count(); ++i) {
    delete m_displayNodes[i]->fontString;
    delete m_displayNodes[i];
  }
  m_displayNodes.SetCount(0);
}

void CSimpleMessageScrollFrame::DestroyLines() {
  for (uint32_t i = 0; i < m_lines.Count(); ++i) {
    if (m_lines[i]->text) SMemFree(m_lines[i]->text, __FILE__, __LINE__);
    delete m_lines[i];
  }
  m_lines.SetCount(0);
}

// Starts over with an empty ring, so all stored messages are lost even when the size stays the
// same.
void CSimpleMessageScrollFrame::SetMaxLines(int32_t lines) {
  lines = Limited(lines);
  DestroyRows();
  DestroyLines();
  // Buttons over the rows just destroyed would point at nothing.
  ReleaseHyperlinkButtons(m_activeButtons);
  m_numLines = 0;
  m_maxLines = lines;
  m_numDisplayed = 0;
  m_atBottom = 1;
  m_atTop = 0;
  m_lines.SetCount(uint32_t(lines));
  // Every slot gets its line now; later messages overwrite slots and allocate no new lines.
  for (int32_t i = 0; i < lines; ++i) m_lines[uint32_t(i)] = new Line;
  // A last line of -1 marks an empty ring, and the display and scroll methods return early on it.
  // The first message then lands in slot 0.
  m_lastLine = -1;
  m_currentLine = 0;
}

// Writes the message into the slot after the newest one, which in a full ring is the oldest. At
// the bottom the view follows the new message; scrolled up, it stays where it is unless its top
// line has just been overwritten.
void CSimpleMessageScrollFrame::AddMessage(const char* text, const CSimpleFontStringAttributes* attributes,
                                           int32_t id) {
  if (!text) return;
  if (m_numLines < m_maxLines) ++m_numLines;
  m_lastLine = (m_lastLine + 1) % m_maxLines;
  int32_t topRow = m_currentLine - m_numDisplayed + 1;
  if (topRow < 0) topRow += m_maxLines;
  bool topOverwritten = topRow == m_lastLine;
  Line* line = m_lines[uint32_t(m_lastLine)];
  size_t bytes = strlen(text) + 1;
  line->text = static_cast<char*>(SMemReAlloc(line->text, uint32_t(bytes), __FILE__, __LINE__));
  memcpy(line->text, text, bytes);
  line->displaySecondsLeft = m_displayDuration;
  line->fadeSecondsLeft = m_fadeDuration;
  line->visible = 1;
  // An id is kept only for a message with its own attributes; all others get 0, which
  // UpdateColorByID ignores.
  line->id = attributes ? id : 0;
  line->attributes.Merge(attributes ? *attributes : m_fontAttributes);
  if (m_atBottom) {
    RefreshDisplay(m_lastLine);
  } else if (topOverwritten) {
    // The top row would now show the newest text above older lines, so the view moves one message
    // towards the newest.
    ScrollDown();
  }
}

// Gives the line full alpha and restarts both timers, as if it had just arrived.
void CSimpleMessageScrollFrame::WakeLine(Line* line) {
  line->attributes.m_color.a = 255;
  line->attributes.m_dirty |= CSimpleFontStringAttributes::DIRTY_COLOR;
  line->displaySecondsLeft = m_displayDuration;
  line->fadeSecondsLeft = m_fadeDuration;
  line->visible = 1;
}

void CSimpleMessageScrollFrame::SetDisplayNode(DisplayNode* node, Line* line, bool refresh) {
  // Lines wake while the view is scrolled up, and once more on the return to the bottom. A plain
  // refresh at the bottom leaves their timers running, so a new message does not bring back faded
  // ones.
  if (refresh || !m_atBottom) WakeLine(line);
  const char* text = "";
  if (line->text) {
    node->line = line;
    // The row keeps its own copy of the style and applies that one to its font string.
    node->attributes.Merge(line->attributes);
    node->attributes.Apply(node->fontString, false);
    // The line-break escape is no line break in a row.
    uint32_t flags = node->fontString->m_flags;
    if (!(flags & CSimpleFontString::FLAG_NO_NEWLINES))
      node->fontString->SetFlags(flags | CSimpleFontString::FLAG_NO_NEWLINES);
    text = line->text;
  }
  node->fontString->SetText(text);
  node->fontString->Resize(true);
}

// Rebuilds the view with the given slot in the bottom row and older messages stacked above it,
// until the area is full or the messages run out. It also sets m_atBottom, m_atTop and
// m_numDisplayed, which scrolling and fading depend on. An empty ring leaves the view untouched.
void CSimpleMessageScrollFrame::RefreshDisplay(int32_t line) {
  if (m_lastLine == -1) return;
  m_numDisplayed = 0;
  m_currentLine = line;
  bool refresh = false;
  if (line == m_lastLine) {
    // True only on the way back to the bottom from a scrolled view, so it has to be read before
    // m_atBottom is set.
    refresh = !m_atBottom;
    m_atBottom = 1;
  } else {
    m_atBottom = 0;
  }
  float s = m_layoutScale != 0.0f ? m_layoutScale : 1.0f;
  float available = (m_textArea[2] - m_textArea[0]) / s;
  int32_t count;
  // Counts the messages from this slot back to the oldest. In a full ring of 5 with the newest in
  // slot 1, slot 0 gives 5 - 1 = 4, and slot 4, past the wrap, gives 5 - (5 - 3) = 3, namely slots
  // 4, 3 and 2.
  if (line == m_lastLine) {
    count = m_numLines;
  } else if (line < m_lastLine) {
    count = m_numLines - (m_lastLine - line);
  } else {
    count = m_numLines - (m_maxLines - (line - m_lastLine));
  }
  int32_t slot = line;
  int32_t filled = 0;
  for (int32_t i = 0; i < count; ++i) {
    // Rows are created on demand and reused later. Each is anchored once, row 0 to the bottom of
    // the frame and the others on top of the row below, so a taller row pushes up those above it.
    bool isNew = uint32_t(i) >= m_displayNodes.Count();
    if (isNew) {
      DisplayNode* node = new DisplayNode;
      node->fontString = new CSimpleFontString(nullptr, DRAWLAYER_ARTWORK, false);
      node->fontString->SetFlags(node->fontString->m_flags | CSimpleFontString::FLAG_NO_NEWLINES);
      *m_displayNodes.New() = node;
    }
    DisplayNode* node = m_displayNodes[uint32_t(i)];
    SetDisplayNode(node, m_lines[uint32_t(slot)], refresh);
    CSimpleFontString* text = node->fontString;
    if (isNew) {
      text->SetFrame(this, DRAWLAYER_ARTWORK, true);
      text->SetWidth((m_textArea[3] - m_textArea[1]) / s);
      if (i == 0) {
        text->SetPoint(FRAMEPOINT_BOTTOMLEFT, this, FRAMEPOINT_BOTTOMLEFT, m_textInsets[1], m_textInsets[0], true);
      } else {
        text->SetPoint(FRAMEPOINT_BOTTOMLEFT, m_displayNodes[uint32_t(i - 1)]->fontString, FRAMEPOINT_TOPLEFT, 0.0f,
                       text->m_spacing, true);
      }
      // Laid out where it now hangs, so its hyperlinks are known.
      text->Resize(true);
    }
    float h = text->GetTextHeight() + text->m_spacing;
    // A row without height (no font) would make a row per stored line.
    if (available < h || !(h > 0.0f)) break;
    // A faded line is hidden but still takes up its height, so the lines above it do not drop.
    if (m_lines[uint32_t(slot)]->visible) {
      text->Show();
    } else {
      text->Hide();
    }
    available -= h;
    ++m_numDisplayed;
    ++filled;
    // One message older, wrapping from slot 0 to the end of the ring.
    slot = slot == 0 ? m_maxLines - 1 : slot - 1;
  }
  // At the top when every message back to the oldest found room.
  m_atTop = count == filled;
  // Also hides the row that was filled but did not fit.
  for (uint32_t i = uint32_t(m_numDisplayed); i < m_displayNodes.Count(); ++i) m_displayNodes[i]->fontString->Hide();
  if (m_onMessageScrollChanged) FrameScript_ExecuteNoArgs(m_onMessageScrollChanged, this);
  // Comes after the script handler, which may add messages and change the rows, so the buttons are
  // matched to the final state.
  UpdateHyperlinkButtons();
}

// Wakes the lines on show without moving the view; the scroll methods use it when there is nowhere
// further to go.
void CSimpleMessageScrollFrame::ResetDisplayedLines() {
  for (int32_t i = m_numDisplayed - 1; i >= 0; --i) {
    DisplayNode* node = m_displayNodes[uint32_t(i)];
    if (!node->line) continue;
    WakeLine(node->line);
    node->fontString->SetVertexColor(node->line->attributes.m_color);
    node->fontString->Show();
  }
  UpdateHyperlinkButtons();
}

// Builds the buttons afresh from the displayed rows. Faded lines are passed over, so an unseen
// link cannot be clicked.
void CSimpleMessageScrollFrame::UpdateHyperlinkButtons() {
  ReleaseHyperlinkButtons(m_activeButtons);
  for (int32_t i = m_numDisplayed - 1; i >= 0; --i) {
    DisplayNode* node = m_displayNodes[uint32_t(i)];
    if (node->line && node->line->visible) AddHyperlinkButtons(node->fontString, m_activeButtons);
  }
}

// Moves the view one message older and returns true only if it moved; at the top it wakes the
// visible lines instead. ScrollDown mirrors it.
bool CSimpleMessageScrollFrame::ScrollUp() {
  if (m_lastLine == -1) return false;
  if (m_atTop) {
    ResetDisplayedLines();
    return false;
  }
  m_currentLine = m_currentLine == 0 ? m_maxLines - 1 : m_currentLine - 1;
  RefreshDisplay(m_currentLine);
  return true;
}

bool CSimpleMessageScrollFrame::ScrollDown() {
  if (m_lastLine == -1) return false;
  if (m_atBottom) {
    ResetDisplayedLines();
    return false;
  }
  m_currentLine = m_currentLine == m_maxLines - 1 ? 0 : m_currentLine + 1;
  RefreshDisplay(m_currentLine);
  return true;
}

void CSimpleMessageScrollFrame::PageUp() {
  // Read once before the loop, because each scroll step recomputes m_numDisplayed.
  int32_t n = m_numDisplayed;
  for (int32_t i = 0; i < n; ++i) {
    if (!ScrollUp()) return;
  }
  // One step back keeps a line of the former page in view: with 5 rows the net move is 4. When the
  // top is reached on the way, the method has already returned and there is no step back.
  ScrollDown();
}

void CSimpleMessageScrollFrame::PageDown() {
  int32_t n = m_numDisplayed;
  for (int32_t i = 0; i < n; ++i) {
    if (!ScrollDown()) return;
  }
  // The same one-line overlap as in PageUp, in the other direction.
  ScrollUp();
}

void CSimpleMessageScrollFrame::ScrollToTop() {
  if (m_lastLine == -1) return;
  // In a full ring the oldest message follows the newest: with 5 slots and the newest in slot 1 it
  // is slot 2. With the newest in slot 4, or a ring not yet full, it is slot 0.
  int32_t oldest = m_numLines == m_maxLines && m_lastLine + 1 != m_numLines ? m_lastLine + 1 : 0;
  RefreshDisplay(oldest);
}

void CSimpleMessageScrollFrame::ScrollToBottom() {
  if (m_lastLine == -1) return;
  if (m_atBottom) {
    ResetDisplayedLines();
  } else {
    RefreshDisplay(m_lastLine);
  }
}

void CSimpleMessageScrollFrame::SetScrollFromBottom(int32_t offset) {
  if (m_numLines == 0 || m_lastLine == -1) return;
  // Steps back from the newest message and wraps round the ring: 5 messages, the newest in slot 1
  // and offset 3 give (5 + 1 - 3) % 5 = 3. The sum is 64 bits wide so that an extreme offset
  // cannot overflow.
  int64_t target = (int64_t(m_numLines) + m_lastLine - offset) % m_numLines;
  if (target < 0) target = 0;
  if (int32_t(target) == m_currentLine) {
    ResetDisplayedLines();
  } else {
    RefreshDisplay(int32_t(target));
  }
}

int32_t CSimpleMessageScrollFrame::GetCurrentScroll() const {
  if (m_numLines == 0 || m_lastLine == -1) return 0;
  // The reverse of SetScrollFromBottom: newest in slot 1 and current slot 3 of 5 give (5 + 1 - 3)
  // % 5 = 3 messages up.
  return (m_numLines + m_lastLine - m_currentLine) % m_numLines;
}

void CSimpleMessageScrollFrame::UpdateColorByID(int32_t id, const CImVector& colour) {
  // An id of 0 marks messages that were given none, so it must not match them all.
  if (id == 0) return;
  for (int32_t i = 0; i < m_numLines; ++i) {
    Line* line = m_lines[uint32_t(i)];
    if (line->id != id) continue;
    line->attributes.m_color = colour;
    line->attributes.m_dirty |= CSimpleFontStringAttributes::DIRTY_COLOR;
  }
  RefreshDisplay(m_currentLine);
}

// Each stored line carries its own style, so the height is written to every one as well as to the
// default for later messages. The rows are then rebuilt, since a new height changes how many fit.
void CSimpleMessageScrollFrame::SetFontHeight(float height) {
  m_fontAttributes.m_fontHeight = height;
  m_fontAttributes.m_dirty |= CSimpleFontStringAttributes::DIRTY_FONT;
  for (int32_t i = 0; i < m_numLines; ++i) {
    m_lines[uint32_t(i)]->attributes.m_fontHeight = height;
    m_lines[uint32_t(i)]->attributes.m_dirty |= CSimpleFontStringAttributes::DIRTY_FONT;
  }
  // Buttons are released before the rows go, because they are anchored to the rows' font strings.
  ReleaseHyperlinkButtons(m_activeButtons);
  DestroyRows();
  RefreshDisplay(m_currentLine);
}

void CSimpleMessageScrollFrame::SetFont(const char* fontName, float height, uint32_t fontFlags) {
  m_fontAttributes.m_fontName.Copy(fontName);
  m_fontAttributes.m_fontFlags = fontFlags;
  for (int32_t i = 0; i < m_numLines; ++i) {
    m_lines[uint32_t(i)]->attributes.m_fontName.Copy(fontName);
    m_lines[uint32_t(i)]->attributes.m_fontFlags = fontFlags;
  }
  // SetFontHeight marks the same styles as changed and rebuilds the rows, so neither is done here.
  SetFontHeight(height);
}

void CSimpleMessageScrollFrame::SetTextInsets(float left, float right, float top, float bottom) {
  m_textInsets[0] = bottom;
  m_textInsets[1] = left;
  m_textInsets[2] = top;
  m_textInsets[3] = right;
  CRect rect;
  if ((m_flags & FLAG_RECT_VALID) && GetRect(&rect)) OnRectChanged(rect);
}

void CSimpleMessageScrollFrame::OnRectChanged(const CRect& rect) {
  CSimpleFrame::OnRectChanged(rect);
  float s = m_layoutScale != 0.0f ? m_layoutScale : 1.0f;
  float area[4] = {rect.miny + m_textInsets[0] * s, rect.minx + m_textInsets[1] * s, rect.maxy - m_textInsets[2] * s,
                   rect.maxx - m_textInsets[3] * s};
  float oldWidth = m_textArea[3] - m_textArea[1], oldHeight = m_textArea[2] - m_textArea[0];
  for (int i = 0; i < 4; ++i) m_textArea[i] = area[i];
  // Rows hang from the frame and follow when it merely moves. Only a change of size affects their
  // width and number and is worth a rebuild, which also runs the scroll handler.
  if (std::fabs((area[3] - area[1]) - oldWidth) < 2.3841858e-7f &&
      std::fabs((area[2] - area[0]) - oldHeight) < 2.3841858e-7f)
    return;
  ReleaseHyperlinkButtons(m_activeButtons);
  DestroyRows();
  RefreshDisplay(m_currentLine);
}

void CSimpleMessageScrollFrame::Clear() {
  m_numLines = 0;
  // Not -1 yet, because RefreshDisplay returns early on that. With slot 0 and no messages it hides
  // every row, releases the buttons and runs the scroll handler.
  m_lastLine = 0;
  m_currentLine = 0;
  RefreshDisplay(0);
  // The scroll handler may have added messages meanwhile: they are kept.
  if (m_numLines != 0) return;
  m_atTop = 0;
  m_lastLine = -1;
}

// Splits the text at the frame's width and adds each piece as a message of its own, so long texts
// scroll line by line. Returns the number of pieces, or 0 when there is no text, width or font to
// measure with.
int32_t CSimpleMessageScrollFrame::AddWrappedMessage(const char* text, const CSimpleFontStringAttributes* attributes,
                                                     int32_t id) {
  float s = m_layoutScale != 0.0f ? m_layoutScale : 1.0f;
  float width = (m_textArea[3] - m_textArea[1]) / s;
  if (!text || !(width > 0.0f)) return 0;
  // A scratch string, never shown, that carries the style for measuring.
  CSimpleFontString measure(nullptr, DRAWLAYER_ARTWORK, false);
  CSimpleFontStringAttributes use(attributes ? attributes : &m_fontAttributes);
  use.Apply(&measure, false);
  if (!measure.m_font) return 0;
  TSGrowableArray<uint32_t> starts;
  starts.SetCount(uint32_t(m_maxLines) + 1);
  uint32_t pieces = measure.GetLineStarts(text, width, &starts[0], uint32_t(m_maxLines));
  // Limits the count to the number of entries asked for, whatever the measuring call reports.
  if (pieces > uint32_t(m_maxLines)) pieces = uint32_t(m_maxLines);
  // The pieces are cut from a private copy: the caller's text (a script's string
  // among them) is never written.
  size_t bytes = strlen(text);
  char* copy = static_cast<char*>(SMemAlloc(uint32_t(bytes + 1), __FILE__, __LINE__));
  memcpy(copy, text, bytes + 1);
  for (uint32_t i = 0; i < pieces; ++i) {
    // A piece ends where the next one starts: "aaa bbb" with starts 0 and 4 gives "aaa " and
    // "bbb".
    uint32_t end = i + 1 < pieces ? starts[i + 1] : uint32_t(bytes);
    if (starts[i] > bytes || end > bytes || end < starts[i]) break;
    char saved = copy[end];
    copy[end] = 0;
    AddMessage(copy + starts[i], attributes, id);
    // AddMessage has stored its own copy by now, so the byte can be put back; it is the first
    // character of the next piece.
    copy[end] = saved;
  }
  SMemFree(copy, __FILE__, __LINE__);
  return int32_t(pieces);
}

void CSimpleMessageScrollFrame::RunOnUpdate(float elapsed) {
  CSimpleFrame::RunOnUpdate(elapsed);
  // Time runs only at the bottom, so lines do not fade while someone reads back through older
  // messages.
  if (!m_atBottom || m_numDisplayed < 1) return;
  bool faded = false;
  for (int32_t i = 0; i < m_numDisplayed; ++i) {
    DisplayNode* node = m_displayNodes[uint32_t(i)];
    Line* line = node->line;
    if (!line || !line->visible) continue;
    bool out = false;
    if (line->displaySecondsLeft != 0.0f) {
      line->displaySecondsLeft -= elapsed;
      if (line->displaySecondsLeft < 0.0f) {
        if (line->fadeSecondsLeft == 0.0f) {
          out = true;
        } else {
          line->displaySecondsLeft = 0.0f;
        }
      }
    } else if (line->fadeSecondsLeft != 0.0f) {
      line->fadeSecondsLeft -= elapsed;
      if (line->fadeSecondsLeft < 0.0f) {
        out = true;
      } else {
        // With a fade of 4 seconds and 1 left, the alpha is 63. It goes into both the line and the
        // row, because a later refresh copies the line's style over the row's.
        uint8_t alpha = uint8_t(line->fadeSecondsLeft / m_fadeDuration * 255.0f);
        line->attributes.m_color.a = alpha;
        line->attributes.m_dirty |= CSimpleFontStringAttributes::DIRTY_COLOR;
        node->attributes.m_color.a = alpha;
        node->attributes.m_dirty |= CSimpleFontStringAttributes::DIRTY_COLOR;
        node->fontString->SetVertexColor(node->attributes.m_color);
      }
    }
    if (out) {
      // The message stays in the ring with its text and is only hidden; scrolling or
      // ResetDisplayedLines brings it back through WakeLine.
      line->visible = 0;
      node->fontString->Hide();
      faded = true;
    }
  }
  // Done once after the loop, however many lines went out, so that their links stop reacting.
  if (faded) UpdateHyperlinkButtons();
}
