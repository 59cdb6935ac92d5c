// The edit box's life: construction and destruction, flags, limits, history and
// its handlers and listeners.
#include "CSimpleEditBox.h"

#include <cstring>

#include "FrameScript.h"
#include "SMem.h"
#include "SStr.h"
#include "WidgetListener.h"

// Sets up and releases an edit box's buffers and regions, and runs an event's script handler ahead
// of its native listener. The history is a ring of heap strings owned by the box: adding a line
// overwrites the slot at m_historyPos and steps on, while recalling one moves m_historyPos to the
// slot shown, so repeated calls keep walking. A null slot is one not yet filled.
const FrameScript_Class CSimpleEditBox::s_class = {"EditBox", &CSimpleFrame::s_class};
CSimpleEditBox* CSimpleEditBox::s_focus = nullptr;

CSimpleEditBox::CSimpleEditBox(CSimpleFrame* parent) : CSimpleFrame(parent) {
  m_text = static_cast<char*>(SMemAlloc(uint32_t(m_textSize), __FILE__, __LINE__, SMEM_FLAG_ZERO));
  // One 32-bit entry for each text byte: a 32-byte text gets a 128-byte table.
  m_textInfo = static_cast<uint32_t*>(SMemAlloc(uint32_t(m_textSize) * 4u, __FILE__, __LINE__, SMEM_FLAG_ZERO));
  m_lines.SetCount(2);
  m_lines[0] = m_lines[1] = 0;
  CreateRegions();
  EnableEvent(SIMPLE_EVENT_CHAR, -1);
  EnableEvent(SIMPLE_EVENT_KEY, -1);
  EnableEvent(SIMPLE_EVENT_MOUSE, -1);
}

CSimpleEditBox::~CSimpleEditBox() {
  // May run the focus-lost handler, so it comes before the buffers and handlers are released; it
  // also keeps s_focus from pointing at a destroyed box.
  ClearFocus();
  SetHistoryLines(0);
  SMemFree(m_text, __FILE__, __LINE__);
  SMemFree(m_textInfo, __FILE__, __LINE__);
  if (m_passwordText) SMemFree(m_passwordText, __FILE__, __LINE__);
  for (int32_t& handler : m_editHandlers) {
    if (handler) FrameScript_ReleaseFunction(handler);
    handler = 0;
  }
}

void CSimpleEditBox::SetEditFlag(uint32_t flag, bool on) {
  if (on) {
    m_editFlags |= flag;
  } else {
    m_editFlags &= ~flag;
  }
}

void CSimpleEditBox::SetPassword(bool on) {
  SetEditFlag(EDITBOX_PASSWORD, on);
  m_dirtyFlags |= DIRTY_TEXT;
}

void CSimpleEditBox::RunEditHandler(uint32_t handler) {
  if (m_editHandlers[handler] && !m_loading) FrameScript_ExecuteNoArgs(m_editHandlers[handler], this);
  // Handlers 0 to 5 share their index with a listener slot; the two focus events have none.
  // Listeners are told even while m_loading holds the script back.
  if (handler < kNumListeners && m_listeners[handler].observer)
    WidgetNotifyListener(m_listeners[handler].observer, m_listeners[handler].id, this);
}

void CSimpleEditBox::SetHistoryLines(int32_t count) {
  if (count < 0) count = 0;
  for (int32_t i = count; i < m_historyLines; ++i) {
    if (m_history[uint32_t(i)]) SMemFree(m_history[uint32_t(i)], __FILE__, __LINE__);
  }
  m_history.SetCount(uint32_t(count));
  for (int32_t i = m_historyLines; i < count; ++i) m_history[uint32_t(i)] = nullptr;
  m_historyLines = count;
  if (m_historyPos >= count) m_historyPos = count > 0 ? count - 1 : 0;
}

void CSimpleEditBox::AddHistoryLine(const char* text) {
  if (m_historyLines <= 0) return;
  if (!text) text = "";
  uint32_t bytes = uint32_t(strlen(text)) + 1;
  char*& slot = m_history[uint32_t(m_historyPos)];
  slot = static_cast<char*>(SMemReAlloc(slot, bytes, __FILE__, __LINE__));
  memcpy(slot, text, bytes);
  // With 3 lines, filling slot 2 wraps the position to 0.
  m_historyPos = (m_historyPos + 1) % m_historyLines;
}

void CSimpleEditBox::HistoryPrevious() {
  for (int32_t k = 1; k <= m_historyLines; ++k) {
    // Adding the count brings a negative remainder into range: one back from 0 of 3 lines gives
    // (-1 + 3) % 3 = 2. The current slot is tried last.
    int32_t slot = ((m_historyPos - k) % m_historyLines + m_historyLines) % m_historyLines;
    if (!m_history[uint32_t(slot)]) continue;
    m_historyPos = slot;
    SetText(m_history[uint32_t(slot)]);
    return;
  }
}

void CSimpleEditBox::HistoryNext() {
  for (int32_t k = 1; k <= m_historyLines; ++k) {
    int32_t slot = (m_historyPos + k) % m_historyLines;
    if (!m_history[uint32_t(slot)]) continue;
    m_historyPos = slot;
    SetText(m_history[uint32_t(slot)]);
    return;
  }
}
