// The trace a sound library's debug output gives: which files were opened and which
// were started on which channel. Each line is flushed at once, so that a running
// program's trace can be read while it plays.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "Os/FSound/Linux/FSoundState.h"

void FsTraceStart() {
  const char* path = std::getenv("KEL_FSOUND_TRACE");
  if (!path || !*path || g_fs.trace) return;
  g_fs.trace = std::fopen(path, "a");
  if (!g_fs.trace) std::fprintf(stderr, "fsound: the trace file %s does not open; no trace is written\n", path);
}

void FsTraceStop() {
  if (g_fs.trace) std::fclose(g_fs.trace);
  g_fs.trace = nullptr;
}

void FsTrace(const char* format, ...) {
  if (!g_fs.trace) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(g_fs.trace, format, args);
  va_end(args);
  std::fputc('\n', g_fs.trace);
  std::fflush(g_fs.trace);
}
