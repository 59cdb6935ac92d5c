// Anchors, edge computation, the dependants and the layout queue.
#include "CLayoutFrame.h"

#include <cmath>

#include "BTPLArray.h"
#include "SErr.h"

const float LAYOUT_UNDEFINED = INFINITY;

namespace {

// The queue of frames waiting for a layout, front to back.
CLayoutFrame* s_queueHead = nullptr;
CLayoutFrame* s_queueTail = nullptr;
uint32_t s_visitEpoch = 0;

const float kTolerance = 2.3841858e-7f;

bool Changed(float a, float b) { return !(std::fabs(a - b) < kTolerance); }

float Extend(float c, float e, float s) {
  bool hasC = !LayoutIsUndefined(c), hasE = !LayoutIsUndefined(e);
  if (hasC && hasE) return c + (c - e);
  if (hasC && s != 0.0f) return c + s * 0.5f;
  if (hasE && s != 0.0f) return e + s;
  return LAYOUT_UNDEFINED;
}

float Middle(float a, float b, float s) {
  bool hasA = !LayoutIsUndefined(a), hasB = !LayoutIsUndefined(b);
  if (hasA && hasB) return (a + b) * 0.5f;
  if (hasA && s != 0.0f) return a + s * 0.5f;
  if (hasB && s != 0.0f) return b - s * 0.5f;
  return LAYOUT_UNDEFINED;
}

bool RelativeRect(const CLayoutFrame* frame, CRect* rect) {
  if (!frame->GetRect(rect)) return false;
  if (frame->UsesLocalCoordinates()) *rect = CRect{0.0f, 0.0f, rect->maxy - rect->miny, rect->maxx - rect->minx};
  return true;
}

void CheckPoint(uint32_t point) {
  BRASK_ASSERTF(point < FRAMEPOINT_NUMPOINTS, "index (0x%08X), array size (0x%08X)", point,
                uint32_t(FRAMEPOINT_NUMPOINTS));
}

}  // namespace

float CFramePointRelative::GetX(float scale) const {
  CRect r;
  if (!RelativeRect(m_relative, &r)) return LAYOUT_UNDEFINED;
  float x;
  switch (m_relativePoint) {
    case FRAMEPOINT_TOP:
    case FRAMEPOINT_CENTER:
    case FRAMEPOINT_BOTTOM: x = (r.minx + r.maxx) * 0.5f; break;
    case FRAMEPOINT_TOPRIGHT:
    case FRAMEPOINT_RIGHT:
    case FRAMEPOINT_BOTTOMRIGHT: x = r.maxx; break;
    case FRAMEPOINT_TOPLEFT:
    case FRAMEPOINT_LEFT:
    case FRAMEPOINT_BOTTOMLEFT: x = r.minx; break;
    default: return LAYOUT_UNDEFINED;
  }
  return x + m_offsetX * scale;
}

float CFramePointRelative::GetY(float scale) const {
  CRect r;
  if (!RelativeRect(m_relative, &r)) return LAYOUT_UNDEFINED;
  float y;
  switch (m_relativePoint) {
    case FRAMEPOINT_TOPLEFT:
    case FRAMEPOINT_TOP:
    case FRAMEPOINT_TOPRIGHT: y = r.maxy; break;
    case FRAMEPOINT_LEFT:
    case FRAMEPOINT_CENTER:
    case FRAMEPOINT_RIGHT: y = (r.miny + r.maxy) * 0.5f; break;
    case FRAMEPOINT_BOTTOMLEFT:
    case FRAMEPOINT_BOTTOM:
    case FRAMEPOINT_BOTTOMRIGHT: y = r.miny; break;
    default: return LAYOUT_UNDEFINED;
  }
  return y + m_offsetY * scale;
}

CLayoutFrame::CLayoutFrame() {}

CLayoutFrame::~CLayoutFrame() {
  for (uint32_t i = 0; i < FRAMEPOINT_NUMPOINTS; ++i) FreePoint(i);
  while (FRAMENODE* node = m_dependents) {
    // The dependant frees its points relative to this frame, which removes its entry.
    node->m_frame->FreePointsRelativeTo(this, true);
    if (m_dependents == node) RemoveDependent(node->m_frame);
  }
  Unqueue();
}

