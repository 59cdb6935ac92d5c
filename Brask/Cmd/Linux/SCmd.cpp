#include "SCmd.h"

#include <cstring>
#include <new>

#include "Os/OsFile.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

namespace {

// Separators of words on a command line and in response files; '"' turns on quoting.
const char kSeparators[] = " ,;\"\t\n\r";
// A response file larger than this is refused rather than loaded whole.
const uint64_t kMaxResponseFileBytes = 16u << 20;
// The OS layer's share and sequential-scan flags for reading a response file.
const uint32_t kShareRead = 0x1u;
const uint32_t kSequentialScan = 0x08000000u;

TSList<CMDDEF> s_arglist;    // named options, in registration order
TSList<CMDDEF> s_extralist;  // positional options, in registration order
bool s_addedoptional;

// The registration checks keep the table's historical wording of a 32-bit word.
typedef uint32_t DWORD;

struct PARSEDATA {
  CMDDEF* pending;  // waits for its value in the next word
  CMDDEF* option;   // the last matched switch
  char name[16];    // its name and length
  int32_t namelength;
  CMDDEF* cursor;  // next unfilled positional option
  CMDEXTRACALLBACK extracallback;
  CMDERRORCALLBACK errorcallback;
  int32_t depth;  // response-file nesting
};

uint32_t TypeOf(const CMDDEF* rec) { return rec->flags & CMD_TYPE_MASK; }

void Report(PARSEDATA* state, uint32_t code, const char* item) {
  const char* templ = "";
  switch (code) {
    case CMD_ERROR_INVALID_ARGUMENT: templ = "Invalid argument: %s"; break;
    case CMD_ERROR_SYNTAX: templ = "The syntax of the command is incorrect."; break;
    case CMD_ERROR_RESPONSE_FILE: templ = "Unable to open response file: %s"; break;
    case CMD_ERROR_RESPONSE_DEPTH: templ = "Response files nested too deeply: %s"; break;
  }
  char message[CMD_MAX_WORD + 2];
  if (strstr(templ, "%s")) {
    SStrPrintf(message, CMD_MAX_WORD + 1, templ, item);
  } else {
    SStrCopy(message, templ, CMD_MAX_WORD + 1);
  }
  if (message[0]) SStrAppend(message, "\n", sizeof(message));
  SErrSetLastError(code);
  if (state->errorcallback) {
    CMDERROR error = {code, item, message};
    state->errorcallback(&error);
  }
}

void SetString(CMDDEF* rec, const char* text) {
  if (rec->value.string) SMemFree(rec->value.string, __FILE__, __LINE__);
  rec->value.string = SStrDup(text, __FILE__, __LINE__);
}

bool IsDigitOf(char c, uint32_t base, uint32_t* digit) {
  uint32_t d;
  if (c >= '0' && c <= '9')
    d = uint32_t(c - '0');
  else if (c >= 'a' && c <= 'f')
    d = uint32_t(c - 'a' + 10);
  else if (c >= 'A' && c <= 'F')
    d = uint32_t(c - 'A' + 10);
  else
    return false;
  if (d >= base) return false;
  *digit = d;
  return true;
}

// strtol / strtoul with base detection, without skipping blanks: returns the
// characters parsed (0 when there is no digit). Out-of-range values saturate.
int32_t ParseNumber(const char* text, bool isSigned, uint32_t* value) {
  const char* p = text;
  bool negative = false;
  if (isSigned && (*p == '-' || *p == '+')) negative = *p++ == '-';
  uint32_t base = 10;
  uint32_t digit;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && IsDigitOf(p[2], 16, &digit)) {
    base = 16;
    p += 2;
  } else if (p[0] == '0') {
    base = 8;
  }
  const char* digits = p;
  uint64_t magnitude = 0;
  while (IsDigitOf(*p, base, &digit)) {
    if (magnitude <= 0xFFFFFFFFull) magnitude = magnitude * base + digit;
    ++p;
  }
  if (p == digits) {
    *value = 0;
    return 0;
  }
  if (!isSigned) {
    *value = magnitude > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(magnitude);
  } else if (negative) {
    *value = magnitude > 0x80000000ull ? 0x80000000u : uint32_t(0u - uint32_t(magnitude));
  } else {
    *value = magnitude > 0x7FFFFFFFull ? 0x7FFFFFFFu : uint32_t(magnitude);
  }
  return int32_t(p - text);
}

