#include "SavedVariables.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "BTPLHash.h"
#include "ClientServices/ClientServices.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "SMem.h"
#include "SStr.h"

namespace {

struct SAVEDVARIABLE : TSHashObject<SAVEDVARIABLE, HASHKEY_STR> {};

// Bucket by the case-insensitive hash, names compared exactly; the table's list
// of all entries keeps the registration order the file is written in.
TSHashTable<SAVEDVARIABLE, HASHKEY_STR> s_registry;

const char kFileName[] = "SavedVariables.lua";
const uint32_t kMaxIndent = 127;
// Deeper tables are written as nil: the writer recurses once per level.
const uint32_t kMaxDepth = 200;
// A larger file is not the client's own and is not run.
const uint64_t kMaxFileBytes = 64u << 20;

// Buffered output; a failed write stops all later ones.
struct WRITER {
  HOSFILE file;
  bool failed = false;
  uint32_t used = 0;
  char buffer[4096];
  // The tables being written, outermost first: one met again is a cycle.
  const void* path[kMaxDepth + 1];

  explicit WRITER(HOSFILE f) : file(f) {}
  ~WRITER() { Flush(); }
  void Flush() {
    if (used && !failed) {
      uint32_t written = 0;
      failed = !OsWriteFile(file, buffer, used, &written) || written != used;
    }
    used = 0;
  }
  void Put(const char* text, uint32_t length) {
    while (length) {
      if (used == sizeof(buffer)) Flush();
      uint32_t n = sizeof(buffer) - used < length ? sizeof(buffer) - used : length;
      memcpy(buffer + used, text, n);
      used += n;
      text += n;
      length -= n;
    }
  }
  void Put(const char* text) { Put(text, SStrLen(text)); }
  void Tabs(uint32_t count) {
    if (count > kMaxIndent) count = kMaxIndent;
    while (count--) Put("\t", 1);
  }
};

bool OnPath(const WRITER& w, uint32_t depth, const void* table) {
  for (uint32_t i = 1; i < depth; ++i)
    if (w.path[i] == table) return true;
  return false;
}

// The shortest form that reads back as the same number; infinities and NaN as
// the expressions that make them.
void PutNumber(WRITER& w, double value) {
  if (std::isnan(value)) return w.Put("0/0");
  if (std::isinf(value)) return w.Put(value > 0 ? "1/0" : "-1/0");
  char text[40];
  for (int digits = 15; digits <= 17; ++digits) {
    SStrPrintf(text, sizeof(text), "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  w.Put(text);
}

// Quoted; the quote, the backslash and the line ends escaped, zero bytes as \000.
void PutString(WRITER& w, const char* text, uint32_t length) {
  w.Put("\"", 1);
  uint32_t run = 0;
  for (uint32_t i = 0; i < length; ++i) {
    char c = text[i];
    const char* escape = c == '"' ? "\\\"" : c == '\\' ? "\\\\" : c == '\n' ? "\\\n" : c == '\r' ? "\\r" : nullptr;
    if (!escape && c) continue;
    w.Put(text + run, i - run);
    if (escape)
      w.Put(escape);
    else
      w.Put("\\000", 4);
    run = i + 1;
  }
  w.Put(text + run, length - run);
  w.Put("\"", 1);
}

bool KeyWritable(const WRITER& w, lua_State* L, int index, uint32_t depth) {
  switch (FrameScriptApi_Type(L, index)) {
    case FRAMESCRIPT_TYPE_NUMBER: return !std::isnan(FrameScriptApi_ToNumber(L, index));
    case FRAMESCRIPT_TYPE_STRING: return true;
    case FRAMESCRIPT_TYPE_TABLE: return depth <= kMaxDepth && !OnPath(w, depth, FrameScriptApi_ToPointer(L, index));
    default: return false;
  }
}

void Serialize(WRITER& w, lua_State* L, int index, uint32_t depth);

void SerializeTable(WRITER& w, lua_State* L, int index, uint32_t depth) {
  const void* table = FrameScriptApi_ToPointer(L, index);
  if (depth > kMaxDepth || OnPath(w, depth, table) || !FrameScriptApi_CheckStack(L, 4)) return w.Put("nil");
  w.path[depth] = table;
  // The index must survive the pushes below.
  if (index < 0) index = FrameScriptApi_GetTop(L) + index + 1;
  w.Put("{\n");
  FrameScriptApi_PushNil(L);
  while (FrameScriptApi_Next(L, index)) {
    if (KeyWritable(w, L, -2, depth + 1)) {
      w.Tabs(depth);
      w.Put("[");
      Serialize(w, L, -2, depth + 1);
      w.Put("] = ");
      Serialize(w, L, -1, depth + 1);
      w.Put(",\n");
    }
    FrameScriptApi_Pop(L, 1);
  }
  w.path[depth] = nullptr;
  w.Tabs(depth - 1);
  w.Put("}");
}

void Serialize(WRITER& w, lua_State* L, int index, uint32_t depth) {
  switch (FrameScriptApi_Type(L, index)) {
    case FRAMESCRIPT_TYPE_NUMBER: return PutNumber(w, FrameScriptApi_ToNumber(L, index));
    case FRAMESCRIPT_TYPE_BOOLEAN: return w.Put(FrameScriptApi_ToBoolean(L, index) ? "true" : "false");
    case FRAMESCRIPT_TYPE_STRING: {
      uint32_t length = 0;
      const char* text = FrameScriptApi_ToLString(L, index, &length);
      return PutString(w, text, length);
    }
    case FRAMESCRIPT_TYPE_TABLE: return SerializeTable(w, L, index, depth);
    // A function has no name of its own outside a call: like the rest, nil.
    default: return w.Put("nil");
  }
}

bool IsKeyword(const char* name) {
  static const char* const kKeywords[] = {"and", "break",    "do",     "else", "elseif", "end",   "false",
                                          "for", "function", "if",     "in",   "local",  "nil",   "not",
                                          "or",  "repeat",   "return", "then", "true",   "until", "while"};
  for (const char* keyword : kKeywords)
    if (!SStrCmp(name, keyword, SSTR_UNBOUNDED)) return true;
  return false;
}

// Only a plain name can stand on the left of "=": any other would make the whole
// file fail to load.
bool IsPlainName(const char* name) {
  if (!name || !*name || (*name >= '0' && *name <= '9')) return false;
  for (const char* p = name; *p; ++p) {
    char c = *p;
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return !IsKeyword(name);
}

}  // namespace

void SavedVariablesRegister(const char* name) {
  if (!name || s_registry.Ptr(name)) return;
  s_registry.New(name);
}

void SavedVariablesClear() { s_registry.Clear(); }

int32_t GetSavedVariablesPath(char* buffer, uint32_t size) {
  const char* account = ClientServices_GetAccountName();
  // The account name becomes a folder: one that is not a plain name could lead
  // anywhere.
  if (!OsPathIsBareFileName(account)) return 0;
  char folder[260];
  SStrPrintf(folder, sizeof(folder), "KTF\\Account\\%s", account);
  OsCreateDirectory(folder, true);
  SStrPrintf(buffer, size, "%s\\%s", folder, kFileName);
  return 1;
}

void LoadSavedVariables() {
  char path[260];
  if (!GetSavedVariablesPath(path, sizeof(path))) return;
  HOSFILE file = OsCreateFile(path, OS_GENERIC_READ, 0, OS_OPEN_EXISTING, 0);
  if (!file) return;
  uint64_t size = OsGetFileSize(file);
  if (size == 0 || size > kMaxFileBytes) return OsCloseFile(file);
  char* text = static_cast<char*>(SMemAlloc(uint32_t(size), __FILE__, __LINE__, 0));
  uint32_t total = 0;
  uint32_t read = 0;
  while (total < size && OsReadFile(file, text + total, uint32_t(size) - total, &read) && read) total += read;
  OsCloseFile(file);
  if (total == size) FrameScript_ExecuteBuffer(text, total, path);
  SMemFree(text, __FILE__, __LINE__, 0);
}

void WriteSavedVariables() {
  char path[260];
  if (!GetSavedVariablesPath(path, sizeof(path))) return;
  HOSFILE file = OsCreateFile(path, OS_GENERIC_WRITE, 0, OS_CREATE_ALWAYS, 0);
  if (!file) return;
  lua_State* L = FrameScript_GetContext();
  {
    WRITER w(file);
    for (SAVEDVARIABLE* v = s_registry.Head(); v && L; v = s_registry.Next(v)) {
      const char* name = v->m_key.GetString();
      if (!IsPlainName(name)) continue;
      FrameScriptApi_PushGlobal(L, name);
      if (FrameScriptApi_Type(L, -1) != FRAMESCRIPT_TYPE_NIL) {
        w.Put("\n");
        w.Put(name);
        w.Put(" = ");
        Serialize(w, L, -1, 1);
      }
      FrameScriptApi_Pop(L, 1);
    }
    w.Put("\n");
  }
  OsCloseFile(file);
}

void SerializeSavedVariable(HOSFILE file, lua_State* L, int index, uint32_t depth) {
  WRITER w(file);
  Serialize(w, L, index, depth ? depth : 1);
}
