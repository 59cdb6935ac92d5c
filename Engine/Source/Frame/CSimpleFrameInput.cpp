// The frame's side of input: the enabled kinds and their registration, the hit
// test, pointer, buttons, wheel, keys and characters, and dragging.
#include <cstdio>

#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "SErr.h"
#include "SUni.h"
#include "SimpleInputEvents.h"

// Button values are single bits, so the same value can be tested against the m_dragButtons mask. A
// value with several bits set gives UNKNOWN.
const char* GetButtonName(uint32_t button) {
  switch (button) {
    case 1: return "LeftButton";
    case 2: return "MiddleButton";
    case 4: return "RightButton";
    case 8: return "Button4";
    case 16: return "Button5";
    default: return "UNKNOWN";
  }
}

const char* GetKeyName(uint32_t key) {
  // The buffer is shared by all calls, so a built name is valid only until the next call that
  // builds one. The longest, NUMPAD9, fills its eight bytes including the terminator.
  static char s_name[8];
  static const char* const kPunctuation[] = {
      "NUMPADPLUS",   "NUMPADMINUS", "NUMPADMULTIPLY", "NUMPADDIVIDE", "NUMPADDECIMAL",
      "PLUS",         "MINUS",       "LEFTBRACKET",    "RIGHTBRACKET", "SLASH",
      "BACKSLASH",    "SEMICOLON",   "APOSTROPHE",     "COMMA",        "PERIOD",
      "NUMPADEQUALS", "F16"};
  static const char* const kEditing[] = {"ESCAPE", "ENTER",    "BACKSPACE", "TAB",    "LEFT", "UP",
                                         "RIGHT",  "DOWN",     "INSERT",    "DELETE", "HOME", "END",
                                         "PAGEUP", "PAGEDOWN", "CAPSLOCK",  "NUMLOCK"};
  switch (key) {
    case 0: return "SHIFT";
    case 1: return "CTRL";
    case 2: return "ALT";
    case 32: return "SPACE";
    case 256: return "TILDE";
    case 530: return "PRINTSCREEN";
    default: break;
  }
  // These codes equal the ASCII digits and capital letters, so the code itself is the name: 65
  // gives A.
  if ((key >= 48 && key <= 57) || (key >= 65 && key <= 90)) {
    snprintf(s_name, sizeof(s_name), "%c", char(key));
    return s_name;
  }
  // The ten keypad digits run from 257, so 257 gives NUMPAD0 and 266 gives NUMPAD9.
  if (key >= 257 && key <= 266) {
    snprintf(s_name, sizeof(s_name), "NUMPAD%u", key - 257);
    return s_name;
  }
  // The range must match the table's seventeen entries: 267 is the first, NUMPADPLUS, and 283 the
  // last, F16.
  if (key >= 267 && key <= 283) return kPunctuation[key - 267];
  // Sixteen entries again match the range, from 512 for ESCAPE to 527 for NUMLOCK.
  if (key >= 512 && key <= 527) return kEditing[key - 512];
  if (key >= 768 && key <= 779) {
    // Function keys count from one, so 768 gives F1 and 779 gives F12.
    snprintf(s_name, sizeof(s_name), "F%u", key - 767);
    return s_name;
  }
  return "UNKNOWN";
}

void CSimpleFrame::EnableEvent(uint32_t kind, int32_t priority) {
  BRASK_VALIDATE(kind < 32, "event < sizeof(m_eventmask)*8");
  // Enabling twice is harmless: the mask bit stops a second registration with the top.
  if (m_eventmask & (1u << kind)) return;
  // A hidden frame only records the bit, and RegisterEnabledEvents registers it later with
  // priority -1. This path needs m_top to be set when the frame is visible.
  if (m_visible && kind < NUM_SIMPLE_EVENTS) m_top->RegisterForEvent(this, kind, priority);
  m_eventmask |= 1u << kind;
}

