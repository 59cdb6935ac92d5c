// libFuzzer harness of the minimap's name table reader: any bytes as the text of
// md5translate.txt (with the zero the file load appends), then lookups of the keys
// it may have made. A crash or sanitizer report is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstring>

#include "Minimap.h"
#include "SMem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1u << 20) return 0;
  // A copy of its own, so a read past the terminator is caught.
  auto* text = static_cast<char*>(SMemAlloc(uint32_t(size + 1), __FILE__, __LINE__));
  if (size) memcpy(text, data, size);
  text[size] = '\0';
  MinimapParseTranslations(text);
  // Every line's key, as far as a lookup can tell: the value is a bounded string.
  for (const char* line = text; *line;) {
    const char* tab = strchr(line, '\t');
    if (!tab) break;
    char key[260] = {};
    const size_t n = size_t(tab - line) < sizeof(key) - 1 ? size_t(tab - line) : sizeof(key) - 1;
    memcpy(key, line, n);
    if (const char* value = MinimapTranslate(key)) {
      volatile size_t length = strlen(value);
      (void)length;
    }
    line = tab + 1;
  }
  MinimapLeaveWorld();
  SMemFree(text, __FILE__, __LINE__);
  return 0;
}
