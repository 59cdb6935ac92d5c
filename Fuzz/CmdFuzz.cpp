// libFuzzer harness of the command line parser and its '@' response files. The
// input is a command line, then a zero byte, then the contents of the response
// file "r" in the working folder (so "@r" on the line, or in the file itself,
// reads it). Options of every type and kind are registered, as a program would.
// The harness changes the working folder: give libFuzzer absolute paths.
#include <unistd.h>

#include <cstring>
#include <string>

#include "FuzzOsFiles.h"
#include "SCmd.h"

namespace {

uint32_t s_flags, s_number;
char s_text[64];

int32_t Extra(const char*) { return 1; }
int32_t Error(const CMDERROR*) { return 0; }
int32_t Callback(const CMDPARAMS*, const char* text) { return text && text[0] != '!'; }

void Register() {
  SCmdRegisterOption(CMD_TYPE_FLAG, 1, "nosound", &s_flags, sizeof(s_flags), 0x4, 0x6, nullptr);
  SCmdRegisterOption(CMD_TYPE_FLAG | CMD_DEFAULT_ON, 2, "window", nullptr, 0, 1, 0xFFFFFFFF, Callback);
  SCmdRegisterOption(CMD_TYPE_NUMBER, 3, "width", &s_number, sizeof(s_number), 0, 0, nullptr);
  SCmdRegisterOption(CMD_TYPE_NUMBER | CMD_SIGNED | CMD_CASE_SENSITIVE, 4, "Off", nullptr, 0, 0, 0, Callback);
  SCmdRegisterOption(CMD_TYPE_STRING, 5, "datadir", s_text, sizeof(s_text), 0, 0, nullptr);
  SCmdRegisterOption(CMD_TYPE_STRING, 6, "d", nullptr, 0, 0, 0, Callback);
  SCmdRegisterOption(CMD_TYPE_STRING | CMD_KIND_REQUIRED, 7, nullptr, nullptr, 0, 0, 0, nullptr);
  SCmdRegisterOption(CMD_TYPE_NUMBER | CMD_KIND_OPTIONAL, 8, nullptr, nullptr, 0, 0, 0, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStartOsFiles("CmdFuzz");
  if (chdir(FuzzScratchDir("CmdFuzz").c_str()) != 0) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const uint8_t* zero = static_cast<const uint8_t*>(memchr(data, 0, size));
  std::string line(reinterpret_cast<const char*>(data), zero ? size_t(zero - data) : size);
  size_t rest = zero ? size - (zero - data) - 1 : 0;
  if (!FuzzWriteFile("r", zero ? zero + 1 : data, rest)) return 0;
  Register();
  SCmdParse(line.c_str(), data[0] & 1, Extra, Error);
  char value[32];
  SCmdGetNum(3);
  SCmdGetBool(2);
  SCmdIsGiven(5);
  SCmdGetString(5, value, sizeof(value));
  SCmdGetString(7, value, sizeof(value));
  SCmdDestroy();
  return 0;
}
