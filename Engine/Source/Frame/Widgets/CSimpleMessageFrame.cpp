// The message frame: rows laid out in the text area, messages placed at the next
// update, lines rotated between rows, hold and fade.
#include "CSimpleMessageFrame.h"

#include <cmath>
#include <cstring>

#include "Base/Status.h"
#include "FrameScriptApi.h"
#include "FrameXML.h"
#include "FrameXMLValues.h"
#include "SMem.h"
#include "SStr.h"
#include "WidgetRegions.h"
#include "XMLTree.h"

const FrameScript_Class CSimpleMessageFrame::s_class = {"MessageFrame", &CSimpleFrame::s_class};

namespace {

FrameScript_MethodTable s_classMethods;

// Limits the value to 0 through 255; NaN fails the first comparison and gives 0, and 0.5 rounds to
// 128.
uint8_t Channel(double c) {
  if (!(c > 0.0)) return 0;
  if (c >= 1.0) return 255;
  return uint8_t(c * 255.0 + 0.5);
}

int AddMessage(lua_State* L) {
  CSimpleMessageFrame* frame = FrameScript_GetThis<CSimpleMessageFrame>(L);
  if (!FrameScriptApi_IsString(L, 2)) return 0;
  const char* text = FrameScriptApi_ToString(L, 2);
  if (!*text) return 0;
  CImVector colour(255, 255, 255, 255);
  float hold = 0.0f;
  bool noFade = false;
  // Colour counts only when all three numbers are there, and alpha, hold time and the no-fade
  // argument are read only then. A call with just a text gives a white message with hold 0, which
  // PlaceMessage treats as one that never fades.
  if (FrameScriptApi_IsNumber(L, 3) && FrameScriptApi_IsNumber(L, 4) && FrameScriptApi_IsNumber(L, 5)) {
    uint8_t a = FrameScriptApi_IsNumber(L, 6) ? Channel(FrameScriptApi_ToNumber(L, 6)) : 255;
    colour = CImVector(Channel(FrameScriptApi_ToNumber(L, 5)), Channel(FrameScriptApi_ToNumber(L, 4)),
                       Channel(FrameScriptApi_ToNumber(L, 3)), a);
    if (FrameScriptApi_IsNumber(L, 7)) {
      double seconds = FrameScriptApi_ToNumber(L, 7);
      // Infinite, NaN and negative times become 0, so such a message stays until it is pushed out.
      hold = std::isfinite(seconds) && seconds > 0.0 ? float(seconds) : 0.0f;
      if (FrameScriptApi_IsNumber(L, 8)) noFade = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 8)) > 0;
    }
  }
  frame->AddMessage(text, colour, hold, noFade);
  return 0;
}

const FrameScript_Method kMethods[] = {{"AddMessage", AddMessage}};

}  // namespace

CSimpleMessageFrame::~CSimpleMessageFrame() {
  Clear();
  // The font strings are regions of this frame (or of none): deleted with their lines.
  for (uint32_t i = 0; i < m_lines.Count(); ++i) {
    delete m_lines[i].node->fontString;
    delete m_lines[i].node;
  }
  m_lines.SetCount(0);
}

void CSimpleMessageFrame::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_classMethods);
}

void CSimpleMessageFrame::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_classMethods); }

int CSimpleMessageFrame::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_classMethods) || CSimpleFrame::FindScriptMethod(L, name);
}

// Only queues the message; RunOnUpdate places it once the frame has a rectangle and rows. The
// queue owns its copy of the text, which is freed after placing, when the queue overflows, or in
// Clear.
void CSimpleMessageFrame::AddMessage(const char* text, const CImVector& colour, float holdSeconds, bool noFade) {
  if (!text) return;
  // A frame never laid out keeps only the newest messages.
  if (m_pending.Count() >= kMaxPending) {
    SMemFree(m_pending[0].text, __FILE__, __LINE__);
    for (uint32_t i = 1; i < m_pending.Count(); ++i) m_pending[i - 1] = m_pending[i];
    m_pending.SetCount(m_pending.Count() - 1);
  }
  size_t bytes = strlen(text) + 1;
  char* copy = static_cast<char*>(SMemAlloc(uint32_t(bytes), __FILE__, __LINE__));
  memcpy(copy, text, bytes);
  *m_pending.New() = MessageData{copy, colour, holdSeconds, noFade ? 1u : 0u};
}

void CSimpleMessageFrame::SetTextInsets(float left, float right, float top, float bottom) {
  // The arrays run bottom, left, top, right, unlike the parameters, so that insets and text area
  // share their indexes.
  m_textInsets[0] = bottom;
  m_textInsets[1] = left;
  m_textInsets[2] = top;
  m_textInsets[3] = right;
  Relayout();
}