bool CLayoutFrame::HasPointRelativeTo(const CLayoutFrame* frame) const {
  for (CFramePoint* p : m_points) {
    if (p && p->GetRelative() == frame) return true;
  }
  return false;
}

// Frees one point; the entry at its relative frame goes only when no other point
// of this frame still refers to that frame.
void CLayoutFrame::FreePoint(uint32_t point) {
  CFramePoint* old = m_points[point];
  if (!old) return;
  m_points[point] = nullptr;
  CLayoutFrame* relative = old->GetRelative();
  delete old;
  if (relative && !HasPointRelativeTo(relative)) relative->RemoveDependent(this);
}

bool CLayoutFrame::CanAnchorTo(const CLayoutFrame* relative) const {
  return relative && relative != this && !relative->IsResizeDependency(this);
}

void CLayoutFrame::SetPoint(uint32_t point, CLayoutFrame* relative, uint32_t relativePoint, float x, float y,
                            bool doLayout) {
  BRASK_VALIDATE(relative, "relative");
  BRASK_VALIDATE(relative != this, "relative != this");
  CheckPoint(point);
  FreePoint(point);
  m_points[point] = new CFramePointRelative(relative, relativePoint, x, y);
  relative->AddDependent(this, 0xF);
  if (doLayout) Resize(false);
}

void CLayoutFrame::SetAllPoints(CLayoutFrame* relative, bool doLayout) {
  BRASK_VALIDATE(relative, "relative");
  BRASK_VALIDATE(relative != this, "relative != this");
  ClearAllPoints(false);
  m_points[FRAMEPOINT_TOPLEFT] = new CFramePointRelative(relative, FRAMEPOINT_TOPLEFT, 0.0f, 0.0f);
  m_points[FRAMEPOINT_BOTTOMRIGHT] = new CFramePointRelative(relative, FRAMEPOINT_BOTTOMRIGHT, 0.0f, 0.0f);
  relative->AddDependent(this, 0xF);
  if (doLayout) Resize(false);
}

void CLayoutFrame::SetPointAbsolute(uint32_t point, float x, float y, bool doLayout) {
  CheckPoint(point);
  FreePoint(point);
  m_points[point] = new CFramePointAbsolute(x, y);
  if (doLayout) Resize(false);
}

void CLayoutFrame::ClearAllPoints(bool doLayout) {
  for (uint32_t i = 0; i < FRAMEPOINT_NUMPOINTS; ++i) FreePoint(i);
  if (doLayout) Resize(false);
}

void CLayoutFrame::FreePointsRelativeTo(CLayoutFrame* frame, bool doLayout) {
  for (uint32_t i = 0; i < FRAMEPOINT_NUMPOINTS; ++i) {
    if (m_points[i] && m_points[i]->GetRelative() == frame) FreePoint(i);
  }
  if (doLayout) Resize(false);
}

void CLayoutFrame::SetWidth(float width) {
  m_width = width;
  Resize(false);
}

void CLayoutFrame::SetHeight(float height) {
  m_height = height;
  Resize(false);
}

void CLayoutFrame::AddDependent(CLayoutFrame* frame, uint32_t mask) {
  FRAMENODE** link = &m_dependents;
  for (; *link; link = &(*link)->m_next) {
    if ((*link)->m_frame == frame) {
      (*link)->m_mask |= mask;
      return;
    }
  }
  BRASK_VALIDATE(!IsResizeDependency(frame), "!IsResizeDependency( frame )");
  *link = new FRAMENODE{nullptr, frame, mask};
}

bool CLayoutFrame::IsResizeDependency(const CLayoutFrame* frame) const {
  // Each frame is visited once: a chain of frames anchored twice to the one
  // before (SetAllPoints) would otherwise be walked 2^length times.
  uint32_t epoch = ++s_visitEpoch;
  TSGrowableArray<const CLayoutFrame*> stack;
  stack.SetCount(1);
  stack[0] = this;
  m_visit = epoch;
  while (uint32_t n = stack.Count()) {
    const CLayoutFrame* f = stack[n - 1];
    stack.SetCount(n - 1);
    for (CFramePoint* p : f->m_points) {
      CLayoutFrame* r = p ? p->GetRelative() : nullptr;
      if (!r) continue;
      if (r == frame) return true;
      if (r->m_visit == epoch) continue;
      r->m_visit = epoch;
      *stack.New() = r;
    }
  }
  return false;
}

