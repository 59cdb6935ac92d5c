/*
 * Formats each message into a 512-byte buffer, cutting longer ones, and writes it to a log created
 * on first use.
 */
#include "WorldLog.h"

#include <cstdarg>
#include <cstdio>

#include "SLog.h"

void WorldLog(const char* format, ...) {
  static HSLOG s_log = nullptr;
  if (!s_log) SLogCreate("Logs\\World.log", 0, &s_log);
  char line[512];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  SLogWrite(s_log, "%s", line);
}
