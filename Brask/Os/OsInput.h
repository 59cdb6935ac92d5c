// The OS layer's keyboard and mouse input over SDL.
//
// Once per scheduler turn the event system calls OsInputGetEvent until it returns
// false; each call drains SDL's queue until one event becomes an input message.
// This module owns the translation of SDL key symbols to engine key codes and of
// SDL buttons to engine button bits, the window shortcuts handled below the event
// system (Alt+Enter full screen, Alt+Tab iconify, Alt+F4 close), the window-resize
// hand-off to the graphics device, the two mouse modes and cursor queries.
//
// SDL events are outside data: an unknown event, key or button is dropped, never
// asserted. Fatal assertions guard arguments and internal state only. SDL errors
// (a refused full-screen toggle or grab) are not reported; things stay as they are.
// Main thread only. Input methods and joysticks have no support on this platform:
// their entry points do nothing and answer 0 (or -1 for no joystick).
#pragma once

#include <cstdint>

// Asks the X server of SDL's display not to send releases for its auto-repeat, so
// that every release SDL reads is a real one, and moves a press that follows its
// key's release within 2 ms on by 2 ms, so that SDL keeps both. Nothing is changed
// when the video driver is not X11 or the server cannot stop those releases (SDL's
// own test then stays the one that filters the repeats). Once SDL's video is started
// and before the window is made: Xlib converts the keys it reads before the call, which
// arrive as soon as the window is mapped, without it.
void OsInputKeepFastKeys();

// Keeps each mouse button event's X server time, so that the time OsInputGetEvent
// gives a press or a release is when it happened, not when a pump read it: a quick
// click read across a slow turn stays quick. Nothing is changed when the video driver
// is not X11 (every event then takes the time it is read at). Called as
// OsInputKeepFastKeys is, and for the same reason.
void OsInputKeepEventTimes();

// Message kinds filled in by OsInputGetEvent. The event system also knows kinds 0
// (all buttons released), 2 (a string), 3 (input-method composition), 6 (focus lost)
// and 14 (close query); nothing on this platform produces them.
enum : int32_t {
  OS_INPUT_CHAR = 1,                  // 16-bit Unicode character (at least 32), 0, 0
  OS_INPUT_SIZE = 4,                  // new width, new height, 0
  OS_INPUT_CLOSE = 5,                 // 0, 0, 0
  OS_INPUT_KEY_DOWN = 7,              // engine key code, 0, 0
  OS_INPUT_KEY_UP = 8,                // engine key code, 0, 0
  OS_INPUT_MOUSE_DOWN = 9,            // button bit, x, y
  OS_INPUT_MOUSE_MOVE = 10,           // 0, x, y
  OS_INPUT_MOUSE_WHEEL = 11,          // +1 up or -1 down, x, y
  OS_INPUT_MOUSE_MOVE_RELATIVE = 12,  // 0, dx, dy
  OS_INPUT_MOUSE_UP = 13,             // button bit, x, y
};

// Engine mouse-button bits.
enum : uint32_t {
  MOUSE_BUTTON_LEFT = 0x1,
  MOUSE_BUTTON_MIDDLE = 0x2,
  MOUSE_BUTTON_RIGHT = 0x4,
  MOUSE_BUTTON_XBUTTON1 = 0x8,
  MOUSE_BUTTON_XBUTTON2 = 0x10,
};

// Mouse modes: the normal cursor, or grabbed input reporting relative motion.
enum : uint32_t {
  OS_MOUSE_MODE_NORMAL = 0,
  OS_MOUSE_MODE_RELATIVE = 1,
  OS_MOUSE_MODES = 2,
};