void CLayoutFrame::RemoveDependent(CLayoutFrame* frame) {
  for (FRAMENODE** link = &m_dependents; *link; link = &(*link)->m_next) {
    if ((*link)->m_frame == frame) {
      FRAMENODE* node = *link;
      *link = node->m_next;
      delete node;
      return;
    }
  }
}

// The first defined value among one side's three points. Inline: at each use the
// points and the axis are constants.
inline float CLayoutFrame::Edge(uint32_t p0, uint32_t p1, uint32_t p2, bool horizontal) const {
  const uint32_t points[3] = {p0, p1, p2};
  for (uint32_t p : points) {
    const CFramePoint* point = m_points[p];
    if (!point) continue;
    const float v = horizontal ? point->GetX(m_layoutScale) : point->GetY(m_layoutScale);
    if (!LayoutIsUndefined(v)) return v;
  }
  return LAYOUT_UNDEFINED;
}

// Each edge function guards itself: asked again while it computes (the edges
// derive from one another), it answers UNDEFINED.
#define LAYOUT_EDGE(bitValue, body)                  \
  if (m_guard & (bitValue)) return LAYOUT_UNDEFINED; \
  m_guard |= (bitValue);                             \
  float result = (body);                             \
  m_guard &= uint8_t(~(bitValue));                   \
  return result

float CLayoutFrame::GetLeft() {
  LAYOUT_EDGE(0x01, ([&] {
                float v = Edge(FRAMEPOINT_TOPLEFT, FRAMEPOINT_LEFT, FRAMEPOINT_BOTTOMLEFT, true);
                if (!LayoutIsUndefined(v)) return v;
                float w = GetWidth() * m_layoutScale;
                float right = GetRight();
                return Extend(GetCenterX(), right, -w);
              }()));
}

float CLayoutFrame::GetRight() {
  LAYOUT_EDGE(0x04, ([&] {
                float v = Edge(FRAMEPOINT_TOPRIGHT, FRAMEPOINT_RIGHT, FRAMEPOINT_BOTTOMRIGHT, true);
                if (!LayoutIsUndefined(v)) return v;
                float w = GetWidth() * m_layoutScale;
                float left = GetLeft();
                return Extend(GetCenterX(), left, w);
              }()));
}

float CLayoutFrame::GetTop() {
  LAYOUT_EDGE(0x02, ([&] {
                float v = Edge(FRAMEPOINT_TOPLEFT, FRAMEPOINT_TOP, FRAMEPOINT_TOPRIGHT, false);
                if (!LayoutIsUndefined(v)) return v;
                float h = GetHeight() * m_layoutScale;
                float bottom = GetBottom();
                return Extend(GetCenterY(), bottom, h);
              }()));
}

float CLayoutFrame::GetBottom() {
  LAYOUT_EDGE(0x08, ([&] {
                float v = Edge(FRAMEPOINT_BOTTOMLEFT, FRAMEPOINT_BOTTOM, FRAMEPOINT_BOTTOMRIGHT, false);
                if (!LayoutIsUndefined(v)) return v;
                float h = GetHeight() * m_layoutScale;
                float top = GetTop();
                return Extend(GetCenterY(), top, -h);
              }()));
}

float CLayoutFrame::GetCenterX() {
  LAYOUT_EDGE(0x10, ([&] {
                float v = Edge(FRAMEPOINT_TOP, FRAMEPOINT_CENTER, FRAMEPOINT_BOTTOM, true);
                if (!LayoutIsUndefined(v)) return v;
                float w = GetWidth() * m_layoutScale;
                float right = GetRight();
                float left = GetLeft();
                return Middle(left, right, w);
              }()));
}

