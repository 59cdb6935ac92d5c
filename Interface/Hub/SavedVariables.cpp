#include "SavedVariables.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "BTPLArray.h"
#include "BTPLHash.h"
#include "ClientServices/ClientServices.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "Os/OsFile.h"
#include "SMem.h"
#include "SStr.h"

namespace {

struct SAVEDVARIABLE : TSHashObject<SAVEDVARIABLE, HASHKEY_STR> {};

// Bucket by the case-insensitive hash, names compared exactly; the table's list
// of all entries keeps the registration order the file is written in.
TSHashTable<SAVEDVARIABLE, HASHKEY_STR> s_registry;

const char kFileName[] = "SavedVariables.lua";
// Appended to the name of a file that was not loaded, where it is moved so that
// the exit save does not replace what it holds: too large to load, or failed to
// read or run.
const char kLargeSuffix[] = ".large";
const char kBadSuffix[] = ".bad";
const uint32_t kMaxIndent = 127;
// A variable whose tables nest deeper is not saved: the writer recurses once per
// level, and the script reader refuses a chunk whose constructors nest about 200
// deep, which would lose the whole file; the margin leaves the reader's own levels
// room.
const uint32_t kMaxDepth = 150;
// A larger file is not the client's own and is not run; the writer leaves out a
// variable that would take the file past it.
const uint64_t kMaxFileBytes = 64u << 20;

// A file not loaded that could not be moved aside: it is not written over at unload.
bool s_keepFile = false;

// What the writer knows of one table: how often the saved values reach it (one
// reached twice is written once, as an entry of the shared list, and named by its
// slot wherever it is reached), and where its walk stands.
struct TABLEMARK {
  const void* table;
  uint32_t arrivals;
  uint32_t slot;         // in the shared list once given one, else 0
  uint32_t walkedDepth;  // the least depth its entries were counted from, 0 before
  bool busy;             // being walked; with a slot, its constructor is still open
  bool written;
};

// The marks by table address, open addressing over a power-of-two array.
class MARKS {
public:
  TABLEMARK* Find(const void* table) {
    if (!m_used) return nullptr;
    for (uint32_t i = Hash(table);; i = (i + 1) & (m_slots.Count() - 1)) {
      TABLEMARK& mark = m_slots[i];
      if (mark.table == table) return &mark;
      if (!mark.table) return nullptr;
    }
  }
  // Pointers from Find stay valid only until the next Add.
  TABLEMARK* Add(const void* table) {
    if (TABLEMARK* mark = Find(table)) return mark;
    if (2 * (m_used + 1) > m_slots.Count()) Grow();
    uint32_t i = Hash(table);
    while (m_slots[i].table) i = (i + 1) & (m_slots.Count() - 1);
    ++m_used;
    m_slots[i] = TABLEMARK{table, 0, 0, 0, false, false};
    return &m_slots[i];
  }

private:
  uint32_t Hash(const void* table) const {
    uint64_t v = reinterpret_cast<uintptr_t>(table) >> 4;
    return uint32_t((v * 0x9E3779B97F4A7C15ull) >> 32) & (m_slots.Count() - 1);
  }
  void Grow() {
    TSFixedArray<TABLEMARK> old;
    old.SetCount(m_slots.Count());
    for (uint32_t i = 0; i < old.Count(); ++i) old[i] = m_slots[i];
    uint32_t count = m_slots.Count() ? 2 * m_slots.Count() : 256;
    m_slots.SetCount(count);
    for (uint32_t i = 0; i < count; ++i) m_slots[i] = TABLEMARK{};
    for (uint32_t i = 0; i < old.Count(); ++i) {
      if (!old[i].table) continue;
      uint32_t at = Hash(old[i].table);
      while (m_slots[at].table) at = (at + 1) & (count - 1);
      m_slots[at] = old[i];
    }
  }
  TSFixedArray<TABLEMARK> m_slots;
  uint32_t m_used = 0;
};

// Room for used + length bytes in an array that doubles as it grows; false when that
// would pass the file's limit.
bool Reserve(TSFixedArray<char>& array, uint32_t used, uint32_t length) {
  if (uint64_t(used) + length > kMaxFileBytes) return false;
  if (used + length > array.Count()) {
    uint64_t want = array.Count() ? 2ull * array.Count() : 4096;
    while (want < used + length) want *= 2;
    array.SetCount(uint32_t(want < kMaxFileBytes ? want : kMaxFileBytes));
  }
  return true;
}

// One variable's text is gathered here and reaches the file whole, or, when it
// would take the file past its limit or its tables nest too deep, not at all.
struct WRITER {
  HOSFILE file;
  bool failed = false;
  bool overflow = false;
  bool tooDeep = false;
  uint64_t fileBytes = 0;
  TSFixedArray<char> text;
  uint32_t used = 0;
  // The table being written as an expression (its root, a "[key]" a level), and
  // the assignments that follow the variable: entries that name a table whose
  // constructor is still open (a cycle), each as path[key] = value.
  TSFixedArray<char> path;
  uint32_t pathUsed = 0;
  TSFixedArray<char> tail;
  uint32_t tailUsed = 0;
  MARKS marks;
  // The shared list: its local's name, whether the file declares it yet, the
  // slots given so far, and the tables given one by the variable being written.
  char sharedName[32];
  bool declared = false;
  uint32_t slots = 0;
  TSFixedArray<const void*> placed;
  uint32_t placedCount = 0;

