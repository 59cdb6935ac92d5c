/*
 * Turns raw input records into events for a context and keeps the process-wide pointer and
 * modifier state that those events report. EvtInputPump drains the installed source and hands each
 * record to EvtInputDispatch, which updates s_state first and then calls EvtDispatch, so handlers
 * see the state after the change. Positions pass from window pixels to normalised units, and
 * through the installed conversion to diagonal units for the cursor calls. The state has no lock
 * of its own and is shared by all contexts. The Event functions at the end are the public entry
 * points; those that dispatch first look up the context whose turn is running.
 */
#include "Evt/EvtInput.h"

#include "Evt/EvtContext.h"
#include "Evt/EvtQueue.h"
#include "Os/OsTime.h"
#include "SErr.h"

namespace {

// The stand-in source: no window, no records, nothing to move.
void NullVoid() {}
bool NullGetEvent(int32_t*, int32_t*, int32_t*, int32_t*, uint32_t*) { return false; }
void NullSetMouseMode(uint32_t) {}
void NullGetMousePos(int32_t* x, int32_t* y) {
  *x = 0;
  *y = 0;
}
void NullSetMousePos(int32_t, int32_t) {}
bool NullGetWindowRect(OSRECT*) { return false; }
uint32_t NullImeQuery() { return 0; }

const EVTINPUTHOOKS s_nullSource = {NullVoid,        NullVoid,        NullGetEvent,      NullSetMouseMode,
                                    NullGetMousePos, NullSetMousePos, NullGetWindowRect, NullImeQuery};

// Used for both directions when no screen conversion is installed; either output may be null.
void Identity(float x, float y, float* outX, float* outY) {
  if (outX) *outX = x;
  if (outY) *outY = y;
}

// One instance serves the whole process, so a button pressed during one context's pump is also
// seen by another's.
struct InputState {
  uint32_t buttons = 0;
  uint32_t modifiers = 0;
  uint32_t captureButtons = 0;
  uint32_t mouseMode = 0;
  EVENTQUITFUNC closeHook = nullptr;
  uintptr_t closeHookParam = 0;
  // Cursor clip in window pixels (y downward); all 0 means none.
  float clipTop = 0.0f;
  float clipLeft = 0.0f;
  float clipBottom = 0.0f;
  float clipRight = 0.0f;
};

InputState s_state;
EVTINPUTHOOKS s_hooks = s_nullSource;
EVTSCREENCONVERTFUNC s_normToDiagonal = Identity;
EVTSCREENCONVERTFUNC s_diagonalToNorm = Identity;

uint32_t MouseFlags() { return s_state.mouseMode == OS_MOUSE_MODE_RELATIVE ? 2u : 0u; }

// The window's width and height; false without a usable window.
bool WindowSize(OSRECT* rect) {
  if (!s_hooks.getWindowRect(rect)) return false;
  // Both sides must be positive, because EvtInputWindowToNorm divides by them.
  return rect->right - rect->left > 0 && rect->bottom - rect->top > 0;
}

void DispatchMouse(EvtContext* context, int32_t id, uint32_t button, uint32_t extraFlags, float x, float y,
                   int32_t wheel, uint32_t time) {
  // The initialisers follow the field order of EVENT_DATA_MOUSE, so the two must change together.
  // The payload lives on the stack, and a handler must copy what it wants to keep.
  EVENT_DATA_MOUSE data = {
      s_state.mouseMode, button, s_state.buttons, s_state.modifiers, MouseFlags() + extraFlags, x, y, wheel, time};
  EvtDispatch(context, id, &data);
}

void DispatchMouseAt(EvtContext* context, int32_t id, uint32_t button, uint32_t extraFlags, int32_t px, int32_t py,
                     int32_t wheel, uint32_t time) {
  float x;
  float y;
  EvtInputWindowToNorm(px, py, &x, &y);
  DispatchMouse(context, id, button, extraFlags, x, y, wheel, time);
}

void ButtonUp(EvtContext* context, uint32_t button, uint32_t extraFlags, int32_t px, int32_t py, uint32_t time) {
  // Cleared before the dispatch so that buttonState shows the buttons still held.
  s_state.buttons &= ~button;
  DispatchMouseAt(context, EVENT_ID_MOUSEUP, button, extraFlags, px, py, 0, time);
}

// A capturing mouse mode lasts only while all its buttons are down. With a capture mask of 5 and
// buttons at 1, the masked value 1 differs from 5 and the mode returns to normal. The zero mask
// passed on meets the button test in EvtInputSetMouseMode and also ends the capture.
void CaptureCheck(EvtContext* context) {
  uint32_t capture = s_state.captureButtons;
  if (capture && (s_state.buttons & capture) != capture) EvtInputSetMouseMode(context, 0, 0);
}

// A hook that returns 0 ends the request here, with neither a shutdown nor a quit mark. The quit
// flag is only ever set, so the caller must clear it beforehand; it may be null.
void CloseRequest(bool shutdown, int32_t* quit) {
  if (s_state.closeHook && s_state.closeHook(s_state.closeHookParam) == 0) return;
  if (shutdown) IEvtSchedulerShutdown();
  if (quit) *quit = 1;
}

void DispatchKey(EvtContext* context, int32_t id, uint32_t key, int32_t w1, uint32_t time) {
  EVENT_DATA_KEY data = {key, s_state.modifiers, static_cast<uint32_t>(w1), time};
  EvtDispatch(context, id, &data);
}

void DispatchChar(EvtContext* context, uint32_t ch, uint32_t repeat) {
  EVENT_DATA_CHAR data = {ch, s_state.modifiers, repeat};
  EvtDispatch(context, EVENT_ID_CHAR, &data);
}

// The context of the calling thread's turn. The bucket lock is let go before the
// caller dispatches: a handler may create a context, which takes a bucket for
// writing, and a context on its own turn cannot be deleted meanwhile (only its own
// thread deletes it, between turns).
EvtContext* OwnTurnContext(HEVENTCONTEXT id) {
  EvtContextRef ref(id);
  EvtContext* context = ref.Get();
  if (context) BRASK_VALIDATE(context->IsCurrentContext(), "IsCurrentContext()");
  return context;
}

}  // namespace

