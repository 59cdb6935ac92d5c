/*
 * Compares the codes that ScriptConsoleKeyCode gives for key names with a fixed table.
 */
#include "ScriptConsoleKey.h"

#include <gtest/gtest.h>

// Case does not matter, and blanks after NUMPAD are skipped. Function keys count up from 768, so
// F10 is 777; F13 and a number too large for an integer both give 780. Numpad digits count from
// 257, so 5 is 262.
TEST(ScriptConsoleKey, NamesGiveTheirKeyCodes) {
  const struct {
    const char* name;
    uint32_t code;
  } kCases[] = {
      {" ", 32},          {"a", 65},
      {"Z", 90},          {"7", 55},
      {"~", 256},         {"+", 272},
      {"\\", 277},        {".", 281},
      {"`", 780},         {"f10", 777},
      {"F1", 768},        {"F12", 779},
      {"F13", 780},       {"F99999999999", 780},
      {"NUMPAD 5", 262},  {"numpad0", 257},
      {"numpad+", 267},   {"NumPadMinus", 268},
      {"NUMPAD  *", 269}, {"NUMPADDIVIDE", 270},
      {"NUMPAD.", 271},   {"NUMPADEQUALS", 282},
      {"NUMPAD12", 780},  {"ESCAPE", 512},
      {"enter", 513},     {"PAGEDOWN", 525},
      {"NUMLOCK", 527},   {"PrintScreen", 530},
      {"", 780},          {"HELLO", 780},
  };
  for (const auto& c : kCases) EXPECT_EQ(ScriptConsoleKeyCode(c.name), c.code) << "'" << c.name << "'";
  EXPECT_EQ(ScriptConsoleKeyCode(nullptr), 780u);
}
