// A frame's own XML steps: name, attributes, child elements, handlers and child
// frames. Values from data are brought into range here; problems are warnings.
#include "Base/Status.h"
#include "CBackdropGenerator.h"
#include "CSimpleFrame.h"
#include "CSimpleTitleRegion.h"
#include "FrameScriptApi.h"
#include "FrameXML.h"
#include "FrameXMLValues.h"
#include "SStr.h"
#include "XMLTree.h"

namespace {

// The order is tied to m_handlers and to the index tests in LoadScripts, so a new name cannot
// simply be put in the middle.
const char* const kHandlerNames[] = {"OnLoad",       "OnSizeChanged", "OnEvent",    "OnUpdate",      "OnShow",
                                     "OnHide",       "OnEnter",       "OnLeave",    "OnMouseDown",   "OnMouseUp",
                                     "OnMouseWheel", "OnDragStart",   "OnDragStop", "OnReceiveDrag", "OnChar",
                                     "OnKeyDown",    "OnKeyUp"};
// The position is the stratum number given to SetFrameStrata, from 0 for BACKGROUND to 7 for
// TOOLTIP, and the list needs NUM_FRAME_STRATA entries.
const char* const kStrata[] = {"BACKGROUND",        "LOW",    "MEDIUM", "HIGH", "DIALOG", "FULLSCREEN",
                               "FULLSCREEN_DIALOG", "TOOLTIP"};

const char* Attr(const XMLNode* node, const char* name) {
  const char* v = node->GetAttributeByName(name);
  // An empty attribute counts as absent, so callers need only one test.
  return v && *v ? v : nullptr;
}

}  // namespace

void CSimpleFrame::PreLoadXML(const XMLNode* node, CStatus* status) {
  if (const char* name = Attr(node, "name")) {
    char expanded[1024];
    ExpandName(name, expanded, sizeof(expanded));
    // A name already taken is only a warning, and loading goes on.
    if (!SetName(expanded, 0)) status->Add(1, "Frame named '%s' already registered", expanded);
  }
  // Until PostLoadXML clears this, the input handlers' checks forbid running scripts on the
  // half-built frame. Resizing is deferred over the same span.
  m_loading = 1;
  SetDeferredResize(true);
}

