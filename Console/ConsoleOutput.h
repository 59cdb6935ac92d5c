// The console's text output: the one path by which every module of the client
// writes a line to the console.
//
// The console window owns the lines; until it exists (and in programs without
// one) output is dropped. The window takes the output over by installing its
// line writer with ConsoleSetWriteHandler. ConsoleWrite may be called from any
// thread (network threads report through it); the installed writer does its
// own locking.
#pragma once

#include <cstdint>

// Colour classes of console lines.
enum CONSOLECOLOR : uint32_t {
  DEFAULT_COLOR = 0,
  INPUT_COLOR = 1,
  ECHO_COLOR = 2,
  ERROR_COLOR = 3,
  WARNING_COLOR = 4,
  ADMIN_COLOR = 5,
  GLOBAL_COLOR = 6,
  HIGHLIGHT_COLOR = 7,
  BACKGROUND_COLOR = 8,
  NUM_CONSOLECOLORS = 9,
};

// Receives each finished line (never null or empty) and its colour class.
typedef void (*CONSOLEWRITEHANDLER)(const char* text, uint32_t colorClass);

// Installs the line writer (null drops output again) and returns the previous one.
CONSOLEWRITEHANDLER ConsoleSetWriteHandler(CONSOLEWRITEHANDLER handler);

// Writes one line; a null or empty text, or no installed writer, writes nothing.
void ConsoleWrite(const char* text, uint32_t colorClass);
// printf-style into a 1,024-character buffer (longer output is cut), then
// ConsoleWrite. A null or empty format writes nothing.
void ConsoleWriteFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsoleWriteFormatColor(const char* format, uint32_t colorClass, ...) __attribute__((format(printf, 1, 3)));