float CLayoutFrame::GetCenterY() {
  LAYOUT_EDGE(0x20, ([&] {
                float v = Edge(FRAMEPOINT_LEFT, FRAMEPOINT_CENTER, FRAMEPOINT_RIGHT, false);
                if (!LayoutIsUndefined(v)) return v;
                float h = GetHeight() * m_layoutScale;
                float top = GetTop();
                float bottom = GetBottom();
                return Middle(bottom, top, h);
              }()));
}

#undef LAYOUT_EDGE

namespace {

// An axis's low edge (left or bottom) when no anchor on its low side is defined, from
// its middle and high sides' values and its size: what the edge getters, which derive
// the edges from one another, give at the top level.
float LowEdge(float middle, float high, float size) {
  const float mid = LayoutIsUndefined(middle) ? Middle(LAYOUT_UNDEFINED, high, size) : middle;
  const float far = LayoutIsUndefined(high) ? Extend(middle, LAYOUT_UNDEFINED, size) : high;
  return Extend(mid, far, -size);
}

// The high edge (right or top) when no anchor on its high side is defined.
float HighEdge(float low, float middle, float size) {
  const float mid = LayoutIsUndefined(middle) ? Middle(low, LAYOUT_UNDEFINED, size) : middle;
  const float near = LayoutIsUndefined(low) ? Extend(middle, LAYOUT_UNDEFINED, -size) : low;
  return Extend(mid, near, size);
}

}  // namespace

// The getters' edges, with each anchor side read once: through the getters every edge
// reads the sides again, several times over. A size is asked for only when an edge
// needs it, in the getters' order.
bool CLayoutFrame::UpdateLayout() {
  const float l = Edge(FRAMEPOINT_TOPLEFT, FRAMEPOINT_LEFT, FRAMEPOINT_BOTTOMLEFT, true);
  const float cx = Edge(FRAMEPOINT_TOP, FRAMEPOINT_CENTER, FRAMEPOINT_BOTTOM, true);
  const float r = Edge(FRAMEPOINT_TOPRIGHT, FRAMEPOINT_RIGHT, FRAMEPOINT_BOTTOMRIGHT, true);
  float left = l;
  if (LayoutIsUndefined(left)) left = LowEdge(cx, r, GetWidth() * m_layoutScale);
  float bottom = LAYOUT_UNDEFINED;
  float right = LAYOUT_UNDEFINED;
  float top = LAYOUT_UNDEFINED;
  if (!LayoutIsUndefined(left)) {
    const float b = Edge(FRAMEPOINT_BOTTOMLEFT, FRAMEPOINT_BOTTOM, FRAMEPOINT_BOTTOMRIGHT, false);
    const float cy = Edge(FRAMEPOINT_LEFT, FRAMEPOINT_CENTER, FRAMEPOINT_RIGHT, false);
    const float t = Edge(FRAMEPOINT_TOPLEFT, FRAMEPOINT_TOP, FRAMEPOINT_TOPRIGHT, false);
    bottom = LayoutIsUndefined(b) ? LowEdge(cy, t, GetHeight() * m_layoutScale) : b;
    if (!LayoutIsUndefined(bottom)) right = LayoutIsUndefined(r) ? HighEdge(l, cx, GetWidth() * m_layoutScale) : r;
    if (!LayoutIsUndefined(right)) top = LayoutIsUndefined(t) ? HighEdge(b, cy, GetHeight() * m_layoutScale) : t;
  }
  if (LayoutIsUndefined(top)) {
    m_flags &= ~FLAG_RECT_VALID;
    return false;
  }
  m_flags |= FLAG_RECT_VALID;
  SetRect(CRect{bottom, left, top, right});
  return true;
}

void CLayoutFrame::SetRect(const CRect& rect) {
  m_flags |= FLAG_RECT_VALID;
  OnRectChanged(rect);
  m_rect = rect;
}

bool CLayoutFrame::GetRect(CRect* out) const {
  if (!(m_flags & FLAG_RECT_VALID)) return false;
  *out = m_rect;
  return true;
}

