// libFuzzer harness of the console scripts and the settings file. The input is up
// to three files separated by zero bytes: KTF\fuzz.ktf, KTF\Config.ktf and
// KTF\b.ktf. The console starts as the client starts it (registered variables,
// the settings file run), runs "fuzz" and its first line typed, then saves the
// settings. The saved file, run by a fresh start and saved again, must come out
// the same: whatever a script did, the settings file reads back as written. (A
// line longer than a script line is written whole with a warning and cut when
// read, so files holding one are left out of that check.)
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleScript.h"
#include "ConsoleVar.h"
#include "FuzzOsFiles.h"

namespace {

std::string s_ktf;

void Quiet(const char*, uint32_t) {}

bool RefuseBang(CVar*, const char*, const char* value, uintptr_t) { return value[0] != '!'; }

void Start() {
  ConsoleCommandInitialize();
  CVar_Register("gxResolution", "resolution", CVAR_FLAG_SAVE, "640x480", nullptr, 0, false, 0);
  CVar_Register("gxWindow", "window", CVAR_FLAG_SAVE | CVAR_FLAG_LATCH, "1", nullptr, 0, false, 0);
  CVar_Register("realmName", "realm", CVAR_FLAG_SAVE, "", RefuseBang, 0, false, 0);
  CVar_Initialize("Config.ktf");
}

void Stop() {
  CVar_Destroy();
  ConsoleCommandDestroy();
}

std::string Saved() {
  std::ifstream in(s_ktf + "/Config.ktf", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool LinesFit(const std::string& text) {
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    if (end - start > MAX_SCRIPT_LINE) return false;
  return text.size() - start <= MAX_SCRIPT_LINE;
}

void Write(const char* name, const std::string& text) { std::ofstream(s_ktf + "/" + name, std::ios::binary) << text; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  s_ktf = FuzzStartOsFiles("ConsoleFuzz", true) + "/KTF";
  std::filesystem::create_directories(s_ktf);
  ConsoleSetWriteHandler(Quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  std::string parts[3];
  std::string all(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  for (std::string& part : parts) {
    size_t end = all.find('\0', at);
    if (end == std::string::npos) end = all.size();
    part = at < all.size() ? all.substr(at, end - at) : "";
    at = end + 1;
  }
  Write("fuzz.ktf", parts[0]);
  Write("Config.ktf", parts[1]);
  Write("b.ktf", parts[2]);
  Start();
  ConsoleCommandExecute("run fuzz", false);
  ConsoleCommandExecute(parts[0].substr(0, parts[0].find('\n')).c_str(), true);
  Stop();
  std::string first = Saved();
  Start();
  Stop();
  if (Saved() != first && LinesFit(first)) __builtin_trap();
  return 0;
}
