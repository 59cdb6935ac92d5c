#include "OsInputLinux.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlibint.h>

namespace {

typedef Bool (*WIRETOEVENTPROC)(Display*, XEvent*, xEvent*);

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
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return;
  Display* display = info.info.x11.display;
  info.info.x11.lock_func();
  Bool supported = False;
  if (XkbSetDetectableAutoRepeat(display, True, &supported) && supported) {
    s_releasedKeycode = 0;
    // A second call finds the hooks in place: they must not become their own next step.
    WIRETOEVENTPROC press = XESetWireToEvent(display, KeyPress, PressToEvent);
    if (press != PressToEvent) s_pressToEvent = press;
    WIRETOEVENTPROC release = XESetWireToEvent(display, KeyRelease, ReleaseToEvent);
    if (release != ReleaseToEvent) s_releaseToEvent = release;
  }
  info.info.x11.unlock_func();
}
