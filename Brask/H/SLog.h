// Named text logs.
//
// Each line (each dump) is written to the file as it is appended, so that another
// reader sees it at once and a crash loses none; a temporary line waits in the
// log's 64 KB buffer for the next committed line, SLogFlush / SLogFlushAll, close
// or teardown.
// The file (a game name such as "Logs\gx.log", created anew) is opened at
// creation with SLOG_FLAG_OPENNOW, else at the first write; a file that cannot be
// opened then makes the log drop its lines for good, without a report.
//
// Lines end in CR LF. With timestamps on (the default) each line starts with the
// local time "M/D hh:mm:ss.mmm  " (month counted from 1), every field from one
// reading of the time of day, followed by min(indent, 128) blanks.
//
// Handles are 1, 2, 3, ... in creation order, never reused; 0 and closed handles
// name no log, and every call given one does nothing (or answers 0). Any thread may
// use any log; each call on a log is atomic with respect to other calls on it.
#pragma once

#include <cstdarg>
#include <cstdint>

// A log handle: a type of its own, so that it cannot be passed where another handle goes.
typedef struct HSLOG__* HSLOG;

#define SLOG_FLAG_OPENNOW 0x1u  // open the file at creation; failing that, fail the creation
#define SLOG_FLAG_NOFILE 0x2u   // a log without a file: accepts lines and drops them

// Creates a log; 1 and *log set, or 0 (with *log 0) when SLOG_FLAG_OPENNOW could not
// open the file. Null or empty filename and null log are fatal assertions. The name
// is kept to 255 characters.
int32_t SLogCreate(const char* filename, uint32_t flags, HSLOG* log);
// Flushes, closes the file and forgets the log. Does nothing before SLogInitialize
// or after SLogDestroy.
void SLogClose(HSLOG log);

// Appends one line (cut to fit the buffer).
void SLogWrite(HSLOG log, const char* format, ...) __attribute__((format(printf, 2, 3)));
void SLogVWrite(HSLOG log, const char* format, va_list args) __attribute__((format(printf, 2, 0)));
// Appends a temporary line: the next temporary line replaces it, the next
// committed line keeps it, a flush writes it out. Never flushes by itself.
void SLogWriteTemporary(HSLOG log, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends a hex dump, 8 bytes a row: "oooo: " offset, hex bytes, then the bytes
// as characters ('.' for control and non-ASCII bytes, blank for 0). The prefix of
// each row is blank.
void SLogDump(HSLOG log, const void* data, uint32_t bytes);

// Writes the buffer of the log (of every log) that has an open file.
void SLogFlush(HSLOG log);
void SLogFlushAll();

// Both return the previous indent (0 for a handle that names no log).
int32_t SLogSetIndent(HSLOG log, int32_t indent);
int32_t SLogAddIndent(HSLOG log, int32_t delta);
// Nonzero: lines get the time prefix and the indentation.
void SLogSetTimestamps(HSLOG log, int32_t enable);

// A directory put before file names that hold no '\' and no drive (":" second),
// kept to 255 characters with a '\' appended when missing. Empty by default; an
// empty directory stays empty.
void SLogSetDefaultDirectory(const char* directory);
void SLogGetDefaultDirectory(char* buffer, uint32_t bufferchars);

// Base-library start-up sets the initialised mark; SLogDestroy (teardown) flushes
// and closes every log still open, reports each as a handle never released
// ("HSLOG") and clears the mark.
void SLogInitialize();
int32_t SLogIsInitialized();
void SLogDestroy();

// Test seam: the reading of the time of day the prefix shows, in milliseconds since
// 1970 (the system's real-time clock by default; null restores it).
typedef uint64_t (*SLOGCLOCKPROC)();
void SLogSetClockProc(SLOGCLOCKPROC proc);
