/*
 * Thins out repeated log lines: the first copy of a text is written, copies inside the window are
 * only counted, and the count goes out later as one line. SLogRepeatWrite finds the text's slot by
 * its hash or takes over another slot, and SLogRepeatFlush writes the counts still pending. The
 * caller's SLOGREPEATS holds the state between calls, and nothing here locks it.
 */
#include "SLogRepeat.h"

#include <cstdarg>
#include <cstdio>

#include "SErr.h"
#include "SStr.h"

namespace {

uint64_t TextHash(const char* text) {
  // FNV-1a; 0 marks a free slot.
  uint64_t hash = 14695981039346656037ull;
  for (const char* c = text; *c; ++c) hash = (hash ^ uint8_t(*c)) * 1099511628211ull;
  return hash ? hash : 1;
}

void WriteCount(HSLOG log, SLOGREPEATSLOT& slot, uint32_t now) {
  SLogWrite(log, "%s (repeated %u times in %u ms)", slot.text, slot.repeats, now - slot.since);
  slot.repeats = 0;
}

}  // namespace

int32_t SLogRepeatWrite(HSLOG log, SLOGREPEATS* repeats, uint32_t now, const char* format, ...) {
  BRASK_VALIDATE(repeats, "repeats");
  BRASK_VALIDATE(format, "format");
  char line[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  uint64_t hash = TextHash(line);
  SLOGREPEATSLOT* match = nullptr;
  SLOGREPEATSLOT* reuse = &repeats->slots[0];
  for (SLOGREPEATSLOT& slot : repeats->slots) {
    if (slot.hash == hash) {
      match = &slot;
      continue;
    }
    if (slot.hash && slot.repeats && now - slot.since >= repeats->windowMs) WriteCount(log, slot, now);
    // A free slot wins over a used one; among used ones the longest unseen is taken. Ages are
    // unsigned differences from now, so they stay right when the millisecond count wraps.
    if (!slot.hash || (reuse->hash && now - slot.lastSeen > now - reuse->lastSeen)) reuse = &slot;
  }
  if (match) {
    match->lastSeen = now;
    if (now - match->since < repeats->windowMs) {
      ++match->repeats;
      return 0;
    }
    if (match->repeats) {
      // This copy is one of them: the count's line stands for it.
      ++match->repeats;
      WriteCount(log, *match, now);
      match->since = now;
      return 1;
    }
  } else {
    match = reuse;
    // The old text's count has to go out before SStrCopy replaces the text it names.
    if (match->repeats) WriteCount(log, *match, now);
    match->hash = hash;
    match->lastSeen = now;
    match->repeats = 0;
    SStrCopy(match->text, line, sizeof(match->text));
  }
  match->since = now;
  SLogWrite(log, "%s", line);
  return 1;
}

void SLogRepeatFlush(HSLOG log, SLOGREPEATS* repeats, uint32_t now) {
  BRASK_VALIDATE(repeats, "repeats");
  for (SLOGREPEATSLOT& slot : repeats->slots) {
    if (slot.hash && slot.repeats) WriteCount(log, slot, now);
  }
}
