#include "Evt/CInputObserver.h"

#include <cstring>

#include "Evt/EvtApi.h"
#include "Evt/EvtInput.h"

namespace {

CInputObserver* s_instance = nullptr;

// Builds the row's event object on the stack and hands it to the subscribers.
template <class EVENT, class DATA, uint32_t CODE>
int32_t Forward(const void* data, void* param) {
  EVENT event;
  event.m_type = CODE;
  event.m_extra = 0;
  memcpy(static_cast<DATA*>(&event), data, sizeof(DATA));
  static_cast<CInputObserver*>(param)->DispatchEvent(&event);
  return 1;
}

template <uint32_t CODE>
int32_t ForwardMouse(const void* data, void* param) {
  CMouseEvent event;
  event.m_type = CODE;
  event.m_extra = 0;
  memcpy(static_cast<EVENT_DATA_MOUSE*>(&event), data, sizeof(EVENT_DATA_MOUSE));
  // A relative move carries pixels moved, not a position: there is nothing to convert.
  if (CODE != INPUT_EVENT_MOUSEMOVE_RELATIVE) EvtInputNormToDiagonal(event.x, event.y, &event.x, &event.y);
  static_cast<CInputObserver*>(param)->DispatchEvent(&event);
  return 1;
}

void Subscribe(int32_t id, float priority, uint32_t code, EVENTHANDLERFUNC handler, CObserver* target) {
  CInputObserver* observer = InputObserverGet();
  if (!observer->HasRegistration(code)) EventRegisterEx(id, handler, observer, priority);
  observer->AddDispatch(code, code, target);
}

void Unsubscribe(int32_t id, uint32_t code, EVENTHANDLERFUNC handler, CObserver* target) {
  if (!s_instance) return;
  s_instance->RemoveDispatch(code, target);
  if (!s_instance->HasRegistration(code)) EventUnregisterEx(id, handler, s_instance, EVENT_MATCH_ALL);
}

}  // namespace

CInputObserver* InputObserverGet() {
  if (!s_instance) {
    s_instance = new CInputObserver;
    s_instance->AddRef();
  }
  return s_instance;
}

void InputObserverRelease() {
  CInputObserver* instance = s_instance;
  s_instance = nullptr;
  if (instance) instance->Release();
}

#define INPUT_OBSERVER_ROW(Kind, id, priority, code, handler)                                             \
  void InputObserverRegister##Kind(CObserver* target) { Subscribe(id, priority, code, handler, target); } \
  void InputObserverUnregister##Kind(CObserver* target) { Unsubscribe(id, code, handler, target); }

INPUT_OBSERVER_ROW(KeyDown, EVENT_ID_KEYDOWN, 0.0f, INPUT_EVENT_KEYDOWN,
                   (Forward<CKeyEvent, EVENT_DATA_KEY, INPUT_EVENT_KEYDOWN>))
INPUT_OBSERVER_ROW(KeyRepeat, EVENT_ID_KEYDOWN_REPEATING, -1.0f, INPUT_EVENT_KEYREPEAT,
                   (Forward<CKeyEvent, EVENT_DATA_KEY, INPUT_EVENT_KEYREPEAT>))
INPUT_OBSERVER_ROW(KeyUp, EVENT_ID_KEYUP, -1.0f, INPUT_EVENT_KEYUP,
                   (Forward<CKeyEvent, EVENT_DATA_KEY, INPUT_EVENT_KEYUP>))
INPUT_OBSERVER_ROW(Char, EVENT_ID_CHAR, -1.0f, INPUT_EVENT_CHAR,
                   (Forward<CCharEvent, EVENT_DATA_CHAR, INPUT_EVENT_CHAR>))
INPUT_OBSERVER_ROW(Ime, EVENT_ID_IME, 0.0f, INPUT_EVENT_IME, (Forward<CImeEvent, EVENT_DATA_IME, INPUT_EVENT_IME>))
INPUT_OBSERVER_ROW(MouseDown, EVENT_ID_MOUSEDOWN, 1.0f, INPUT_EVENT_MOUSEDOWN, ForwardMouse<INPUT_EVENT_MOUSEDOWN>)
INPUT_OBSERVER_ROW(MouseUp, EVENT_ID_MOUSEUP, -1.0f, INPUT_EVENT_MOUSEUP, ForwardMouse<INPUT_EVENT_MOUSEUP>)
INPUT_OBSERVER_ROW(MouseMove, EVENT_ID_MOUSEMOVE, 1.0f, INPUT_EVENT_MOUSEMOVE, ForwardMouse<INPUT_EVENT_MOUSEMOVE>)
INPUT_OBSERVER_ROW(MouseMoveRelative, EVENT_ID_MOUSEMOVE_RELATIVE, 1.0f, INPUT_EVENT_MOUSEMOVE_RELATIVE,
                   ForwardMouse<INPUT_EVENT_MOUSEMOVE_RELATIVE>)
INPUT_OBSERVER_ROW(MouseMode, EVENT_ID_MOUSEMODE_CHANGED, -1.0f, INPUT_EVENT_MOUSEMODE,
                   ForwardMouse<INPUT_EVENT_MOUSEMODE>)
INPUT_OBSERVER_ROW(MouseWheel, EVENT_ID_MOUSEWHEEL, -1.0f, INPUT_EVENT_MOUSEWHEEL, ForwardMouse<INPUT_EVENT_MOUSEWHEEL>)
INPUT_OBSERVER_ROW(Size, EVENT_ID_SIZE, 0.0f, INPUT_EVENT_SIZE,
                   (Forward<CSizeEvent, EVENT_DATA_SIZE, INPUT_EVENT_SIZE>))
INPUT_OBSERVER_ROW(FocusLost, EVENT_ID_FOCUS, 0.0f, INPUT_EVENT_FOCUSLOST,
                   (Forward<CFocusEvent, EVENT_DATA_FOCUS, INPUT_EVENT_FOCUSLOST>))
