// The base frame: hierarchy, naming, strata and levels, alpha, scale and
// visibility.
#include "CSimpleFrame.h"

#include <cmath>
#include <cstdarg>

#include "CBackdropGenerator.h"
#include "CSimpleFontString.h"
#include "CSimpleTexture.h"
#include "CSimpleTitleRegion.h"
#include "CSimpleTop.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"
#include "SimpleFrameRegistry.h"

const FrameScript_Class CSimpleFrame::s_class = {"Frame", &FrameScript_Object::s_class};
FrameScript_MethodTable CSimpleFrame::s_methods;

// The frame registers with the root before it takes over the parent's strata and level, because
// both setters unregister and register it again. The root must therefore exist first.
CSimpleFrame::CSimpleFrame(CSimpleFrame* parent) {
  BRASK_VALIDATE(CSimpleTop::s_instance, "s_instance");
  m_top = CSimpleTop::s_instance;
  m_top->RegisterFrame(this);
  if (parent) {
    m_parent = parent;
    parent->AddChild(this);
    SetFrameStrata(parent->m_strata);
    // One level above the parent, capped: a parent at 10000 gives a child at 10000 too. There are
    // no children to shift yet.
    SetFrameLevel(parent->m_level + 1 > kMaxLevel ? kMaxLevel : parent->m_level + 1, false);
    SetFrameScale(parent->m_layoutScale, false);
    if (parent->m_frameFlags & FLAG_CLIPPED) SetClipped(true);
  }
  m_shown = 1;
  // Inside the constructor this runs CSimpleFrame::Show, not a derived override. Under a hidden
  // parent the frame stays invisible until the parent's Show reaches it.
  Show();
}

CSimpleFrame::~CSimpleFrame() {
  ++CSimpleTop::s_frameDestroyCount;
  // Set first, so that a Release call during the teardown is fatal instead of queueing a dying
  // frame.
  m_initialized_state = STATE_DELETED;
  if (m_top) m_top->UnregisterFrame(this);
  if (m_top) m_top->OnFrameGone(this);
  SetName(nullptr, 0);
  delete m_titleRegion;
  m_titleRegion = nullptr;
  // The backdrop deletes its own textures; the other regions follow.
  delete m_backdrop;
  m_backdrop = nullptr;
  while (uint32_t n = m_regions.Count()) delete m_regions[n - 1];
  // Deleting the regions must also have taken them out of their draw layers; a leftover entry
  // would be a dangling pointer.
  for (const auto& list : m_drawlayers) BRASK_VALIDATE(list.Count() == 0, "m_drawlayers[i].IsEmpty()");
  while (uint32_t n = m_children.Count()) delete m_children[n - 1];
  // The parent's destructor deletes its last child until the list is empty, so its loop ends only
  // because each child removes itself here.
  if (m_parent) m_parent->RemoveChild(this);
  for (int32_t& handler : m_handlers) {
    if (handler) FrameScript_ReleaseFunction(handler);
    handler = 0;
  }
  m_top = nullptr;
}

int CSimpleFrame::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_methods);
}

// Deletion is left to the root's queue, but the names of the whole subtree are given up at once. A
// second call does nothing; a call on a frame being destroyed is fatal.
void CSimpleFrame::Release() {
  BRASK_VALIDATE(m_initialized_state != STATE_DELETED, "m_initialized_state != STATE_DELETED");
  if (m_initialized_state == STATE_RELEASED) return;
  UnregisterNames();
  m_top->QueueFrameDelete(this);
  m_initialized_state = STATE_RELEASED;
}

void CSimpleFrame::UnregisterNames() {
  SetName(nullptr, 0);
  for (uint32_t i = 0; i < m_regions.Count(); ++i) m_regions[i]->ClearName();
  for (uint32_t i = 0; i < m_children.Count(); ++i) m_children[i]->UnregisterNames();
}

// A frame without a parent is laid out against the root.
CLayoutFrame* CSimpleFrame::GetLayoutParent() {
  if (m_parent) return m_parent;
  return m_top;
}

void CSimpleFrame::AddChild(CSimpleFrame* frame) { *m_children.New() = frame; }

void CSimpleFrame::RemoveChild(CSimpleFrame* frame) {
  uint32_t n = m_children.Count();
  for (uint32_t i = 0; i < n; ++i) {
    if (m_children[i] != frame) continue;
    // The later entries move down one place, which keeps the children in order. A frame that is
    // not in the list changes nothing.
    for (uint32_t j = i + 1; j < n; ++j) m_children[j - 1] = m_children[j];
    m_children.SetCount(n - 1);
    return;
  }
}

// The root sees the old strata when the frame leaves and the new one when it rejoins, so the field
// must change between the two calls. Children are forced into the same strata, but not when this
// frame already has it.
void CSimpleFrame::SetFrameStrata(uint32_t strata) {
  BRASK_VALIDATE(strata < NUM_FRAME_STRATA, "strata >= 0 && strata < NUM_FRAME_STRATA");
  if (strata == m_strata) return;
  m_top->UnregisterFrame(this);
  m_strata = strata;
  m_top->RegisterFrame(this);
  for (uint32_t i = 0; i < m_children.Count(); ++i) m_children[i]->SetFrameStrata(strata);
}

