#include "Os/OsClipboard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cstring>

#include "Os/OsTime.h"
#include "SMem.h"
#include "SStr.h"

namespace {

bool s_initialized;  // the event filter is installed
// The filter that was SDL's before this one (the input's queue), which sees every
// event after it; null for none.
SDL_EventFilter s_next;

// A requestor may vanish before it is answered; its BadWindow must not end the game.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Reads SDL's window information; false unless the game window is an X11 one.
bool GetWindowInfo(SDL_SysWMinfo* info) {
  SDL_VERSION(&info->version);
  return SDL_GetWMInfo(info) > 0 && info->subsystem == SDL_SYSWM_X11 && info->info.x11.display;
}

int EventFilter(const SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT || event->syswm.msg->event.xevent.type != SelectionRequest)
    return s_next ? s_next(event) : 1;
  const XEvent& xevent = event->syswm.msg->event.xevent;
  const XSelectionRequestEvent& request = xevent.xselectionrequest;
  // Old requestors name no property; the target then serves as one.
  Atom property = request.property != None ? request.property : request.target;

  XEvent reply = {};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = request.display;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = None;

  XSync(request.display, False);
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
  Atom type;
  int format;
  unsigned long items, overflow;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(request.display, DefaultRootWindow(request.display), XA_CUT_BUFFER0, 0, 0x1FFFFFFF, False,
                         request.target, &type, &format, &items, &overflow, &data) == Success) {
    if (type == request.target && data) {
      if (type == XA_STRING && format == 8 && items && data[items - 1] == 0) --items;
      XChangeProperty(request.display, request.requestor, property, type, format, PropModeReplace, data, int(items));
      reply.xselection.property = property;
    }
    if (data) XFree(data);
  }
  XSendEvent(request.display, request.requestor, False, 0, &reply);
  XSync(request.display, False);
  XSetErrorHandler(previous);
  return 1;
}

// Installs the filter once an X11 window exists; a copy made before the window
// must not leave later copies unserved.
void Initialize() {
  SDL_SysWMinfo info;
  if (!GetWindowInfo(&info)) return;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_EventFilter current = SDL_GetEventFilter();
  if (current != EventFilter) {
    s_next = current;
    SDL_SetEventFilter(EventFilter);
  }
  s_initialized = true;
}

Bool IsNotifyFor(Display*, XEvent* event, XPointer window) {
  return event->type == SelectionNotify && event->xselection.requestor == *reinterpret_cast<Window*>(window);
}

// Waits, bounded, for the owner's answer addressed to window. Other events stay
// queued for SDL. False when the owner did not answer in time.
bool WaitForNotify(Display* display, Window window, XEvent* event) {
  uint32_t start = OsGetMilliseconds();
  for (;;) {
    if (XCheckIfEvent(display, event, IsNotifyFor, reinterpret_cast<XPointer>(&window))) return true;
    uint32_t elapsed = OsGetMilliseconds() - start;
    if (elapsed >= OS_CLIPBOARD_PASTE_TIMEOUT_MS) return false;
    pollfd p = {ConnectionNumber(display), POLLIN, 0};
    poll(&p, 1, int(OS_CLIPBOARD_PASTE_TIMEOUT_MS - elapsed));
    // Moves what arrived into Xlib's queue without blocking.
    XEventsQueued(display, QueuedAfterReading);
  }
}

char* EmptyText() {
  char* text = static_cast<char*>(SMemAlloc(1, __FILE__, __LINE__));
  text[0] = 0;
  return text;
}

// SDL forgets the filters and ignores window-manager events again when it is shut
// down and started anew (the graphics device does so when it is re-created). A
// filter installed after this one passes the events on to it: it is not lost.
bool FilterLost() { return !SDL_GetEventFilter() || SDL_EventState(SDL_SYSWMEVENT, SDL_QUERY) != SDL_ENABLE; }

}  // namespace

bool OsClipboardSetString(const char* text) {
  if (!s_initialized || FilterLost()) Initialize();
  SDL_SysWMinfo info;
  if (!text || !GetWindowInfo(&info)) return true;
  Display* display = info.info.x11.display;
  Window window = info.info.x11.window;
  info.info.x11.lock_func();
  XChangeProperty(display, DefaultRootWindow(display), XA_CUT_BUFFER0, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text), int(SStrLen(text)));
  if (XGetSelectionOwner(display, XA_PRIMARY) != window) XSetSelectionOwner(display, XA_PRIMARY, window, CurrentTime);
  info.info.x11.unlock_func();
  return true;
}

char* OsClipboardGetString() {
  SDL_SysWMinfo info;
  if (!GetWindowInfo(&info)) return EmptyText();
  Display* display = info.info.x11.display;
  Window window = info.info.x11.window;
  char* copy = nullptr;
  info.info.x11.lock_func();
  Window owner = XGetSelectionOwner(display, XA_PRIMARY);
  Window source = DefaultRootWindow(display);
  Atom property = XA_CUT_BUFFER0;
  bool readable = true;
  if (owner != None && owner != window) {
    source = window;
    property = XInternAtom(display, "SDL_SELECTION", False);
    XConvertSelection(display, XA_PRIMARY, XA_STRING, property, window, CurrentTime);
    XFlush(display);
    XEvent event;
    // An owner that never answers (or refuses) gives an empty paste, not a hang.
    readable = WaitForNotify(display, window, &event) && event.xselection.property != None;
  }
  if (readable) {
    Atom type;
    int format;
    unsigned long items, overflow;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, source, property, 0, 0x1FFFFFFF, False, XA_STRING, &type, &format, &items,
                           &overflow, &data) == Success &&
        data) {
      if (type == XA_STRING && format == 8) {
        copy = static_cast<char*>(SMemAlloc(uint32_t(items) + 1, __FILE__, __LINE__));
        memcpy(copy, data, items);
        copy[items] = 0;
      }
      XFree(data);
    }
  }
  info.info.x11.unlock_func();
  return copy ? copy : EmptyText();
}

void OsClipboardFreeString(char* text) {
  if (text) SMemFree(text, __FILE__, __LINE__);
}

bool OsClipboardCopyString(char* buffer, uint32_t size) {
  char* text = OsClipboardGetString();
  SStrCopy(buffer, text, size);
  OsClipboardFreeString(text);
  return true;
}
