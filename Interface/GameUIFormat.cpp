/*
 * Checks a text's conversions against the kind list before any argument is read, so a mismatched
 * text is copied as it stands and args stay untouched. The variadic form only wraps the va_list
 * one.
 */
#include "GameUIFormat.h"

#include "SStr.h"
#include "SStrPos.h"

bool GameUIFormatMatches(const char* format, const char* kinds) { return SStrPosCheckArgs(format, kinds ? kinds : ""); }

bool GameUIVFormat(char* buffer, uint32_t size, const char* format, const char* kinds, va_list args) {
  if (!size) return false;
  if (!GameUIFormatMatches(format, kinds)) {
    SStrCopy(buffer, format ? format : "", size);
    return false;
  }
  SStrPosVPrintf(buffer, size, format, args);
  return true;
}

bool GameUIFormat(char* buffer, uint32_t size, const char* format, const char* kinds, ...) {
  va_list args;
  va_start(args, kinds);
  bool formatted = GameUIVFormat(buffer, size, format, kinds, args);
  va_end(args);
  return formatted;
}

const char* GameUIKeyArgumentKinds(const char* key) {
  if (!key) return "";
  const char* last = SStrChrR(key, '_');
  if (!last || !last[1]) return "";
  for (const char* p = last + 1; *p; ++p) {
    if (*p != 'S' && *p != 'I') return "";
  }
  // The result points into key itself, so it is valid only as long as key is.
  return last + 1;
}
