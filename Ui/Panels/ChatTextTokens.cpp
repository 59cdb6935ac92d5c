#include "ChatTextTokens.h"

#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "SStr.h"

namespace {

// Appends count bytes of from while they fit, keeping out terminated.
void Append(char* out, uint32_t size, uint32_t* used, const char* from, uint32_t count) {
  for (uint32_t i = 0; i < count && *used + 1 < size; ++i) out[(*used)++] = from[i];
  out[*used] = 0;
}

const char* TargetName() {
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  uint64_t target = w.targetGuid ? w.targetGuid() : 0;
  const char* name = target && w.objectName ? w.objectName(target) : nullptr;
  if (!name && target && w.nameOf) name = w.nameOf(target);
  if (name && *name) return name;
  const char* missing = FrameScript_GetText("TARGET_TOKEN_NOT_FOUND", -1, 0);
  return missing ? missing : "";
}

// The slur's dice: a fixed sequence, so the same text slurs alike in tests and runs.
uint32_t s_seed = 0x2545F491u;
float Roll() {
  s_seed = s_seed * 1664525u + 1013904223u;
  return float(s_seed >> 8) / float(1u << 24);
}

// The length of the escape at text ("|c" and its eight digits, "|r", "||", a whole
// "|H...|h...|h" link), 0 for none.
uint32_t EscapeLength(const char* text) {
  if (text[0] != '|' || !text[1]) return 0;
  if (text[1] == 'c') {
    uint32_t n = 2;
    while (n < 10 && text[n]) ++n;
    return n;
  }
  if (text[1] == 'H') {
    // A link and its shown text up to the closing "|h" stay as they are.
    const char* end = SStrStr(text + 2, "|h");
    if (end) end = SStrStr(end + 2, "|h");
    return end ? uint32_t(end - text) + 2 : SStrLen(text);
  }
  return 2;
}

}  // namespace

bool ChatExpandTokens(const char* text, char* out, uint32_t size) {
  if (!size) return false;
  uint32_t used = 0;
  out[0] = 0;
  bool all = true;
  for (const char* p = text; *p; ++p) {
    if (*p == '%' && (p[1] == 't' || p[1] == 'T' || p[1] == 'n' || p[1] == 'N')) {
      const char* name = TargetName();
      Append(out, size, &used, name, SStrLen(name));
      ++p;
      continue;
    }
    if (*p == '%') all = false;
    Append(out, size, &used, p, 1);
  }
  return all;
}

void SlurDrunkText(const char* text, char* out, uint32_t size, float strength) {
  if (!size) return;
  uint32_t used = 0;
  out[0] = 0;
  for (const char* p = text; *p;) {
    if (uint32_t escape = EscapeLength(p)) {
      Append(out, size, &used, p, escape);
      p += escape;
      continue;
    }
    if ((*p == 's' || *p == 'S') && Roll() < strength)
      Append(out, size, &used, *p == 's' ? "sh" : "Sh", 2);
    else
      Append(out, size, &used, p, 1);
    ++p;
  }
  if (Roll() < strength * 0.5f) Append(out, size, &used, " ...hic!", 8);
}