// Every other record of the same id and type is marked given and takes the value.
void Mirror(CMDDEF* source) {
  TSList<CMDDEF>* lists[] = {&s_extralist, &s_arglist};
  for (TSList<CMDDEF>* list : lists) {
    for (CMDDEF* rec = list->Head(); rec; rec = list->Next(rec)) {
      if (rec == source || rec->id != source->id || TypeOf(rec) != TypeOf(source)) continue;
      rec->given = 1;
      if (TypeOf(rec) == CMD_TYPE_STRING) {
        SetString(rec, source->value.string);
      } else {
        rec->value.num = source->value.num;
      }
    }
  }
}

// Applies text to one record; false fails the word. *consumed gets the characters used.
bool ApplyOne(CMDDEF* rec, const char* text, int32_t* consumed) {
  *consumed = 0;
  switch (TypeOf(rec)) {
    case CMD_TYPE_FLAG: {
      bool set = !(rec->flags & CMD_DEFAULT_ON);
      if (text[0] == '-' || text[0] == '+') {
        set = text[0] == '+';
        *consumed = 1;
      }
      uint32_t bits = set ? rec->setvalue : 0;
      rec->value.num = (rec->value.num & ~rec->setmask) | bits;
      if (rec->variableptr) {
        uint32_t* variable = static_cast<uint32_t*>(rec->variableptr);
        *variable = (*variable & ~rec->setmask) | bits;
      }
      break;
    }
    case CMD_TYPE_NUMBER: {
      *consumed = ParseNumber(text, (rec->flags & CMD_SIGNED) != 0, &rec->value.num);
      if (rec->variableptr) {
        uint32_t bytes = rec->variablebytes < 4 ? rec->variablebytes : 4;
        memcpy(rec->variableptr, &rec->value.num, bytes);
      }
      break;
    }
    case CMD_TYPE_STRING: {
      *consumed = int32_t(SStrLen(text));
      SetString(rec, text);
      if (rec->variableptr && rec->variablebytes) {
        SStrCopy(static_cast<char*>(rec->variableptr), text, rec->variablebytes);
      }
      break;
    }
    default: return false;
  }
  rec->given = 1;
  if (rec->callback) {
    CMDPARAMS params = {rec->flags,
                        rec->id,
                        rec->name,
                        rec->variableptr,
                        rec->setvalue,
                        rec->setmask,
                        TypeOf(rec) == CMD_TYPE_STRING ? 0u : rec->value.num};
    if (!rec->callback(&params, text)) return false;
  }
  Mirror(rec);
  return true;
}

bool NameEquals(const CMDDEF* rec, const char* name, int32_t length) {
  if (rec->flags & CMD_CASE_SENSITIVE) return SStrCmp(rec->name, name, uint32_t(length)) == 0;
  return SStrCmpI(rec->name, name, uint32_t(length)) == 0;
}

// Applies text to the last matched switch and to every later switch of the same
// name. Returns the most characters any of them used, or -1 when one failed.
int32_t ApplyValue(PARSEDATA* state, const char* text) {
  state->pending = nullptr;
  CMDDEF* matched = state->option;
  int32_t most = 0;
  for (CMDDEF* rec = matched; rec; rec = s_arglist.Next(rec)) {
    if (rec != matched &&
        (rec->namelength != matched->namelength || !NameEquals(rec, matched->name, matched->namelength))) {
      continue;
    }
    int32_t consumed;
    if (!ApplyOne(rec, text, &consumed)) return -1;
    if (consumed > most) most = consumed;
  }
  return most;
}

// The longest switch name that is a prefix of candidate and longer than minlength
// characters; the earliest registered wins among equals.
CMDDEF* FindSwitch(const char* candidate, int32_t minlength) {
  int32_t length = int32_t(SStrLen(candidate));
  CMDDEF* best = nullptr;
  for (CMDDEF* rec = s_arglist.Head(); rec; rec = s_arglist.Next(rec)) {
    if (rec->namelength <= minlength || rec->namelength > length) continue;
    if (best && rec->namelength <= best->namelength) continue;
    if (NameEquals(rec, candidate, rec->namelength)) best = rec;
  }
  return best;
}

