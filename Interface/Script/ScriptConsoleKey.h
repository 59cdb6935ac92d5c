// The key that opens the console, named by scripts: a character, a function key
// ("F1" .. ), a keypad key ("NUMPAD 5", "NUMPADPLUS") or a named key ("ESCAPE"),
// all without regard to case.
#pragma once

#include <cstdint>

// The OS input layer's code for "no key".
#define SCRIPT_CONSOLE_NO_KEY 780u

// The key code of a name; SCRIPT_CONSOLE_NO_KEY for null or an unknown name.
uint32_t ScriptConsoleKeyCode(const char* name);