void CSimpleFrame::DisableEvent(uint32_t kind) {
  BRASK_VALIDATE(kind < 32, "event < sizeof(m_eventmask)*8");
  if (!(m_eventmask & (1u << kind))) return;
  // The top knows only the kinds of a visible frame, so a hidden one has just its bit cleared.
  if (m_visible && kind < NUM_SIMPLE_EVENTS) m_top->UnregisterForEvent(this, kind);
  m_eventmask &= ~(1u << kind);
}

// Works from the mask without changing it, so this and UnregisterEnabledEvents can be called in
// turn while the set of enabled kinds is kept.
void CSimpleFrame::RegisterEnabledEvents() {
  for (uint32_t kind = 0; kind < NUM_SIMPLE_EVENTS; ++kind) {
    if (m_eventmask & (1u << kind)) m_top->RegisterForEvent(this, kind, -1);
  }
}

void CSimpleFrame::UnregisterEnabledEvents() {
  for (uint32_t kind = 0; kind < NUM_SIMPLE_EVENTS; ++kind) {
    if (m_eventmask & (1u << kind)) m_top->UnregisterForEvent(this, kind);
  }
}

bool CSimpleFrame::HitTest(float x, float y) {
  // The hit rectangle means nothing until layout has made the frame's rectangle valid. The edges
  // themselves count as hits.
  if (!(m_flags & FLAG_RECT_VALID)) return false;
  return m_hitRect.minx <= x && x <= m_hitRect.maxx && m_hitRect.miny <= y && y <= m_hitRect.maxy;
}

bool CSimpleFrame::OnMouseMove(const CMouseEvent& e) {
  if (m_buttonPressed && !m_dragging) {
    float dx = e.x - m_pressX, dy = e.y - m_pressY;
    // The limit is a squared distance, about 0.01 in pointer units, which spares a square root. A
    // move of 0.005 on both axes gives 0.00005 and is still a click; 0.01 on both gives 0.0002 and
    // starts the drag.
    if (dx * dx + dy * dy >= 9.9999997e-05f) {
      // Set before the handler runs, so one press starts at most one drag.
      m_dragging = 1;
      // A move carries no button: the drag is named after the pressed one.
      CMouseEvent drag = e;
      drag.button = m_pressedButton;
      OnDragStart(drag);
    }
  }
  return HitTest(e.x, e.y);
}

void CSimpleFrame::OnEnter() {
  // While locked, the highlight is already on and stays under LockHighlight's control; OnLeave
  // skips it for the same reason.
  if (!m_highlightLocked) EnableDrawLayer(DRAWLAYER_HIGHLIGHT);
  BRASK_VALIDATE(!m_loading, "!m_loading");
  if (m_handlers[HANDLER_ONENTER]) FrameScript_ExecuteNoArgs(m_handlers[HANDLER_ONENTER], this);
}

void CSimpleFrame::OnLeave(bool cancelDrag) {
  if (!m_highlightLocked) DisableDrawLayer(DRAWLAYER_HIGHLIGHT);
  if (cancelDrag) {
    m_buttonPressed = 0;
    // A cancelled drag ends silently: neither OnDragStop nor OnReceiveDrag runs for it.
    m_dragging = 0;
  } else if (m_buttonPressed && !m_dragging) {
    m_dragging = 1;
    CMouseEvent e;
    e.m_type = SIMPLE_TYPE_MOUSEMOVE;
    e.button = m_pressedButton;
    e.x = m_pressX;
    e.y = m_pressY;
    OnDragStart(e);
  }
  BRASK_VALIDATE(!m_loading, "!m_loading");
  if (m_handlers[HANDLER_ONLEAVE]) FrameScript_ExecuteNoArgs(m_handlers[HANDLER_ONLEAVE], this);
}

