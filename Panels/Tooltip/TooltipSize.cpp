// Sizing the tooltip to its lines.
#include "Base/ScreenUnits.h"
#include "CSimpleFontString.h"
#include "SStr.h"
#include "SimpleFrameRegistry.h"
#include "Tooltip.h"

namespace {

// Layout units.
constexpr float kColumnGap = 0.03f;
constexpr float kMaxWrapWidth = 0.18f;
constexpr float kLineGap = 0.002f;
constexpr float kBorder = 0.016f;
// Sub-lines a wrapped line is measured by; a longer text is sized from its first ones.
constexpr uint32_t kMaxSubLines = 20;

float Max(float a, float b) { return a > b ? a : b; }

// The widest sub-line of text broken at width (0 for an empty text).
float WidestSubLine(CSimpleFontString* string, const char* text, float width) {
  if (!text || !*text) return 0.0f;
  // One offset more than the sub-lines measured: the last one's end.
  uint32_t offsets[kMaxSubLines + 1] = {};
  uint32_t lines = string->BreakLines(text, width, offsets, kMaxSubLines + 1);
  uint32_t stored = lines < kMaxSubLines + 1 ? lines : kMaxSubLines + 1;
  uint32_t measured = lines < kMaxSubLines ? lines : kMaxSubLines;
  uint32_t length = SStrLen(text);
  float widest = 0.0f;
  for (uint32_t i = 0; i < measured; ++i) {
    uint32_t start = offsets[i];
    uint32_t end = i + 1 < stored ? offsets[i + 1] : length;
    if (start > length) start = length;
    if (end > length || end < start) end = length;
    widest = Max(widest, string->GetSubstringWidth(text + start, end - start));
  }
  return widest;
}

// The shift that brings the span [low, high] inside [0, limit]; a span longer than
// the screen keeps its high end (the tooltip's top, its first lines) on it.
float ShiftInto(float low, float high, float limit) {
  if (high > limit) return limit - high;
  if (low < 0.0f && high - low <= limit) return -low;
  return 0.0f;
}

}  // namespace

// An edge past the screen's moves the tooltip back onto it: its top left is anchored
// to UIParent's at the corrected place.
void CGTooltip::KeepOnScreen() {
  const float top = GetTop();
  const float bottom = GetBottom();
  const float left = GetLeft();
  const float right = GetRight();
  CSimpleFrame* parent = SimpleFrameRegistry_FindFrame("UIParent", 0);
  if (LayoutIsUndefined(top) || !parent || !CanAnchorTo(parent)) return;
  const float screenTop = ScreenNormToDiagonalY(1.0f);
  const float dy = LayoutIsUndefined(bottom) ? ShiftInto(top, top, screenTop) : ShiftInto(bottom, top, screenTop);
  const bool across = !LayoutIsUndefined(left) && !LayoutIsUndefined(right);
  const float dx = across ? ShiftInto(left, right, ScreenNormToDiagonalX(1.0f)) : 0.0f;
  if (dx == 0.0f && dy == 0.0f) return;
  ClearAllPoints(true);
  SetPoint(FRAMEPOINT_TOPLEFT, parent, FRAMEPOINT_TOPLEFT, LayoutIsUndefined(left) ? 0.0f : left + dx,
           top + dy - screenTop, true);
}

void CGTooltip::CalculateSize() {
  float width = ScreenNormToDiagonalX(m_moneyWidth / (ScreenGetAspectCompensation() * 1024.0f));
  for (uint32_t i = 0; i < m_numLines; ++i) {
    if (m_wrapLines[i]) continue;
    CSimpleFontString* left = m_leftStrings[i];
    CSimpleFontString* right = m_rightStrings[i];
    float w = left->m_shown && right->m_shown ? kColumnGap : 0.0f;
    if (left->m_shown) w += left->GetWidth();
    if (right->m_shown) w += right->GetWidth();
    width = Max(width, w);
  }
  for (uint32_t i = 0; i < m_numLines; ++i) {
    if (!m_wrapLines[i]) continue;
    CSimpleFontString* left = m_leftStrings[i];
    float w = left->GetStringWidth();
    if (w > kMaxWrapWidth) w = kMaxWrapWidth;
    if (w > width) w = WidestSubLine(left, left->GetText(), w);
    w = Max(w, width);
    left->SetWidth(w);
    width = w;
  }
  for (uint32_t i = 0; i < m_numLines; ++i) {
    CSimpleFontString* right = m_rightStrings[i];
    CSimpleFontString* left = m_leftStrings[i];
    // Right texts end at the content column's right edge.
    if (right->m_shown && right->CanAnchorTo(left))
      right->SetPoint(FRAMEPOINT_RIGHT, left, FRAMEPOINT_LEFT, width, 0.0f, true);
  }
  float height = 0.0f;
  for (uint32_t i = 0; i < m_numLines; ++i) {
    CSimpleFontString* left = m_leftStrings[i];
    if (!left->m_shown) continue;
    if (height != 0.0f) height += kLineGap;
    height += left->GetHeight();
  }
  SetWidth(width + kBorder + m_padding);
  SetHeight(height + kBorder);
  if (m_anchor != ANCHOR_CURSOR) KeepOnScreen();
  Resize(false);
}
