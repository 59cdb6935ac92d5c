// libFuzzer harness of the registry file: every input is a registry.txt in the
// per-user folder. The names of its first lines are looked up as strings, numbers
// and binary data, one is stored anew and must read back as stored, others are
// deleted. A damaged file must never end the program.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "FuzzTemp.h"
#include "SReg.h"

namespace {

std::string s_file;

struct NAME {
  std::string key, value;
};

std::vector<NAME> NamesOf(const uint8_t* data, size_t size) {
  std::vector<NAME> names;
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  while (at < text.size() && names.size() < 8) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    size_t eq = line.find('='), colon = line.rfind(':', eq);
    if (eq == std::string::npos || colon == std::string::npos || colon == 0 || colon + 1 >= eq) continue;
    NAME n{line.substr(0, colon), line.substr(colon + 1, eq - colon - 1)};
    for (char& c : n.key)
      if (c == ':') c = '\\';
    if (n.key.find('\0') != std::string::npos || n.value.find('\0') != std::string::npos) continue;
    names.push_back(n);
  }
  names.push_back({"Kelvoran\\Client", "SendErrorLogs"});
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string home = FuzzScratchDir("RegFuzz");
  setenv("HOME", home.c_str(), 1);
  mkdir((home + "/.quillmar").c_str(), 0755);
  s_file = home + "/.quillmar/registry.txt";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384 || !FuzzWriteFile(s_file, data, size)) return 0;
  std::vector<NAME> names = NamesOf(data, size);
  char text[256];
  uint8_t bytes[256];
  for (const NAME& n : names) {
    int32_t number = 0;
    uint32_t got = 0;
    SRegLoadString(n.key.c_str(), n.value.c_str(), 0, text, sizeof(text));
    SRegLoadValue(n.key.c_str(), n.value.c_str(), 0, &number);
    SRegLoadData(n.key.c_str(), n.value.c_str(), 0, bytes, sizeof(bytes), &got);
  }
  const NAME& first = names.front();
  if (SRegSaveString(first.key.c_str(), first.value.c_str(), 0, "stored value")) {
    if (!SRegLoadString(first.key.c_str(), first.value.c_str(), 0, text, sizeof(text)) ||
        strcmp(text, "stored value") != 0)
      __builtin_trap();
  }
  SRegSaveData(names.back().key.c_str(), "Blob", 0, data, uint32_t(size < 64 ? size : 64));
  if (names.size() > 2) SRegDeleteValue(names[1].key.c_str(), names[1].value.c_str());
  if (names.size() > 3) SRegDeleteKey(names[2].key.c_str());
  SRegDestroy();
  return 0;
}