bool CSimpleFrame::OnMouseDown(const CMouseEvent& e) {
  // Only buttons chosen for dragging arm a drag. The press handler runs for every button.
  if (e.button & m_dragButtons) {
    m_pressedButton = e.button;
    m_buttonPressed = 1;
    m_dragging = 0;
    m_pressX = e.x;
    m_pressY = e.y;
  }
  BRASK_VALIDATE(!m_loading, "!m_loading");
  RunHandler(HANDLER_ONMOUSEDOWN, "%s", GetButtonName(e.button));
  return false;
}

bool CSimpleFrame::OnMouseUp(const CMouseEvent& e) {
  if (e.button & m_dragButtons) {
    m_buttonPressed = 0;
    if (m_dragging) {
      OnDragStop(e);
      // The drop goes to the frame under the pointer, which may be this frame or none. It is told
      // after the dragged frame's own OnDragStop.
      if (CSimpleFrame* under = m_top->m_mouseFocus) under->OnReceiveDrag(e);
      m_dragging = 0;
      // A release that ends a drag does not reach the OnMouseUp handler.
      return true;
    }
  }
  BRASK_VALIDATE(!m_loading, "!m_loading");
  RunHandler(HANDLER_ONMOUSEUP, "%s", GetButtonName(e.button));
  return false;
}

bool CSimpleFrame::OnMouseWheel(const CMouseEvent& e) {
  if (!m_visible || !m_handlers[HANDLER_ONMOUSEWHEEL]) return false;
  BRASK_VALIDATE(!m_loading, "!m_loading");
  // Scripts get only the direction: -3 becomes -1, and zero or more becomes 1.
  RunHandler(HANDLER_ONMOUSEWHEEL, "%d", e.wheelDistance < 0 ? -1 : 1);
  return true;
}

void CSimpleFrame::OnDragStart(const CMouseEvent& e) {
  BRASK_VALIDATE(!m_loading, "!m_loading");
  RunHandler(HANDLER_ONDRAGSTART, "%s", GetButtonName(e.button));
}

void CSimpleFrame::OnDragStop(const CMouseEvent& e) {
  BRASK_VALIDATE(!m_loading, "!m_loading");
  if (m_handlers[HANDLER_ONDRAGSTOP]) FrameScript_ExecuteNoArgs(m_handlers[HANDLER_ONDRAGSTOP], this);
}

void CSimpleFrame::OnReceiveDrag(const CMouseEvent& e) {
  BRASK_VALIDATE(!m_loading, "!m_loading");
  if (m_handlers[HANDLER_ONRECEIVEDRAG]) FrameScript_ExecuteNoArgs(m_handlers[HANDLER_ONRECEIVEDRAG], this);
}

bool CSimpleFrame::OnChar(const CCharEvent& e) {
  if (!m_visible || !m_handlers[HANDLER_ONCHAR]) return false;
  // The buffer is zeroed because the encoded character is passed on as a C string and needs a
  // terminator after its last byte.
  uint8_t text[8] = {};
  SUniEncodeUTF8Char(e.ch, text);
  BRASK_VALIDATE(!m_loading, "!m_loading");
  RunHandler(HANDLER_ONCHAR, "%s", reinterpret_cast<const char*>(text));
  return true;
}

bool CSimpleFrame::OnKeyDown(const CKeyEvent& e) {
  // False tells the caller that the key was not used, as when the frame is hidden or has no
  // handler. OnKeyUp and OnChar answer the same way.
  if (!m_visible || !m_handlers[HANDLER_ONKEYDOWN]) return false;
  BRASK_VALIDATE(!m_loading, "!m_loading");
  RunHandler(HANDLER_ONKEYDOWN, "%s", GetKeyName(e.key));
  return true;
}

bool CSimpleFrame::OnKeyUp(const CKeyEvent& e) {
  if (!m_visible || !m_handlers[HANDLER_ONKEYUP]) return false;
  BRASK_VALIDATE(!m_loading, "!m_loading");
  RunHandler(HANDLER_ONKEYUP, "%s", GetKeyName(e.key));
  return true;
}