void CSimpleMessageFrame::SetInsertMode(uint32_t mode) {
  m_insertMode = mode;
  Relayout();
}

// Runs the layout again with the present rectangle. Before the first valid rectangle it does
// nothing, since OnRectChanged will then come with the new settings already stored.
void CSimpleMessageFrame::Relayout() {
  CRect rect;
  if ((m_flags & FLAG_RECT_VALID) && GetRect(&rect)) OnRectChanged(rect);
}

void CSimpleMessageFrame::Clear() {
  for (uint32_t i = 0; i < m_lines.Count(); ++i) HideLine(m_lines[i].node);
  for (uint32_t i = 0; i < m_pending.Count(); ++i) SMemFree(m_pending[i].text, __FILE__, __LINE__);
  m_pending.SetCount(0);
}

void CSimpleMessageFrame::HideLine(LineNode* node) {
  // A line already hidden must not be counted again: m_numVisible is unsigned and would wrap below
  // zero.
  if (!node->isVisible) return;
  node->fontString->Hide();
  node->isVisible = 0;
  node->holdSecondsLeft = node->fadeSecondsLeft = 0.0f;
  --m_numVisible;
}

void CSimpleMessageFrame::Anchor(const Line& line) {
  line.node->fontString->ClearAllPoints(false);
  // Line positions count downwards from the top edge, while layout offsets count upwards, hence
  // the minus sign.
  line.node->fontString->SetPoint(FRAMEPOINT_TOPLEFT, this, FRAMEPOINT_TOPLEFT, line.x, -line.y, true);
}

// Works out how many rows fit and makes or deletes lines to match, then places every row afresh.
// Lines that survive keep their message and its remaining time.
void CSimpleMessageFrame::OnRectChanged(const CRect& rect) {
  CSimpleFrame::OnRectChanged(rect);
  float s = m_layoutScale != 0.0f ? m_layoutScale : 1.0f;
  m_textArea[1] = rect.minx + m_textInsets[1] * s;
  m_textArea[3] = rect.maxx - m_textInsets[3] * s;
  m_textArea[0] = rect.miny + m_textInsets[0] * s;
  m_textArea[2] = rect.maxy - m_textInsets[2] * s;
  float step = m_fontAttributes.m_fontHeight + m_fontAttributes.m_spacing;
  float lineHeight = s * step;
  float height = m_textArea[2] - m_textArea[0];
  uint32_t rows = 0;
  // Without a font (or a line height) there are no rows: messages wait.
  if (lineHeight > 2.3841858e-7f && m_fontAttributes.m_fontName.GetString() && height > 0.0f) {
    double fit = double(height) / lineHeight;
    // The cap is applied before the conversion, so a huge quotient never reaches the integer cast.
    rows = fit >= kMaxRows ? kMaxRows : uint32_t(fit);
    // Makes up for rounding when the rows fit exactly: height 1.0 with rows of 0.1 divides to just
    // under 10 and truncates to 9, but ten rows measure 1.0, so the tenth is given back.
    if (rows < kMaxRows && std::fabs(lineHeight * float(rows + 1) - height) < 2.3841858e-7f) ++rows;
  }
  // Surplus lines are deleted before the array shrinks, since their pointers would be lost with
  // it, and visible ones leave the count.
  for (uint32_t i = rows; i < m_lines.Count(); ++i) {
    LineNode* node = m_lines[i].node;
    if (node->isVisible) --m_numVisible;
    delete node->fontString;
    delete node;
  }
  uint32_t old = m_lines.Count();
  m_lines.SetCount(rows);
  for (uint32_t i = old; i < rows; ++i) {
    LineNode* node =
        new LineNode{CImVector(), new CSimpleFontString(nullptr, DRAWLAYER_ARTWORK, false), 0.0f, 0.0f, 0, 0};
    m_lines[i] = Line{0.0f, 0.0f, node};
  }
  m_rows = rows;
  for (uint32_t k = 0; k < rows; ++k) {
    // Index 0 is the insertion row in both modes. With three rows inserted at the bottom, the top
    // row (k = 0) is m_lines[2] and the bottom one m_lines[0].
    Line& line = m_lines[m_insertMode ? rows - 1 - k : k];
    line.x = m_textInsets[1];
    line.y = m_textInsets[2] + float(k) * step;
    CSimpleFontString* text = line.node->fontString;
    text->SetFrame(this, DRAWLAYER_ARTWORK, line.node->isVisible != 0);
    text->SetWidth((m_textArea[3] - m_textArea[1]) / s);
    Anchor(line);
    m_fontAttributes.Apply(text, true);
    // The line-break escape is no line break in a row.
    text->SetFlags(text->m_flags | CSimpleFontString::FLAG_NO_NEWLINES);
  }
}

