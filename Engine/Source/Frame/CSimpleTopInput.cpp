// The root's input: per kind and stratum a queue of the frames that asked, the
// dispatch walk from the top stratum down, the frame under the pointer, the frame
// holding the pressed buttons and the frame holding each pressed key.
#include "Base/ScreenUnits.h"
#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "SErr.h"
#include "SimpleInputEvents.h"

namespace {

CMouseEvent MouseEvent(const EVENT_DATA_MOUSE* data, uint32_t type) {
  CMouseEvent e;
  e.m_type = type;
  e.mode = data->mode;
  e.button = data->button;
  e.buttonState = data->buttonState;
  e.metaKeyState = data->metaKeyState;
  e.flags = data->flags;
  ScreenNormToDiagonal(data->x, data->y, &e.x, &e.y);
  e.wheelDistance = data->wheelDistance;
  e.time = data->time;
  return e;
}

CKeyEvent KeyEvent(const EVENT_DATA_KEY* data, uint32_t type) {
  CKeyEvent e;
  e.m_type = type;
  e.key = data->key;
  e.metaKeyState = data->metaKeyState;
  e.repeat = data->repeat;
  e.time = data->time;
  return e;
}

// Offers the event to the frames of one kind, stratum 6 down to 0, each queue in
// order, until offer answers true; the frame that took it, or null. Registrations
// during the walk move the cursor so that no entry is offered twice or skipped.
template <class Offer>
CSimpleFrame* Dispatch(CSimpleEventQueue (&queues)[CSimpleTop::kInputStrata], Offer offer) {
  for (int32_t strata = int32_t(CSimpleTop::kInputStrata) - 1; strata >= 0; --strata) {
    CSimpleEventQueue& queue = queues[strata];
    queue.cursor = 0;
    while (queue.cursor < queue.entries.Count()) {
      CSimpleFrame* frame = queue.entries[queue.cursor++].frame;
      if (offer(frame)) return frame;
    }
  }
  return nullptr;
}

// The scheduler's handlers: 0 when a frame took the event (the scheduler stops it).
int32_t OnCharEvent(const void* d, void* p) {
  return static_cast<CSimpleTop*>(p)->OnChar(static_cast<const EVENT_DATA_CHAR*>(d));
}
int32_t OnKeyDownEvent(const void* d, void* p) {
  return static_cast<CSimpleTop*>(p)->OnKeyDown(static_cast<const EVENT_DATA_KEY*>(d));
}
int32_t OnKeyUpEvent(const void* d, void* p) {
  return static_cast<CSimpleTop*>(p)->OnKeyUp(static_cast<const EVENT_DATA_KEY*>(d));
}
int32_t OnKeyRepeatEvent(const void* d, void* p) {
  return static_cast<CSimpleTop*>(p)->OnKeyRepeat(static_cast<const EVENT_DATA_KEY*>(d));
}
int32_t OnMouseMoveEvent(const void* d, void* p) {
  return static_cast<CSimpleTop*>(p)->OnMouseMove(static_cast<const EVENT_DATA_MOUSE*>(d));
}
int32_t OnMouseDownEvent(const void* d, void* p) {
  return static_cast<CSimpleTop*>(p)->OnMouseDown(static_cast<const EVENT_DATA_MOUSE*>(d));
}
int32_t OnMouseUpEvent(const void* d, void* p) {
  return static_cast<CSimpleTop*>(p)->OnMouseUp(static_cast<const EVENT_DATA_MOUSE*>(d));
}
int32_t OnMouseWheelEvent(const void* d, void* p) {
  return static_cast<CSimpleTop*>(p)->OnMouseWheel(static_cast<const EVENT_DATA_MOUSE*>(d));
}

const struct {
  int32_t id;
  EVENTHANDLERFUNC handler;
} kHandlers[] = {{EVENT_ID_CHAR, OnCharEvent},           {EVENT_ID_KEYDOWN, OnKeyDownEvent},
                 {EVENT_ID_KEYUP, OnKeyUpEvent},         {EVENT_ID_KEYDOWN_REPEATING, OnKeyRepeatEvent},
                 {EVENT_ID_MOUSEMOVE, OnMouseMoveEvent}, {EVENT_ID_MOUSEDOWN, OnMouseDownEvent},
                 {EVENT_ID_MOUSEUP, OnMouseUpEvent},     {EVENT_ID_MOUSEWHEEL, OnMouseWheelEvent}};

}  // namespace

