// The input records the root hands to frames, built on the stack for one call.
// Positions are in layout units.
#pragma once

#include <cstdint>

enum : uint32_t {
  SIMPLE_TYPE_KEYDOWN = 0x40060064,
  SIMPLE_TYPE_KEYREPEAT = 0x40060065,
  SIMPLE_TYPE_KEYUP = 0x40060066,
  SIMPLE_TYPE_CHAR = 0x40060067,
  SIMPLE_TYPE_IME = 0x40060068,
  SIMPLE_TYPE_MOUSEDOWN = 0x400500C8,
  SIMPLE_TYPE_MOUSEUP = 0x400500C9,
  SIMPLE_TYPE_MOUSEMOVE = 0x400500CA,
  SIMPLE_TYPE_MOUSEMOVERELATIVE = 0x400500CB,
  SIMPLE_TYPE_MOUSEMODE = 0x400500CC,
  SIMPLE_TYPE_MOUSEWHEEL = 0x400500CD,
  SIMPLE_TYPE_SIZE = 0x40040064,
};

struct CEvent {
  int32_t m_refcount = 0;
  uint32_t m_type = 0;
};

struct CKeyEvent : CEvent {
  uint32_t key = 0;
  uint32_t metaKeyState = 0;
  uint32_t repeat = 0;
  uint32_t time = 0;
};

struct CCharEvent : CEvent {
  uint32_t ch = 0;
  uint32_t metaKeyState = 0;
  uint32_t repeat = 0;
};

// Input-method words, passed through for the edit box.
struct CImeEvent : CEvent {
  uint32_t value[4] = {};
};

struct CSizeEvent : CEvent {
  int32_t w = 0;
  int32_t h = 0;
};

struct CMouseEvent : CEvent {
  uint32_t mode = 0;
  uint32_t button = 0;
  uint32_t buttonState = 0;
  uint32_t metaKeyState = 0;
  uint32_t flags = 0;
  float x = 0.0f;
  float y = 0.0f;
  int32_t wheelDistance = 0;
  uint32_t time = 0;
};

// "LeftButton" ... "Button5", else "UNKNOWN".
const char* GetButtonName(uint32_t button);
// The key's name; valid until the next call.
const char* GetKeyName(uint32_t key);
