/*
 * Stores named settings as "path=value" lines in a text file under the home directory. Nothing is
 * cached between calls: a load reads the whole file into a RegList and searches it, while a save
 * or delete reads it, changes the list and writes it all back. Public calls check the names, and
 * BuildPath then joins key and value name into one path, which Find, Store or Delete compares
 * without regard to case. Binary values are kept as base64 so that they fit on a line.
 */
#include "SReg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

namespace {

struct REGNODE {
  char* path;
  char* value;
};

// The entries of one call, in file order. Empty between calls.
struct RegList {
  // The list owns the array and both strings of its nodes; the destructor frees them on every
  // return path.
  REGNODE* nodes = nullptr;
  uint32_t count = 0;
  uint32_t alloc = 0;

  ~RegList() {
    for (uint32_t i = 0; i < count; ++i) Free(nodes[i]);
    if (nodes) SMemFree(nodes, __FILE__, __LINE__);
  }

  // path need not end at pathChars: Load passes a pointer into its line, where '=' follows the
  // name.
  void Append(const char* path, uint32_t pathChars, const char* value) {
    if (count == alloc) {
      // Room grows 16, 32, 64 and so on; the first call hands a null array to SMemReAlloc.
      alloc = alloc ? alloc * 2 : 16;
      nodes = static_cast<REGNODE*>(SMemReAlloc(nodes, alloc * sizeof(REGNODE), __FILE__, __LINE__));
    }
    REGNODE& n = nodes[count++];
    n.path = static_cast<char*>(SMemAlloc(pathChars + 1, __FILE__, __LINE__));
    SStrCopy(n.path, path, pathChars + 1);
    n.value = SStrDup(value, __FILE__, __LINE__);
  }

  void Remove(uint32_t i) {
    Free(nodes[i]);
    // Shifts the later entries down, so the file keeps its order when saved.
    memmove(nodes + i, nodes + i + 1, (count - i - 1) * sizeof(REGNODE));
    --count;
  }

