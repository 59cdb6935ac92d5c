// The console window's settings, shared by its painting, handlers and commands.
#pragma once

#include <cstdint>

#include "Quorrel/CImVector.h"
#include "Services/TextBlock/TextBlock.h"

#define CONSOLE_FONT_CHARS 260u
#define CONSOLE_DEFAULT_FONT "Fonts\\ARIALN.ttf"
#define CONSOLE_DEFAULT_HEIGHT 0.02f
#define CONSOLE_DEFAULT_LINES 10.0f
#define CONSOLE_COLORS 9u
#define CONSOLE_REPEAT_CHARS 32u

struct CONSOLESETTINGS {
  char fontName[CONSOLE_FONT_CHARS];
  HTEXTFONT font;
  float fontHeight;
  float lines;
  float height;
  uint32_t fontFlags;
  float spacing;
  float bottom;
  uint32_t key;
  bool dragging;
  float highlight[4];  // x0, y0, x1, y1
  float selectStartX;
  float selectEndX;
  char repeat[CONSOLE_REPEAT_CHARS];
  uint32_t repeatCount;
  float pixelX;
  float pixelY;
  NQuorrel::CImVector colors[CONSOLE_COLORS];
};
extern CONSOLESETTINGS g_console;

// The font at a height (diagonal units converted), null when it cannot be made.
HTEXTFONT ConsoleMakeFont(const char* name, float height);
void ConsoleDefaultColors();
// Registers and removes the window's 13 commands.
void ConsoleRegisterWindowCommands();
void ConsoleUnregisterWindowCommands();
// Recolours the lines of one class.
void ConsoleRecolor(uint32_t colorClass);
