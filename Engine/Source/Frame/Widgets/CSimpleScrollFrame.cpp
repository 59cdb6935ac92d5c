// The scroll frame: its child anchored with the scroll offsets, the ranges
// measured on demand over the child's subtree, and the three handlers.
#include "CSimpleScrollFrame.h"

#include <cmath>

#include "Base/ScreenUnits.h"
#include "Base/Status.h"
#include "FrameScriptApi.h"
#include "FrameXML.h"
#include "Gx/GxApi/GxApi.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C44Matrix.h"
#include "SStr.h"
#include "Services/Camera/Camera.h"
#include "WidgetScript.h"
#include "XMLTree.h"

const FrameScript_Class CSimpleScrollFrame::s_class = {"ScrollFrame", &CSimpleFrame::s_class};

namespace {

FrameScript_MethodTable s_classMethods;

CSimpleScrollFrame* This(lua_State* L) { return FrameScript_GetThis<CSimpleScrollFrame>(L); }

int SetHorizontalScroll(lua_State* L) {
  CSimpleScrollFrame* frame = This(L);
  double offset = WidgetScript_Number(L, 2, "Usage: SetHorizontalScroll(offset)");
  // NaN and infinity become 0 before they can reach the child's anchor. The offset is stored in
  // layout units, and the getters convert it back to script units.
  frame->SetHorizontalScroll(WidgetScript_ToLayout(std::isfinite(offset) ? offset : 0.0));
  return 0;
}

int SetVerticalScroll(lua_State* L) {
  CSimpleScrollFrame* frame = This(L);
  double offset = WidgetScript_Number(L, 2, "Usage: SetVerticalScroll(offset)");
  frame->SetVerticalScroll(WidgetScript_ToLayout(std::isfinite(offset) ? offset : 0.0));
  return 0;
}

int GetHorizontalScroll(lua_State* L) {
  FrameScriptApi_PushNumber(L, WidgetScript_ToScript(This(L)->m_horizontalScroll));
  return 1;
}

int GetVerticalScroll(lua_State* L) {
  FrameScriptApi_PushNumber(L, WidgetScript_ToScript(This(L)->m_verticalScroll));
  return 1;
}

int GetHorizontalScrollRange(lua_State* L) {
  FrameScriptApi_PushNumber(L, WidgetScript_ToScript(This(L)->m_horizontalScrollRange));
  return 1;
}

int GetVerticalScrollRange(lua_State* L) {
  FrameScriptApi_PushNumber(L, WidgetScript_ToScript(This(L)->m_verticalScrollRange));
  return 1;
}

// Asks for a measurement but does not make one: the range getters keep their old answers until the
// next RunOnUpdate.
int UpdateScrollChildRect(lua_State* L) {
  This(L)->m_updateScrollChildRect = 1;
  return 0;
}

const FrameScript_Method kMethods[] = {
    {"SetHorizontalScroll", SetHorizontalScroll},           {"SetVerticalScroll", SetVerticalScroll},
    {"GetHorizontalScroll", GetHorizontalScroll},           {"GetVerticalScroll", GetVerticalScroll},
    {"GetHorizontalScrollRange", GetHorizontalScrollRange}, {"GetVerticalScrollRange", GetVerticalScrollRange},
    {"UpdateScrollChildRect", UpdateScrollChildRect},
};

// Starts inside out, so the first rectangle added sets left and bottom. If none is added, right
// minus left is hugely negative and UpdateScrollRange turns it into a range of 0.
struct Bounds {
  float left = 3.4028235e38f, bottom = 3.4028235e38f, right = 0.0f, top = 0.0f;
  void Add(const CRect& r) {
    if (r.minx < left) left = r.minx;
    if (r.miny < bottom) bottom = r.miny;
    if (r.maxx > right) right = r.maxx;
    if (r.maxy > top) top = r.maxy;
  }
};

// Walks the subtree and joins the valid rectangles of frames and of shown regions. A hidden child
// is skipped with everything below it, so hidden content does not lengthen the scroll range. The
// starting frame is measured whether shown or not.
void Measure(CSimpleFrame* frame, Bounds* bounds) {
  if (frame->m_flags & CLayoutFrame::FLAG_RECT_VALID) bounds->Add(frame->m_rect);
  for (uint32_t i = 0; i < frame->m_regions.Count(); ++i) {
    CSimpleRegion* region = frame->m_regions[i];
    if (region->m_shown && (region->CLayoutFrame::m_flags & CLayoutFrame::FLAG_RECT_VALID)) bounds->Add(region->m_rect);
  }
  for (uint32_t i = 0; i < frame->m_children.Count(); ++i) {
    CSimpleFrame* child = frame->m_children[i];
    if (child->m_shown) Measure(child, bounds);
  }
}

}  // namespace

