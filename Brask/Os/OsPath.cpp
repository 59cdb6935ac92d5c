// Operations on path strings; '/' and '\' are both separators.
#include "Os/OsFile.h"

#include "SErr.h"
#include "SStr.h"

namespace {

bool IsSep(char c) { return c == '/' || c == '\\'; }

// The last separator of path, or null.
char* LastSep(char* path) {
  char* last = nullptr;
  for (char* p = path; *p; ++p)
    if (IsSep(*p)) last = p;
  return last;
}

const char* LastSep(const char* path) { return LastSep(const_cast<char*>(path)); }

}  // namespace

// Counts the leading characters that cutting must keep: "/usr" gives 1, "c:\x" 3, "c:x" 2,
// "\\srv\share\dir" 12, a relative path 0.
uint32_t OsPathRootLength(const char* path) {
  if (path[0] == '/') return 1;
  if (path[0] && path[1] == ':') return path[2] == '\\' ? 3 : 2;
  if (path[0] == '\\' && path[1] == '\\') {
    const char* server = SStrChr(path + 2, '\\');
    if (!server) return SStrLen(path);
    const char* share = SStrChr(server + 1, '\\');
    if (!share) return SStrLen(path);
    return static_cast<uint32_t>(share - path) + 1;
  }
  return 0;
}

void OsPathRemoveFileName(char* path) {
  char* sep = LastSep(path);
  if (!sep) return;
  uint32_t root = OsPathRootLength(path);
  // The last separator can lie inside the root: in "c:\x" it is at index 2 and the root is 3 long,
  // so the cut moves to the root's end. Otherwise the separator stays: "a/b/c" becomes "a/b/".
  if (static_cast<uint32_t>(sep - path) < root)
    path[root] = '\0';
  else
    sep[1] = '\0';
}

void OsPathRemoveLastComponent(char* path) {
  uint32_t len = SStrLen(path);
  // Trailing separators go first, else "a/b/" would lose nothing; it becomes "a/b", then "a/".
  // Stopping at the root keeps "/" whole.
  uint32_t root = OsPathRootLength(path);
  while (len > root && IsSep(path[len - 1])) path[--len] = '\0';
  OsPathRemoveFileName(path);
}

void OsPathGetFileName(const char* path, char* buffer, uint32_t size) {
  BRASK_VALIDATE(path && buffer && size, "path && buffer && size");
  const char* sep = LastSep(path);
  SStrCopy(buffer, sep ? sep + 1 : path, size);
}

void OsPathGetLastDirectory(const char* string, char* buffer, uint32_t size) {
  BRASK_VALIDATE(string && buffer && size, "string && buffer && size");
  char path[260];
  // The cut needs a writable copy. "a/b/c.txt" becomes "a/b/", then "a/b", and yields "b";
  // "/c.txt" yields an empty string.
  SStrCopy(path, string, sizeof(path));
  OsPathRemoveFileName(path);
  uint32_t len = SStrLen(path);
  while (len > 0 && IsSep(path[len - 1])) path[--len] = '\0';
  const char* sep = LastSep(path);
  SStrCopy(buffer, sep ? sep + 1 : path, size);
}

bool OsPathIsRelative(const char* path) { return OsPathRootLength(path) == 0; }

bool OsPathHasInvalidChars(const char* path, bool withBackslash) {
  for (const char* p = path; *p; ++p) {
    // This set already holds '/' and ':', so a path with a drive fails even without withBackslash.
    if (SStrChr("*/:><|&+^?\"", *p)) return true;
    if (withBackslash && *p == '\\') return true;
  }
  return false;
}

bool OsPathIsValidFileName(const char* name) {
  if (OsPathHasInvalidChars(name, true)) return false;
  char base[261];
  SStrCopy(base, name, sizeof(base));
  // A reserved name is refused with an extension too: "con.txt" is compared as "con".
  if (char* dot = SStrChrR(base, '.')) *dot = '\0';
  static const char* const s_reserved[] = {"nul",  "con",  "prn",  "aux",  "com1", "com2", "com3", "com4",
                                           "com5", "com6", "com7", "com8", "com9", "lpt1", "lpt2", "lpt3",
                                           "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
  for (const char* r : s_reserved)
    if (!SStrCmpI(base, r)) return false;
  return true;
}

bool OsPathIsBareFileName(const char* name) {
  if (!name || !*name || name[0] == '.') return false;
  uint32_t length = 0;
  for (const char* p = name; *p; ++p, ++length) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and be refused
    // as control characters.
    if (uint8_t(*p) < 0x20 || *p == 0x7F) return false;
  }
  // The length is tested first, so a name that gets through fits the callee's 261-byte copy.
  return length <= 259 && OsPathIsValidFileName(name);
}

void OsGetFontPath(const char* name, char* buffer, uint32_t size) { SStrPrintf(buffer, size, "fonts\\%s", name); }

void OsBuildFontPath(const char* fileName, char* buffer, uint32_t size) {
  SStrPrintf(buffer, size, "fonts\\%s", fileName);
}
