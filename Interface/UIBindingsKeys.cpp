// Key strings of key and mouse events: the held modifiers as "ALT-", "CTRL-",
// "SHIFT-" in that order, then the key's or button's name.
#include "Evt/EvtApi.h"
#include "SStr.h"
#include "UIBindings.h"

namespace {

struct MODIFIER {
  uint32_t bit;
  const char* prefix;
};

// Walked from the last row to the first.
const MODIFIER s_modifiers[] = {{KEY_META_SHIFT, "SHIFT-"}, {KEY_META_CTRL, "CTRL-"}, {KEY_META_ALT, "ALT-"}};

// Codes 0, 1 and 2 are the modifier keys themselves; UIBindingsGetKeyString counts on those three
// numbers.
struct KEYNAME {
  uint32_t code;
  const char* name;
};

const KEYNAME s_keyNames[] = {
    {0, "SHIFT"},
    {1, "CTRL"},
    {2, "ALT"},
    {32, "SPACE"},
    {256, "TILDE"},
    {267, "NUMPADPLUS"},
    {268, "NUMPADMINUS"},
    {269, "NUMPADMULTIPLY"},
    {270, "NUMPADDIVIDE"},
    {271, "NUMPADDECIMAL"},
    {272, "PLUS"},
    {273, "MINUS"},
    {274, "LEFTBRACKET"},
    {275, "RIGHTBRACKET"},
    {276, "SLASH"},
    {277, "BACKSLASH"},
    {278, "SEMICOLON"},
    {279, "APOSTROPHE"},
    {280, "COMMA"},
    {281, "PERIOD"},
    {282, "NUMPADEQUALS"},
    {283, "F16"},
    {512, "ESCAPE"},
    {513, "ENTER"},
    {514, "BACKSPACE"},
    {515, "TAB"},
    {516, "LEFT"},
    {517, "UP"},
    {518, "RIGHT"},
    {519, "DOWN"},
    {520, "INSERT"},
    {521, "DELETE"},
    {522, "HOME"},
    {523, "END"},
    {524, "PAGEUP"},
    {525, "PAGEDOWN"},
    {526, "CAPSLOCK"},
    {527, "NUMLOCK"},
    {530, "PRINTSCREEN"},
};

// Holds the names that UIBindingsGetKeyName builds rather than looks up, so the next such call
// overwrites the last result. The longest, "NUMPAD9", takes 7 characters and the terminator:
// exactly 8 bytes.
char s_keyNameBuffer[8];

// Appends the modifiers of mask; false when a piece does not fit with its terminator.
bool AppendModifiers(uint32_t mask, char* buffer, uint32_t size, uint32_t* used) {
  // The test reads i before the decrement, so the unsigned index runs 2, 1, 0 and the loop ends
  // there.
  for (uint32_t i = 3; i-- > 0;) {
    if (!(mask & s_modifiers[i].bit)) continue;
    uint32_t length = SStrLen(s_modifiers[i].prefix);
    // Equal is already too long, because the terminator needs a byte: "CTRL-" (5) is refused with
    // 5 bytes left and fits in 6.
    if (length >= size - *used) return false;
    SStrCopy(buffer + *used, s_modifiers[i].prefix, size - *used);
    *used += length;
  }
  return true;
}

const char* MouseButtonName(uint32_t button, char* scratch, uint32_t size) {
  // The button is a single bit, and the names do not follow the bit order: 4 is BUTTON2 and 2 is
  // BUTTON3.
  switch (button) {
    case 1: return "BUTTON1";
    case 4: return "BUTTON2";
    case 2: return "BUTTON3";
    case 8: return "BUTTON4";
    case 16: return "BUTTON5";
    default: break;
  }
  // One bit of 2^5..2^30 names BUTTON6..BUTTON31; no other value names a button.
  for (uint32_t n = 6; n <= 31; ++n) {
    if (button == 1u << (n - 1)) {
      SStrPrintf(scratch, size, "BUTTON%u", n);
      return scratch;
    }
  }
  // 0 or a mix of bits such as 3 ends here, and UIBindingsGetMouseString then answers null.
  return nullptr;
}

}  // namespace

const char* UIBindingsGetKeyName(uint32_t keyCode) {
  // Digits and capital letters are named by their own character code.
  if ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z')) {
    s_keyNameBuffer[0] = char(keyCode);
    s_keyNameBuffer[1] = 0;
    return s_keyNameBuffer;
  }
  if (keyCode >= 257 && keyCode <= 266) {
    // 257 gives NUMPAD0 and 266 gives NUMPAD9.
    SStrPrintf(s_keyNameBuffer, sizeof(s_keyNameBuffer), "NUMPAD%u", keyCode - 257);
    return s_keyNameBuffer;
  }
  if (keyCode >= 768 && keyCode <= 779) {
    // 768 gives F1 and 779 gives F12.
    SStrPrintf(s_keyNameBuffer, sizeof(s_keyNameBuffer), "F%u", keyCode - 767);
    return s_keyNameBuffer;
  }
  for (const KEYNAME& row : s_keyNames) {
    if (row.code == keyCode) return row.name;
  }
  return "UNKNOWN";
}

char* UIBindingsGetKeyString(const EVENT_DATA_KEY* event, char* buffer, uint32_t size) {
  if (!event || !buffer || !size || event->repeat > 1) return nullptr;
  // A copy, so the event keeps its own state. Key codes 0 to 2 double as bit positions: CTRL (1)
  // clears 1 << 1 = 2, and with ALT held the string is "ALT-CTRL".
  uint32_t mask = event->metaKeyState;
  // SHIFT pressed alone is "SHIFT", not "SHIFT-SHIFT".
  if (event->key <= 2) mask &= ~(1u << event->key);
  uint32_t used = 0;
  buffer[0] = 0;
  if (!AppendModifiers(mask, buffer, size, &used)) return nullptr;
  const char* name = UIBindingsGetKeyName(event->key);
  uint32_t length = SStrLen(name);
  // When the name does not fit, the buffer may already hold modifier prefixes; only the return
  // value tells whether it is usable.
  if (!length || length >= size - used) return nullptr;
  SStrCopy(buffer + used, name, size - used);
  return buffer;
}

char* UIBindingsGetMouseString(int32_t eventId, const EVENT_DATA_MOUSE* event, char* buffer, uint32_t size) {
  if (!event || !buffer || !size) return nullptr;
  uint32_t used = 0;
  buffer[0] = 0;
  if (!AppendModifiers(event->metaKeyState, buffer, size, &used)) return nullptr;
  char scratch[16];
  const char* name = nullptr;
  // Other mouse events leave the name null and get no string. A wheel distance of 0 counts as up.
  if (eventId == EVENT_ID_MOUSEDOWN || eventId == EVENT_ID_MOUSEUP)
    name = MouseButtonName(event->button, scratch, sizeof(scratch));
  else if (eventId == EVENT_ID_MOUSEWHEEL)
    name = event->wheelDistance < 0 ? "MOUSEWHEELDOWN" : "MOUSEWHEELUP";
  if (!name) return nullptr;
  SStrCopy(buffer + used, name, size - used);
  return buffer;
}
