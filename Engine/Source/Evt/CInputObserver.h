// The input observer: one process-wide observer that turns the scheduler's input
// events into event objects for every observer that subscribed to that kind of
// input. It hooks a handler into the current context for an input event id only
// while that kind has at least one subscriber; the handler never stops the
// scheduler's dispatch.
#pragma once

#include <cstdint>

#include "Evt/CObserver.h"

class CInputObserver : public CObserver {
public:
  ~CInputObserver() override = default;
};

// Type codes of the input events.
enum : uint32_t {
  INPUT_EVENT_KEYDOWN = 0x40060064,
  INPUT_EVENT_KEYREPEAT = 0x40060065,
  INPUT_EVENT_KEYUP = 0x40060066,
  INPUT_EVENT_CHAR = 0x40060067,
  INPUT_EVENT_IME = 0x40060068,
  INPUT_EVENT_MOUSEDOWN = 0x400500C8,
  INPUT_EVENT_MOUSEUP = 0x400500C9,
  INPUT_EVENT_MOUSEMOVE = 0x400500CA,
  INPUT_EVENT_MOUSEMOVE_RELATIVE = 0x400500CB,
  INPUT_EVENT_MOUSEMODE = 0x400500CC,
  INPUT_EVENT_MOUSEWHEEL = 0x400500CD,
  INPUT_EVENT_SIZE = 0x40040064,
  INPUT_EVENT_FOCUSLOST = 0x40040065,
};

// The instance, created on first use with one reference.
CInputObserver* InputObserverGet();
// Drops the instance's reference (scheduler end).
void InputObserverRelease();

// Subscribes or unsubscribes target for one kind of input; on the current
// context's turn (the scheduler handler goes onto that context).
#define INPUT_OBSERVER_KIND(Kind)                      \
  void InputObserverRegister##Kind(CObserver* target); \
  void InputObserverUnregister##Kind(CObserver* target);
INPUT_OBSERVER_KIND(KeyDown)
INPUT_OBSERVER_KIND(KeyRepeat)
INPUT_OBSERVER_KIND(KeyUp)
INPUT_OBSERVER_KIND(Char)
INPUT_OBSERVER_KIND(Ime)
INPUT_OBSERVER_KIND(MouseDown)
INPUT_OBSERVER_KIND(MouseUp)
INPUT_OBSERVER_KIND(MouseMove)
INPUT_OBSERVER_KIND(MouseMoveRelative)
INPUT_OBSERVER_KIND(MouseMode)
INPUT_OBSERVER_KIND(MouseWheel)
INPUT_OBSERVER_KIND(Size)
INPUT_OBSERVER_KIND(FocusLost)
#undef INPUT_OBSERVER_KIND
