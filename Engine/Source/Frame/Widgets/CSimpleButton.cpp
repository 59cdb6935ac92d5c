// The button's states, texts and textures, its mouse handling and OnClick.
#include "CSimpleButton.h"

#include "CSimpleTop.h"
#include "FrameScript.h"
#include "SimpleInputEvents.h"
#include "WidgetListener.h"
#include "WidgetRegions.h"

const FrameScript_Class CSimpleButton::s_class = {"Button", &CSimpleFrame::s_class};
// 1 only while OnMouseDown or OnMouseUp runs OnClick, so code called from the click can tell mouse
// input from other callers.
uint32_t CSimpleButton::s_clickFromInput = 0;

namespace {

// Whether frame still exists after script handlers ran: frames destroyed since
// count was read make the root's frame lists the only safe place to look.
bool StillAlive(const CSimpleFrame* frame, uint32_t count) {
  // An unchanged count means no frame was destroyed, which spares the search. Otherwise frame is
  // only compared as an address and never read, since it may already be freed.
  if (CSimpleTop::s_frameDestroyCount == count) return true;
  CSimpleTop* top = CSimpleTop::s_instance;
  if (!top) return false;
  for (CFrameStrata* strata : top->m_strata) {
    for (uint32_t level = 0; strata && level < strata->m_levels.Count(); ++level) {
      const TSGrowableArray<CSimpleFrame*>& frames = strata->m_levels[level]->frames;
      for (uint32_t i = 0; i < frames.Count(); ++i) {
        if (frames[i] == frame) return true;
      }
    }
  }
  return false;
}

}  // namespace

CSimpleButton::CSimpleButton(CSimpleFrame* parent) : CSimpleFrame(parent) {
  SetEnabled(true);
  EnableEvent(SIMPLE_EVENT_MOUSE, -1);
}

// Passing null to the setters deletes the texts and textures the button owns and empties their
// slots.
CSimpleButton::~CSimpleButton() {
  SetNormalText(nullptr);
  SetDisabledText(nullptr);
  SetHighlightText(nullptr);
  for (uint32_t state = 0; state < NUM_BUTTONSTATES; ++state) SetStateTexture(state, nullptr);
  FrameScript_Object::SetScriptHandler(m_onClick, nullptr, nullptr);
}

// Enabling acts only on a disabled button, so a pushed or locked one keeps its state and lock.
// Disabling passes false for the lock and so also releases a locked state.
void CSimpleButton::SetEnabled(bool enabled) {
  if (enabled) {
    if (m_state == BUTTONSTATE_DISABLED) SetButtonState(BUTTONSTATE_NORMAL, false);
    return;
  }
  if (m_state == BUTTONSTATE_DISABLED) return;
  DisableDrawLayer(DRAWLAYER_HIGHLIGHT);
  SetButtonState(BUTTONSTATE_DISABLED, false);
}

void CSimpleButton::SetButtonState(uint32_t state, bool lock) {
  // Callers check script input; a bad state here is the program's own fault.
  if (state >= NUM_BUTTONSTATES) return;
  // Stored before the check for an unchanged state, so a caller can lock or unlock the button in
  // the state it already has. The lock does not block this method itself; the mouse, drag and hide
  // handlers test it before they call.
  m_stateLocked = lock;
  if (state == m_state) return;
  CSimpleTexture* next = m_stateTextures[state];
  // A state without a texture of its own keeps the one now showing: with only a normal texture
  // set, a pushed button still shows the normal one.
  if (m_activeTexture && next) {
    WidgetRegion_Show(m_activeTexture, false);
    m_activeTexture = nullptr;
  }
  if (next) {
    m_activeTexture = next;
    WidgetRegion_Show(next, true);
  }
  // Takes the new state as an argument because m_state still holds the old one here.
  UpdateTextForState(state);
  m_state = state;
}

// Keeps one of the three texts showing. The highlight text stands in for the normal one while the
// highlight is on, if there is one; without either, current is null. Text is swapped only when the
// wanted string is not yet shown, so repeated calls are cheap.
void CSimpleButton::UpdateTextForState(uint32_t state) {
  CSimpleFontString* current = IsHighlightOn() && m_highlightText ? m_highlightText : m_normalText;
  if (current) {
    bool pushed = state == BUTTONSTATE_PUSHED;
    // Set on every call, so the text moves back to zero offset when the button leaves the pushed
    // state.
    WidgetRegion_SetFontStringOffset(current, pushed ? m_pushedTextOffset[0] : 0.0f,
                                     pushed ? m_pushedTextOffset[1] : 0.0f);
  }
  if (state == BUTTONSTATE_DISABLED) {
    // Without a disabled text, the normal or highlight text stays as it is.
    if (m_disabledText && !WidgetRegion_IsFontStringShown(m_disabledText)) {
      if (current) WidgetRegion_ShowFontString(current, false);
      WidgetRegion_ShowFontString(m_disabledText, true);
    }
    return;
  }
  if (current && !WidgetRegion_IsFontStringShown(current)) {
    if (m_disabledText) WidgetRegion_ShowFontString(m_disabledText, false);
    CSimpleFontString* other = current == m_normalText ? m_highlightText : m_normalText;
    if (other) WidgetRegion_ShowFontString(other, false);
    WidgetRegion_ShowFontString(current, true);
  }
}