// Rotates the lines from row to the end by one place and hides the one that comes round: A, B, C
// with row 0 becomes C, A, B with C hidden. Positions belong to rows and only the nodes move, so
// each moved node is anchored again. Needs at least one row, and row below m_rows.
void CSimpleMessageFrame::ShiftLines(uint32_t row) {
  LineNode* last = m_lines[m_rows - 1].node;
  for (uint32_t i = m_rows - 1; i > row; --i) {
    m_lines[i].node = m_lines[i - 1].node;
    Anchor(m_lines[i]);
  }
  m_lines[row].node = last;
  Anchor(m_lines[row]);
  HideLine(last);
}

// Takes over the line that falls out at the far end, which ShiftLines has just hidden, so counting
// it as visible below keeps m_numVisible right. Needs at least one row.
void CSimpleMessageFrame::PlaceMessage(const MessageData& message) {
  ShiftLines(0);
  LineNode* node = m_lines[0].node;
  node->colour = message.colour;
  node->fontString->SetText(message.text);
  node->fontString->SetVertexColor(message.colour);
  node->fontString->Show();
  node->isVisible = 1;
  node->fadeSecondsLeft = m_fadeDuration;
  node->holdSecondsLeft = message.holdSeconds;
  node->noFade = message.noFade || message.holdSeconds == 0.0f;
  ++m_numVisible;
  float fontHeight = node->fontString->m_height;
  // The number of rows the wrapped text covers, rounded to the nearest: a string height of 36 with
  // font height 12 gives 3.
  uint32_t n = fontHeight > 0.0f ? uint32_t(std::floor(node->fontString->GetHeight() / fontHeight + 0.5f)) : 1;
  if (n > 1 && n < m_rows) {
    // Opens hidden rows for the wrapped part, as text runs down from its anchor. At the bottom the
    // message itself is pushed up, so with n = 3 it ends at index 2 and covers 1 and 0; at the top
    // it stays at index 0 and the older messages move away. Because n is below m_rows, the message
    // cannot be rotated out.
    for (uint32_t i = 1; i < n; ++i) ShiftLines(m_insertMode == 1 ? 0 : 1);
  }
}

// Places the waiting messages first and then ages the visible ones, so a new message already loses
// this update's time.
void CSimpleMessageFrame::RunOnUpdate(float elapsed) {
  CSimpleFrame::RunOnUpdate(elapsed);
  if (m_pending.Count() && (m_flags & FLAG_RECT_VALID) && m_rows) {
    for (uint32_t i = 0; i < m_pending.Count(); ++i) {
      PlaceMessage(m_pending[i]);
      SMemFree(m_pending[i].text, __FILE__, __LINE__);
    }
    m_pending.SetCount(0);
  }
  if (!m_numVisible || !m_rows) return;
  for (uint32_t i = 0; i < m_rows; ++i) {
    LineNode* node = m_lines[i].node;
    if (node->noFade || !node->isVisible) continue;
    // Hold comes first, then fade, with time left over from the hold dropped. A hold of 1.0 with
    // updates of 0.4 goes 0.6, 0.2, then 0, and fading starts on the fourth update.
    if (node->holdSecondsLeft != 0.0f) {
      node->holdSecondsLeft -= elapsed;
      if (node->holdSecondsLeft < 0.0f) {
        if (node->fadeSecondsLeft == 0.0f) {
          HideLine(node);
        } else {
          node->holdSecondsLeft = 0.0f;
        }
      }
    } else if (node->fadeSecondsLeft != 0.0f) {
      node->fadeSecondsLeft -= elapsed;
      if (node->fadeSecondsLeft < 0.0f) {
        HideLine(node);
      } else {
        // With a fade of 3 seconds and 1.5 left, the alpha is 127.
        node->colour.a = uint8_t(node->fadeSecondsLeft / m_fadeDuration * 255.0f);
        node->fontString->SetVertexColor(node->colour);
      }
    }
  }
}

void CSimpleMessageFrame::LoadXML(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadXML(node, status);
  float insets[4];
  if (WidgetRegion_LoadTextChildren(node, this, m_fontAttributes, insets, status))
    SetTextInsets(insets[0], insets[1], insets[2], insets[3]);
  if (const char* v = node->GetAttributeByName("fadeDuration")) {
    float fade = SStrToFloat(v);
    // Zero and negative durations are ignored, because RunOnUpdate divides by m_fadeDuration.
    if (fade > 0.0f) m_fadeDuration = fade;
  }
  const char* mode = node->GetAttributeByName("insertMode");
  if (mode && *mode) SetInsertMode(SStrCmpI(mode, "BOTTOM", SSTR_UNBOUNDED) == 0 ? 1 : 0);
  // The font may have changed as well, and it decides the row height, so the rows are worked out
  // again even when no insets were set.
  Relayout();
}
