// The stored macros of account data slot 2: "MACRO <id> "<name>" <icon>" lines,
// each followed by its body lines and "END".
#include <cstdlib>

#include "AccountData/AccountData.h"
#include "BTPLArray.h"
#include "SMem.h"
#include "SStr.h"
#include "UIMacros.h"
#include "UIMacrosInternal.h"

namespace {

const uint32_t kMacrosSlot = 2;
// A stored macro file larger than the largest account-data message is no macro file.
const uint64_t kMaxStoredMacros = 8u << 20;
const uint32_t kRecordSize = 1392;
const char kTokenSeparators[] = " \"\r\n";

struct READSTATE {
  bool local;
  MACRONODE* open;
  char body[MACRO_BODY_SIZE];
};

// The next space-separated word of *p (cut to size - 1), *p moved past it.
void NextWord(const char** p, char* out, uint32_t size) {
  while (**p == ' ') ++*p;
  uint32_t n = 0;
  for (; **p && **p != ' '; ++*p) {
    if (n + 1 < size) out[n++] = **p;
  }
  out[n] = 0;
}

void StartMacro(READSTATE* state, const char* line) {
  const char* p = line;
  char word[MACRO_LINE_SIZE];
  NextWord(&p, word, sizeof(word));
  if (SStrCmpI(word, "MACRO")) return;
  NextWord(&p, word, sizeof(word));
  int32_t id = SStrToInt(word);
  if (!id || UIMacrosGetById(id)) return;
  char name[MACRO_LINE_SIZE];
  SStrTokenize(&p, name, sizeof(name), kTokenSeparators);
  if (!*name) return;
  MACRONODE* macro = UIMacrosAddEntry(id, name, state->local ? 1 : 0);
  if (!macro) return;
  state->body[0] = 0;
  char icon[MACRO_LINE_SIZE];
  SStrTokenize(&p, icon, sizeof(icon), kTokenSeparators);
  if (*icon) SStrCopy(macro->m_icon, icon, sizeof(macro->m_icon));
  UIMacrosRaiseLastId(id);
  UIMacrosAddToCounts(macro);
  state->open = macro;
}

void ReadLine(const char* line, void* param) {
  READSTATE* state = static_cast<READSTATE*>(param);
  if (!state->open) return StartMacro(state, line);
  if (!SStrCmpI(line, "END")) {
    SStrCopy(state->open->m_body, state->body, sizeof(state->open->m_body));
    state->open = nullptr;
    return;
  }
  SStrAppend(state->body, line, sizeof(state->body));
  SStrAppend(state->body, "\n", sizeof(state->body));
}

// The whole file, terminated, or null when it is absent, empty, too large or
// not read in full. The caller frees it.
char* LoadWhole(HOSFILE file, uint32_t* outSize) {
  if (file == HOSFILE_INVALID) return nullptr;
  uint64_t size = OsGetFileSize(file);
  if (size == 0 || size > kMaxStoredMacros) return nullptr;
  char* text = static_cast<char*>(SMemAlloc(uint32_t(size) + 1, __FILE__, __LINE__, 0));
  uint32_t total = 0;
  uint32_t read = 0;
  while (total < size && OsReadFile(file, text + total, uint32_t(size) - total, &read) && read) total += read;
  if (total != size) {
    SMemFree(text, __FILE__, __LINE__, 0);
    return nullptr;
  }
  text[size] = 0;
  *outSize = uint32_t(size);
  return text;
}

void ReadFileMacros(HOSFILE file, bool local) {
  uint32_t size = 0;
  char* text = LoadWhole(file, &size);
  if (!text) return;
  UIMacrosReadText(text, size, local);
  SMemFree(text, __FILE__, __LINE__, 0);
}

void AppendBodyLine(const char* line, void* param) {
  char* record = static_cast<char*>(param);
  SStrAppend(record, line, kRecordSize);
  SStrAppend(record, "\n", kRecordSize);
}

int CompareIds(const void* a, const void* b) {
  int32_t x = *static_cast<const int32_t*>(a);
  int32_t y = *static_cast<const int32_t*>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace

void UIMacrosReadText(const char* text, uint32_t size, bool local) {
  // A zero byte inside the text ends it, as it ends the file's text.
  char* copy = static_cast<char*>(SMemAlloc(size + 1, __FILE__, __LINE__, 0));
  for (uint32_t i = 0; i < size; ++i) copy[i] = text[i];
  copy[size] = 0;
  READSTATE state = {local, nullptr, ""};
  UIMacrosForEachLine(copy, ReadLine, &state);
  // A macro still open at the end keeps an empty body.
  SMemFree(copy, __FILE__, __LINE__, 0);
}

void ReadMacros(HOSFILE localFile, HOSFILE cacheFile, void*) {
  ReadFileMacros(cacheFile, false);
  ReadFileMacros(localFile, true);
  UIMacrosUpdateOrder();
}

void WriteMacros(HOSFILE localFile, HOSFILE cacheFile, void*) {
  TSFixedArray<int32_t> ids;
  ids.SetCount(UIMacrosCount());
  uint32_t n = 0;
  for (uint32_t i = 0; i < UIMacrosCount(); ++i) {
    int32_t id = UIMacrosGetIdByIndex(i);
    if (id) ids[n++] = id;
  }
  if (n) qsort(ids.Ptr(), n, sizeof(int32_t), CompareIds);
  char record[kRecordSize];
  for (uint32_t i = 0; i < n; ++i) {
    const MACRONODE* macro = UIMacrosGetById(ids[i]);
    HOSFILE file = macro->m_local ? localFile : cacheFile;
    if (file == HOSFILE_INVALID) continue;
    SStrPrintf(record, sizeof(record), "MACRO %d \"%s\" %s\n", macro->m_id, macro->m_name, macro->m_icon);
    UIMacrosForEachLine(macro->m_body, AppendBodyLine, record);
    SStrAppend(record, "END\n", sizeof(record));
    uint32_t length = SStrLen(record);
    uint32_t written = 0;
    OsWriteFile(file, record, length, &written);
  }
}

void UIMacrosLoad() { AccountDataLoad(kMacrosSlot, ReadMacros, nullptr); }

void UIMacrosSave() { AccountDataSave(kMacrosSlot, WriteMacros, nullptr); }