// The button owns the texture from here on and deletes it when the slot is filled again or the
// button is destroyed. Passing null just empties the slot.
void CSimpleButton::SetStateTexture(uint32_t state, CSimpleTexture* texture) {
  if (state >= NUM_BUTTONSTATES) return;
  CSimpleTexture* old = m_stateTextures[state];
  if (old) {
    // Cleared before the delete, or the next SetButtonState would hide a texture that no longer
    // exists.
    if (old == m_activeTexture) m_activeTexture = nullptr;
    WidgetRegion_DeleteTexture(old);
  }
  if (texture) WidgetRegion_Attach(texture, this, WIDGET_LAYER_ARTWORK, false);
  m_stateTextures[state] = texture;
  if (texture && state == m_state) {
    m_activeTexture = texture;
    WidgetRegion_Show(texture, true);
  }
}

bool CSimpleButton::SetStateTextureFile(uint32_t state, const char* file) {
  if (state >= NUM_BUTTONSTATES) return false;
  // An existing texture only gets a new file and keeps its place and visibility. A new one is
  // created only for an empty slot and stretched over the button; false means a bad state or a
  // texture that could not be created.
  if (m_stateTextures[state]) {
    WidgetRegion_SetTextureFile(m_stateTextures[state], file);
    return true;
  }
  CSimpleTexture* texture = WidgetRegion_CreateTextureFile(file);
  if (!texture) return false;
  WidgetRegion_SetAllPoints(texture, this);
  SetStateTexture(state, texture);
  return true;
}

// The slot is a reference, so the three setters share this path. It must hold the new string, or
// null, before UpdateTextForState runs, since that method reads the slots and would otherwise
// touch the deleted string.
void CSimpleButton::ReplaceText(CSimpleFontString*& slot, CSimpleFontString* text, int32_t drawLayer) {
  if (slot) WidgetRegion_DeleteFontString(slot);
  if (text) WidgetRegion_AttachFontString(text, this, drawLayer, false);
  slot = text;
  UpdateTextForState(m_state);
}

void CSimpleButton::SetNormalText(CSimpleFontString* text) { ReplaceText(m_normalText, text, WIDGET_LAYER_ARTWORK); }

void CSimpleButton::SetDisabledText(CSimpleFontString* text) {
  ReplaceText(m_disabledText, text, WIDGET_LAYER_ARTWORK);
}

void CSimpleButton::SetHighlightText(CSimpleFontString* text) {
  ReplaceText(m_highlightText, text, WIDGET_LAYER_HIGHLIGHT);
}

// All three strings get the same text, so it does not change when the state or the highlight
// switches between them.
void CSimpleButton::SetText(const char* text) {
  for (CSimpleFontString* slot : {m_normalText, m_disabledText, m_highlightText}) {
    if (slot) WidgetRegion_SetFontStringText(slot, text);
  }
}

// Like the two setters below, this does nothing without a string, and the colour is not kept for
// one that is set later.
void CSimpleButton::SetTextColor(uint32_t color) {
  if (m_normalText) WidgetRegion_SetFontStringColor(m_normalText, color);
}

void CSimpleButton::SetDisabledTextColor(uint32_t color) {
  if (m_disabledText) WidgetRegion_SetFontStringColor(m_disabledText, color);
}

void CSimpleButton::SetHighlightTextColor(uint32_t color) {
  if (m_highlightText) WidgetRegion_SetFontStringColor(m_highlightText, color);
}

// Holds one listener: a second call replaces the first, and null turns the notice off. The id is
// handed back with each click.
void CSimpleButton::SetClickListener(uint32_t eventId, CObserver* listener) {
  m_clickEventId = eventId;
  m_clickListener = listener;
}

void CSimpleButton::SetEnterLeaveListener(uint32_t enterId, uint32_t leaveId, CObserver* listener) {
  m_enterEventId = enterId;
  m_leaveEventId = leaveId;
  m_enterLeaveListener = listener;
}

