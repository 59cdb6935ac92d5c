// The input event source: turns the OS layer's input records into scheduler events
// and keeps the process-wide input state (buttons and modifiers held, mouse mode,
// capture buttons, cursor clip, close hook).
//
// The records come from an input source (EVTINPUTHOOKS), which the program fills
// with the OS layer's window input; until then a stand-in with no window and no
// records is used. Screen positions are converted between normalised and
// diagonal units through a conversion pair that the screen module installs; until
// then the two units are taken as equal.
//
// Only the thread running the interactive context uses this module; no locks.
#pragma once

#include <cstdint>

#include "Evt/EvtApi.h"
#include "Os/OsInput.h"

class EvtContext;

// The operations the input source offers, all on the main thread.
struct EVTINPUTHOOKS {
  void (*initialize)();  // null: nothing to start
  void (*shutdown)();    // null: nothing to stop
  // One record: true when one was read (kind, w0, w1, w2 and its tick filled in).
  // Null: never a record.
  bool (*getEvent)(int32_t* kind, int32_t* w0, int32_t* w1, int32_t* w2, uint32_t* time);
  void (*setMouseMode)(uint32_t mode);  // null: the mode is only remembered
  // The cursor's window pixel; null: (0, 0).
  void (*getMousePos)(int32_t* x, int32_t* y);
  // Moves the cursor to a window pixel; null: the cursor stays.
  void (*setMousePos)(int32_t x, int32_t y);
  // The window's rectangle {0, 0, width, height}; false when there is no window.
  // Null: no window.
  bool (*getWindowRect)(OSRECT* rect);
  // The fourth value of an input-method record; null: 0.
  uint32_t (*imeQuery)();
};

// Installs the input source (copied; null restores the stand-in). Before EvtInputInitialize.
void EvtInputSetHooks(const EVTINPUTHOOKS* hooks);

// Conversions between normalised screen positions and diagonal units (either
// output may be null).
typedef void (*EVTSCREENCONVERTFUNC)(float x, float y, float* outX, float* outY);
// Installs the pair (null: the identity).
void EvtInputSetScreenConversion(EVTSCREENCONVERTFUNC normToDiagonal, EVTSCREENCONVERTFUNC diagonalToNorm);
void EvtInputNormToDiagonal(float x, float y, float* outX, float* outY);

// Record kinds beyond the ones the OS layer defines.
enum : int32_t {
  EVT_INPUT_BUTTONS_RELEASED = 0,  // all buttons released at (w1, w2)
  EVT_INPUT_STRING = 2,            // w0 points to w1 16-bit characters
  EVT_INPUT_IME = 3,
  EVT_INPUT_FOCUS_LOST = 6,
  EVT_INPUT_CLOSE_QUERY = 14,  // close request without shutdown
};

void EvtInputInitialize();
// Stops the source and clears the button and modifier masks.
void EvtInputDestroy();
// Reads and dispatches every ready record; 1 when one was read. *quit is set when a
// close request was accepted.
int32_t EvtInputPump(EvtContext* context, int32_t* quit);
// Translates one record. w0 is pointer-sized because a character list carries its
// address there.
void EvtInputDispatch(EvtContext* context, int32_t kind, intptr_t w0, int32_t w1, int32_t w2, uint32_t time,
                      int32_t* quit);
// Mode 0 or 1; nothing unless every capture button is held.
void EvtInputSetMouseMode(EvtContext* context, uint32_t mode, uint32_t captureButtons);
void EvtInputGetCursorPos(float* x, float* y);
void EvtInputSetCursorPos(float x, float y);
void EvtInputSetCursorClip(const EVENT_RECT* rect);
void EvtInputSetCloseHook(EVENTQUITFUNC hook, uintptr_t param);

// Window pixels to normalised coordinates and back, through the source's window
// rectangle; the first applies the cursor clip. Without a window, or with one of
// zero size, both give (0, 0).
void EvtInputWindowToNorm(int32_t x, int32_t y, float* nx, float* ny);
void EvtInputNormToWindow(float nx, float ny, int32_t* x, int32_t* y);

// The process-wide state, for tests and the observer adapter.
uint32_t EvtInputGetButtons();
uint32_t EvtInputGetModifiers();
uint32_t EvtInputGetMouseMode();
