// Reading size and anchors from an element, and the interactive re-anchoring
// behind moving and sizing.
#include "Base/Status.h"
#include "CLayoutFrame.h"
#include "FrameXML.h"
#include "FrameXMLValues.h"
#include "SErr.h"
#include "SStr.h"
#include "XMLTree.h"

namespace {

// Templates being loaded into frames now: an "inherits" chain that comes back to
// one of them (or runs too deep) is refused instead of recursing for ever.
const XMLNode* s_inheriting[FRAMEXML_MAX_DEPTH];
// Number of entries of s_inheriting in use; the entries from this index on are left over from
// finished loads and are not compared.
uint32_t s_inheritDepth = 0;

bool IsInheriting(const XMLNode* node) {
  for (uint32_t i = 0; i < s_inheritDepth; ++i) {
    if (s_inheriting[i] == node) return true;
  }
  return false;
}

}  // namespace

// Applies the template named by "inherits" to the frame before the element's own values. True
// means the caller may go on: there was nothing to inherit, the template was loaded, or it is
// unknown and a warning was added. False means the template was refused, for a cycle or for depth.
bool FrameXML_LoadInherited(CLayoutFrame* frame, const XMLNode* node, CStatus* status) {
  const char* inherits = node->GetAttributeByName("inherits");
  if (!inherits || !*inherits) return true;
  const XMLNode* base = FrameXML_GetVirtualFrame(inherits);
  if (!base) {
    // Templates are known only once their file has loaded: one defined after the
    // element that inherits it leaves the element without it, so the line names both.
    const char* name = frame->GetLayoutName();
    status->Add(1, "Couldn't find inherited node: %s (inherited by %s%s; a template must be loaded before it is used)",
                inherits, name && *name ? "" : "an unnamed ", name && *name ? name : node->m_name);
    return true;
  }
  if (IsInheriting(base)) {
    status->Add(1, "Template %s inherits from itself (ignored)", inherits);
    return false;
  }
  // The limit is also the size of s_inheriting, so this test has to come before the push.
  if (s_inheritDepth >= FRAMEXML_MAX_DEPTH) {
    status->Add(2, "Templates nested deeper than %u at %s (ignored)", FRAMEXML_MAX_DEPTH, inherits);
    return false;
  }
  // The entry must stay pushed during LoadXML, which comes back here for the template's own
  // "inherits". If A inherits B and B inherits A, loading A pushes A, then B, and the second
  // request for A is found and refused. A return added between push and pop would leave A marked
  // as loading.
  s_inheriting[s_inheritDepth++] = base;
  frame->LoadXML(base, status);
  --s_inheritDepth;
  return true;
}

void CLayoutFrame::LoadXML(const XMLNode* node, CStatus* status) {
  // The template goes first so that the element's own size and anchors are applied after it.
  // Nothing here clears the template's anchors, so points the element does not name keep them.
  FrameXML_LoadInherited(this, node, status);
  if (const XMLNode* size = node->GetChildByName("Size")) {
    float x, y;
    FrameXML_LoadDimension(size, &x, &y, status);
    SetWidth(x);
    SetHeight(y);
  }
  CLayoutFrame* parent = GetLayoutParent();
  BRASK_VALIDATE(parent, "parent");
  const char* allPoints = node->GetAttributeByName("setAllPoints");
  bool setAllPoints = allPoints && SStrCmpI(allPoints, "true", SSTR_UNBOUNDED) == 0;
  const XMLNode* anchors = node->GetChildByName("Anchors");
  if (!anchors) {
    // An "Anchors" child, even an empty one, takes precedence over setAllPoints.
    if (setAllPoints && CanAnchorTo(parent)) SetAllPoints(parent, true);
    return;
  }
  if (setAllPoints) status->Add(1, "SETALLPOINTS set to true in frame with anchors (ignored)");
  for (const XMLNode* anchor = anchors->m_child; anchor; anchor = anchor->m_next) {
    int32_t point = 0;
    const char* pointText = anchor->GetAttributeByName("point");
    if (!FrameXML_StringToFramePoint(pointText, &point)) {
      status->Add(1, "Invalid anchor point in frame: %s", pointText ? pointText : "");
      continue;
    }
    // Without relativePoint the anchor ties equal points: TOPLEFT goes to the other frame's
    // TOPLEFT.
    int32_t relativePoint = point;
    const char* relativeText = anchor->GetAttributeByName("relativePoint");
    if (relativeText && *relativeText && !FrameXML_StringToFramePoint(relativeText, &relativePoint)) {
      status->Add(1, "Invalid anchor point in frame: %s", relativeText);
      continue;
    }
    CLayoutFrame* relative = parent;
    const char* relativeTo = anchor->GetAttributeByName("relativeTo");
    if (relativeTo && *relativeTo) {
      relative = GetLayoutFrameByName(relativeTo);
      if (!relative) {
        status->Add(1, "Couldn't find relative frame: %s", relativeTo);
        continue;
      }
    }
    // SetPoint treats a dependency cycle as fatal, so data from a file is tested first and a bad
    // anchor costs just that anchor.
    if (!CanAnchorTo(relative)) {
      status->Add(1, "Anchor to %s would make the frame depend on itself (ignored)",
                  relativeTo ? relativeTo : "parent");
      continue;
    }
    float x = 0.0f, y = 0.0f;
    if (const XMLNode* offset = anchor->GetChildByName("Offset")) FrameXML_LoadDimension(offset, &x, &y, status);
    // No layout per anchor; the single Resize after the loop queues the frame once its anchors are
    // set.
    SetPoint(uint32_t(point), relative, uint32_t(relativePoint), x, y, false);
  }
  Resize(false);
}

