#include "SProcess.h"

#include "SErr.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

void SProcessSplitArguments(const char* string, char** argv, uint32_t* count) {
  BRASK_VALIDATE(string, "string");
  BRASK_VALIDATE(argv, "argv");
  BRASK_VALIDATE(count, "count");
  const char* p = string;
  auto skipSpace = [&p] {
    while (*p && isspace(static_cast<unsigned char>(*p))) ++p;
  };
  skipSpace();
  while (*p && *count < SPROCESS_MAX_ARGS) {
    size_t length = 0;
    while (p[length] && !isspace(static_cast<unsigned char>(p[length])) && length < SPROCESS_MAX_WORD - 1) ++length;
    char* word = static_cast<char*>(malloc(length + 1));
    BRASK_VALIDATE(word, "out of memory");
    memcpy(word, p, length);
    word[length] = 0;
    argv[(*count)++] = word;
    p += length;
    skipSpace();
  }
}