void CLayoutFrame::OnRectChanged(const CRect& n) {
  const CRect& o = m_rect;
  uint32_t mask = 0;
  if (Changed(o.maxy, n.maxy)) mask |= 0x1 | 0x2;
  if (Changed(o.minx, n.minx)) mask |= 0x1 | 0x4;
  if (Changed(o.maxx, n.maxx)) mask |= 0x2 | 0x8;
  if (Changed(o.miny, n.miny)) mask |= 0x4 | 0x8;
  float oldW = o.maxx - o.minx, oldH = o.maxy - o.miny;
  if (Changed(oldW, n.maxx - n.minx)) mask |= 0x10;
  if (Changed(oldH, n.maxy - n.miny)) mask |= 0x20;
  if (oldW == 0.0f || oldH == 0.0f) mask |= 0xF;
  for (FRAMENODE* node = m_dependents; node; node = node->m_next) {
    if (node->m_mask & mask) node->m_frame->Resize(false);
  }
}

void CLayoutFrame::SetLayoutScale(float scale, bool force) {
  BRASK_VALIDATE(scale != 0.0f, "scale");
  if (!force && !Changed(scale, m_layoutScale)) return;
  m_layoutScale = scale;
  m_rect = CRect{};
  m_flags &= ~FLAG_RECT_VALID;
  Resize(false);
}

float CLayoutFrame::GetWidth() { return m_width; }
float CLayoutFrame::GetHeight() { return m_height; }
CLayoutFrame* CLayoutFrame::GetLayoutParent() { return nullptr; }

void CLayoutFrame::SetDeferredResize(bool deferred) {
  if (deferred) {
    m_flags |= FLAG_DEFERRED;
    return;
  }
  m_flags &= ~FLAG_DEFERRED;
  if (!(m_flags & FLAG_LAYOUT_PENDING)) return;
  for (CFramePoint* p : m_points) {
    CLayoutFrame* r = p ? p->GetRelative() : nullptr;
    if (r && (r->m_flags & FLAG_DEFERRED)) r->SetDeferredResize(false);
  }
  Resize(false);
}

void CLayoutFrame::Resize(bool now) {
  if (now && UpdateLayout()) return;
  if (m_flags & FLAG_DEFERRED) {
    bool allDeferred = true;
    for (FRAMENODE* node = m_dependents; node; node = node->m_next) {
      if (!(node->m_frame->m_flags & FLAG_DEFERRED)) allDeferred = false;
    }
    if (allDeferred) {
      m_flags |= FLAG_LAYOUT_PENDING;
    } else {
      SetDeferredResize(false);
    }
    return;
  }
  if (!m_queued) {
    // Only a queued dependant can hold a point relative to this frame: without
    // one the frame goes to the tail, and the queue is searched only otherwise.
    bool dependantQueued = false;
    for (FRAMENODE* node = m_dependents; node && !dependantQueued; node = node->m_next)
      dependantQueued = node->m_frame->m_queued;
    CLayoutFrame* before = dependantQueued ? s_queueHead : nullptr;
    while (before && !before->HasPointRelativeTo(this)) before = before->m_queueNext;
    m_queueNext = before;
    m_queuePrev = before ? before->m_queuePrev : s_queueTail;
    (m_queuePrev ? m_queuePrev->m_queueNext : s_queueHead) = this;
    (before ? before->m_queuePrev : s_queueTail) = this;
    m_queued = true;
  }
  m_retry = 6;
}

void CLayoutFrame::Unqueue() {
  if (!m_queued) return;
  (m_queuePrev ? m_queuePrev->m_queueNext : s_queueHead) = m_queueNext;
  (m_queueNext ? m_queueNext->m_queuePrev : s_queueTail) = m_queuePrev;
  m_queuePrev = m_queueNext = nullptr;
  m_queued = false;
}

uint32_t CLayoutFrame::ResizePending() {
  uint32_t resolved = 0;
  CLayoutFrame* frame = s_queueHead;
  while (frame) {
    bool ok = frame->UpdateLayout();
    CLayoutFrame* next = frame->m_queueNext;
    if (ok) {
      ++resolved;
      frame->Unqueue();
    } else if (--frame->m_retry == 0) {
      frame->Unqueue();
    }
    frame = next;
  }
  return resolved;
}

bool CLayoutFrame::IsPointInRect(float x, float y) const {
  if (!(m_flags & FLAG_RECT_VALID)) return false;
  return m_rect.minx <= x && x <= m_rect.maxx && m_rect.miny <= y && y <= m_rect.maxy;
}
