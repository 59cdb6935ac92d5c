// The global strings the program asked for and the interface does not define: each
// told to the sink once per interpreter, so a text looked up every frame writes one
// line. The keys remembered are bounded; past them one line says the rest go unsaid.
#include "FrameScriptInternal.h"
#include "SMem.h"
#include "SStr.h"

namespace {

const uint32_t kKeysRemembered = 256;

FrameScript_ErrorSink s_missingTextSink = nullptr;
char* s_missingKeys[kKeysRemembered];
uint32_t s_missingCount = 0;
bool s_missingOverflowed = false;

bool AlreadyTold(const char* token) {
  for (uint32_t i = 0; i < s_missingCount; ++i) {
    if (SStrCmp(s_missingKeys[i], token, SSTR_UNBOUNDED) == 0) return true;
  }
  return false;
}

}  // namespace

void FrameScript_SetMissingTextSink(FrameScript_ErrorSink sink) { s_missingTextSink = sink; }

void FrameScriptReportMissingText(const char* token) {
  if (!s_missingTextSink || s_missingOverflowed) return;
  const char* key = token ? token : "";
  if (AlreadyTold(key)) return;
  if (s_missingCount == kKeysRemembered) {
    s_missingOverflowed = true;
    s_missingTextSink("More global strings are not defined; they are not logged");
    return;
  }
  s_missingKeys[s_missingCount++] = SStrDup(key, __FILE__, __LINE__);
  char line[320];
  SStrPrintf(line, sizeof(line), "Global string %s is not defined", key);
  s_missingTextSink(line);
}

void FrameScriptForgetMissingTexts() {
  for (uint32_t i = 0; i < s_missingCount; ++i) SMemFree(s_missingKeys[i], __FILE__, __LINE__, 0);
  s_missingCount = 0;
  s_missingOverflowed = false;
}