bool ProcessSwitch(PARSEDATA* state, const char* text) {
  bool firstPass = true;
  while (*text) {
    CMDDEF* match = nullptr;
    int32_t carried = 0;
    if (firstPass) {
      match = FindSwitch(text, 0);
    } else {
      // Text left over after a value: the previous name, shortened one character
      // at a time, is tried in front of it ("-d16d24" gives d16, then d24). Only a
      // name reaching into the remaining text counts, so every pass moves on.
      int32_t textLength = int32_t(SStrLen(text));
      for (carried = state->namelength - 1; carried >= 0 && !match; --carried) {
        if (carried + textLength > CMD_MAX_WORD) continue;
        char candidate[CMD_MAX_WORD + 1];
        memcpy(candidate, state->name, size_t(carried));
        memcpy(candidate + carried, text, size_t(textLength) + 1);
        match = FindSwitch(candidate, carried);
        if (match) break;
      }
    }
    if (!match) {
      Report(state, CMD_ERROR_INVALID_ARGUMENT, text);
      return false;
    }
    text += match->namelength - carried;
    while (*text == '=' || *text == ':') ++text;
    state->option = match;
    SStrCopy(state->name, match->name, sizeof(state->name));
    state->namelength = match->namelength;
    if (!*text && (TypeOf(match) == CMD_TYPE_NUMBER || TypeOf(match) == CMD_TYPE_STRING)) {
      match->given = 1;
      state->pending = match;
      return true;
    }
    int32_t consumed = ApplyValue(state, text);
    if (consumed < 0) return false;
    text += consumed;
    firstPass = false;
  }
  return true;
}

bool ProcessString(PARSEDATA* state, const char* string);

bool ProcessResponseFile(PARSEDATA* state, const char* name) {
  if (state->depth >= CMD_MAX_RESPONSE_DEPTH) {
    Report(state, CMD_ERROR_RESPONSE_DEPTH, name);
    return false;
  }
  HOSFILE file = OsCreateFile(name, OS_GENERIC_READ, kShareRead, OS_OPEN_EXISTING, kSequentialScan);
  uint64_t size = file ? OsGetFileSize(file) : 0;
  if (!file || size > kMaxResponseFileBytes) {
    OsCloseFile(file);
    Report(state, CMD_ERROR_RESPONSE_FILE, name);
    return false;
  }
  char* text = static_cast<char*>(SMemAlloc(uint32_t(size) + 1, __FILE__, __LINE__));
  uint32_t filled = 0;
  uint32_t got = 0;
  while (filled < size && OsReadFile(file, text + filled, uint32_t(size) - filled, &got) && got) filled += got;
  // A file that shrank while being read ends at what was read; a zero byte inside
  // it ends the text there.
  text[filled] = 0;
  OsCloseFile(file);
  ++state->depth;
  bool result = ProcessString(state, text);
  --state->depth;
  SMemFree(text, __FILE__, __LINE__);
  return result;
}

bool ProcessWord(PARSEDATA* state, const char* word, bool quoted) {
  if (!quoted && word[0] == '@') return ProcessResponseFile(state, word + 1);
  // An option waiting for its value takes a word beginning with '/' as that value:
  // on this platform it is a path ("-datadir /x"), not a switch.
  if (!quoted && (word[0] == '-' || (word[0] == '/' && !state->pending))) {
    state->pending = nullptr;
    return ProcessSwitch(state, word + 1);
  }
  if (state->pending) {
    state->option = state->pending;
    return ApplyValue(state, word) >= 0;
  }
  if (state->cursor) {
    CMDDEF* rec = state->cursor;
    state->cursor = s_extralist.Next(rec);
    int32_t consumed;
    return ApplyOne(rec, word, &consumed);
  }
  if (state->extracallback) return state->extracallback(word) != 0;
  Report(state, CMD_ERROR_INVALID_ARGUMENT, word);
  return false;
}

bool ProcessString(PARSEDATA* state, const char* string) {
  while (*string) {
    char word[CMD_MAX_WORD + 1];
    int32_t quoted = 0;
    SStrTokenize(&string, word, sizeof(word), kSeparators, &quoted);
    if (!word[0]) continue;  // an empty quoted word, or separators up to the end
    if (!ProcessWord(state, word, quoted != 0)) return false;
  }
  return true;
}

void FreeRecords(TSList<CMDDEF>* list) {
  while (CMDDEF* rec = list->Head()) {
    if (TypeOf(rec) == CMD_TYPE_STRING && rec->value.string) SMemFree(rec->value.string, __FILE__, __LINE__);
    list->UnlinkNode(rec);
    rec->~CMDDEF();
    SMemFree(rec, "CMDDEF", -2);
  }
}

CMDDEF* FindId(uint32_t id) {
  for (CMDDEF* rec = s_extralist.Head(); rec; rec = s_extralist.Next(rec)) {
    if (rec->id == id) return rec;
  }
  for (CMDDEF* rec = s_arglist.Head(); rec; rec = s_arglist.Next(rec)) {
    if (rec->id == id) return rec;
  }
  return nullptr;
}

}  // namespace