void CSimpleFrame::SetFrameLevel(int32_t level, bool shiftChildren) {
  BRASK_VALIDATE(level >= 0, "level >= 0");
  if (level > kMaxLevel) level = kMaxLevel;
  if (level == m_level) return;
  int32_t delta = level - m_level;
  m_top->UnregisterFrame(this);
  m_level = level;
  m_top->RegisterFrame(this);
  if (!shiftChildren) return;
  for (uint32_t i = 0; i < m_children.Count(); ++i) {
    CSimpleFrame* child = m_children[i];
    if (child->m_strata != m_strata) continue;
    // Children move by the same distance: a frame going from 3 to 5 takes a child from 4 to 6. The
    // result stays within 0 and kMaxLevel, and children in another strata keep their level.
    int32_t moved = child->m_level + delta;
    child->SetFrameLevel(moved < 0 ? 0 : moved, true);
  }
}

void CSimpleFrame::SetFrameFlag(uint32_t flag, bool on) {
  if (on) {
    m_frameFlags |= flag;
  } else {
    m_frameFlags &= ~flag;
  }
}

void CSimpleFrame::Raise() { m_top->RaiseFrame(this, true); }

void CSimpleFrame::SetHitRectInsets(float left, float right, float top, float bottom) {
  m_hitInsetLeft = left;
  m_hitInsetRight = right;
  m_hitInsetTop = top;
  m_hitInsetBottom = bottom;
}

// Children receive the same value, replacing their own; nothing is multiplied. An unchanged value
// stops the walk at this frame.
void CSimpleFrame::SetFrameAlpha(uint8_t alpha) {
  if (alpha == m_alpha) return;
  m_alpha = alpha;
  for (uint32_t i = 0; i < m_regions.Count(); ++i) m_regions[i]->OnFrameAlphaChanged(false);
  for (uint32_t i = 0; i < m_children.Count(); ++i) m_children[i]->SetFrameAlpha(alpha);
}

void CSimpleFrame::SetDeferredResize(bool deferred) {
  // The frame's own flag first: a region anchored to the frame ends the frame's
  // deferral through its anchor, which must find it ended.
  if (deferred) {
    m_flags |= FLAG_DEFERRED;
  } else {
    m_flags &= ~FLAG_DEFERRED;
  }
  for (uint32_t i = 0; i < m_regions.Count(); ++i) m_regions[i]->SetDeferredResize(deferred);
  CLayoutFrame::SetDeferredResize(deferred);
}

void CSimpleFrame::SetFrameScale(float scale, bool force) {
  // A change below the threshold is skipped with the whole subtree. A NaN fails the comparison
  // too, so it is ignored unless forced.
  if (!force && !(std::fabs(scale - m_layoutScale) >= 2.3841858e-7f)) return;
  // A hidden frame puts off its resizing; Show ends the deferral.
  if (!m_visible) SetDeferredResize(true);
  SetLayoutScale(scale, force);
  for (uint32_t i = 0; i < m_regions.Count(); ++i) m_regions[i]->SetLayoutScale(scale, force);
  for (uint32_t i = 0; i < m_children.Count(); ++i) m_children[i]->SetFrameScale(scale, force);
}

// Returns 0 when no script is set and 1 after running one. The format must match the arguments,
// with floats passed as double.
int CSimpleFrame::RunHandler(uint32_t handler, const char* format, ...) {
  int32_t ref = m_handlers[handler];
  if (!ref) return 0;
  va_list args;
  va_start(args, format);
  FrameScriptRunHandler(ref, this, format, args);
  va_end(args);
  return 1;
}

void CSimpleFrame::RunOnShow() {
  if (m_handlers[HANDLER_ONSHOW] && !m_loading) FrameScript_ExecuteNoArgs(m_handlers[HANDLER_ONSHOW], this);
}

void CSimpleFrame::RunOnHide() {
  if (m_handlers[HANDLER_ONHIDE] && !m_loading) FrameScript_ExecuteNoArgs(m_handlers[HANDLER_ONHIDE], this);
}

void CSimpleFrame::RunOnUpdate(float elapsed) {
  // Unlike the show and hide handlers, which are skipped while loading, an update in that state is
  // fatal.
  BRASK_VALIDATE(!m_loading, "!m_loading");
  RunHandler(HANDLER_ONUPDATE, "%f", double(elapsed));
}

void CSimpleFrame::RunOnSizeChanged(float width, float height) {
  RunHandler(HANDLER_ONSIZECHANGED, "%f%f", double(width), double(height));
}

