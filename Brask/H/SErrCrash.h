// Crash handling and diagnostics: the second half of the error module.
//
// SErrInitialize opens the crash log (a pipe to the crash-mailer program when
// KELCRASHMAIL is set, else a crash file "<program>-<id>-crash.XXXXXX" in the
// per-user directory) and installs the signal handlers. A crash signal, or the
// abort of a fatal report, then writes a crash report (program, command line,
// signal, frame data, the stack as addr2line command lines) to that log, runs the registered callbacks, and
// ends the process; KELDEBUGGER set to "pause" or to a debugger command keeps
// the process alive for 120 seconds so a debugger can attach.
//
// Process ids of threads are kernel thread ids (SGetCurrentThreadId).
#pragma once

#include <cstdint>

// A crash callback: (signal, stack text, file, line, text). Returning 0 marks the
// crash handled: later callbacks and the debugger step are skipped.
typedef int32_t (*SERRCRASHHANDLER)(int32_t signal, const char* stack, const char* file, int32_t line,
                                    const char* text);

// Removes the empty crash files of this program's processes that no longer run (a
// process killed outright leaves its own behind), opens the crash log and installs
// the handlers for SIGABRT, SIGSEGV, SIGILL, SIGFPE, SIGBUS, SIGTRAP (crash), SIGCHLD
// (reaper), SIGUSR2 (stack request) and SIGPIPE (ignored with a message). SIGINT is
// left alone: an interrupt is the user's, not a crash. Once, at base-library start-up.
void SErrInitialize();
// Closes the crash log (an empty crash file is deleted, the crash mailer is
// waited for) and frees the callbacks. Returns 1. A crash after this leaves no report.
int32_t SErrDestroy();
// Adds a callback, run before older ones. Any thread (takes the error lock).
void SErrRegisterHandler(SERRCRASHHANDLER handler);

// The command line shown in crash reports (copied, at most 4,095 characters; empty
// until set).
void SErrSetCommandLine(const char* text);
const char* SErrGetCommandLine();

// Frame data: a per-thread text of at most 10,000 characters that crash reports
// include. Clear gives the calling thread its block (the only call that creates
// one) and empties it; Append adds printf-style text and returns the characters
// added, 0 when the thread has no block. A block that is nearly full starts over
// with "==>FRAME CLEARED\n".
void SErrClearFrameData();
uint32_t SErrAppendFrameData(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes the stack text of the thread with kernel id processId into buffer
// (size characters including the terminator). Another thread is asked by a
// signal and given 1 second, then a second request and 20 more seconds.
// 1 when the text was written, 0 when not. One request is served at a time.
int32_t SErrCollectStack(uint32_t processId, char* buffer, uint32_t size);

// Writes the stacks of every thread in the thread table into buffer (size
// characters including the terminator), holding the table lock throughout.
void SThreadDumpAllStacks(char* buffer, uint32_t size);

// The handle-never-released report: prints "Brask Error : handle never released
// -- <kind>[ (<detail>)]" on standard error when the registry value "Debug Memory"
// under "Internal" is nonzero (read once per process). detail may be null.
void SErrReportHandleLeak(const char* kind);
void SErrReportHandleLeakEx(const char* kind, const char* detail);

// Test seams. The crash paths sleep 120 seconds (pause, debugger, second fault)
// and 20 seconds (crash mailer); a replacement receives the seconds instead.
// Null restores sleep(). The mailer path replaces the build setting
// KEL_CRASH_MAILER for the next SErrInitialize; null restores it.
typedef void (*SERRSLEEPPROC)(uint32_t seconds);
void SErrSetCrashSleepProc(SERRSLEEPPROC proc);
void SErrSetCrashMailerPath(const char* path);