// The table is copied, so the caller's need not outlive the call. Neither the old source's
// shutdown nor the new one's initialize is run here.
void EvtInputSetHooks(const EVTINPUTHOOKS* hooks) {
  s_hooks = hooks ? *hooks : s_nullSource;
  // A source that lacks an operation gets the stand-in's, so no call needs a check.
  if (!s_hooks.initialize) s_hooks.initialize = NullVoid;
  if (!s_hooks.shutdown) s_hooks.shutdown = NullVoid;
  if (!s_hooks.getEvent) s_hooks.getEvent = NullGetEvent;
  if (!s_hooks.setMouseMode) s_hooks.setMouseMode = NullSetMouseMode;
  if (!s_hooks.getMousePos) s_hooks.getMousePos = NullGetMousePos;
  if (!s_hooks.setMousePos) s_hooks.setMousePos = NullSetMousePos;
  if (!s_hooks.getWindowRect) s_hooks.getWindowRect = NullGetWindowRect;
  if (!s_hooks.imeQuery) s_hooks.imeQuery = NullImeQuery;
}

void EvtInputSetScreenConversion(EVTSCREENCONVERTFUNC normToDiagonal, EVTSCREENCONVERTFUNC diagonalToNorm) {
  s_normToDiagonal = normToDiagonal ? normToDiagonal : Identity;
  s_diagonalToNorm = diagonalToNorm ? diagonalToNorm : Identity;
}

void EvtInputNormToDiagonal(float x, float y, float* outX, float* outY) { s_normToDiagonal(x, y, outX, outY); }

void EvtInputInitialize() { s_hooks.initialize(); }

// Held buttons and modifiers are forgotten without up events; the mouse mode, clip and close hook
// keep their values.
void EvtInputDestroy() {
  s_hooks.shutdown();
  s_state.buttons = 0;
  s_state.modifiers = 0;
}

uint32_t EvtInputGetButtons() { return s_state.buttons; }
uint32_t EvtInputGetModifiers() { return s_state.modifiers; }
uint32_t EvtInputGetMouseMode() { return s_state.mouseMode; }

