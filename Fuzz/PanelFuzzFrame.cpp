// The frame of the panels' libFuzzer harnesses (PanelMessagesFuzz, CommerceMessagesFuzz,
// ServiceMessagesFuzz): the first byte of an input chooses a family (registered by the
// panel libraries' files of that fuzzer, PanelFuzzFamily.h), the rest is its data; the
// families share the recorded message handlers, the body borrowing and the word reader
// kept here. Any crash or sanitizer report is a fault: a malformed message is dropped or
// clamped, a damaged file fails its load.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "Base/CDataStore.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FuzzOsFiles.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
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

std::map<uint32_t, MESSAGE_HANDLER> s_handlers;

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

void PanelFuzzRecordHandlers() {
  static const GAMEUINETDOUBLE net = {
      [](CDataStore*) { return int32_t(1); },
      [](NETMESSAGE id, MESSAGE_HANDLER handler, void*) { s_handlers[uint32_t(id)] = handler; },
      [](NETMESSAGE id) { s_handlers.erase(uint32_t(id)); }};
  GameUINetDoubleSet(&net);
}

MESSAGE_HANDLER PanelFuzzHandler(uint32_t opcode) {
  auto found = s_handlers.find(opcode);
  return found == s_handlers.end() ? nullptr : found->second;
}

bool PanelFuzzDeliver(uint32_t opcode, const uint8_t* body, size_t size) {
  MESSAGE_HANDLER handler = PanelFuzzHandler(opcode);
  if (!handler) return false;
  std::vector<uint8_t> copy(body, body + size);
  CDataStore msg;
  handler(nullptr, NETMESSAGE(opcode), 0, PanelFuzzBorrow(msg, copy.data(), copy.size()));
  return true;
}

CDataStore* PanelFuzzBorrow(CDataStore& msg, const uint8_t* body, size_t size) {
  msg.m_data = const_cast<uint8_t*>(body);
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = uint32_t(size);
  msg.m_read = 0;
  return &msg;
}

uint32_t PanelFuzzWord(const uint8_t* data, size_t size, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4 && at + i < size; ++i) value |= uint32_t(data[at + i]) << (8 * i);
  return value;
}