// An integer window rectangle; right and bottom are exclusive.
struct OSRECT {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// Told of every window resize before OS_INPUT_SIZE is returned, with flag 0 and the
// new client area as the graphics device's float rectangle in its field order: top,
// left, bottom, right = 0, 0, height, width. The graphics device registers its
// window-resize operation here; until one is registered a resize only produces the
// message. Called on the main thread from inside OsInputGetEvent.
typedef void (*OSWINDOWRESIZEPROC)(uint32_t flag, float top, float left, float bottom, float right);

// Registers the resize handler (null: none). Replaces the previous one.
void OsInputSetWindowResizeHandler(OSWINDOWRESIZEPROC handler);

// The input start-up, once after SDL's video is up and before the first pump: sets
// SDL_VIDEO_X11_DGAMOUSE to "0" when it is not set, hides the cursor, turns on SDL's
// Unicode translation and key repeat (500 ms delay, 30 ms interval), and takes SIGINT
// and SIGTERM: the user's interrupt asks the window to close (OsInputRequestClose with
// status 0), so the program ends the normal way. It also keeps every event SDL reads
// in a queue of its own (SDL's drops what it cannot hold) through an SDL event filter
// that passes the events on to the filter installed before it, and on X11 asks the
// server for releases of real key strokes only, so that a key typed twice fast is not
// taken for a repeat. Nothing fails.
void OsInputInitialize();
// Shows the cursor, turns SDL's Unicode translation off and removes the event filter
// when it is still SDL's.
void OsInputShutdown();

// Fills in one message and returns true, or returns false when no event is left
// (kind then -1). Every call first sets kind to -1, the three parameters to 0 and
// time to the tick count (OsGetTickCount); a message read from an event takes the
// event's time (a mouse button's is when it happened: OsInputKeepEventTimes). A key that yields both a key code and a
// character gives the key-down in this call and the character at the start of the
// next one. All pointers must be non-null.
bool OsInputGetEvent(int32_t* kind, int32_t* param1, int32_t* param2, int32_t* param3, uint32_t* time);

// Asks for the window to close: the next OsInputGetEvent gives OS_INPUT_CLOSE before
// anything else, once per request. status is the exit status the program should end
// with (0 for a user's request, 1 when the display or the window was lost); the
// highest asked is kept. Safe in a signal handler and on any thread.
void OsInputRequestClose(int32_t status);
// The highest status a close request asked for; 0 when none did.
int32_t OsInputGetCloseStatus();
// Whether a close request waits for OsInputGetEvent to give it. Safe in a signal
// handler and on any thread.
bool OsInputClosePending();

// SDL key symbol to engine key code; false (code 0) for a key without one.
bool OsInputTranslateKey(int32_t symbol, uint32_t* code);
// SDL button number to engine button bit; false (bit 0) for the wheel and unknown
// buttons.
bool OsInputTranslateButton(int32_t button, uint32_t* bit);

// Switches the mouse mode; the current mode again does nothing. Entering the
// relative mode remembers the cursor position and grabs the input; returning to the
// normal mode releases the grab and puts the cursor back where it was. A mode of
// OS_MOUSE_MODES or above is fatal.
void OsInputSetMouseMode(uint32_t mode);
// SDL's cursor position in window pixels (either pointer may be null); returns SDL's
// button mask (bit n-1 for button n).
uint32_t OsInputGetMouseState(int32_t* x, int32_t* y);
// Warps the cursor to (x, y), each taken as unsigned 16-bit. Fatal outside the
// normal mode.
void OsInputSetMousePos(int32_t x, int32_t y);

// Fills rect with 0, 0, the video surface's width and height; false (rect untouched)
// when there is no video surface. A null rect is fatal.
bool OsGetWindowRect(OSRECT* rect);

// Input methods: none on this platform. The string calls write nothing and return 0.
int32_t OsImeGetCompositionString(char* buffer, uint32_t size);
int32_t OsImeGetResultString(char* buffer, uint32_t size);
int32_t OsImeIsActive();
int32_t OsImeGetCandidateList(char* buffer, uint32_t size);
int32_t OsImeGetCursorPosition();
void OsImeCancelComposition();
// Switches the input method on for text entry (a focused edit box) or off.
void OsImeEnable(int32_t enable);
// The composition's target clause and cursor, as letter counts from its start; 0
// (nothing written) when there is no composition.
int32_t OsImeGetCompositionInfo(int32_t* clauseStart, int32_t* clauseEnd, int32_t* cursor);
// One candidate of the input method: a zero-terminated text.
struct OsIMECandidate {
  char text[1024];
};
// Candidate list index: the first candidate of the page, the page size, the number
// of candidates and the selected one, and up to capacity candidates of the page; 0
// (nothing written) when there is no such list.
int32_t OsImeGetCandidates(uint32_t index, uint32_t* first, uint32_t* pageSize, uint32_t* count, uint32_t* selection,
                           OsIMECandidate* candidates, uint32_t capacity);

// Joysticks: none on this platform. Open answers -1 (no joystick), the queries 0.
int32_t OsJoystickOpen();
void OsJoystickClose(int32_t joystick);
uint32_t OsJoystickGetButtons(int32_t joystick);
int32_t OsJoystickGetAxis(int32_t joystick, int32_t axis);