// Clamps the position to the clip, then scales it and turns y upward. In an 800 by 600 window
// without a clip, pixel (200, 150) gives (0.25, 0.75). Without a usable window the result is (0,
// 0).
void EvtInputWindowToNorm(int32_t x, int32_t y, float* nx, float* ny) {
  OSRECT rect;
  if (!WindowSize(&rect)) {
    *nx = 0.0f;
    *ny = 0.0f;
    return;
  }
  float fx = static_cast<float>(x);
  float fy = static_cast<float>(y);
  const InputState& s = s_state;
  // A clip with no width or no height counts as none. The bounds themselves are outside: with clip
  // sides 100 and 200, x = 100 is moved to 101 and x = 250 to 199. The one pixel inset puts the
  // corrected position strictly inside, so it is not corrected again when it comes back as a new
  // record.
  if (s.clipRight - s.clipLeft != 0.0f && s.clipBottom - s.clipTop != 0.0f &&
      !(s.clipLeft < fx && fx < s.clipRight && s.clipTop < fy && fy < s.clipBottom)) {
    float cx = fx < s.clipLeft + 1.0f ? s.clipLeft + 1.0f : fx;
    cx = cx > s.clipRight - 1.0f ? s.clipRight - 1.0f : cx;
    float cy = fy < s.clipTop + 1.0f ? s.clipTop + 1.0f : fy;
    cy = cy > s.clipBottom - 1.0f ? s.clipBottom - 1.0f : cy;
    int32_t px = static_cast<int32_t>(cx);
    int32_t py = static_cast<int32_t>(cy);
    // The cursor cannot be moved while the input is grabbed; the position is only
    // clamped then.
    if (s.mouseMode == OS_MOUSE_MODE_NORMAL) s_hooks.setMousePos(px, py);
    fx = static_cast<float>(px);
    fy = static_cast<float>(py);
  }
  float width = static_cast<float>(rect.right - rect.left);
  float height = static_cast<float>(rect.bottom - rect.top);
  *nx = fx / width;
  *ny = 1.0f - fy * (1.0f / height);
}

void EvtInputNormToWindow(float nx, float ny, int32_t* x, int32_t* y) {
  OSRECT rect;
  if (!WindowSize(&rect)) {
    *x = 0;
    *y = 0;
    return;
  }
  int32_t width = rect.right - rect.left;
  int32_t height = rect.bottom - rect.top;
  // Clamp in float first: a position far outside the screen must not overflow.
  auto scale = [](float n, int32_t size) {
    float v = n * static_cast<float>(size);
    // Written as a negated test so that NaN also ends here instead of reaching the integer cast.
    if (!(v > -1.0f)) return -1;
    if (v > static_cast<float>(size)) return size;
    return static_cast<int32_t>(v);
  };
  int32_t px = scale(nx, width) + rect.left;
  // The far edge belongs to the last pixel: nx = 1.0 in an 800 pixel window starting at 0 scales
  // to 800 and becomes 799.
  px = px < rect.left ? rect.left : (px > rect.right - 1 ? rect.right - 1 : px);
  int32_t py = scale(ny, height) + rect.top;
  py = py < rect.top ? rect.top : (py > rect.bottom - 1 ? rect.bottom - 1 : py);
  *x = px;
  *y = height - py;
}

