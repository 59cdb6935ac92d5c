#include "Os/OsInput.h"

#include <SDL.h>
#include <signal.h>

#include <cstdlib>

#include "Os/OsTime.h"
#include "OsInputLinux.h"
#include "SErr.h"

namespace {

// Main-thread state (see the header): one pending typed character, the mouse mode
// and the cursor position remembered when the relative mode began.
uint16_t s_pendingChar;
uint32_t s_mouseMode = OS_MOUSE_MODE_NORMAL;
int32_t s_savedCursorX;
int32_t s_savedCursorY;
OSWINDOWRESIZEPROC s_resizeHandler;
// Written by signal handlers and other threads: lock-free flags only.
volatile sig_atomic_t s_closeRequested;
volatile sig_atomic_t s_closeStatus;

struct Message {
  int32_t* kind;
  int32_t* param1;
  int32_t* param2;
  int32_t* param3;

  void Set(int32_t k, int32_t p1, int32_t p2, int32_t p3) const {
    *kind = k;
    *param1 = p1;
    *param2 = p2;
    *param3 = p3;
  }
};

// Returns true when the key-down became a message; false to take the next event.
bool KeyDown(const SDL_KeyboardEvent& key, const Message& out) {
  SDLKey symbol = key.keysym.sym;
  if (key.keysym.mod & KMOD_ALT) {
    if (symbol == SDLK_RETURN) {
      if (SDL_Surface* surface = SDL_GetVideoSurface()) SDL_WM_ToggleFullScreen(surface);
      return false;
    }
    if (symbol == SDLK_TAB) {
      SDL_WM_IconifyWindow();
      return false;
    }
    if (symbol == SDLK_F4) {
      out.Set(OS_INPUT_CLOSE, 0, 0, 0);
      return true;
    }
  }
  uint16_t character = key.keysym.unicode >= 32 ? key.keysym.unicode : 0;
  uint32_t code;
  if (OsInputTranslateKey(symbol, &code)) {
    // The character follows the key-down at the start of the next call.
    if (character) s_pendingChar = character;
    out.Set(OS_INPUT_KEY_DOWN, static_cast<int32_t>(code), 0, 0);
    return true;
  }
  if (character) {
    // A key without a code that types a character (comma, period, quote...) yields
    // the character at once: parking it and polling on would lose it to the next
    // such key in the same batch, or leave it waiting a whole turn behind a false.
    out.Set(OS_INPUT_CHAR, character, 0, 0);
    return true;
  }
  return false;
}

bool KeyUp(const SDL_KeyboardEvent& key, const Message& out) {
  uint32_t code;
  if (!OsInputTranslateKey(key.keysym.sym, &code)) return false;
  out.Set(OS_INPUT_KEY_UP, static_cast<int32_t>(code), 0, 0);
  return true;
}

bool MouseMotion(const SDL_MouseMotionEvent& motion, const Message& out) {
  switch (s_mouseMode) {
    case OS_MOUSE_MODE_NORMAL: out.Set(OS_INPUT_MOUSE_MOVE, 0, motion.x, motion.y); return true;
    case OS_MOUSE_MODE_RELATIVE: out.Set(OS_INPUT_MOUSE_MOVE_RELATIVE, 0, motion.xrel, motion.yrel); return true;
    default: SErrSetFatalLocation(__FILE__, __LINE__); SErrFatal("Invalid case: %s=%u", "s_mouseMode", s_mouseMode);
  }
}

bool MouseButton(const SDL_MouseButtonEvent& button, bool down, const Message& out) {
  uint32_t bit;
  if (OsInputTranslateButton(button.button, &bit)) {
    out.Set(down ? OS_INPUT_MOUSE_DOWN : OS_INPUT_MOUSE_UP, static_cast<int32_t>(bit), button.x, button.y);
    return true;
  }
  // The wheel reports a press per notch; its release carries nothing.
  if (down && (button.button == SDL_BUTTON_WHEELUP || button.button == SDL_BUTTON_WHEELDOWN)) {
    out.Set(OS_INPUT_MOUSE_WHEEL, button.button == SDL_BUTTON_WHEELUP ? 1 : -1, button.x, button.y);
    return true;
  }
  return false;
}

bool Resize(const SDL_ResizeEvent& resize, const Message& out) {
  // The device sets the new video mode before anyone hears of the new size.
  if (s_resizeHandler) {
    s_resizeHandler(0, 0.0f, 0.0f, static_cast<float>(resize.h), static_cast<float>(resize.w));
  }
  out.Set(OS_INPUT_SIZE, resize.w, resize.h, 0);
  return true;
}

bool Translate(const SDL_Event& event, const Message& out) {
  switch (event.type) {
    case SDL_KEYDOWN: return KeyDown(event.key, out);
    case SDL_KEYUP: return KeyUp(event.key, out);
    case SDL_MOUSEMOTION: return MouseMotion(event.motion, out);
    case SDL_MOUSEBUTTONDOWN: return MouseButton(event.button, true, out);
    case SDL_MOUSEBUTTONUP: return MouseButton(event.button, false, out);
    case SDL_QUIT: out.Set(OS_INPUT_CLOSE, 0, 0, 0); return true;
    case SDL_VIDEORESIZE: return Resize(event.resize, out);
    default: return false;
  }
}

void InterruptSignal(int) { OsInputRequestClose(0); }

void CatchInterrupts() {
  struct sigaction action = {};
  action.sa_handler = InterruptSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

void OsInputRequestClose(int32_t status) {
  if (status > s_closeStatus) s_closeStatus = status;
  s_closeRequested = 1;
}

int32_t OsInputGetCloseStatus() { return s_closeStatus; }

bool OsInputClosePending() { return s_closeRequested != 0; }

void OsInputSetWindowResizeHandler(OSWINDOWRESIZEPROC handler) { s_resizeHandler = handler; }

void OsInputInitialize() {
  // Overwrite 0: a value the user set is kept.
  setenv("SDL_VIDEO_X11_DGAMOUSE", "0", 0);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_EnableUNICODE(1);
  SDL_EnableKeyRepeat(500, 30);
  OsInputQueueStart();
  // After SDL's start-up, which installs its own quit handlers for these two.
  CatchInterrupts();
}

void OsInputShutdown() {
  OsInputQueueStop();
  SDL_ShowCursor(SDL_ENABLE);
  SDL_EnableUNICODE(0);
}

bool OsInputGetEvent(int32_t* kind, int32_t* param1, int32_t* param2, int32_t* param3, uint32_t* time) {
  BRASK_ASSERT(kind && param1 && param2 && param3 && time);
  Message out{kind, param1, param2, param3};
  out.Set(-1, 0, 0, 0);
  *time = OsGetTickCount();

  if (s_closeRequested) {
    s_closeRequested = 0;
    out.Set(OS_INPUT_CLOSE, 0, 0, 0);
    return true;
  }
  if (s_pendingChar) {
    out.Set(OS_INPUT_CHAR, s_pendingChar, 0, 0);
    s_pendingChar = 0;
    return true;
  }
  SDL_Event event;
  uint32_t eventTime;
  while (OsInputQueueNext(&event, &eventTime)) {
    if (Translate(event, out)) {
      *time = eventTime;
      return true;
    }
  }
  return false;
}

void OsInputSetMouseMode(uint32_t mode) {
  BRASK_ASSERT(mode < OS_MOUSE_MODES);
  if (mode == s_mouseMode) return;
  if (mode == OS_MOUSE_MODE_RELATIVE) {
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    s_savedCursorX = x;
    s_savedCursorY = y;
    s_mouseMode = mode;
    SDL_WM_GrabInput(SDL_GRAB_ON);
  } else {
    s_mouseMode = mode;
    SDL_WM_GrabInput(SDL_GRAB_OFF);
    SDL_WarpMouse(static_cast<Uint16>(s_savedCursorX), static_cast<Uint16>(s_savedCursorY));
  }
}

uint32_t OsInputGetMouseState(int32_t* x, int32_t* y) {
  int ix = 0;
  int iy = 0;
  uint32_t buttons = SDL_GetMouseState(&ix, &iy);
  if (x) *x = ix;
  if (y) *y = iy;
  return buttons;
}

void OsInputSetMousePos(int32_t x, int32_t y) {
  BRASK_ASSERT(s_mouseMode == OS_MOUSE_MODE_NORMAL);
  SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
}

bool OsGetWindowRect(OSRECT* rect) {
  BRASK_ASSERT(rect);
  SDL_Surface* surface = SDL_GetVideoSurface();
  if (!surface) return false;
  rect->left = 0;
  rect->top = 0;
  rect->right = surface->w;
  rect->bottom = surface->h;
  return true;
}
