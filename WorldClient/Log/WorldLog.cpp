/*
 * Opens one log handle at the first write, sends formatted lines to it and counts the write calls;
 * flushing before then does nothing.
 */
#include "WorldLog.h"

#include <cstdarg>

#include "SLog.h"

namespace {

HSLOG s_log;
uint32_t s_lines;

}  // namespace

void WorldLogWrite(const char* format, ...) {
  if (!s_log) SLogCreate("Logs\\World.log", 0, &s_log);
  va_list args;
  va_start(args, format);
  SLogVWrite(s_log, format, args);
  va_end(args);
  ++s_lines;
}

uint32_t WorldLogLineCount() { return s_lines; }

void WorldLogFlush() {
  if (s_log) SLogFlush(s_log);
}
