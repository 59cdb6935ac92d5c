/*
 * Passes console text to the writer held in one atomic pointer; formatted calls expand their
 * arguments on the stack, then take the same route.
 */
#include "ConsoleOutput.h"

#include <atomic>
#include <cstdarg>

#include "SStr.h"

namespace {

// Atomic because writers on other threads read it while the main thread installs the window's writer.
std::atomic<CONSOLEWRITEHANDLER> s_writeHandler{nullptr};

void WriteFormatted(const char* format, uint32_t colorClass, va_list args) {
  // Without a writer the formatting is skipped; ConsoleWrite still loads the pointer itself, as it
  // can change meanwhile.
  if (!format || !*format || !s_writeHandler.load()) return;
  char buffer[1024];
  SStrVPrintf(buffer, sizeof(buffer), format, args);
  ConsoleWrite(buffer, colorClass);
}

}  // namespace

CONSOLEWRITEHANDLER ConsoleSetWriteHandler(CONSOLEWRITEHANDLER handler) { return s_writeHandler.exchange(handler); }

void ConsoleWrite(const char* text, uint32_t colorClass) {
  if (!text || !*text) return;
  // A single load serves test and call, so a concurrent exchange to null cannot fall between them.
  CONSOLEWRITEHANDLER handler = s_writeHandler.load();
  if (handler) handler(text, colorClass);
}

void ConsoleWriteFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteFormatted(format, DEFAULT_COLOR, args);
  va_end(args);
}

void ConsoleWriteFormatColor(const char* format, uint32_t colorClass, ...) {
  va_list args;
  va_start(args, colorClass);
  WriteFormatted(format, colorClass, args);
  va_end(args);
}
