/*
 * Formats the text into a 256-byte stack buffer and writes it to stderr; ConsolePrintf only
 * forwards its arguments to ConsoleVPrintf.
 */
#include "Base/ConsolePrintf.h"

#include <cstdio>

void ConsolePrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  ConsoleVPrintf(format, args);
  va_end(args);
}

void ConsoleVPrintf(const char* format, va_list args) {
  char buffer[256];
  vsnprintf(buffer, sizeof(buffer), format, args);
  buffer[sizeof(buffer) - 1] = 0;
  fprintf(stderr, "%s", buffer);
}