// The meaning of w0 to w2 depends on kind; for records with a pointer position, w1 and w2 hold its
// x and y in window pixels. Kinds not listed are ignored.
void EvtInputDispatch(EvtContext* context, int32_t kind, intptr_t w0, int32_t w1, int32_t w2, uint32_t time,
                      int32_t* quit) {
  BRASK_VALIDATE(context, "context");
  uint32_t v0 = static_cast<uint32_t>(w0);
  switch (kind) {
    case EVT_INPUT_BUTTONS_RELEASED: {
      uint32_t now = OsGetTickCount();
      // The button state is read again on every round, since handlers run in between and the loop
      // can stop once nothing is held. With buttons at 5, button 1 goes up with state 4, then
      // button 4 with state 0. The shift past the top bit gives 0 and ends the walk.
      for (uint32_t bit = 1; bit && s_state.buttons; bit <<= 1) {
        if (s_state.buttons & bit) {
          ButtonUp(context, bit, 1, w1, w2, now);
          // Checked after each button, so the mode change is reported right after the release that
          // broke the capture, and later releases carry the normal mode.
          CaptureCheck(context);
        }
      }
      break;
    }
    case OS_INPUT_CHAR: DispatchChar(context, v0, static_cast<uint32_t>(w1)); break;
    case EVT_INPUT_STRING: {
      // w0 carries a pointer for this kind, which is why the parameter is pointer-sized. w1 counts
      // 16-bit units, each sent as its own event, so a surrogate pair arrives as two. A null
      // pointer or a count below 1 sends nothing.
      const uint16_t* chars = reinterpret_cast<const uint16_t*>(w0);
      for (int32_t i = 0; chars && i < w1; ++i) DispatchChar(context, chars[i], 1);
      break;
    }
    case EVT_INPUT_IME: {
      EVENT_DATA_IME data = {{v0, static_cast<uint32_t>(w1), static_cast<uint32_t>(w2), s_hooks.imeQuery()}};
      EvtDispatch(context, EVENT_ID_IME, &data);
      break;
    }
    case OS_INPUT_SIZE: {
      EVENT_DATA_SIZE data = {static_cast<int32_t>(w0), w1};
      EvtDispatch(context, EVENT_ID_SIZE, &data);
      break;
    }
    case OS_INPUT_CLOSE: CloseRequest(true, quit); break;
    case EVT_INPUT_CLOSE_QUERY: CloseRequest(false, quit); break;
    case EVT_INPUT_FOCUS_LOST: {
      // No up events are sent for what was held, so a handler that tracks keys or buttons must
      // reset itself on the focus event.
      s_state.buttons = 0;
      s_state.modifiers = 0;
      EVENT_DATA_FOCUS data = {v0};
      EvtDispatch(context, EVENT_ID_FOCUS, &data);
      // With no button left down, any capture is broken here, and its mode change follows the
      // focus event.
      CaptureCheck(context);
      break;
    }
    case OS_INPUT_KEY_DOWN:
      // Codes 0 to 2 map straight to modifier bits: code 1 sets 0x2, KEY_META_CTRL. The mask
      // changes before the dispatch, so the event of a modifier key already includes that key.
      if (v0 <= 2) s_state.modifiers |= 1u << v0;
      DispatchKey(context, EVENT_ID_KEYDOWN, v0, w1, time);
      break;
    case OS_INPUT_KEY_UP:
      if (v0 <= 2) s_state.modifiers &= ~(1u << v0);
      DispatchKey(context, EVENT_ID_KEYUP, v0, w1, time);
      break;
    case OS_INPUT_MOUSE_DOWN:
      s_state.buttons |= v0;
      DispatchMouseAt(context, EVENT_ID_MOUSEDOWN, v0, 0, w1, w2, 0, time);
      break;
    case OS_INPUT_MOUSE_MOVE: DispatchMouseAt(context, EVENT_ID_MOUSEMOVE, 0, 0, w1, w2, 0, time); break;
    case OS_INPUT_MOUSE_WHEEL:
      // For the wheel w0 is a signed distance, not a button, so it is passed on its own and button
      // stays 0.
      DispatchMouseAt(context, EVENT_ID_MOUSEWHEEL, 0, 0, w1, w2, static_cast<int32_t>(w0), time);
      break;
    case OS_INPUT_MOUSE_MOVE_RELATIVE:
      // The words are movement in pixels, so they bypass the window conversion and the clip.
      DispatchMouse(context, EVENT_ID_MOUSEMOVE_RELATIVE, 0, 0, static_cast<float>(w1), static_cast<float>(w2), 0,
                    time);
      break;
    case OS_INPUT_MOUSE_UP:
      ButtonUp(context, v0, 0, w1, w2, time);
      // Runs after the up event, which therefore still reports the mode that was active while the
      // button was held.
      CaptureCheck(context);
      break;
    default: break;
  }
}

int32_t EvtInputPump(EvtContext* context, int32_t* quit) {
  BRASK_VALIDATE(context, "context");
  int32_t read = 0;
  int32_t kind, w0, w1, w2;
  uint32_t time;
  // Reads until the source has nothing more; a close record does not stop the loop, and records
  // behind it are still dispatched.
  while (s_hooks.getEvent(&kind, &w0, &w1, &w2, &time)) {
    read = 1;
    EvtInputDispatch(context, kind, w0, w1, w2, time, quit);
  }
  return read;
}