void CSimpleTop::RegisterInputHandlers() {
  for (const auto& h : kHandlers) EventRegisterEx(h.id, h.handler, this, 1.0f);
}

void CSimpleTop::UnregisterInputHandlers() {
  for (const auto& h : kHandlers) EventUnregisterEx(h.id, h.handler, this, EVENT_MATCH_ALL);
}

void CSimpleTop::RegisterForEvent(CSimpleFrame* frame, uint32_t kind, int32_t priority) {
  BRASK_VALIDATE(frame->m_initialized_state == CSimpleFrame::STATE_LIVE, "frame->IsInitialized()");
  BRASK_VALIDATE(frame->m_visible, "frame->IsVisible()");
  BRASK_VALIDATE(kind < NUM_SIMPLE_EVENTS, "event < NUM_SIMPLE_EVENTS");
  // A TOOLTIP frame has no queue of its own; it takes no input.
  if (frame->m_strata >= kInputStrata) return;
  CSimpleEventQueue& queue = m_eventqueue[kind][frame->m_strata];
  uint32_t p = priority == -1 ? uint32_t(frame->m_level) : uint32_t(priority);
  uint32_t n = queue.entries.Count();
  uint32_t at = 0;
  while (at < n && queue.entries[at].priority >= p) ++at;
  queue.entries.SetCount(n + 1);
  for (uint32_t i = n; i > at; --i) queue.entries[i] = queue.entries[i - 1];
  queue.entries[at] = {frame, p};
  if (at < queue.cursor) ++queue.cursor;
  if (kind == SIMPLE_EVENT_MOUSE) m_mouseDirty = 1;
}

void CSimpleTop::UnregisterForEvent(CSimpleFrame* frame, uint32_t kind) {
  BRASK_VALIDATE(kind < NUM_SIMPLE_EVENTS, "event < NUM_SIMPLE_EVENTS");
  if (frame->m_strata < kInputStrata) {
    CSimpleEventQueue& queue = m_eventqueue[kind][frame->m_strata];
    uint32_t n = queue.entries.Count();
    for (uint32_t i = 0; i < n; ++i) {
      if (queue.entries[i].frame != frame) continue;
      for (uint32_t j = i + 1; j < n; ++j) queue.entries[j - 1] = queue.entries[j];
      queue.entries.SetCount(n - 1);
      if (i < queue.cursor) --queue.cursor;
      break;
    }
  }
  if (kind == SIMPLE_EVENT_KEY) {
    for (CSimpleFrame*& holder : m_keydownFrame) {
      if (holder == frame) holder = nullptr;
    }
  } else if (kind == SIMPLE_EVENT_MOUSE) {
    if (m_mouseCapture == frame) m_mouseCapture = nullptr;
    if (m_mouseFocus == frame) {
      m_mouseFocus = nullptr;
      m_mouseDirty = 1;
      if (frame->m_initialized_state != CSimpleFrame::STATE_DELETED) frame->OnLeave(true);
    }
  }
}

int CSimpleTop::OnChar(const EVENT_DATA_CHAR* data) {
  CCharEvent e;
  e.m_type = SIMPLE_TYPE_CHAR;
  e.ch = data->ch;
  e.metaKeyState = data->metaKeyState;
  e.repeat = data->repeat;
  return Dispatch(m_eventqueue[SIMPLE_EVENT_CHAR], [&](CSimpleFrame* f) { return f->OnChar(e); }) ? 0 : 1;
}

