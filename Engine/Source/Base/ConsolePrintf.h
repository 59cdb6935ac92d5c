// Warnings of engine modules on standard error.
//
// Any thread. The text is cut to 255 characters; it is written with one fprintf so
// lines of different threads do not interleave within a line.
#pragma once

#include <cstdarg>

void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsoleVPrintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
