/*
 * Wraps the POSIX regex calls behind an owned handle: NameRegexCompile creates it, matching and
 * finding only read it, and NameRegexFree ends it. A null handle is accepted throughout and
 * matches nothing, so callers can keep null for a pattern that failed.
 */
#include "NameRegex.h"

#include <regex.h>

#include <cstring>
#include <new>

#include "SMem.h"

struct NAMEREGEX {
  regex_t compiled;
};

NAMEREGEX* NameRegexCompile(const char* pattern) {
  if (!pattern) return nullptr;
  NAMEREGEX* regex = new (SMemAlloc(sizeof(NAMEREGEX), __FILE__, __LINE__, SMEM_FLAG_ZERO)) NAMEREGEX;
  if (regcomp(&regex->compiled, pattern, REG_EXTENDED | REG_ICASE) != 0) {
    // A failed regcomp has released whatever it built; the buffer is not freed again.
    SMemFree(regex, __FILE__, __LINE__);
    return nullptr;
  }
  return regex;
}

bool NameRegexMatches(const NAMEREGEX* regex, const char* text) {
  if (!regex || !text) return false;
  regmatch_t match[1];
  if (regexec(&regex->compiled, text, 1, match, 0) != 0) return false;
  return match[0].rm_so >= 0;
}

bool NameRegexFind(const NAMEREGEX* regex, const char* text, uint32_t from, uint32_t* start, uint32_t* end) {
  if (!regex || !text) return false;
  size_t length = strlen(text);
  // from equal to length is allowed, as an expression may match the empty end of the text.
  if (from > length) return false;
  // REG_STARTEND searches text[from, length) with the whole text as context.
  regmatch_t match[1];
  // Offsets go in and come back relative to the start of text: "b" in "abcb" from 2 gives 3 and 4.
  match[0].rm_so = regoff_t(from);
  match[0].rm_eo = regoff_t(length);
  if (regexec(&regex->compiled, text, 1, match, REG_STARTEND) != 0 || match[0].rm_so < 0) return false;
  *start = uint32_t(match[0].rm_so);
  *end = uint32_t(match[0].rm_eo);
  return true;
}

void NameRegexFree(NAMEREGEX* regex) {
  if (!regex) return;
  // Must precede SMemFree, because regfree reads the handle to release what regcomp allocated.
  regfree(&regex->compiled);
  SMemFree(regex, __FILE__, __LINE__);
}