CSimpleScrollFrame::CSimpleScrollFrame(CSimpleFrame* parent) : CSimpleFrame(parent) {}

CSimpleScrollFrame::~CSimpleScrollFrame() {
  // The child is merely forgotten here, neither deleted nor unclipped.
  m_scrollChild = nullptr;
  FrameScript_Object::SetScriptHandler(m_onHorizontalScroll, nullptr, nullptr);
  FrameScript_Object::SetScriptHandler(m_onVerticalScroll, nullptr, nullptr);
  FrameScript_Object::SetScriptHandler(m_onScrollRangeChanged, nullptr, nullptr);
}

void CSimpleScrollFrame::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_classMethods);
}

void CSimpleScrollFrame::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_classMethods); }

int CSimpleScrollFrame::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_classMethods) || CSimpleFrame::FindScriptMethod(L, name);
}

// Null is allowed and leaves the frame without a child. The clipped mark moves from the old child
// to the new one, and the pointer is stored before AnchorChild, which works on m_scrollChild. The
// ranges follow at the next update.
void CSimpleScrollFrame::SetScrollChild(CSimpleFrame* child) {
  if (m_scrollChild) m_scrollChild->SetClipped(false);
  m_scrollChild = child;
  if (child) child->SetClipped(true);
  AnchorChild();
  m_updateScrollChildRect = 1;
}

// Runs again for each new offset. Anchors that XML or a script gave the child are cleared and
// replaced by the one below; if the child may not be anchored to this frame, it is left with no
// anchor at all.
void CSimpleScrollFrame::AnchorChild() {
  if (!m_scrollChild) return;
  m_scrollChild->ClearAllPoints(false);
  // A child that the scroll frame itself hangs from cannot hang from it in turn.
  if (!m_scrollChild->CanAnchorTo(this)) return;
  // Layout y runs upward, so a vertical offset of 20 lifts the child by 20 and brings what lies
  // below into view. A positive horizontal offset moves the child to the right.
  m_scrollChild->SetPoint(FRAMEPOINT_TOPLEFT, this, FRAMEPOINT_TOPLEFT, m_horizontalScroll, m_verticalScroll, true);
}

// The offset is not held to the measured range. The handler comes last, so a script that reads the
// offset or the child's anchor in it finds the new state; it is called for an unchanged offset as
// well.
void CSimpleScrollFrame::SetHorizontalScroll(float offset) {
  m_horizontalScroll = offset;
  AnchorChild();
  WidgetScript_RunValueHandler(m_onHorizontalScroll, this, WidgetScript_ToScript(offset));
}

void CSimpleScrollFrame::SetVerticalScroll(float offset) {
  m_verticalScroll = offset;
  AnchorChild();
  WidgetScript_RunValueHandler(m_onVerticalScroll, this, WidgetScript_ToScript(offset));
}

void CSimpleScrollFrame::UpdateScrollRange(float width, float height) {
  if (!m_scrollChild) return;
  Bounds bounds;
  Measure(m_scrollChild, &bounds);
  // A zero scale counts as 1 to keep the division defined.
  float scale = m_layoutScale != 0.0f ? m_layoutScale : 1.0f;
  float horizontal = (bounds.right - bounds.left) - width;
  float vertical = (bounds.top - bounds.bottom) - height;
  horizontal = horizontal > 0.0f ? horizontal / scale : 0.0f;
  vertical = vertical > 0.0f ? vertical / scale : 0.0f;
  // Compared with the old ranges before they are overwritten. The tolerance keeps rounding noise
  // from running the handler at each measurement.
  bool changed = std::fabs(horizontal - m_horizontalScrollRange) >= 2.3841858e-7f ||
                 std::fabs(vertical - m_verticalScrollRange) >= 2.3841858e-7f;
  // Stored before the handler runs, so the range getters agree with the values it is passed.
  m_horizontalScrollRange = horizontal;
  m_verticalScrollRange = vertical;
  if (changed && m_onScrollRangeChanged)
    FrameScript_Execute(m_onScrollRangeChanged, this, "%f%f", WidgetScript_ToScript(horizontal),
                        WidgetScript_ToScript(vertical));
}