  static void Free(REGNODE& n) {
    SMemFree(n.path, __FILE__, __LINE__);
    SMemFree(n.value, __FILE__, __LINE__);
  }
};

void RegistryFile(char* buffer, uint32_t chars) {
  // Without HOME the file is looked for below the current directory.
  const char* home = getenv("HOME");
  SStrPrintf(buffer, chars, "%s/.quillmar/registry.txt", home ? home : ".");
}

// Reads every "path=value" line. Lines of any length are taken whole, so large
// binary values survive; a line without '=' (a hand-edited file) is skipped.
void Load(RegList& list) {
  char file[1100];
  RegistryFile(file, sizeof(file));
  FILE* in = fopen(file, "r");
  // A file that can't be opened reads as an empty registry, so a first save starts from an empty
  // list.
  if (!in) return;
  char* line = nullptr;
  size_t lineAlloc = 0;
  ssize_t n;
  while ((n = getline(&line, &lineAlloc, in)) > 0) {
    // Strips LF and then CR, so a file with CR LF line ends gives the same values.
    if (line[n - 1] == '\n') line[--n] = '\0';
    if (n > 0 && line[n - 1] == '\r') line[--n] = '\0';
    // The first '=' splits the line, so a value may hold more of them: "A:B=QQ==" gives path "A:B"
    // and value "QQ==". BuildPath refuses '=' in names for this reason.
    char* eq = strchr(line, '=');
    if (!eq) continue;
    list.Append(line, static_cast<uint32_t>(eq - line), eq + 1);
  }
  free(line);  // getline's buffer comes from the C library
  fclose(in);
}

// Writes the entries to a temporary file and renames it over the old one.
bool Save(const RegList& list) {
  char file[1100];
  char temp[1110];
  RegistryFile(file, sizeof(file));
  // The temporary file sits beside the real one, so the rename stays within one file system and
  // readers find either the old file or the new one.
  SStrPrintf(temp, sizeof(temp), "%s.tmp", file);
  FILE* out = fopen(temp, "w");
  if (!out) return false;
  bool ok = true;
  for (uint32_t i = 0; i < list.count && ok; ++i)
    ok = fprintf(out, "%s=%s\n", list.nodes[i].path, list.nodes[i].value) >= 0;
  // The call stands before "&& ok" here and on the next line, so the stream is flushed and closed
  // even after a failed write.
  ok = fflush(out) == 0 && ok;
  ok = fclose(out) == 0 && ok;
  if (ok) ok = rename(temp, file) == 0;
  // On failure the old registry file is left as it was.
  if (!ok) remove(temp);
  return ok;
}

bool HasLineBreak(const char* s) { return strchr(s, '\n') || strchr(s, '\r'); }

// Builds "key:with:colons:value" (at most 1,023 characters). valuename may be
// null for a key path. False when a name would break the file's line format.
bool BuildPath(const char* keyname, const char* valuename, char* path, uint32_t chars) {
  if (strchr(keyname, '=') || HasLineBreak(keyname)) return false;
  if (valuename && (strchr(valuename, '=') || HasLineBreak(valuename))) return false;
  SStrCopy(path, keyname, chars);
  // Runs before valuename is appended, so only the key's backslashes become colons. Key "A\B" with
  // value name "C" gives "A:B:C"; with a null value name it gives "A:B:", whose last colon marks a
  // key for Delete.
  for (char* p = path; *p; ++p)
    if (*p == '\\') *p = ':';
  SStrAppend(path, ":", chars);
  if (valuename) SStrAppend(path, valuename, chars);
  return true;
}

void CheckNames(const char* keyname, const char* valuename) {
  BRASK_VALIDATE(keyname, "keyname");
  BRASK_VALIDATE(*keyname, "*keyname");
  BRASK_VALIDATE(valuename, "valuename");
  BRASK_VALIDATE(*valuename, "*valuename");
}

// The value stored for the path, as an owned copy; null when absent.
char* Find(const char* keyname, const char* valuename) {
  char path[1024];
  if (!BuildPath(keyname, valuename, path, sizeof(path))) return nullptr;
  RegList list;
  Load(list);
  // The first match wins. The value is copied because the list frees its own strings on return.
  for (uint32_t i = 0; i < list.count; ++i)
    if (!SStrCmpI(list.nodes[i].path, path)) return SStrDup(list.nodes[i].value, __FILE__, __LINE__);
  return nullptr;
}

// value must hold no line break, or it would split into two lines in the file. SRegSaveString
// checks this; decimal and base64 text can't contain one.
int32_t Store(const char* keyname, const char* valuename, const char* value) {
  char path[1024];
  if (!BuildPath(keyname, valuename, path, sizeof(path))) return 0;
  RegList list;
  Load(list);
  uint32_t i = 0;
  while (i < list.count && SStrCmpI(list.nodes[i].path, path)) ++i;
  if (i < list.count) {
    // A match keeps its place and the spelling of its path; only the value changes.
    SMemFree(list.nodes[i].value, __FILE__, __LINE__);
    list.nodes[i].value = SStrDup(value, __FILE__, __LINE__);
  } else {
    list.Append(path, SStrLen(path), value);
  }
  return Save(list) ? 1 : 0;
}

// Removes the entry named exactly by the path and, when the path ends in ':',
// or for every entry below it ("path:...").
int32_t Delete(const char* path) {
  uint32_t len = SStrLen(path);
  bool isKey = len && path[len - 1] == ':';
  RegList list;
  Load(list);
  // Goes backwards because Remove shifts later entries down; going forwards would skip the one
  // after a removed entry.
  for (uint32_t i = list.count; i-- > 0;) {
    const char* p = list.nodes[i].path;
    if (SStrCmpI(p, path, len)) continue;
    // The first len characters already match here. Path "A:B" removes "A:B" and "A:B:C" but not
    // "A:BC"; path "A:" removes whatever starts with it.
    if (isKey || p[len] == '\0' || p[len] == ':') list.Remove(i);
  }
  // Also returns 1 when nothing matched, as long as the file could be written.
  return Save(list) ? 1 : 0;
}

const char s_base64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int32_t Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Decodes into out (room for at most outChars bytes; null to count only);
// returns the full decoded count.
uint32_t Base64Decode(const char* text, uint8_t* out, uint32_t outChars) {
  uint32_t total = 0;
  uint32_t group = 0;
  uint32_t pending = 0;
  auto put = [&](uint8_t b) {
    // Bytes beyond the room are counted but not stored, so the caller can see how much space the
    // value needs.
    if (out && total < outChars) out[total] = b;
    ++total;
  };
  for (const char* p = text; *p; ++p) {
    if (*p == '=' || *p == '-') {
      // Two digits hold 12 bits, of which the top 8 are the byte. Three hold 18 bits for two
      // bytes: "QUI=" gives 16, 20, 8 and so the bytes 41 and 42 in hexadecimal.
      if (pending == 2) put(static_cast<uint8_t>(group >> 4));
      if (pending == 3) {
        put(static_cast<uint8_t>(group >> 10));
        put(static_cast<uint8_t>(group >> 2));
      }
      return total;
    }
    int32_t d = Base64Digit(*p);
    // Characters outside the alphabet are skipped without ending the group.
    if (d < 0) continue;
    group = (group << 6) | static_cast<uint32_t>(d);
    if (++pending == 4) {
      put(static_cast<uint8_t>(group >> 16));
      put(static_cast<uint8_t>(group >> 8));
      put(static_cast<uint8_t>(group));
      group = pending = 0;
    }
  }
  return total;  // a final group without '=' is dropped
}

}  // namespace

