// Moving and sizing frames with the pointer: a layout-mode drag of the toplevel
// frame under the pointer, a press in a movable frame's title region, or a script's
// StartMoving/StartSizing. The frame is re-anchored by one point to the root where
// it stands, then every pointer move drags that point (or the whole frame).
#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "SimpleInputEvents.h"

CSimpleFrame* CFrameStrata::FindToplevelFrameAt(float x, float y) const {
  for (uint32_t level = m_levelCount; level-- > 0;) {
    const CFrameStrataNode* node = m_levels[level];
    for (uint32_t i = 0; i < node->frames.Count(); ++i) {
      CSimpleFrame* f = node->frames[i];
      if (!f->m_visible || !f->HitTest(x, y)) continue;
      while (f && !(f->m_frameFlags & CSimpleFrame::FLAG_TOPLEVEL)) f = f->m_parent;
      return f;
    }
  }
  return nullptr;
}

int CSimpleTop::StartLayoutDrag(const CMouseEvent& e, int32_t kind, bool sizing) {
  CSimpleFrame* frame = nullptr;
  for (int32_t strata = int32_t(kInputStrata) - 1; strata >= 0 && !frame; --strata)
    frame = m_strata[strata]->FindToplevelFrameAt(e.x, e.y);
  if (!frame) return 0;
  if (!(frame->m_frameFlags & (sizing ? CSimpleFrame::FLAG_RESIZABLE : CSimpleFrame::FLAG_MOVABLE))) return 0;
  return StartMovingOrSizingAt(frame, kind, e.x, e.y, sizing);
}

int CSimpleTop::StartMovingOrSizingAt(CSimpleFrame* frame, int32_t kind, float x, float y, bool sizing) {
  uint32_t point = FRAMEPOINT_CENTER;
  CRect r;
  if (sizing && frame->GetRect(&r)) {
    float w = r.maxx - r.minx, h = r.maxy - r.miny, dx = x - r.minx, dy = y - r.miny;
    int column = dx <= w * 0.25f ? 0 : dx >= w * 0.25f * 3.0f ? 2 : 1;
    int row = dy < h * 0.25f ? 0 : dy >= h * 0.25f * 3.0f ? 2 : 1;
    static const uint32_t kPoints[3][3] = {
        {FRAMEPOINT_BOTTOMLEFT, FRAMEPOINT_LEFT, FRAMEPOINT_TOPLEFT},
        {FRAMEPOINT_BOTTOM, FRAMEPOINT_CENTER, FRAMEPOINT_TOP},
        {FRAMEPOINT_BOTTOMRIGHT, FRAMEPOINT_RIGHT, FRAMEPOINT_TOPRIGHT},
    };
    point = kPoints[column][row];
  }
  return StartMovingOrSizing(frame, kind, x, y, point);
}

int CSimpleTop::StartMovingOrSizing(CSimpleFrame* frame, int32_t kind, float x, float y, uint32_t point) {
  // A frame sized by its anchors alone has no explicit size: keep the size it shows,
  // or the single anchor it gets would leave it without a rectangle.
  float width = 0.0f, height = 0.0f;
  if (frame->IsQueued()) frame->Resize(true);
  CRect r;
  if (frame->GetRect(&r)) {
    if (frame->GetWidth() == 0.0f) width = (r.maxx - r.minx) / frame->m_layoutScale;
    if (frame->GetHeight() == 0.0f) height = (r.maxy - r.miny) / frame->m_layoutScale;
  }
  if (!frame->MoveAndSize(this, width, height, 0.0f, 0.0f, &m_moveRect)) return 0;
  frame->SetFrameFlag(CSimpleFrame::FLAG_USER_PLACED, true);
  m_moveKind = kind;
  m_movePoint = point;
  m_moveLastX = x;
  m_moveLastY = y;
  m_moveFrame = frame;
  return 1;
}

void CSimpleTop::UpdateMovingOrSizing(const CMouseEvent& e) {
  float dx = e.x - m_moveLastX, dy = e.y - m_moveLastY;
  if (dx == 0.0f && dy == 0.0f) return;
  m_moveFrame->ResizeFromPoint(this, dx, dy, m_movePoint, &m_moveRect);
  m_moveLastX += dx;
  m_moveLastY += dy;
}

void CSimpleTop::StopMovingOrSizing() {
  m_moveFrame = nullptr;
  m_moveKind = 0;
}

void CSimpleTop::OnFrameGone(CSimpleFrame* frame) {
  if (frame == m_moveFrame) StopMovingOrSizing();
}

void CSimpleTop::SetCursorModel(HMODEL model) {
  HMODEL old = m_cursorModel;
  m_cursorModel = HandleAddRef(model);
  if (old) HandleRelease(old);
}