int32_t SCmdRegisterOption(uint32_t flags, uint32_t id, const char* name, void* variableptr, uint32_t variablebytes,
                           uint32_t setvalue, uint32_t setmask, CMDCALLBACK callback) {
  if (!name) name = "";
  int32_t namelength = int32_t(strnlen(name, 16));
  BRASK_ASSERT(namelength < 16);
  BRASK_ASSERT((!variablebytes) || variableptr);
  BRASK_ASSERT((((flags) & ((0 << 24) | (1 << 24) | (2 << 24))) != (2 << 24)) || (!s_addedoptional));
  BRASK_ASSERT((((flags) & ((0 << 24) | (1 << 24) | (2 << 24))) != (0 << 24)) || (namelength > 0));
  BRASK_ASSERT((((flags) & ((0 << 16) | (1 << 16) | (2 << 16))) != (0 << 16)) || (!variableptr) ||
               (variablebytes == sizeof(DWORD)));

  void* memory = SMemAlloc(sizeof(CMDDEF), "CMDDEF", -2, SMEM_FLAG_ZERO);
  CMDDEF* rec = new (memory) CMDDEF();
  uint32_t kind = flags & CMD_KIND_MASK;
  (kind == CMD_KIND_NAMED ? s_arglist : s_extralist).LinkNode(rec, BTPL_LINK_BEFORE);
  rec->flags = flags;
  rec->id = id;
  SStrCopy(rec->name, name, sizeof(rec->name));
  rec->namelength = namelength;
  rec->setvalue = setvalue;
  rec->setmask = setmask;
  rec->variableptr = variableptr;
  rec->variablebytes = variablebytes;
  rec->callback = callback;
  rec->given = 0;
  rec->value.num = 0;
  if ((flags & CMD_TYPE_MASK) == CMD_TYPE_FLAG && (flags & CMD_DEFAULT_ON)) rec->value.num = setvalue;
  if (kind == CMD_KIND_OPTIONAL) s_addedoptional = true;
  return 1;
}

int32_t SCmdRegisterOptionList(const ARGLIST* listptr, uint32_t count) {
  BRASK_ASSERT(listptr);
  for (uint32_t i = 0; i < count; ++i) {
    const ARGLIST& row = listptr[i];
    if (!SCmdRegisterOption(row.flags, row.id, row.name, nullptr, 0, 1, 0xFFFFFFFFu, row.callback)) return 0;
  }
  return 1;
}

int32_t SCmdParse(const char* cmdline, int32_t skipfirst, CMDEXTRACALLBACK extracallback,
                  CMDERRORCALLBACK errorcallback) {
  BRASK_ASSERT(cmdline);
  PARSEDATA state = {};
  state.cursor = s_extralist.Head();
  state.extracallback = extracallback;
  state.errorcallback = errorcallback;
  if (skipfirst) {
    char program[CMD_MAX_WORD + 1];
    SStrTokenize(&cmdline, program, sizeof(program), kSeparators);
  }
  if (!ProcessString(&state, cmdline)) return 0;
  for (CMDDEF* rec = state.cursor; rec; rec = s_extralist.Next(rec)) {
    if ((rec->flags & CMD_KIND_MASK) == CMD_KIND_REQUIRED) {
      Report(&state, CMD_ERROR_SYNTAX, "");
      return 0;
    }
  }
  return 1;
}

int32_t SCmdParseCommandLine(CMDEXTRACALLBACK extracallback, CMDERRORCALLBACK errorcallback) {
  const char* cmdline = OsGetCommandLine();
  return SCmdParse(cmdline ? cmdline : "", 1, extracallback, errorcallback);
}

uint32_t SCmdGetNum(uint32_t id) {
  CMDDEF* rec = FindId(id);
  return rec && TypeOf(rec) != CMD_TYPE_STRING ? rec->value.num : 0;
}

int32_t SCmdGetBool(uint32_t id) { return SCmdGetNum(id) != 0; }

int32_t SCmdIsGiven(uint32_t id) {
  CMDDEF* rec = FindId(id);
  return rec ? rec->given : 0;
}

int32_t SCmdGetString(uint32_t id, char* buffer, uint32_t bufferchars) {
  BRASK_ASSERT(buffer);
  BRASK_ASSERT(bufferchars);
  buffer[0] = 0;
  CMDDEF* rec = FindId(id);
  if (!rec) return 0;
  if (TypeOf(rec) == CMD_TYPE_STRING && rec->value.string) SStrCopy(buffer, rec->value.string, bufferchars);
  return 1;
}

int32_t SCmdDestroy() {
  FreeRecords(&s_extralist);
  FreeRecords(&s_arglist);
  s_addedoptional = false;
  return 1;
}