int CSimpleTop::OnKeyDown(const EVENT_DATA_KEY* data) {
  m_lastInputTick = data->time;
  CKeyEvent e = KeyEvent(data, SIMPLE_TYPE_KEYDOWN);
  CSimpleFrame* taker = Dispatch(m_eventqueue[SIMPLE_EVENT_KEY], [&](CSimpleFrame* f) { return f->OnKeyDown(e); });
  if (!taker) return 1;
  if (data->key < kNumKeys) m_keydownFrame[data->key] = taker;
  return 0;
}

int CSimpleTop::OnKeyUp(const EVENT_DATA_KEY* data) {
  m_lastInputTick = data->time;
  if (data->key >= kNumKeys) return 1;
  if (CSimpleFrame* holder = m_keydownFrame[data->key]) {
    holder->OnKeyUp(KeyEvent(data, SIMPLE_TYPE_KEYUP));
    return 0;
  }
  if (data->key != 530) return 1;
  // PRINTSCREEN arrives as a release only: it is offered as a key down.
  int result = OnKeyDown(data);
  m_keydownFrame[530] = nullptr;
  return result;
}

int CSimpleTop::OnKeyRepeat(const EVENT_DATA_KEY* data) {
  m_lastInputTick = data->time;
  if (data->key >= kNumKeys || !m_keydownFrame[data->key]) return 1;
  m_keydownFrame[data->key]->OnKeyRepeat(KeyEvent(data, SIMPLE_TYPE_KEYREPEAT));
  return 0;
}

int CSimpleTop::OnMouseMove(const EVENT_DATA_MOUSE* data) {
  m_lastInputTick = data->time;
  m_lastMouseEvent = *data;
  CMouseEvent e = MouseEvent(data, SIMPLE_TYPE_MOUSEMOVE);
  CSimpleFrame* focus = Dispatch(m_eventqueue[SIMPLE_EVENT_MOUSE], [&](CSimpleFrame* f) { return f->OnMouseMove(e); });
  if (focus != m_mouseFocus) {
    CSimpleFrame* previous = m_mouseFocus;
    m_mouseFocus = focus;
    if (previous) previous->OnLeave(false);
    if (focus) focus->OnEnter();
  }
  return focus ? 0 : 1;
}

int CSimpleTop::OnMouseDown(const EVENT_DATA_MOUSE* data) {
  m_lastInputTick = data->time;
  CSimpleFrame* target = m_mouseCapture ? m_mouseCapture : m_mouseFocus;
  if (!target) return 1;
  target->Raise();
  m_mouseCapture = target;
  target->OnMouseDown(MouseEvent(data, SIMPLE_TYPE_MOUSEDOWN));
  return 0;
}

int CSimpleTop::OnMouseUp(const EVENT_DATA_MOUSE* data) {
  m_lastInputTick = data->time;
  if (!m_mouseCapture) return 1;
  CSimpleFrame* capture = m_mouseCapture;
  capture->OnMouseUp(MouseEvent(data, SIMPLE_TYPE_MOUSEUP));
  if (data->buttonState == 0 && m_mouseCapture == capture) m_mouseCapture = nullptr;
  return 0;
}

int CSimpleTop::OnMouseWheel(const EVENT_DATA_MOUSE* data) {
  CMouseEvent e = MouseEvent(data, SIMPLE_TYPE_MOUSEWHEEL);
  // The wheel is tested at the last position the pointer moved to.
  ScreenNormToDiagonal(m_lastMouseEvent.x, m_lastMouseEvent.y, &e.x, &e.y);
  return Dispatch(m_eventqueue[SIMPLE_EVENT_MOUSEWHEEL],
                  [&](CSimpleFrame* f) { return f->HitTest(e.x, e.y) && f->OnMouseWheel(e); })
             ? 0
             : 1;
}