void CSimpleFrame::OnRectChanged(const CRect& rect) {
  // Copied before the base call, which may replace m_rect.
  CRect old = m_rect;
  CLayoutFrame::OnRectChanged(rect);
  // Negated so that a NaN counts as a change.
  auto changed = [](float a, float b) { return !(std::fabs(a - b) < 2.3841858e-7f); };
  if (!changed(old.minx, rect.minx) && !changed(old.maxx, rect.maxx) && !changed(old.miny, rect.miny) &&
      !changed(old.maxy, rect.maxy))
    return;
  // The initializer order is bottom, left, top, right. Insets shrink the rectangle: a bottom edge
  // at 0.2 with an inset of 0.01 gives 0.21.
  m_hitRect = CRect{rect.miny + m_hitInsetBottom, rect.minx + m_hitInsetLeft, rect.maxy - m_hitInsetTop,
                    rect.maxx - m_hitInsetRight};
  float w = rect.maxx - rect.minx, h = rect.maxy - rect.miny;
  // A pure move skips the backdrop and the size handler, but still updates the hit rectangle and
  // notifies the root.
  if (changed(old.maxx - old.minx, w) || changed(old.maxy - old.miny, h)) {
    if (m_backdrop) m_backdrop->Update(rect);
    RunOnSizeChanged(w, h);
  }
  if (m_top) m_top->NotifyFrameRectChanged(this);
}

bool CSimpleFrame::Show() {
  if (!m_shown) return false;
  if (m_parent && !m_parent->m_visible) return false;
  if (m_visible) return true;
  if (m_flags & FLAG_DEFERRED) SetDeferredResize(false);
  // Must be set before the children are shown, since each child's Show refuses while its parent is
  // not visible. OnShow runs last, after the children's own handlers.
  m_visible = 1;
  RegisterEnabledEvents();
  RefreshLayerBatches();
  for (uint32_t i = 0; i < m_children.Count(); ++i) m_children[i]->Show();
  if (m_frameFlags & FLAG_TOPLEVEL) Raise();
  RunOnShow();
  return true;
}

bool CSimpleFrame::Hide() {
  // A frame that is already hidden returns early, so OnHide does not run twice.
  if (!m_visible) return true;
  m_top->OnFrameGone(this);
  // Leaving the mouse queues runs OnLeave(true) when the frame has the pointer.
  UnregisterEnabledEvents();
  // Done while m_visible is still set, because layers are marked for rebuilding only while the
  // frame is visible.
  RefreshLayerBatches();
  m_visible = 0;
  // Hide leaves m_shown alone, so children hidden here come back with the parent's next Show.
  for (uint32_t i = 0; i < m_children.Count(); ++i) m_children[i]->Hide();
  RunOnHide();
  return true;
}

// The old name is dropped first, so a null, empty or refused name leaves the frame unnamed and
// returns false. The argument must not be m_name itself, which is freed before the new name is
// read.
bool CSimpleFrame::SetName(const char* name, uint32_t context) {
  if (m_name) {
    UnregisterScriptObject(m_name);
    SimpleFrameRegistry_RemoveFrame(m_name, m_nameContext);
    SMemFree(m_name, __FILE__, __LINE__, 0);
    m_name = nullptr;
  }
  if (!name || !*name) return false;
  if (!SimpleFrameRegistry_AddFrame(name, this, context)) return false;
  m_name = SStrDup(name, __FILE__, __LINE__);
  m_nameContext = context;
  RegisterScriptObject(m_name);
  return true;
}

// With an unnamed parent below a frame called "Menu", "$parentTitle" becomes "MenuTitle"; with no
// named ancestor it becomes "TopTitle". Other names are copied as they are.
void CSimpleFrame::ExpandName(const char* name, char* out, uint32_t outChars) const {
  if (SStrCmpI(name, "$parent", 7) != 0 || SStrLen(name) < 7) {
    SStrCopy(out, name, outChars);
    return;
  }
  const char* prefix = "Top";
  for (const CSimpleFrame* f = m_parent; f; f = f->m_parent) {
    if (f->m_name && *f->m_name) {
      prefix = f->m_name;
      break;
    }
  }
  SStrCopy(out, prefix, outChars);
  SStrAppend(out, name + 7, outChars);
}

CLayoutFrame* CSimpleFrame::GetLayoutFrameByName(const char* name) {
  char expanded[1024];
  ExpandName(name, expanded, sizeof(expanded));
  return CLayoutFrame::GetLayoutFrameByName(expanded);
}

// One name can exist in several registries: a frame wins over a font string, and a font string
// over a texture. A null or empty name finds nothing.
CLayoutFrame* CLayoutFrame::GetLayoutFrameByName(const char* name) {
  if (!name || !*name) return nullptr;
  if (CSimpleFrame* frame = SimpleFrameRegistry_FindFrame(name, 0)) return frame;
  if (CSimpleFontString* fontString = SimpleFrameRegistry_FindFontString(name, 0)) return fontString;
  if (CSimpleTexture* texture = SimpleFrameRegistry_FindTexture(name, 0)) return texture;
  return nullptr;
}