void CSimpleScrollFrame::RunOnUpdate(float elapsed) {
  // The base comes first, so a measurement requested while it runs is made in this same update.
  CSimpleFrame::RunOnUpdate(elapsed);
  if (!m_updateScrollChildRect) return;
  // Cleared before measuring: if the range handler calls UpdateScrollChildRect, that request
  // survives for the next update.
  m_updateScrollChildRect = 0;
  if (m_flags & FLAG_RECT_VALID) UpdateScrollRange(m_rect.maxx - m_rect.minx, m_rect.maxy - m_rect.miny);
}

void CSimpleScrollFrame::RunOnSizeChanged(float width, float height) {
  CSimpleFrame::RunOnSizeChanged(width, height);
  // The ranges depend on the frame's own size too.
  m_updateScrollChildRect = 1;
}

// The callback gets the scroll frame, not the child. RenderScrollChild looks the child up when it
// draws, so replacing the child does not leave an old pointer in the batch.
void CSimpleScrollFrame::BuildLayerBatch(CRenderBatch* batch, uint32_t layer) {
  CSimpleFrame::BuildLayerBatch(batch, layer);
  // After everything else of the scroll frame, whether or not the layer is enabled.
  if (layer == DRAWLAYER_HIGHLIGHT) batch->AddCallback(RenderScrollChild, this);
}

void CSimpleScrollFrame::RenderScrollChild(void* param) {
  CSimpleScrollFrame* frame = static_cast<CSimpleScrollFrame*>(param);
  CSimpleFrame* child = frame->m_scrollChild;
  // Leaves before any transform has been touched, so there is nothing to put back on this path.
  if (!(frame->m_flags & FLAG_RECT_VALID) || !child || !child->m_visible) return;
  // The drawn area is the hit rectangle, whereas the ranges are measured against m_rect.
  const CRect& rect = frame->m_hitRect;
  NQuorrel::C44Matrix projection, view;
  float viewport[6];
  // Projection, view and viewport belong to the pass this callback interrupts. They are read here
  // and set again at the end, also when nothing is drawn.
  GxXformProjection(&projection);
  GxXformView(&view);
  GxXformViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3], &viewport[4], &viewport[5]);
  CameraSetupScreenProjection(rect, NQuorrel::C2Vector(0.0f, 0.0f));
  float left, bottom, right, top;
  ScreenDiagonalToNorm(rect.minx, rect.miny, &left, &bottom);
  ScreenDiagonalToNorm(rect.maxx, rect.maxy, &right, &top);
  // Moved back onto the screen by shifting, not shrinking, so the child keeps its scale.
  if (left < 0.0f) right -= left, left = 0.0f;
  // The opposite edge must be moved first, while the overshoot can still be read: 0.8 to 1.2
  // becomes 0.6 to 1.0, still 0.4 wide.
  if (right > 1.0f) left -= right - 1.0f, right = 1.0f;
  if (bottom < 0.0f) top -= bottom, bottom = 0.0f;
  if (top > 1.0f) bottom -= top - 1.0f, top = 1.0f;
  if (left < right && bottom < top) {
    GxXformSetViewport(left, right, bottom, top, 0.0f, 1.0f);
    // Runs while the viewport covers the frame's area alone, which is what cuts the child off at
    // the edges.
    child->RebuildDirtyBatches();
  }
  GxXformSetProjection(projection);
  GxXformSetView(view);
  GxXformSetViewport(viewport[0], viewport[1], viewport[2], viewport[3], viewport[4], viewport[5]);
}

void CSimpleScrollFrame::LoadXML(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadXML(node, status);
  const XMLNode* scrollChild = node->GetChildByName("ScrollChild");
  if (!scrollChild) return;
  // An empty ScrollChild element is reported, while a missing one is accepted silently. Of several
  // elements inside it, just the first is made into a frame.
  if (!scrollChild->m_child) {
    status->Add(1, "Scroll frame created without scroll child");
    return;
  }
  // The new frame gets this one as its parent; if it cannot be created, no scroll child is set.
  if (CSimpleFrame* child = FrameXML_CreateFrame(scrollChild->m_child, this, status)) SetScrollChild(child);
}

void CSimpleScrollFrame::LoadScripts(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadScripts(node, status);
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    // Each element goes to the first handler name that fits it.
    WidgetScript_LoadHandler(child, "OnHorizontalScroll", "OnHorizontalScroll", m_onHorizontalScroll, m_name) ||
        WidgetScript_LoadHandler(child, "OnVerticalScroll", "OnVerticalScroll", m_onVerticalScroll, m_name) ||
        WidgetScript_LoadHandler(child, "OnScrollRangeChanged", "OnScrollRangeChanged", m_onScrollRangeChanged, m_name);
  }
}