// The listener is told before the script handler runs. The handler gets the mouse button's name as
// its argument.
void CSimpleButton::OnClick(uint32_t mouseButton, bool fromScript) {
  if (m_state == BUTTONSTATE_DISABLED) return;
  if (m_clickListener) WidgetNotifyClick(m_clickListener, m_clickEventId, this, mouseButton);
  if (m_onClick) FrameScript_Execute(m_onClick, this, "%s", GetButtonName(mouseButton));
}

bool CSimpleButton::OnMouseDown(const CMouseEvent& e) {
  uint32_t before = CSimpleTop::s_frameDestroyCount;
  CSimpleFrame::OnMouseDown(e);
  // The OnMouseDown handler may have destroyed frames, this one among them.
  if (!StillAlive(this, before)) return true;
  if (m_state == BUTTONSTATE_DISABLED) return false;
  uint32_t bits = e.button & 0xFF;
  // The low byte of m_clickRegistration holds the buttons that click on press, the next byte those
  // that click on release. For button bit 0x01 the mask is 0x0101: 0x0001 clicks now, 0x0100 waits
  // for OnMouseUp. A press registered for neither, or outside the button, is not taken.
  if (!bits || !(m_clickRegistration & (bits | (bits << 8))) || !HitTest(e.x, e.y)) return false;
  if (m_clickRegistration & bits) {
    s_clickFromInput = 1;
    OnClick(e.button, false);
    s_clickFromInput = 0;
    if (!StillAlive(this, before)) return true;
  }
  // Both are tested again because the click handler may have locked or disabled the button. The
  // pushed state is what OnMouseUp later looks for.
  if (!m_stateLocked && m_state != BUTTONSTATE_DISABLED) SetButtonState(BUTTONSTATE_PUSHED, false);
  return true;
}

bool CSimpleButton::OnMouseUp(const CMouseEvent& e) {
  uint32_t before = CSimpleTop::s_frameDestroyCount;
  if (CSimpleFrame::OnMouseUp(e)) return true;
  if (!StillAlive(this, before)) return true;
  // A release counts only while the button is pushed, so one whose press was not taken here
  // normally passes through.
  if (m_state != BUTTONSTATE_PUSHED) return false;
  uint32_t bits = e.button & 0xFF;
  // Releasing outside the button gives no click, but the button still goes back to normal below.
  if (bits && (m_clickRegistration & (bits << 8)) && HitTest(e.x, e.y)) {
    s_clickFromInput = 1;
    OnClick(e.button, false);
    s_clickFromInput = 0;
    // Looked up instead of read: the handler may have destroyed the button.
    if (!StillAlive(this, before)) return true;
  }
  if (!m_stateLocked && m_state != BUTTONSTATE_DISABLED) SetButtonState(BUTTONSTATE_NORMAL, false);
  return true;
}

void CSimpleButton::OnDragStart(const CMouseEvent& e) {
  if (m_state == BUTTONSTATE_DISABLED) return;
  // Leaving the pushed state means the release that ends the drag is not taken as a click, unless
  // the state is locked.
  if (!m_stateLocked) SetButtonState(BUTTONSTATE_NORMAL, false);
  if (m_state != BUTTONSTATE_DISABLED) CSimpleFrame::OnDragStart(e);
}

void CSimpleButton::RunOnHide() {
  // A button hidden while held down would otherwise still look pushed when shown again.
  if (m_state != BUTTONSTATE_DISABLED && !m_stateLocked) SetButtonState(BUTTONSTATE_NORMAL, false);
  CSimpleFrame::RunOnHide();
}

void CSimpleButton::OnEnter() {
  if (m_state != BUTTONSTATE_DISABLED) {
    // The base call comes first because it can change the highlight, which UpdateTextForState
    // reads to choose the text. A disabled button skips both, but its listener is still told.
    CSimpleFrame::OnEnter();
    UpdateTextForState(m_state);
  }
  if (m_enterLeaveListener) WidgetNotifyListener(m_enterLeaveListener, m_enterEventId, this);
}

void CSimpleButton::OnLeave(bool cancelDrag) {
  if (m_state != BUTTONSTATE_DISABLED) {
    CSimpleFrame::OnLeave(cancelDrag);
    UpdateTextForState(m_state);
  }
  if (m_enterLeaveListener) WidgetNotifyListener(m_enterLeaveListener, m_leaveEventId, this);
}

void CSimpleButton::LockHighlight(bool lock) {
  // The text is chosen after the base call so that it follows the new highlight.
  CSimpleFrame::LockHighlight(lock);
  UpdateTextForState(m_state);
}
