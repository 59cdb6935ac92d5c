// The frame of the panels' libFuzzer harnesses (PanelMessagesFuzz, CommerceMessagesFuzz,
// ServiceMessagesFuzz): the first byte of an input chooses a family (registered by the
// panel libraries' files of that fuzzer, PanelFuzzFamily.h), the rest is its data. Any
// crash or sanitizer report is a fault: a malformed message is dropped or clamped, a
// damaged file fails its load.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FuzzOsFiles.h"
#include "PanelFuzzFamily.h"
#include "ScriptEvents.h"

namespace {

struct FAMILY {
  const char* name;
  PANELFUZZRUN run;
};

std::vector<FAMILY>& Families() {
  static std::vector<FAMILY> s_families;
  return s_families;
}

}  // namespace

bool PanelFuzzRegister(const char* name, PANELFUZZRUN run) {
  std::vector<FAMILY>& families = Families();
  families.push_back({name, run});
  // Name order, so that an input means the same whatever the link order.
  std::sort(families.begin(), families.end(),
            [](const FAMILY& a, const FAMILY& b) { return strcmp(a.name, b.name) < 0; });
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<FAMILY>& families = Families();
  if (size == 0 || families.empty()) return 0;
  families[data[0] % families.size()].run(data + 1, size - 1);
  return 0;
}

void PanelFuzzStartScripts() {
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  FuzzStartOsFiles(PanelFuzzName());
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  // Ends with the program, so that the leak check sees a clean end.
  atexit([] {
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
  });
}
