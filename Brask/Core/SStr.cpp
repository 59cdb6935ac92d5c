// Bounded copy, compare, search and case functions of the string module.
#include "SStr.h"

#include <strings.h>
#include <cctype>
#include <cstring>

#include "SErr.h"
#include "SMem.h"

const char* SStrChr(const char* string, char ch) {
  BRASK_VALIDATE(string, "string");
  for (; *string; ++string)
    if (*string == ch) return string;
  return nullptr;
}

char* SStrChr(char* string, char ch) {
  BRASK_VALIDATE(string, "string");
  return const_cast<char*>(SStrChr(static_cast<const char*>(string), ch));
}

const char* SStrChrR(const char* string, char ch) {
  BRASK_VALIDATE(string, "string");
  const char* found = nullptr;
  for (; *string; ++string)
    if (*string == ch) found = string;
  return found;
}

char* SStrChrR(char* string, char ch) {
  BRASK_VALIDATE(string, "string");
  return const_cast<char*>(SStrChrR(static_cast<const char*>(string), ch));
}

int32_t SStrCmp(const char* string1, const char* string2, uint32_t maxchars) {
  BRASK_VALIDATE(string1, "string1");
  BRASK_VALIDATE(string2, "string2");
  return strncmp(string1, string2, maxchars);
}

int32_t SStrCmpI(const char* string1, const char* string2, uint32_t maxchars) {
  BRASK_VALIDATE(string1, "string1");
  BRASK_VALIDATE(string2, "string2");
  return strncasecmp(string1, string2, maxchars);
}

int32_t SStrCmpIOrdered(const char* string1, const char* string2, uint32_t maxchars) {
  BRASK_VALIDATE(string1, "string1");
  BRASK_VALIDATE(string2, "string2");
  int32_t pending = 0;
  const uint8_t* p1 = reinterpret_cast<const uint8_t*>(string1);
  const uint8_t* p2 = reinterpret_cast<const uint8_t*>(string2);
  for (uint32_t i = 0; i < maxchars && p1[i] && p2[i]; ++i) {
    int u1 = toupper(p1[i]);
    int u2 = toupper(p2[i]);
    if (u1 != u2) return u1 < u2 ? -1 : 1;
    // Only the first case difference decides, and lower case sorts first.
    if (!pending && p1[i] != p2[i]) pending = p1[i] > p2[i] ? -1 : 1;
  }
  return pending;
}

uint32_t SStrCopy(char* dest, const char* source, uint32_t destchars) {
  BRASK_VALIDATE(dest, "dest");
  BRASK_VALIDATE(source, "source");
  if (!destchars) return 0;
  uint32_t copied = 0;
  // SSTR_UNBOUNDED also works as a limit: no string of the program is that long.
  while (copied < destchars - 1 && source[copied]) {
    dest[copied] = source[copied];
    ++copied;
  }
  dest[copied] = 0;
  return copied;
}

uint32_t SStrAppend(char* dest, const char* source, uint32_t destchars) {
  BRASK_VALIDATE(dest, "dest");
  BRASK_VALIDATE(source, "source");
  if (!destchars) return 0;
  // Look for dest's end only within the bound, so a dest that is already full
  // (or unterminated) within destchars is never read or written beyond it.
  uint32_t length = 0;
  while (length < destchars && dest[length]) ++length;
  if (length >= destchars) {
    dest[destchars - 1] = 0;
    return destchars - 1;
  }
  while (length < destchars - 1 && *source) dest[length++] = *source++;
  dest[length] = 0;
  return length;
}

char* SStrDup(const char* string, const char* file, int32_t line) {
  BRASK_VALIDATE(string, "string");
  uint32_t bytes = SStrLen(string) + 1;
  char* copy = static_cast<char*>(SMemAlloc(bytes, file, line, 0));
  memcpy(copy, string, bytes);
  return copy;
}

uint32_t SStrLen(const char* string) {
  BRASK_VALIDATE(string, "string");
  return static_cast<uint32_t>(strlen(string));
}

uint32_t SStrLenW(const uint16_t* string) {
  BRASK_VALIDATE(string, "string");
  uint32_t length = 0;
  while (string[length]) ++length;
  return length;
}

void SStrUpper(char* string) {
  BRASK_VALIDATE(string, "string");
  for (; *string; ++string) *string = static_cast<char>(toupper(static_cast<uint8_t>(*string)));
}

void SStrLower(char* string) {
  BRASK_VALIDATE(string, "string");
  for (; *string; ++string) *string = static_cast<char>(tolower(static_cast<uint8_t>(*string)));
}

namespace {

const char* FindText(const char* string, const char* search, bool ignoreCase) {
  if (!*string) return nullptr;
  uint32_t length = SStrLen(search);
  for (; *string; ++string) {
    int32_t diff = ignoreCase ? SStrCmpI(string, search, length) : SStrCmp(string, search, length);
    if (!diff) return string;
  }
  return nullptr;
}

}  // namespace

const char* SStrStr(const char* string, const char* search) {
  BRASK_VALIDATE(string, "string");
  BRASK_VALIDATE(search, "search");
  return FindText(string, search, false);
}

char* SStrStr(char* string, const char* search) {
  BRASK_VALIDATE(string, "string");
  BRASK_VALIDATE(search, "search");
  return const_cast<char*>(FindText(string, search, false));
}

const char* SStrStrI(const char* string, const char* search) {
  BRASK_VALIDATE(string, "string");
  BRASK_VALIDATE(search, "search");
  return FindText(string, search, true);
}

char* SStrStrI(char* string, const char* search) {
  BRASK_VALIDATE(string, "string");
  BRASK_VALIDATE(search, "search");
  return const_cast<char*>(FindText(string, search, true));
}
