// Fatal error reports and the base library's last-error interface.
//
// Failure policy of the whole program, in three tiers:
//  - a broken assumption of the program itself is a fatal assertion (the macros
//    below): it prints "file:line: text" to standard error, appends an "ASSERT:"
//    block to the crash log when one is open, and aborts;
//  - bad outside data (a damaged file, a malformed message, a bad script
//    argument) or an OS failure is never asserted: the function returns false,
//    0 or a status and logs what went wrong;
//  - nothing throws.
// Every report ends the process, whatever its recoverable and exit-code
// arguments say.
#pragma once

#include <cstdint>
#include <cstdio>

// Error codes passed to SErrDisplayError.
#define BRASK_ERR_ASSERT 0x85100000u      // ordinary assertion
#define BRASK_ERR_INDEX 0x85100080u       // array index out of range
#define BRASK_ERR_FILE 0x85100083u        // file, archive and compression layers (line -4)
#define BRASK_ERR_FATAL 0x85100084u       // SErrFatal
#define BRASK_ERR_BLOCK_LEAK 0x8510007Eu  // fixed-block allocator leak report

// Records the source location for the next SErrFatal on the calling thread.
void SErrSetFatalLocation(const char* file, int32_t line);

// Formats a message (printf-style, at most 1,023 characters) and reports it with
// BRASK_ERR_FATAL at the location this thread recorded, if any. Never returns.
[[noreturn]] void SErrFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reports text at file:line and aborts. file and text may be null.
[[noreturn]] void SErrDisplayError(uint32_t errorcode, const char* file, int32_t line, const char* text,
                                   int32_t recoverable, uint32_t exitcode);

// SErrDisplayError with a printf-style text of at most 1,023 characters.
[[noreturn]] void SErrDisplayErrorFmt(uint32_t errorcode, const char* file, int32_t line, int32_t recoverable,
                                      uint32_t exitcode, const char* format, ...) __attribute__((format(printf, 6, 7)));

// This platform keeps no last-error state: the setter does nothing, the getter answers 0.
void SErrSetLastError(uint32_t code);
uint32_t SErrGetLastError();
// Stores an empty string; returns 0. buffer must be non-null and bufferchars nonzero.
int32_t SErrGetErrorStr(uint32_t errorcode, char* buffer, uint32_t bufferchars);
void SErrSetBuildString(const char* text);
void SErrStartup();
// Asked by the event dispatcher before every dispatch; always null here.
void* SErrQueryDispatchHold();

// The program's path, kept for crash reports (copied, at most 4,095 characters).
// "GenericQuillmarApp" until the OS start-up stores the resolved path.
void SErrSetAppName(const char* name);
const char* SErrGetAppName();

// The crash log that fatal reports append to. Opened and detached by the crash
// handling; null while none is open. Both calls take the error lock.
void SErrSetCrashLog(FILE* stream);
FILE* SErrGetCrashLog();

// The error lock (recursive), shared with the crash handling's handler list.
void SErrLockEnter();
void SErrLockLeave();

// Direct form: reports the expression text at the caller's file and line.
#define BRASK_ASSERT(expr)                                                            \
  do {                                                                                \
    if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, #expr, 0, 1); \
  } while (0)

// Direct form with a formatted text that shows values.
#define BRASK_ASSERTF(expr, ...)                                                               \
  do {                                                                                         \
    if (!(expr)) SErrDisplayErrorFmt(BRASK_ERR_ASSERT, __FILE__, __LINE__, 0, 1, __VA_ARGS__); \
  } while (0)

// Two-step form used for argument checks: records the location, then SErrFatal
// with the given text (a parameter name or the expression).
#define BRASK_VALIDATE(expr, text)              \
  do {                                          \
    if (!(expr)) {                              \
      SErrSetFatalLocation(__FILE__, __LINE__); \
      SErrFatal("%s", text);                    \
    }                                           \
  } while (0)