// Replaces the anchors by one top-left anchor to relative, shifted by x and y in layout units,
// with an explicit size. On false the anchors are as before, though a queued layout may already
// have been resolved.
bool CLayoutFrame::MoveAndSize(CLayoutFrame* relative, float width, float height, float x, float y, CRect* out) {
  if (m_queued) Resize(true);
  CRect r, p;
  if (!GetRect(&r) || !relative || !relative->GetRect(&p) || !CanAnchorTo(relative)) return false;
  ClearAllPoints(false);
  // The distance between the two top-left corners is in layout units, while anchor offsets are in
  // the frame's own scale. With r.minx 0.30, p.minx 0.10, x 0.02 and scale 0.5 the offset is 0.22
  // / 0.5 = 0.44.
  SetPoint(FRAMEPOINT_TOPLEFT, relative, FRAMEPOINT_TOPLEFT, (x + r.minx - p.minx) / m_layoutScale,
           (y + r.maxy - p.maxy) / m_layoutScale, false);
  // Zero takes the size the frame reports, which then becomes explicit because one anchor cannot
  // determine a size.
  if (width == 0.0f) width = GetWidth();
  if (height == 0.0f) height = GetHeight();
  SetWidth(width);
  SetHeight(height);
  Resize(true);
  if (out) {
    out->minx = x + r.minx;
    out->maxx = out->minx + width;
    out->miny = y + r.miny;
    out->maxy = out->miny + height;
  }
  return true;
}

// Turns a drag of one point into a new size plus a shift of the top-left corner, the corner
// MoveAndSize anchors. A drag that does not move that corner along an axis must therefore zero dx
// or dy; CENTER shifts without resizing.
bool CLayoutFrame::ResizeFromPoint(CLayoutFrame* root, float dx, float dy, uint32_t point, CRect* out) {
  BRASK_VALIDATE(root, "top");
  BRASK_VALIDATE(point < FRAMEPOINT_NUMPOINTS, "!\"Unhandled frame point\"");
  float w = GetWidth(), h = GetHeight(), s = m_layoutScale;
  bool left = point == FRAMEPOINT_TOPLEFT || point == FRAMEPOINT_LEFT || point == FRAMEPOINT_BOTTOMLEFT;
  bool right = point == FRAMEPOINT_TOPRIGHT || point == FRAMEPOINT_RIGHT || point == FRAMEPOINT_BOTTOMRIGHT;
  bool top = point == FRAMEPOINT_TOPLEFT || point == FRAMEPOINT_TOP || point == FRAMEPOINT_TOPRIGHT;
  bool bottom = point == FRAMEPOINT_BOTTOMLEFT || point == FRAMEPOINT_BOTTOM || point == FRAMEPOINT_BOTTOMRIGHT;
  if (left) {
    w -= dx / s;
    // A limit of zero means no limit. The shift is cut along with the width so that the right edge
    // stays put: width 0.20, scale 0.5 and dx 0.08 give 0.04; a minimum of 0.10 raises that by
    // 0.06 and lowers dx by 0.03 to 0.05.
    if (m_minResizeWidth != 0.0f && w < m_minResizeWidth) {
      dx -= (m_minResizeWidth - w) * s;
      w = m_minResizeWidth;
    }
    if (m_maxResizeWidth != 0.0f && w > m_maxResizeWidth) {
      dx += (w - m_maxResizeWidth) * s;
      w = m_maxResizeWidth;
    }
  } else if (right) {
    w += dx / s;
    if (m_minResizeWidth != 0.0f && w < m_minResizeWidth) w = m_minResizeWidth;
    if (m_maxResizeWidth != 0.0f && w > m_maxResizeWidth) w = m_maxResizeWidth;
    dx = 0.0f;
  } else if (point != FRAMEPOINT_CENTER) {
    dx = 0.0f;
  }
  if (top) {
    // y grows upwards, so a positive dy makes the frame taller, and dy is kept to carry the top
    // edge along.
    h += dy / s;
    if (m_minResizeHeight != 0.0f && h < m_minResizeHeight) {
      dy += (m_minResizeHeight - h) * s;
      h = m_minResizeHeight;
    }
    if (m_maxResizeHeight != 0.0f && h > m_maxResizeHeight) {
      dy -= (h - m_maxResizeHeight) * s;
      h = m_maxResizeHeight;
    }
  } else if (bottom) {
    h -= dy / s;
    if (m_minResizeHeight != 0.0f && h < m_minResizeHeight) h = m_minResizeHeight;
    if (m_maxResizeHeight != 0.0f && h > m_maxResizeHeight) h = m_maxResizeHeight;
    dy = 0.0f;
  } else if (point != FRAMEPOINT_CENTER) {
    dy = 0.0f;
  }
  return MoveAndSize(root, w, h, dx, dy, out);
}
