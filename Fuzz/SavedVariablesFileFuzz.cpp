// libFuzzer harness of the account's saved-variable file: the input, any bytes, is
// the SavedVariables.lua found at load. It is run as the load runs it, under the
// interface's kind of limits; the registered globals it leaves are written back,
// forgotten and loaded again from the written file. The written file must load
// without a script error and stay within the size the loader takes. What comes
// back must hold nothing the values did not: each number, string and boolean of a
// table that came back equal (-0 and NaN included), no entry that was not there,
// one table where there was one and never one for two. (A table met again inside
// itself, or too deep, may come back as nil.) A crash or a sanitizer report is a
// fault too.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "ClientServices/ClientServices.h"
#include "ConsoleCommand.h"
#include "FrameScript.h"
#include "FuzzOsFiles.h"
#include "Os/OsFile.h"
#include "SavedVariables.h"

namespace {

const char* const kNames[] = {"V", "W", "X"};

// The check of what came back against the values the input left, made before the
// input runs from what it uses, and kept under a name the input cannot know;
// it raises an error naming the first difference.
const char kCheck[] =
    "local next, type, error, tostring, getglobal = next, type, error, tostring, getglobal\n"
    "local function leaf(x) local t = type(x) return t == 'number' or t == 'string' or t == 'boolean' end\n"
    "local function equal(x, y)\n"
    "  if x ~= x then return y ~= y end\n"
    "  return x == y and (x ~= 0 or 1/x == 1/y)\n"
    "end\n"
    "local function check(a, b, where, back, from)\n"
    "  if type(a) ~= 'table' then error(where .. ': a table came back for a ' .. type(a)) end\n"
    "  if back[b] then\n"
    "    if back[b] ~= a then error(where .. ': two tables came back as one') end\n"
    "    return\n"
    "  end\n"
    "  if from[a] then error(where .. ': one table came back as two') end\n"
    "  back[b], from[a] = a, b\n"
    "  local fields = {}\n"
    "  for k, v in next, a do fields[k] = v end\n"
    "  for k, v in next, b do\n"
    "    if type(k) ~= 'table' then\n"
    "      local was = fields[k]\n"
    "      if type(v) == 'table' then check(was, v, where .. '.' .. tostring(k), back, from)\n"
    "      elseif not equal(was, v) then error(where .. '.' .. tostring(k) .. ': came back different') end\n"
    "    end\n"
    "  end\n"
    "  for k, v in next, a do\n"
    "    local tk = type(k)\n"
    "    if leaf(v) and (tk == 'number' or tk == 'string') and not equal(v, b[k]) then\n"
    "      error(where .. '.' .. tostring(k) .. ': lost')\n"
    "    end\n"
    "  end\n"
    "end\n"
    "CHECK = function(kept)\n"
    "  local back, from = {}, {}\n"
    "  for i, name in next, {'V', 'W', 'X'} do\n"
    "    local a, b = kept[i], getglobal(name)\n"
    "    if type(a) == 'table' then check(a, b, name, back, from)\n"
    "    elseif leaf(a) then if not equal(a, b) then error(name .. ': came back different') end\n"
    "    elseif b ~= nil then error(name .. ': came back from nothing') end\n"
    "  end\n"
    "end\n";

// Globals of the harness, named apart from anything an input may assign.
std::string s_check;
std::string s_kept;

std::string s_home;
std::vector<std::string> s_errors;

void Sink(const char* message) { s_errors.push_back(message); }

void WriteAccountFile(const uint8_t* data, size_t size) {
  char path[260];
  if (!GetSavedVariablesPath(path, sizeof(path))) abort();
  HOSFILE file = OsCreateFile(path, OS_GENERIC_WRITE, 0, OS_CREATE_ALWAYS, 0);
  if (!file) abort();
  uint32_t written = 0;
  if (size && (!OsWriteFile(file, data, uint32_t(size), &written) || written != size)) abort();
  OsCloseFile(file);
}

bool Reported(const char* text) {
  for (const std::string& e : s_errors)
    if (e.find(text) != std::string::npos) return true;
  return false;
}

void Teardown() {
  SavedVariablesClear();
  FrameScript_Destroy();
  ConsoleCommandDestroy();
  std::error_code ec;
  std::filesystem::remove_all(s_home.substr(0, s_home.find("/.quillmar")), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  s_home = FuzzStartOsFiles("SavedVariablesFileFuzz", true);
  ConsoleCommandInitialize();
  FrameScript_Initialize();
  FrameScript_SetErrorSink(Sink);
  ClientServices_SetAccountName("Fuzz");
  for (const char* name : kNames) SavedVariablesRegister(name);
  char suffix[40];
  snprintf(suffix, sizeof(suffix), "%08x%08x", unsigned(getpid()), unsigned(time(nullptr)));
  s_check = std::string("Check") + suffix;
  s_kept = std::string("Kept") + suffix;
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input meets the interpreter as a load does: fresh.
  FrameScript_Reset();
  std::string check = kCheck;
  check.replace(check.find("CHECK"), 5, s_check);
  if (!FrameScript_ExecuteText(check.c_str(), "check")) abort();
  FrameScript_SetInstructionLimit(200000);
  FrameScript_SetMemoryLimit(FrameScript_GetMemoryInUse() + (64u << 20));
  WriteAccountFile(data, size);
  LoadSavedVariables();
  FrameScript_SetInstructionLimit(0);
  FrameScript_SetMemoryLimit(0);
  if (!FrameScript_ExecuteText((s_kept + " = {V, W, X}").c_str(), "keep")) abort();

  s_errors.clear();
  WriteSavedVariables();
  bool partial = Reported("is not saved");
  std::error_code ec;
  const std::string written = s_home + "/KTF/Account/Fuzz/SavedVariables.lua";
  if (std::filesystem::file_size(written, ec) > (64u << 20)) abort();
  for (const char* name : kNames) FrameScript_ClearGlobal(name);
  s_errors.clear();
  LoadSavedVariables();
  if (!s_errors.empty()) {
    fprintf(stderr, "the written file did not load: %s\n", s_errors[0].c_str());
    abort();
  }
  if (!partial) {
    FrameScript_ExecuteText((s_check + "(" + s_kept + ")").c_str(), "compare");
    if (!s_errors.empty()) {
      fprintf(stderr, "%s\n", s_errors[0].c_str());
      abort();
    }
  }
  return 0;
}