  explicit WRITER(HOSFILE f) : file(f) {}

  void Put(const char* bytes, uint32_t length) {
    if (overflow) return;
    if (fileBytes + used + length > kMaxFileBytes || !Reserve(text, used, length)) {
      overflow = true;
      return;
    }
    memcpy(text.Ptr() + used, bytes, length);
    used += length;
  }
  void SetRoot(const char* root) {
    pathUsed = 0;
    uint32_t length = SStrLen(root);
    if (!Reserve(path, 0, length)) return void(overflow = true);
    memcpy(path.Ptr(), root, length);
    pathUsed = length;
  }
  // Adds the key written from keyAt on to the path; returns the path's length before.
  uint32_t PushKey(uint32_t keyAt) {
    uint32_t before = pathUsed;
    if (overflow) return before;
    uint32_t length = used - keyAt;
    if (!Reserve(path, pathUsed, length)) return overflow = true, before;
    memcpy(path.Ptr() + pathUsed, text.Ptr() + keyAt, length);
    pathUsed += length;
    return before;
  }
  // Moves the entry written from start on to the tail at tailAt, as an assignment
  // to the path's table: ahead of those its own value added, which name its parts.
  void Defer(uint32_t start, uint32_t tailAt) {
    if (overflow) return;
    uint32_t entry = used - start;
    uint32_t length = 1 + pathUsed + entry;
    if (!Reserve(tail, tailUsed, length)) return void(overflow = true);
    char* at = tail.Ptr() + tailAt;
    memmove(at + length, at, tailUsed - tailAt);
    at[0] = '\n';
    memcpy(at + 1, path.Ptr(), pathUsed);
    memcpy(at + 1 + pathUsed, text.Ptr() + start, entry);
    tailUsed += length;
    used = start;
  }
  void PutTail() {
    if (tailUsed) Put(tail.Ptr(), tailUsed);
    tailUsed = 0;
  }
  void Put(const char* bytes) { Put(bytes, SStrLen(bytes)); }
  void Tabs(uint32_t count) {
    if (count > kMaxIndent) count = kMaxIndent;
    while (count--) Put("\t", 1);
  }
  // Writes the gathered text; false when it did not fit, which also takes back the
  // shared slots it gave.
  bool Commit() {
    bool fits = !overflow && !tooDeep;
    if (fits && used && !failed) {
      uint32_t written = 0;
      failed = !OsWriteFile(file, text.Ptr(), used, &written) || written != used;
      fileBytes += used;
    } else if (!fits) {
      for (uint32_t i = 0; i < placedCount; ++i) {
        TABLEMARK* mark = marks.Find(placed[i]);
        mark->slot = 0;
        mark->written = false;
        --slots;
      }
      if (!slots) declared = false;
    }
    used = 0;
    tailUsed = 0;
    overflow = false;
    tooDeep = false;
    placedCount = 0;
    return fits;
  }
  void Placed(const void* table) {
    if (placedCount == placed.Count()) placed.SetCount(placed.Count() ? 2 * placed.Count() : 16);
    placed[placedCount++] = table;
  }
};

bool IsKeyType(FRAMESCRIPTTYPE type) {
  return type == FRAMESCRIPT_TYPE_NUMBER || type == FRAMESCRIPT_TYPE_STRING || type == FRAMESCRIPT_TYPE_TABLE;
}

int Absolute(lua_State* L, int index) { return index < 0 ? FrameScriptApi_GetTop(L) + index + 1 : index; }

// The first pass: how often each table is reached, its entries walked once from
// the least depth it is met at (so that its whole reach within the limit is known).
// A table key counts as shared: an entry assigned after a constructor names the
// keys on its way by their text, which for a table must be its slot.
void Count(WRITER& w, lua_State* L, int index, uint32_t depth) {
  if (FrameScriptApi_Type(L, index) != FRAMESCRIPT_TYPE_TABLE) return;
  TABLEMARK* mark = w.marks.Add(FrameScriptApi_ToPointer(L, index));
  ++mark->arrivals;
  if ((mark->walkedDepth && mark->walkedDepth <= depth) || depth > kMaxDepth || !FrameScriptApi_CheckStack(L, 4))
    return;
  mark->walkedDepth = depth;
  index = Absolute(L, index);
  FrameScriptApi_PushNil(L);
  while (FrameScriptApi_Next(L, index)) {
    if (IsKeyType(FrameScriptApi_Type(L, -2))) {
      Count(w, L, -2, depth + 1);
      if (FrameScriptApi_Type(L, -2) == FRAMESCRIPT_TYPE_TABLE)
        ++w.marks.Find(FrameScriptApi_ToPointer(L, -2))->arrivals;
      Count(w, L, -1, depth + 1);
    }
    FrameScriptApi_Pop(L, 1);
  }
}

// The shortest form that reads back as the same number. The script compiler keeps
// one constant for 0 and -0, so -0 is made at run time from a string, and the
// infinities are literals too large for a double rather than divisions by a zero
// that may be that merged constant; no form needs a global.
void PutNumber(WRITER& w, double value) {
  if (std::isnan(value)) return w.Put("0/0");
  if (std::isinf(value)) return w.Put(value > 0 ? "1e999" : "-1e999");
  if (value == 0 && std::signbit(value)) return w.Put("-\"0\"");
  // One format per precision: the program's formatter may run in positional mode,
  // which takes no '*' precision.
  static const char* const kFormats[] = {"%.15g", "%.16g", "%.17g"};
  char text[40];
  for (const char* format : kFormats) {
    SStrPrintf(text, sizeof(text), format, value);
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

void SlotText(WRITER& w, uint32_t slot, char* text, uint32_t size) {
  SStrPrintf(text, size, "%s[%u]", w.sharedName, slot);
}

void PutSlot(WRITER& w, uint32_t slot) {
  char text[48];
  SlotText(w, slot, text, sizeof(text));
  w.Put(text);
}

bool Shared(const TABLEMARK* mark) { return mark->arrivals > 1; }

// A table with a slot whose constructor is still being written: an entry naming it
// (a cycle) is assigned after the constructor.
bool Unfinished(WRITER& w, lua_State* L, int index) {
  if (FrameScriptApi_Type(L, index) != FRAMESCRIPT_TYPE_TABLE) return false;
  const TABLEMARK* mark = w.marks.Find(FrameScriptApi_ToPointer(L, index));
  return mark && mark->slot && mark->busy;
}

// Whether the table at index is written in place where it is reached (not nil
// and not a shared slot's name).
bool WrittenInPlace(WRITER& w, lua_State* L, int index, uint32_t depth) {
  const TABLEMARK* mark = w.marks.Find(FrameScriptApi_ToPointer(L, index));
  return mark && !Shared(mark) && !mark->written && !mark->busy && depth <= kMaxDepth;
}

void Place(WRITER& w, lua_State* L, int index, uint32_t depth);

// The second pass, before a variable's own line: every shared table its value
// reaches that has no slot yet gets one, innermost first, so that each is complete
// before a table that names it.
void PlaceWithin(WRITER& w, lua_State* L, int index, uint32_t depth) {
  if (FrameScriptApi_Type(L, index) != FRAMESCRIPT_TYPE_TABLE || w.overflow) return;
  TABLEMARK* mark = w.marks.Find(FrameScriptApi_ToPointer(L, index));
  if (!mark || mark->busy || mark->written || depth > kMaxDepth || !FrameScriptApi_CheckStack(L, 4)) return;
  if (Shared(mark)) return Place(w, L, index, depth);
  mark->busy = true;
  index = Absolute(L, index);
  FrameScriptApi_PushNil(L);
  while (FrameScriptApi_Next(L, index)) {
    if (IsKeyType(FrameScriptApi_Type(L, -2))) {
      PlaceWithin(w, L, -2, depth + 1);
      PlaceWithin(w, L, -1, depth + 1);
    }
    FrameScriptApi_Pop(L, 1);
  }
  w.marks.Find(FrameScriptApi_ToPointer(L, index))->busy = false;
}

void PutTable(WRITER& w, lua_State* L, int index, uint32_t depth, uint32_t indent);

// A table that is reached more than once: its slot's line. The slot is given first,
// so that the entries of a cycle back to it can name it once it is complete.
void Place(WRITER& w, lua_State* L, int index, uint32_t depth) {
  const void* table = FrameScriptApi_ToPointer(L, index);
  TABLEMARK* mark = w.marks.Find(table);
  mark->busy = true;
  uint32_t slot = ++w.slots;
  mark->slot = slot;
  w.Placed(table);
  index = Absolute(L, index);
  FrameScriptApi_PushNil(L);
  while (FrameScriptApi_Next(L, index)) {
    if (IsKeyType(FrameScriptApi_Type(L, -2))) {
      PlaceWithin(w, L, -2, depth + 1);
      PlaceWithin(w, L, -1, depth + 1);
    }
    FrameScriptApi_Pop(L, 1);
  }
  if (!w.declared) {
    w.Put("\nlocal ");
    w.Put(w.sharedName);
    w.Put(" = {}");
    w.declared = true;
  }
  char root[48];
  SlotText(w, slot, root, sizeof(root));
  w.Put("\n");
  w.Put(root);
  w.Put(" = ");
  w.SetRoot(root);
  PutTable(w, L, index, depth, 1);
  mark = w.marks.Find(table);
  mark->busy = false;
  mark->written = true;
}

bool KeyWritable(WRITER& w, lua_State* L, int index, uint32_t depth) {
  switch (FrameScriptApi_Type(L, index)) {
    case FRAMESCRIPT_TYPE_NUMBER: return !std::isnan(FrameScriptApi_ToNumber(L, index));
    case FRAMESCRIPT_TYPE_STRING: return true;
    case FRAMESCRIPT_TYPE_TABLE: {
      const TABLEMARK* mark = w.marks.Find(FrameScriptApi_ToPointer(L, index));
      if ((mark && mark->slot) || WrittenInPlace(w, L, index, depth)) return true;
      // Only a key past the depth limit has no slot.
      w.tooDeep = true;
      return false;
    }
    default: return false;
  }
}

void PutValue(WRITER& w, lua_State* L, int index, uint32_t depth, uint32_t indent) {
  switch (FrameScriptApi_Type(L, index)) {
    case FRAMESCRIPT_TYPE_NUMBER: return PutNumber(w, FrameScriptApi_ToNumber(L, index));
    case FRAMESCRIPT_TYPE_BOOLEAN: return w.Put(FrameScriptApi_ToBoolean(L, index) ? "true" : "false");
    case FRAMESCRIPT_TYPE_STRING: {
      uint32_t length = 0;
      const char* text = FrameScriptApi_ToLString(L, index, &length);
      return PutString(w, text, length);
    }
    case FRAMESCRIPT_TYPE_TABLE: {
      const TABLEMARK* mark = w.marks.Find(FrameScriptApi_ToPointer(L, index));
      if (mark && mark->slot) return PutSlot(w, mark->slot);
      // Neither named by a slot nor written here: past the depth limit (a cycle has
      // a slot, and Count rules out a table written twice).
      if (!WrittenInPlace(w, L, index, depth) || !FrameScriptApi_CheckStack(L, 4)) {
        w.tooDeep = true;
        return w.Put("nil");
      }
      return PutTable(w, L, index, depth, indent);
    }
    // A function has no name of its own outside a call: like the rest, nil.
    default: return w.Put("nil");
  }
}

// The table's constructor: one entry a line, indented by indent.
void PutTable(WRITER& w, lua_State* L, int index, uint32_t depth, uint32_t indent) {
  const void* table = FrameScriptApi_ToPointer(L, index);
  TABLEMARK* mark = w.marks.Find(table);
  bool busy = mark->busy;
  mark->busy = true;
  index = Absolute(L, index);
  w.Put("{\n");
  FrameScriptApi_PushNil(L);
  while (!w.overflow && FrameScriptApi_Next(L, index)) {
    if (KeyWritable(w, L, -2, depth + 1)) {
      bool later = Unfinished(w, L, -2) || Unfinished(w, L, -1);
      uint32_t start = w.used;
      uint32_t tailAt = w.tailUsed;
      if (!later) w.Tabs(indent);
      uint32_t keyAt = w.used;
      w.Put("[");
      PutValue(w, L, -2, depth + 1, indent + 1);
      w.Put("]");
      uint32_t pathAt = w.PushKey(keyAt);
      w.Put(" = ");
      PutValue(w, L, -1, depth + 1, later ? 1 : indent + 1);
      w.pathUsed = pathAt;
      if (later)
        w.Defer(start, tailAt);
      else
        w.Put(",\n");
    }
    FrameScriptApi_Pop(L, 1);
  }
  if (w.overflow) FrameScriptApi_Pop(L, 2);
  mark = w.marks.Find(table);
  // A shared table's slot line leaves its mark to Place.
  mark->busy = busy;
  if (!Shared(mark)) mark->written = true;
  w.Tabs(indent - 1);
  w.Put("}");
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

// The shared list's local must not hide a saved global of the same name.
void ChooseSharedName(WRITER& w) {
  SStrCopy(w.sharedName, "SavedShared", sizeof(w.sharedName));
  for (uint32_t n = SStrLen(w.sharedName); s_registry.Ptr(w.sharedName) && n + 1 < sizeof(w.sharedName); ++n) {
    w.sharedName[n] = '_';
    w.sharedName[n + 1] = 0;
  }
}

void WriteVariables(WRITER& w, lua_State* L) {
  for (SAVEDVARIABLE* v = s_registry.Head(); v; v = s_registry.Next(v)) {
    const char* name = v->m_key.GetString();
    if (!IsPlainName(name)) continue;
    FrameScriptApi_PushGlobal(L, name);
    Count(w, L, -1, 1);
    FrameScriptApi_Pop(L, 1);
  }
  for (SAVEDVARIABLE* v = s_registry.Head(); v; v = s_registry.Next(v)) {
    const char* name = v->m_key.GetString();
    if (!IsPlainName(name)) continue;
    FrameScriptApi_PushGlobal(L, name);
    if (FrameScriptApi_Type(L, -1) != FRAMESCRIPT_TYPE_NIL) {
      PlaceWithin(w, L, -1, 1);
      w.Put("\n");
      w.Put(name);
      w.Put(" = ");
      w.SetRoot(name);
      PutValue(w, L, -1, 1, 1);
      w.PutTail();
      bool tooDeep = w.tooDeep;
      if (!w.Commit()) {
        if (tooDeep)
          FrameScript_ReportError("%s is not saved: its tables nest deeper than %u levels", name, kMaxDepth);
        else
          FrameScript_ReportError("%s is not saved: it would make %s larger than %u bytes", name, kFileName,
                                  uint32_t(kMaxFileBytes));
      }
    }
    FrameScriptApi_Pop(L, 1);
  }
  w.Put("\n");
  w.Commit();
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

// The file is left for the player under the name with the suffix (replacing an
// older one there), and the values of this session are saved in a new file; one
// that cannot be moved stays, and nothing is saved over it this session.
// Returns the line's ending that says which.
const char* MoveAside(const char* path, const char* suffix, char* ending, uint32_t size) {
  char aside[280];
  SStrPrintf(aside, sizeof(aside), "%s%s", path, suffix);
  OsDeleteFile(aside);
  s_keepFile = !OsMoveFile(path, aside);
  if (s_keepFile)
    SStrCopy(ending, "kept where it is; nothing is saved over it this session", size);
  else
    SStrPrintf(ending, size, "moved to %s", aside);
  return ending;
}

void LoadSavedVariables() {
  char path[260];
  char ending[320];
  s_keepFile = false;
  if (!GetSavedVariablesPath(path, sizeof(path))) return;
  HOSFILE file = OsCreateFile(path, OS_GENERIC_READ, 0, OS_OPEN_EXISTING, 0);
  if (!file) return;
  uint64_t size = OsGetFileSize(file);
  if (size == 0 || size > kMaxFileBytes) {
    OsCloseFile(file);
    if (size)
      FrameScript_ReportError("%s is %llu bytes, more than the %u a saved-variables file may hold: not loaded, %s",
                              path, static_cast<unsigned long long>(size), uint32_t(kMaxFileBytes),
                              MoveAside(path, kLargeSuffix, ending, sizeof(ending)));
    return;
  }
  char* text = static_cast<char*>(SMemAlloc(uint32_t(size), __FILE__, __LINE__, 0));
  uint32_t total = 0;
  uint32_t read = 0;
  while (total < size && OsReadFile(file, text + total, uint32_t(size) - total, &read) && read) total += read;
  OsCloseFile(file);
  bool loaded = false;
  if (total == size) {
    // The file runs in globals of its own: only the registered names come out of it,
    // so a file that sets anything else cannot reach the interface's own scripts.
    uint32_t count = 0;
    for (SAVEDVARIABLE* v = s_registry.Head(); v; v = s_registry.Next(v)) ++count;
    TSFixedArray<const char*> names;
    names.SetCount(count);
    count = 0;
    for (SAVEDVARIABLE* v = s_registry.Head(); v; v = s_registry.Next(v)) names[count++] = v->m_key.GetString();
    loaded = FrameScript_ExecuteBufferIsolated(text, total, path, names.Ptr(), count) != 0;
  }
  SMemFree(text, __FILE__, __LINE__, 0);
  // A damaged file may still be mended by hand: the exit save must not replace it.
  if (!loaded)
    FrameScript_ReportError("%s could not be %s: %s", path, total == size ? "run" : "read",
                            MoveAside(path, kBadSuffix, ending, sizeof(ending)));
}

void WriteSavedVariables() {
  char path[260];
  if (s_keepFile || !GetSavedVariablesPath(path, sizeof(path))) return;
  lua_State* L = FrameScript_GetContext();
  HOSFILE file = OsReplaceFileOpen(path);
  bool failed = !file;
  if (file) {
    WRITER w(file);
    ChooseSharedName(w);
    WriteVariables(w, L);
    failed = w.failed;
  }
  if (failed)
    OsReplaceFileAbandon(file, path);
  else if (OsReplaceFileCommit(file, path))
    return;
  FrameScript_ReportError("%s could not be written: it keeps the variables saved before", path);
}
