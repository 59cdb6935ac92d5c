/*
 * Formats text only when the directives of the format fit the argument kinds the caller declares,
 * 'S' for strings and 'I' for integers. GameUIFormatMatches walks the format with ReadConversion,
 * and GameUIVFormat prints or copies the raw format depending on its answer.
 */
#include "GameUIFormat.h"

#include "SStr.h"
#include "SStrPos.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

uint32_t ReadNumber(const char*& p) {
  uint32_t n = 0;
  // Growth stops at six digits, so a long run cannot overflow, yet its digits are still consumed:
  // 12345678 gives 123456.
  for (; IsDigit(*p); ++p) n = n < 100000 ? n * 10 + uint32_t(*p - '0') : n;
  return n;
}

// The kind of the conversion at p (just after '%'), and its argument position;
// 0 for a directive that may not be used with the arguments given.
char ReadConversion(const char*& p, uint32_t* position) {
  // Reads ahead on a copy, as digits are a position only before '$': "2$s" gives position 1, while
  // "5d" is read again as a width.
  const char* q = p;
  uint32_t number = ReadNumber(q);
  if (*q == '$' && q != p) {
    if (!number) return 0;
    *position = number - 1;
    p = q + 1;
  }
  while (*p && SStrChr("-+ #0", *p)) ++p;
  ReadNumber(p);
  if (*p == '.') {
    ++p;
    ReadNumber(p);
  }
  bool sized = false;
  if (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'I') sized = true;
  char c = *p;
  if (!c) return 0;
  ++p;
  if (sized) return 0;  // 64-bit, half-width and wide forms take what no caller passes
  if (SStrChr("diuxXDUcC", c)) return 'I';
  if (c == 's' || c == 'S') return 'S';
  return 0;
}

}  // namespace

bool GameUIFormatMatches(const char* format, const char* kinds) {
  if (!format) return false;
  uint32_t count = kinds ? SStrLen(kinds) : 0;
  uint32_t next = 0;
  for (const char* p = format; *p;) {
    if (*p++ != '%') continue;
    if (*p == '%') {
      ++p;
      continue;
    }
    uint32_t position = next;
    char kind = ReadConversion(p, &position);
    if (!kind || position >= count || kinds[position] != kind) return false;
    // A plain directive continues after the last one used: in "%2$s %s" the second takes the third
    // argument.
    next = position + 1;
  }
  return true;
}

bool GameUIVFormat(char* buffer, uint32_t size, const char* format, const char* kinds, va_list args) {
  if (!size) return false;
  if (!GameUIFormatMatches(format, kinds)) {
    // The arguments stay unread here, since their types may not fit the directives.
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
  // Points into key and lives as long as it does: "X_SI" gives "SI".
  return last + 1;
}