void EvtInputSetMouseMode(EvtContext* context, uint32_t mode, uint32_t captureButtons) {
  BRASK_VALIDATE(context, "context");
  // The request is dropped unless every capture button is down now, since a release that came
  // earlier would leave nothing to end the capture. A mask of 0 always passes.
  if ((s_state.buttons & captureButtons) != captureButtons) return;
  if (mode > 1) {
    SErrSetFatalLocation(__FILE__, __LINE__);
    SErrFatal("Invalid case: %s=%u", "mode", mode);
  }
  // Stored before the early return, so asking for the current mode again can still change which
  // buttons hold it.
  s_state.captureButtons = captureButtons;
  if (mode == s_state.mouseMode) return;
  s_hooks.setMouseMode(mode);
  // Set before the dispatch so that the event carries the new mode, and a handler that asks for
  // the same mode again returns early instead of recursing.
  s_state.mouseMode = mode;
  DispatchMouse(context, EVENT_ID_MOUSEMODE_CHANGED, 0, 0, 0.0f, 0.0f, 0, 0);
}

void EvtInputGetCursorPos(float* x, float* y) {
  BRASK_VALIDATE(x, "x");
  BRASK_VALIDATE(y, "y");
  int32_t px;
  int32_t py;
  s_hooks.getMousePos(&px, &py);
  float nx;
  float ny;
  // This query can move the pointer: in normal mode a position outside the clip is corrected
  // through the source as well as in the result.
  EvtInputWindowToNorm(px, py, &nx, &ny);
  s_normToDiagonal(nx, ny, x, y);
}

void EvtInputSetCursorPos(float x, float y) {
  float nx;
  float ny;
  s_diagonalToNorm(x, y, &nx, &ny);
  int32_t px;
  int32_t py;
  EvtInputNormToWindow(nx, ny, &px, &py);
  // The position has been limited to the window but not to the cursor clip, which takes effect
  // when a position is next converted.
  s_hooks.setMousePos(px, py);
}

void EvtInputSetCursorClip(const EVENT_RECT* rect) {
  if (!rect) {
    s_state.clipTop = s_state.clipLeft = s_state.clipBottom = s_state.clipRight = 0.0f;
    return;
  }
  float nx;
  float ny;
  int32_t left, top, right, bottom;
  // The corners are converted once and kept as pixels, so the clip does not follow a later change
  // of window size and must be set again. Both axes have to be converted together, since the
  // installed conversion takes a point. Without a usable window all four sides become 0, which
  // means no clip.
  s_diagonalToNorm(rect->left, rect->top, &nx, &ny);
  EvtInputNormToWindow(nx, ny, &left, &top);
  s_diagonalToNorm(rect->right, rect->bottom, &nx, &ny);
  EvtInputNormToWindow(nx, ny, &right, &bottom);
  s_state.clipTop = static_cast<float>(top);
  s_state.clipLeft = static_cast<float>(left);
  s_state.clipBottom = static_cast<float>(bottom);
  s_state.clipRight = static_cast<float>(right);
}

void EvtInputSetCloseHook(EVENTQUITFUNC hook, uintptr_t param) {
  s_state.closeHook = hook;
  s_state.closeHookParam = hook ? param : 0;
}

void EventSetMouseMode(uint32_t mode, uint32_t captureButtons) {
  BRASK_VALIDATE(mode < MOUSE_MODES, "mode < MOUSE_MODES");
  // A thread with no current context changes nothing, not even the capture mask.
  if (EvtContext* context = OwnTurnContext(0)) EvtInputSetMouseMode(context, mode, captureButtons);
}

void EventGetCursorPos(float* x, float* y) { EvtInputGetCursorPos(x, y); }

void EventGetMousePosition(float* x, float* y) { EvtInputGetCursorPos(x, y); }

void EventSetCursorPos(float x, float y) { EvtInputSetCursorPos(x, y); }

void EventSetCursorClip(const EVENT_RECT* rect) { EvtInputSetCursorClip(rect); }

bool EventPumpInput(HEVENTCONTEXT contextId) {
  // A handle other than 0 must name the context whose turn is running, or the check in
  // OwnTurnContext fails.
  EvtContext* context = OwnTurnContext(contextId);
  if (!context) return false;
  // The quit mark ends here and is not returned to the caller; a close record that the hook lets
  // through still shuts the scheduler down from CloseRequest.
  int32_t quit = 0;
  return EvtInputPump(context, &quit) != 0;
}

void EventSetQuitCallback(EVENTQUITFUNC callback, uintptr_t param) { EvtInputSetCloseHook(callback, param); }
