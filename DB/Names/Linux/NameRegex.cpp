#include "NameRegex.h"

#include <regex.h>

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

void NameRegexFree(NAMEREGEX* regex) {
  if (!regex) return;
  regfree(&regex->compiled);
  SMemFree(regex, __FILE__, __LINE__);
}
