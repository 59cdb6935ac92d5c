#include "OsInputLinux.h"

#include <X11/XKBlib.h>

#include "OsInputWireHooks.h"

namespace {

// Xlib's own conversions, which the hooks below call first. Xlib calls the hooks
// with the display locked, which guards the last release too.
WIRETOEVENTPROC s_pressToEvent;
WIRETOEVENTPROC s_releaseToEvent;
unsigned int s_releasedKeycode;  // 0: the last key event was not a release
Time s_releaseTime;

Bool ReleaseToEvent(Display* display, XEvent* event, xEvent* wire) {
  Bool queued = s_releaseToEvent(display, event, wire);
  s_releasedKeycode = event->xkey.keycode;
  s_releaseTime = event->xkey.time;
  return queued;
}

// SDL drops a release whose next event is a press of the same key less than 2 ms
// later, with that press. The server sends no releases for its repeats now, so
// such a pair is two real key strokes.
Bool PressToEvent(Display* display, XEvent* event, xEvent* wire) {
  Bool queued = s_pressToEvent(display, event, wire);
  if (s_releasedKeycode && event->xkey.keycode == s_releasedKeycode && event->xkey.time - s_releaseTime < 2)
    event->xkey.time = s_releaseTime + 2;
  s_releasedKeycode = 0;
  return queued;
}

}  // namespace

void OsInputKeepFastKeys() {
  OsInputWithXDisplay([](Display* display) {
    Bool supported = False;
    if (!XkbSetDetectableAutoRepeat(display, True, &supported) || !supported) return;
    s_releasedKeycode = 0;
    OsInputHookWireToEvent(display, KeyPress, PressToEvent, &s_pressToEvent);
    OsInputHookWireToEvent(display, KeyRelease, ReleaseToEvent, &s_releaseToEvent);
  });
}
