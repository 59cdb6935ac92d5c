// libFuzzer harness of the saved variables: the input describes a script value
// (numbers of any bits, strings of any bytes, booleans, functions, nested tables
// with any keys, tables that hold themselves); it is written to the account's
// file, forgotten and loaded back. What comes back must equal it, a table met again
// inside itself being the same table again, except what cannot be written:
// functions read as nil, entries under keys that are neither a number nor a string
// are left out.
// A difference, a file that does not load, a crash or a sanitizer report is a
// fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ClientServices/ClientServices.h"
#include "ConsoleCommand.h"
#include "FrameScript.h"
#include "FuzzOsFiles.h"
#include "SavedVariables.h"

namespace {

// The loaded value b against the written a (tables compared by content).
const char kSame[] =
    "function same(a, b, path)\n"
    "  local ta = type(a)\n"
    "  if ta == 'function' then return b == nil end\n"
    "  if ta ~= 'table' then if a ~= a then return b ~= b end return a == b end\n"
    "  if path[a] then return b == path[a] end\n"
    "  if type(b) ~= 'table' then return false end\n"
    "  path[a] = b\n"
    "  local ok = true\n"
    "  for k, v in pairs(a) do\n"
    "    local tk = type(k)\n"
    "    if (tk == 'number' or tk == 'string') and not same(v, b[k], path) then ok = false end\n"
    "  end\n"
    "  for k in pairs(b) do\n"
    "    local tk = type(k)\n"
    "    if tk ~= 'table' and a[k] == nil then ok = false end\n"
    "  end\n"
    "  path[a] = nil\n"
    "  return ok\n"
    "end\n";

const uint32_t kMaxDepth = 6;
const uint32_t kMaxTables = 40;

struct GEN {
  GEN(const uint8_t* d, size_t n) : data(d), size(n) {}
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  std::string statements;
  uint32_t tables = 0;
  std::vector<uint32_t> open;  // the tables being filled, outermost first

  uint8_t Byte() { return at < size ? data[at++] : 0; }
  double Number() {
    uint8_t bytes[8] = {};
    for (uint8_t& b : bytes) b = Byte();
    double value;
    memcpy(&value, bytes, sizeof(value));
    return value;
  }
  static std::string NumberText(double value) {
    if (std::isnan(value)) return "(0/0)";
    if (std::isinf(value)) return value > 0 ? "(1/0)" : "(-1/0)";
    char text[40];
    snprintf(text, sizeof(text), "(%.17g)", value);
    return text;
  }
  std::string String() {
    uint32_t length = Byte();
    if (length == 255) length = 255u * Byte() + Byte();
    std::string text = "\"";
    for (uint32_t i = 0; i < length && at < size; ++i) {
      char escaped[8];
      snprintf(escaped, sizeof(escaped), "\\%03u", Byte());
      text += escaped;
    }
    return text + "\"";
  }
  // A key that a script can assign: never nil or NaN.
  std::string Key(uint32_t depth) {
    if (Byte() % 4 == 0) {
      double value = Number();
      return NumberText(std::isnan(value) ? 0.0 : value);
    }
    std::string value = Value(depth);
    return value == "nil" || value == "(0/0)" ? "0" : value;
  }
  std::string Value(uint32_t depth) {
    switch (Byte() % 9) {
      case 0: return NumberText(Number());
      case 1: return NumberText(int8_t(Byte()));
      case 2:
      case 3: return String();
      case 4: return Byte() & 1 ? "true" : "false";
      case 5: return "function() end";
      case 6: return open.empty() ? "nil" : "t" + std::to_string(open[Byte() % open.size()]);
      default: return depth < kMaxDepth && tables < kMaxTables ? Table(depth + 1) : "nil";
    }
  }
  std::string Table(uint32_t depth) {
    uint32_t id = tables++;
    std::string name = "t" + std::to_string(id);
    statements += "local " + name + " = {}\n";
    open.push_back(id);
    for (uint32_t n = Byte() % 6; n && at < size; --n) {
      std::string key = Key(depth);
      std::string value = Value(depth);
      statements += name + "[" + key + "] = " + value + "\n";
    }
    open.pop_back();
    return name;
  }
};

void Teardown() {
  SavedVariablesClear();
  FrameScript_Destroy();
  ConsoleCommandDestroy();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStartOsFiles("SavedVariablesFuzz", true);
  ConsoleCommandInitialize();
  FrameScript_Initialize();
  FrameScript_ExecuteText(kSame, "same");
  ClientServices_SetAccountName("Fuzz");
  SavedVariablesRegister("V");
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GEN gen(data, size);
  std::string value = gen.Value(0);
  std::string chunk = gen.statements + "V = " + value + "\nOriginal = V\n";
  if (!FrameScript_ExecuteText(chunk.c_str(), "value")) return 0;
  WriteSavedVariables();
  FrameScript_ClearGlobal("V");
  LoadSavedVariables();
  int same = 0;
  if (!FrameScript_ExecuteText("equal = same(Original, V, {}) and 1 or 0", "compare")) abort();
  if (!FrameScript_GetGlobalInt("equal", &same) || same != 1) abort();
  return 0;
}
