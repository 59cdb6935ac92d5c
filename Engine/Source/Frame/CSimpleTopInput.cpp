// The root's input: per kind and stratum a queue of the frames that asked, the
// dispatch walk from the top stratum down, the frame under the pointer, the frame
// holding the pressed buttons and the frame holding each pressed key.
#include "Base/ScreenUnits.h"
#include "CSimpleFrame.h"
#include "CSimpleTitleRegion.h"
#include "CSimpleTop.h"
#include "Gx/Font/GxuFont.h"
#include "Gx/GxApi/GxApi.h"
#include "Os/OsTime.h"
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
template <class Data, int (CSimpleTop::*Method)(const Data*)>
int32_t Handler(const void* d, void* p) {
  return (static_cast<CSimpleTop*>(p)->*Method)(static_cast<const Data*>(d));
}

const struct {
  int32_t id;
  EVENTHANDLERFUNC handler;
} kHandlers[] = {
    {EVENT_ID_CHAR, Handler<EVENT_DATA_CHAR, &CSimpleTop::OnChar>},
    {EVENT_ID_IME, Handler<EVENT_DATA_IME, &CSimpleTop::OnIme>},
    {EVENT_ID_KEYDOWN, Handler<EVENT_DATA_KEY, &CSimpleTop::OnKeyDown>},
    {EVENT_ID_KEYUP, Handler<EVENT_DATA_KEY, &CSimpleTop::OnKeyUp>},
    {EVENT_ID_KEYDOWN_REPEATING, Handler<EVENT_DATA_KEY, &CSimpleTop::OnKeyRepeat>},
    {EVENT_ID_MOUSEMOVE, Handler<EVENT_DATA_MOUSE, &CSimpleTop::OnMouseMove>},
    {EVENT_ID_MOUSEMOVE_RELATIVE, Handler<EVENT_DATA_MOUSE, &CSimpleTop::OnMouseMoveRelative>},
    {EVENT_ID_MOUSEDOWN, Handler<EVENT_DATA_MOUSE, &CSimpleTop::OnMouseDown>},
    {EVENT_ID_MOUSEUP, Handler<EVENT_DATA_MOUSE, &CSimpleTop::OnMouseUp>},
    {EVENT_ID_MOUSEWHEEL, Handler<EVENT_DATA_MOUSE, &CSimpleTop::OnMouseWheel>},
    {EVENT_ID_SIZE, Handler<EVENT_DATA_SIZE, &CSimpleTop::OnDisplaySizeChanged>},
};

}  // namespace

void CSimpleTop::InitializeInputState() {
  m_lastInputTick = OsGetTickCount();
  // The pointer starts where it is, so the first paint finds the frame under it.
  float x = 0.0f, y = 0.0f;
  EventGetMousePosition(&x, &y);
  m_lastMouseEvent = {};
  ScreenDiagonalToNorm(x, y, &m_lastMouseEvent.x, &m_lastMouseEvent.y);
}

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

int CSimpleTop::OnIme(const EVENT_DATA_IME* data) {
  CImeEvent e;
  e.m_type = SIMPLE_TYPE_IME;
  for (uint32_t i = 0; i < 4; ++i) e.value[i] = data->value[i];
  return Dispatch(m_eventqueue[SIMPLE_EVENT_CHAR], [&](CSimpleFrame* f) { return f->OnIMEEvent(e); }) ? 0 : 1;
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
  // While a frame is moved the frame under the pointer is not re-evaluated.
  if (m_moveFrame) {
    UpdateMovingOrSizing(e);
    return 0;
  }
  CSimpleFrame* focus = Dispatch(m_eventqueue[SIMPLE_EVENT_MOUSE], [&](CSimpleFrame* f) { return f->OnMouseMove(e); });
  if (focus != m_mouseFocus) {
    CSimpleFrame* previous = m_mouseFocus;
    m_mouseFocus = focus;
    if (previous) previous->OnLeave(false);
    if (focus) focus->OnEnter();
  }
  return focus ? 0 : 1;
}

int CSimpleTop::OnMouseMoveRelative(const EVENT_DATA_MOUSE* data) {
  m_lastInputTick = data->time;
  if (!m_mouseFocus) return 1;
  m_mouseFocus->OnMouseMoveRelative(MouseEvent(data, SIMPLE_TYPE_MOUSEMOVERELATIVE));
  return 0;
}

int CSimpleTop::OnMouseDown(const EVENT_DATA_MOUSE* data) {
  m_lastInputTick = data->time;
  CMouseEvent e = MouseEvent(data, SIMPLE_TYPE_MOUSEDOWN);
  // Layout mode: Alt drags the toplevel frame under the pointer, Ctrl sizes it.
  if (m_layoutMode) {
    bool ctrl = EventIsKeyDown(1);
    if (ctrl || EventIsKeyDown(2)) {
      StartLayoutDrag(e, 1, ctrl);
      return 0;
    }
  }
  if (m_mouseDownHook && m_mouseDownHook(e)) return 0;
  CSimpleFrame* target = m_mouseCapture ? m_mouseCapture : m_mouseFocus;
  if (!target) return 1;
  target->Raise();
  // A press in a movable frame's title region moves the frame instead.
  CLayoutFrame* title = target->m_titleRegion;
  if (title && (target->m_frameFlags & CSimpleFrame::FLAG_MOVABLE) && title->IsPointInRect(e.x, e.y)) {
    StartMovingOrSizingAt(target, 2, e.x, e.y, false);
    return 0;
  }
  m_mouseCapture = target;
  target->OnMouseDown(e);
  return 0;
}

int CSimpleTop::OnMouseUp(const EVENT_DATA_MOUSE* data) {
  m_lastInputTick = data->time;
  if (m_moveKind == 1 || m_moveKind == 2) {
    StopMovingOrSizing();
    return 0;
  }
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

int CSimpleTop::OnDisplaySizeChanged(const EVENT_DATA_SIZE* data) {
  if (m_sizeHook) {
    CSizeEvent e;
    e.m_type = SIMPLE_TYPE_SIZE;
    e.w = data->w;
    e.h = data->h;
    m_sizeHook(e);
  }
  // Without a device (tests of input alone) there are no fonts to follow.
  if (g_theGxDevicePtr) GxuFontWindowSizeChanged();
  return 1;
}
