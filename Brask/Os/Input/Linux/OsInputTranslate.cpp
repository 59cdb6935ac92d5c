/*
 * Turns SDL key symbols and mouse button numbers into the program's own key codes and
 * MOUSE_BUTTON_ bits. KeyCode maps contiguous SDL ranges by arithmetic and the rest by a switch,
 * and OsInputTranslateKey splits its answer into a success flag and a code. No state is kept
 * between calls. Both public functions write their output even when they return false, so the
 * return value decides whether it counts.
 */
#include "Os/OsInput.h"

#include <SDL.h>

#include "SErr.h"

namespace {

// Symbols are whatever SDL hands over, so every lookup is a switch or a bounded
// range: nothing indexes a table with them.
uint32_t KeyCode(int32_t symbol) {
  if (symbol >= SDLK_0 && symbol <= SDLK_9) return static_cast<uint32_t>(symbol);
  if (symbol >= SDLK_a && symbol <= SDLK_z) return static_cast<uint32_t>(symbol - 32);  // capital letter
  // Keypad 0 to 9 become 257 to 266, apart from the main row's digits, which keep their character
  // codes 48 to 57.
  if (symbol >= SDLK_KP0 && symbol <= SDLK_KP9) return static_cast<uint32_t>(symbol - SDLK_KP0 + 257);
  // SDL 1.2 numbers F1 as 282, so F1 to F12 come out as 768 to 779.
  if (symbol >= SDLK_F1 && symbol <= SDLK_F12) return static_cast<uint32_t>(symbol + 486);
  switch (symbol) {
    case SDLK_BACKSPACE: return 514;
    case SDLK_TAB: return 515;
    case SDLK_RETURN: return 513;
    case SDLK_PAUSE: return 529;
    case SDLK_ESCAPE: return 512;
    case SDLK_SPACE: return 32;
    case SDLK_PLUS: return 272;
    case SDLK_MINUS: return 273;
    case SDLK_SLASH: return 276;
    case SDLK_LEFTBRACKET: return 274;
    case SDLK_RIGHTBRACKET: return 275;
    case SDLK_BACKQUOTE: return 256;  // TILDE
    case SDLK_DELETE: return 521;
    case SDLK_KP_DIVIDE: return 270;
    case SDLK_KP_MULTIPLY: return 269;
    case SDLK_KP_MINUS: return 268;
    case SDLK_KP_PLUS: return 267;
    case SDLK_UP: return 517;
    case SDLK_DOWN: return 519;
    case SDLK_RIGHT: return 518;
    case SDLK_LEFT: return 516;
    case SDLK_INSERT: return 520;
    case SDLK_HOME: return 522;
    case SDLK_END: return 523;
    case SDLK_PAGEUP: return 524;
    case SDLK_PAGEDOWN: return 525;
    case SDLK_NUMLOCK: return 527;
    case SDLK_CAPSLOCK: return 526;
    case SDLK_SCROLLOCK: return 528;
    // Left and right modifiers share one code, so the side is lost here.
    case SDLK_RSHIFT:
    case SDLK_LSHIFT: return 0;  // SHIFT
    case SDLK_RCTRL:
    case SDLK_LCTRL: return 1;  // CTRL
    case SDLK_RALT:
    case SDLK_LALT: return 2;  // ALT
    case SDLK_PRINT: return 530;
    default: return UINT32_MAX;
  }
}

}  // namespace

// On false *code is 0, the same value Shift gets; test the result before using it.
bool OsInputTranslateKey(int32_t symbol, uint32_t* code) {
  BRASK_ASSERT(code);
  uint32_t value = KeyCode(symbol);
  // Shift's code is 0, so "no code" needs its own marker.
  if (value == UINT32_MAX) {
    *code = 0;
    return false;
  }
  *code = value;
  return true;
}

bool OsInputTranslateButton(int32_t button, uint32_t* bit) {
  BRASK_ASSERT(bit);
  switch (button) {
    case SDL_BUTTON_LEFT: *bit = MOUSE_BUTTON_LEFT; return true;
    case SDL_BUTTON_MIDDLE: *bit = MOUSE_BUTTON_MIDDLE; return true;
    case SDL_BUTTON_RIGHT: *bit = MOUSE_BUTTON_RIGHT; return true;
    case SDL_BUTTON_X1: *bit = MOUSE_BUTTON_XBUTTON1; return true;
    case SDL_BUTTON_X2: *bit = MOUSE_BUTTON_XBUTTON2; return true;
    default: *bit = 0; return false;  // the wheel (4, 5) and anything else
  }
}
