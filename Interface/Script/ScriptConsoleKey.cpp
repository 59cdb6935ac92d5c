/*
 * Turns a key name from a script into a key code and makes it the console key. The forms are tried
 * in a fixed order: one character, function key, keypad key, named key. The first form whose shape
 * fits decides, with no return to the later ones.
 */
#include "ScriptConsoleKey.h"

#include "ConsoleWindow.h"
#include "FrameScriptApi.h"
#include "GameUIScriptRows.h"
#include "SStr.h"

namespace {

// Parallel to kPunctuationCodes: '+' at index 0 gives 272 and '.' at index 9 gives 281. Both must
// grow together.
const char kPunctuation[] = "+-[]/\\;',.";
const uint32_t kPunctuationCodes[] = {272, 273, 274, 275, 276, 277, 278, 279, 280, 281};

const struct {
  const char* name;
  uint32_t code;
} kKeypadKeys[] = {
    {"PLUS", 267},   {"+", 267}, {"MINUS", 268},   {"-", 268}, {"MULTIPLY", 269}, {"*", 269},
    {"DIVIDE", 270}, {"/", 270}, {"DECIMAL", 271}, {".", 271}, {"EQUALS", 282},   {"=", 282},
};

// 512 .. 525 in this order.
const char* const kNamedKeys[] = {"ESCAPE", "ENTER",  "BACKSPACE", "TAB",  "LEFT", "UP",     "RIGHT",
                                  "DOWN",   "INSERT", "DELETE",    "HOME", "END",  "PAGEUP", "PAGEDOWN"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

uint32_t CharacterCode(char c) {
  if (c == ' ') return 32;
  if (IsDigit(c)) return uint32_t(c);
  if (c >= 'a' && c <= 'z') return uint32_t(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return uint32_t(c);
  if (c == '~') return 256;
  for (uint32_t i = 0; kPunctuation[i]; ++i)
    if (kPunctuation[i] == c) return kPunctuationCodes[i];
  return SCRIPT_CONSOLE_NO_KEY;
}

// "F" and a decimal number: 767 + n. Numbers too long for a key are no key.
uint32_t FunctionKeyCode(const char* digits) {
  uint32_t n = 0;
  for (const char* p = digits; *p; ++p) {
    // The size test runs before n grows, so a long run of digits stops early and cannot overflow.
    if (!IsDigit(*p) || n > 100) return SCRIPT_CONSOLE_NO_KEY;
    n = n * 10 + uint32_t(*p - '0');
  }
  // F12 gives 779. F13 would give 780, which is the no-key code itself, so it is refused.
  return 767 + n < SCRIPT_CONSOLE_NO_KEY ? 767 + n : SCRIPT_CONSOLE_NO_KEY;
}

uint32_t KeypadCode(const char* rest) {
  while (*rest == ' ') ++rest;
  // "NUMPAD 5" arrives here as "5" and gives 262. "NUMPAD 55" fails the one-digit test and matches
  // no name below.
  if (IsDigit(rest[0]) && !rest[1]) return 257 + uint32_t(rest[0] - '0');
  for (const auto& key : kKeypadKeys)
    if (!SStrCmpI(rest, key.name)) return key.code;
  return SCRIPT_CONSOLE_NO_KEY;
}

}  // namespace

uint32_t ScriptConsoleKeyCode(const char* name) {
  if (!name || !name[0]) return SCRIPT_CONSOLE_NO_KEY;
  // Settled before the function keys, so "F" alone is the letter.
  if (!name[1]) return CharacterCode(name[0]);
  if ((name[0] == 'F' || name[0] == 'f') && IsDigit(name[1])) return FunctionKeyCode(name + 1);
  if (!SStrCmpI(name, "NUMPAD", 6)) return KeypadCode(name + 6);
  for (uint32_t i = 0; i < sizeof(kNamedKeys) / sizeof(kNamedKeys[0]); ++i)
    if (!SStrCmpI(name, kNamedKeys[i])) return 512 + i;
  if (!SStrCmpI(name, "NUMLOCK")) return 527;
  if (!SStrCmpI(name, "PRINTSCREEN")) return 530;
  return SCRIPT_CONSOLE_NO_KEY;
}

int Script_SetConsoleKey(lua_State* L) {
  // An argument that is not a string becomes null and so sets the no-key code; no usage error is
  // raised.
  const char* name = FrameScriptApi_IsString(L, 1) ? FrameScriptApi_ToString(L, 1) : nullptr;
  ConsoleSetKey(ScriptConsoleKeyCode(name));
  return 0;
}
