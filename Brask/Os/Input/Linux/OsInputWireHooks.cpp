/*
 * Reaches the X display under SDL's window and swaps Xlib's converter for one event type, with the
 * install callback run between SDL's lock and unlock calls.
 */
#include "OsInputWireHooks.h"

#include <SDL.h>
#include <SDL_syswm.h>

void OsInputWithXDisplay(void (*install)(Display* display)) {
  SDL_SysWMinfo info;
  // SDL_GetWMInfo checks this version, so it must be filled in first.
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return;
  info.info.x11.lock_func();
  install(info.info.x11.display);
  info.info.x11.unlock_func();
}

void OsInputHookWireToEvent(Display* display, int type, WIRETOEVENTPROC hook, WIRETOEVENTPROC* next) {
  WIRETOEVENTPROC was = XESetWireToEvent(display, type, hook);
  if (was != hook) *next = was;
}
