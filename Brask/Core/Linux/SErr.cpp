/*
 * Formats error reports, prints them to stderr and to a crash log if one is set, then ends the
 * process with abort(). SErrSetFatalLocation leaves a file and line for the same thread's next
 * SErrFatal, and both formatting functions hand their text to SErrDisplayError. One lock guards
 * the pending location, the crash log pointer and changes to the program name.
 */
#include "SErr.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>

#include "SLock.h"
#include "SThreadId.h"

namespace {

// Constructed on first use so that a report from another static constructor
// still finds a working lock.
CCritSect& ErrorLock() {
  // The lock is never destroyed, so reports from static destructors at exit can still take it.
  static CCritSect* s_lock = new (std::malloc(sizeof(CCritSect))) CCritSect;
  return *s_lock;
}

const char* s_fatalFile;
int32_t s_fatalLine;
uint32_t s_fatalThread;
FILE* s_crashLog;
// Crash reports name the program by this path; the OS start-up replaces it.
char s_appName[4096] = "GenericQuillmarApp";

}  // namespace

void SErrLockEnter() { ErrorLock().Enter(); }

void SErrLockLeave() { ErrorLock().Leave(); }

void SErrSetFatalLocation(const char* file, int32_t line) {
  ErrorLock().Enter();
  s_fatalFile = file;
  s_fatalLine = line;
  s_fatalThread = SGetCurrentThreadId();
  ErrorLock().Leave();
}

void SErrFatal(const char* format, ...) {
  const char* file = nullptr;
  int32_t line = 0;
  ErrorLock().Enter();
  // Only the thread that set the location may use it; another thread's failure would otherwise
  // carry the wrong file and line. Clearing it keeps it from being used twice.
  if (s_fatalThread == SGetCurrentThreadId()) {
    file = s_fatalFile;
    line = s_fatalLine;
    s_fatalFile = nullptr;
    s_fatalLine = 0;
    s_fatalThread = 0;
  }
  // The lock is released before the caller's arguments are formatted.
  ErrorLock().Leave();

  char message[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(message, sizeof(message), format, args);
  va_end(args);
  message[1023] = '\0';
  SErrDisplayError(BRASK_ERR_FATAL, file, line, message, 0, 1);
}

void SErrDisplayErrorFmt(uint32_t errorcode, const char* file, int32_t line, int32_t recoverable, uint32_t exitcode,
                         const char* format, ...) {
  char message[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(message, sizeof(message), format, args);
  va_end(args);
  message[1023] = '\0';
  SErrDisplayError(errorcode, file, line, message, recoverable, exitcode);
}

void SErrDisplayError(uint32_t errorcode, const char* file, int32_t line, const char* text, int32_t recoverable,
                      uint32_t exitcode) {
  // glibc prints "(null)" for a null %s; spell it out so the report never depends on that.
  const char* f = file ? file : "(null)";
  const char* t = text ? text : "(null)";
  fprintf(stderr, "%s:%d: %s\n", f, line, t);
  // abort() need not flush streams, so each one is flushed by hand to keep the report.
  fflush(stderr);

  FILE* log = SErrGetCrashLog();
  if (log) {
    fprintf(log, "ASSERT:\n%s:%d: %s\n", f, line, t);
    fprintf(log, "**********************************************************************\n");
    fflush(log);
  }
  abort();
}

void SErrSetLastError(uint32_t) {}

uint32_t SErrGetLastError() { return 0; }

int32_t SErrGetErrorStr(uint32_t, char* buffer, uint32_t bufferchars) {
  BRASK_VALIDATE(buffer, "buffer");
  BRASK_VALIDATE(bufferchars, "bufferchars");
  buffer[0] = '\0';
  return 0;
}

void SErrSetBuildString(const char*) {}

void SErrStartup() {}

void* SErrQueryDispatchHold() { return nullptr; }

void SErrSetCrashLog(FILE* stream) {
  ErrorLock().Enter();
  s_crashLog = stream;
  ErrorLock().Leave();
}

FILE* SErrGetCrashLog() {
  ErrorLock().Enter();
  FILE* log = s_crashLog;
  ErrorLock().Leave();
  return log;
}

void SErrSetAppName(const char* name) {
  ErrorLock().Enter();
  // The name goes through "%s" so that a percent sign in it stays plain text. Null becomes an
  // empty name, and a long one is cut to 4095 characters.
  snprintf(s_appName, sizeof(s_appName), "%s", name ? name : "");
  ErrorLock().Leave();
}

const char* SErrGetAppName() { return s_appName; }
