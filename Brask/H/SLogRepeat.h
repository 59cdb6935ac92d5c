// Collapses the repeats of lines written to a log.
//
// A line that can come once a frame or once a message (a server that keeps sending
// the same bad data, a mover refused every step) would fill its log. Written
// through a repeat filter, a line is written the first time; the same text again
// within the filter's window is only counted. The count goes out as one line, the
// text followed by " (repeated N times in M ms)", when the text comes again after
// the window, or with any later line of the filter once the window has passed, or
// on SLogRepeatFlush. The filter remembers the SLOG_REPEAT_SLOTS most recent texts
// (a text pushed out by a new one has its count written first).
//
// The caller owns the filter (zero it, then set the window) and the times given
// (milliseconds of any steady clock); a filter is not locked: one thread at a time.
#pragma once

#include <cstdint>

#include "SLog.h"

#define SLOG_REPEAT_SLOTS 16
#define SLOG_REPEAT_TEXT 256

struct SLOGREPEATSLOT {
  uint64_t hash;                // of the whole text; 0: slot unused
  uint32_t since;               // when the text was last written
  uint32_t lastSeen;            // for the choice of the slot to reuse
  uint32_t repeats;             // copies counted since then
  char text[SLOG_REPEAT_TEXT];  // the text, cut to fit, for the count's line
};

struct SLOGREPEATS {
  uint32_t windowMs;
  SLOGREPEATSLOT slots[SLOG_REPEAT_SLOTS];
};

// Writes the line, or counts it as a repeat; 1 when a line of this text was written.
int32_t SLogRepeatWrite(HSLOG log, SLOGREPEATS* repeats, uint32_t now, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Writes every pending count, whatever the window.
void SLogRepeatFlush(HSLOG log, SLOGREPEATS* repeats, uint32_t now);