// When the value is absent the buffer is left untouched. A value longer than the buffer is cut and
// still returns 1.
int32_t SRegLoadString(const char* keyname, const char* valuename, uint32_t, char* buffer, uint32_t buffersize) {
  CheckNames(keyname, valuename);
  BRASK_VALIDATE(buffer, "buffer");
  BRASK_VALIDATE(buffersize, "buffersize");
  char* value = Find(keyname, valuename);
  if (!value) return 0;
  SStrCopy(buffer, value, buffersize);
  SMemFree(value, __FILE__, __LINE__);
  return 1;
}

int32_t SRegLoadValue(const char* keyname, const char* valuename, uint32_t, int32_t* value) {
  CheckNames(keyname, valuename);
  BRASK_VALIDATE(value, "value");
  char* text = Find(keyname, valuename);
  // *value is not written when there is no entry, so a caller's default survives.
  if (!text) return 0;
  char digits[32];
  SStrCopy(digits, text, sizeof(digits));
  SMemFree(text, __FILE__, __LINE__);
  *value = SStrToInt(digits);
  return 1;
}

// A null buffer with size 0 asks for the length alone. *bytes receives the full decoded count,
// which may exceed buffersize; the buffer then holds only the first part.
int32_t SRegLoadData(const char* keyname, const char* valuename, uint32_t, void* buffer, uint32_t buffersize,
                     uint32_t* bytes) {
  CheckNames(keyname, valuename);
  BRASK_VALIDATE(buffer || !buffersize, "buffer");
  char* text = Find(keyname, valuename);
  if (!text) return 0;
  uint32_t total = Base64Decode(text, static_cast<uint8_t*>(buffer), buffersize);
  SMemFree(text, __FILE__, __LINE__);
  if (bytes) *bytes = total;
  return 1;
}

int32_t SRegSaveString(const char* keyname, const char* valuename, uint32_t, const char* string) {
  CheckNames(keyname, valuename);
  BRASK_VALIDATE(string, "string");
  if (HasLineBreak(string)) return 0;
  return Store(keyname, valuename, string);
}

int32_t SRegSaveValue(const char* keyname, const char* valuename, uint32_t, int32_t value) {
  CheckNames(keyname, valuename);
  // The longest text, "-2147483648", takes 12 characters with its terminator.
  char text[16];
  SStrPrintf(text, sizeof(text), "%d", value);
  return Store(keyname, valuename, text);
}

int32_t SRegSaveData(const char* keyname, const char* valuename, uint32_t, const void* data, uint32_t bytes) {
  CheckNames(keyname, valuename);
  BRASK_VALIDATE(data || !bytes, "data");
  // Three bytes make four characters, rounded up to a whole group: 4 bytes need 8. No bytes give
  // an empty string, which loads back as a value of length 0.
  uint32_t chars = (bytes + 2) / 3 * 4;
  char* text = static_cast<char*>(SMemAlloc(chars + 1, __FILE__, __LINE__));
  const uint8_t* in = static_cast<const uint8_t*>(data);
  char* out = text;
  for (uint32_t i = 0; i < bytes; i += 3) {
    uint32_t left = bytes - i;
    // Missing bytes of the last group stay zero and '=' marks them: the single byte 41
    // (hexadecimal) becomes "QQ==".
    uint32_t group = static_cast<uint32_t>(in[i]) << 16;
    if (left > 1) group |= static_cast<uint32_t>(in[i + 1]) << 8;
    if (left > 2) group |= in[i + 2];
    *out++ = s_base64[(group >> 18) & 63];
    *out++ = s_base64[(group >> 12) & 63];
    *out++ = left > 1 ? s_base64[(group >> 6) & 63] : '=';
    *out++ = left > 2 ? s_base64[group & 63] : '=';
  }
  *out = '\0';
  int32_t result = Store(keyname, valuename, text);
  SMemFree(text, __FILE__, __LINE__);
  return result;
}

int32_t SRegDeleteValue(const char* keyname, const char* valuename) {
  CheckNames(keyname, valuename);
  char path[1024];
  if (!BuildPath(keyname, valuename, path, sizeof(path))) return 0;
  return Delete(path);
}

// The null value name leaves a colon at the end of the path, so deleting "A" takes "A:x" and
// "A:B:x" but leaves "AB:x".
int32_t SRegDeleteKey(const char* keyname) {
  BRASK_VALIDATE(keyname, "keyname");
  BRASK_VALIDATE(*keyname, "*keyname");
  char path[1024];
  if (!BuildPath(keyname, nullptr, path, sizeof(path))) return 0;
  return Delete(path);
}

// Nothing to release, since each call frees its own list.
void SRegDestroy() {}
