#include "Gx/CGxDeviceOpenGL/GxX11Watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

#include "Os/OsInput.h"

namespace {

// Other protocol errors are reported this many times, then counted silently.
constexpr int kReportedErrors = 5;

Window s_window;
Window s_frameWindow;
bool s_windowLost;
bool s_displayLost;
int s_reportedErrors;

bool IsOurWindow(XID resource) { return resource && (resource == s_window || resource == s_frameWindow); }

int OnProtocolError(Display* display, XErrorEvent* error) {
  if (IsOurWindow(error->resourceid)) {
    // Every later request on the window fails the same way: say it once.
    if (!s_windowLost) {
      s_windowLost = true;
      fputs("The game window was destroyed from outside: the client ends.\n", stderr);
      OsInputRequestClose(1);
    }
    return 0;
  }
  if (s_reportedErrors < kReportedErrors) {
    ++s_reportedErrors;
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof(text));
    fprintf(stderr, "X error ignored: %s (request %u.%u, resource 0x%lx)\n", text, error->request_code,
            error->minor_code, error->resourceid);
  }
  return 0;
}

int OnConnectionError(Display* display) {
  if (!s_displayLost) {
    s_displayLost = true;
    fprintf(stderr, "The connection to the X display \"%s\" was lost: the client ends.\n", DisplayString(display));
    OsInputRequestClose(1);
  }
  return 0;
}

// Returning keeps the process: the display is marked dead and Xlib's later calls on
// it do nothing, which lets the main loop see the close request.
void OnConnectionExit(Display*, void*) {}

}  // namespace

bool GxX11DisplayLost() { return s_displayLost; }

void GxX11WatchWindow() {
  SDL_SysWMinfo info;
  memset(&info, 0, sizeof(info));
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return;
  s_window = info.info.x11.window;
  s_frameWindow = info.info.x11.wmwindow;
  XSetErrorHandler(OnProtocolError);
  XSetIOErrorHandler(OnConnectionError);
  if (info.info.x11.display) XSetIOErrorExitHandler(info.info.x11.display, OnConnectionExit, nullptr);
  if (info.info.x11.gfxdisplay && info.info.x11.gfxdisplay != info.info.x11.display)
    XSetIOErrorExitHandler(info.info.x11.gfxdisplay, OnConnectionExit, nullptr);
}