void CSimpleFrame::LoadXML(const XMLNode* node, CStatus* status) {
  CLayoutFrame::LoadXML(node, status);
  if (const char* v = Attr(node, "hidden")) {
    // An explicit false shows the frame, while a missing attribute leaves its state alone.
    if (FrameXML_StringToBool(v)) {
      m_shown = 0;
      Hide();
    } else {
      m_shown = 1;
      Show();
    }
  }
  if (const char* v = Attr(node, "toplevel")) SetFrameFlag(FLAG_TOPLEVEL, FrameXML_StringToBool(v));
  if (const char* v = Attr(node, "movable")) SetFrameFlag(FLAG_MOVABLE, FrameXML_StringToBool(v));
  if (const char* v = Attr(node, "resizable")) SetFrameFlag(FLAG_RESIZABLE, FrameXML_StringToBool(v));
  if (const char* v = Attr(node, "frameStrata")) {
    for (uint32_t i = 0; i < NUM_FRAME_STRATA; ++i) {
      // An unknown name matches nothing and leaves the stratum unchanged, without a warning.
      if (SStrCmpI(v, kStrata[i], SSTR_UNBOUNDED) == 0) SetFrameStrata(i);
    }
  }
  if (const char* v = Attr(node, "frameLevel")) {
    int32_t level = SStrToInt(v);
    // Text that yields zero or less is refused with a warning, so level 0 can be set from a script
    // but not here.
    if (level <= 0) {
      status->Add(1, "Unknown frame level: %s", v);
    } else {
      SetFrameLevel(level, false);
    }
  }
  if (const char* v = Attr(node, "alpha")) {
    float a = SStrToFloat(v);
    // The order of the tests sends NaN to 0, as both comparisons fail for it. The byte is
    // truncated, so 0.5 becomes 127.
    a = a >= 1.0f ? 1.0f : a > 0.0f ? a : 0.0f;
    SetFrameAlpha(uint8_t(a * 255.0f));
  }
  if (const char* v = Attr(node, "id")) {
    int32_t id = SStrToInt(v);
    if (id >= 0) m_id = id;
  }
  if (const char* v = Attr(node, "enableMouse")) {
    // False does not switch the mouse off again; it only leaves it as it is. The keyboard
    // attribute works the same way.
    if (FrameXML_StringToBool(v)) EnableEvent(SIMPLE_EVENT_MOUSE, -1);
  }
  if (const char* v = Attr(node, "enableKeyboard")) {
    if (FrameXML_StringToBool(v)) {
      EnableEvent(SIMPLE_EVENT_KEY, -1);
      EnableEvent(SIMPLE_EVENT_CHAR, -1);
    }
  }
  const XMLNode* frames = nullptr;
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    const char* tag = child->m_name;
    if (SStrCmpI(tag, "ResizeBounds", SSTR_UNBOUNDED) == 0) {
      // Limits left out of the element become 0, replacing any that were set before.
      float minW = 0, minH = 0, maxW = 0, maxH = 0;
      if (const XMLNode* n = child->GetChildByName("minResize")) FrameXML_LoadDimension(n, &minW, &minH, status);
      if (const XMLNode* n = child->GetChildByName("maxResize")) FrameXML_LoadDimension(n, &maxW, &maxH, status);
      m_minResizeWidth = minW;
      m_minResizeHeight = minH;
      m_maxResizeWidth = maxW;
      m_maxResizeHeight = maxH;
    } else if (SStrCmpI(tag, "HitRectInsets", SSTR_UNBOUNDED) == 0) {
      float l, r, t, b;
      // The four values are uninitialized until the load succeeds, so they are used only then.
      if (FrameXML_LoadInset(child, &l, &r, &t, &b, status)) SetHitRectInsets(l, r, t, b);
    } else if (SStrCmpI(tag, "TitleRegion", SSTR_UNBOUNDED) == 0) {
      // A second title region replaces the first instead of being added to it.
      delete m_titleRegion;
      m_titleRegion = new CSimpleTitleRegion(this);
      m_titleRegion->LoadXML(child, status);
    } else if (SStrCmpI(tag, "Backdrop", SSTR_UNBOUNDED) == 0) {
      CBackdropGenerator* backdrop = new CBackdropGenerator;
      // The backdrop is filled in before it is handed over, because SetBackdrop creates its
      // textures at once. The frame then owns it.
      backdrop->LoadXML(child, status);
      SetBackdrop(backdrop);
    } else if (SStrCmpI(tag, "Layers", SSTR_UNBOUNDED) == 0) {
      LoadLayers(child, status);
    } else if (SStrCmpI(tag, "Scripts", SSTR_UNBOUNDED) == 0) {
      // The frame's name is needed to label each script chunk, so an unnamed frame gets a warning
      // and no handlers.
      if (m_name && *m_name) {
        LoadScripts(child, status);
      } else {
        status->Add(1, "An unnamed frame cannot have a 'Scripts' element");
      }
    } else if (SStrCmpI(tag, "Frames", SSTR_UNBOUNDED) == 0) {
      // Child frames wait until the other elements are done, wherever they stand in the XML, so
      // they are created under a parent whose regions and scripts are loaded.
      frames = child;
    }
  }
  if (frames) {
    for (const XMLNode* child = frames->m_child; child; child = child->m_next)
      FrameXML_CreateFrame(child, this, status);
  }
}

void CSimpleFrame::LoadScripts(const XMLNode* node, CStatus* status) {
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    for (uint32_t i = 0; i < sizeof(kHandlerNames) / sizeof(kHandlerNames[0]); ++i) {
      if (SStrCmpI(child->m_name, kHandlerNames[i], SSTR_UNBOUNDED) != 0) continue;
      // OnEvent belongs to the script object; the frame's sixteen follow it in the table.
      int32_t& field = i == 2 ? m_onEvent : m_handlers[i < 2 ? i : i - 1];
      char chunk[1024];
      // The label names frame and handler, as in MyFrame:OnShow, so a script error can be traced
      // to its source.
      SStrPrintf(chunk, sizeof(chunk), "%s:%s", m_name, kHandlerNames[i]);
      FrameScript_Object::SetScriptHandler(field, child->m_body, chunk);
      if (child->m_body && *child->m_body) {
        // A handler with a body turns on the input it needs: indexes 6 to 9 are enter, leave,
        // press and release, and 11 is the drag start. Key and character handlers don't do this
        // and need the keyboard enabled separately.
        if ((i >= 6 && i <= 9) || i == 11) EnableEvent(SIMPLE_EVENT_MOUSE, -1);
        if (i == 10) EnableEvent(SIMPLE_EVENT_MOUSEWHEEL, -1);
      }
      break;
    }
  }
}

void CSimpleFrame::PostLoadXML(const XMLNode* node, CStatus* status) {
  // Cleared before OnLoad, since that script may cause other handlers to run and they insist that
  // loading is over.
  m_loading = 0;
  if (m_handlers[HANDLER_ONLOAD]) FrameScript_ExecuteNoArgs(m_handlers[HANDLER_ONLOAD], this);
  // Tested after OnLoad, so a frame that hides itself there gets no OnShow from here. For a
  // visible frame the deferred resize is released before OnShow runs.
  if (m_visible) {
    if (m_flags & FLAG_DEFERRED) SetDeferredResize(false);
    RunOnShow();
  }
}
