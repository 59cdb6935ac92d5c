// Name resolution: the directory settings, the file map of loose files, the direct
// disk probe and the case fixing of disk paths.
#include "SFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include "BTPLHash.h"
#include "Linux/SFileInternal.h"
#include "Os/OsFile.h"
#include "SErr.h"
#include "SStr.h"
#include "SZip.h"

namespace Brask {
namespace SFileSystem {
namespace {

// One loose file found under the installation. The key is its name relative to the
// scanned folder ('\' between folders; without ".bz" / ".VEK" for kinds 1 and 2).
struct FILEMAP : TSHashObject<FILEMAP, HASHKEY_STRI> {
  ~FILEMAP() {
    if (m_diskPath) SMEM_FREE(m_diskPath);
  }
  char* m_diskPath = nullptr;
  uint32_t m_kind = SFILETYPE_DISK;
};

struct SETTINGS {
  char baseDir[SFILE_PATH_CHARS] = "";
  char dataDir[SFILE_PATH_CHARS] = "";
  char userDir[SFILE_PATH_CHARS] = "";
  char scanRoot[SFILE_PATH_CHARS] = "";
  uint32_t openFlags = 0;
  bool archiveDiskSearch = true;
  bool fileMapEnabled = true;
};

// Files are opened from the loader and read threads as well as the main thread:
// the settings and the map are read under the shared lock, and changed (or the map
// built) under the exclusive one.
SRWLock s_lock;
SETTINGS s_settings;
// Never destroyed: the table's destructor only unlinks its records, so a program that
// exits without the base library's teardown would lose them; kept, they stay reachable.
TSHashTable<FILEMAP, HASHKEY_STRI>& s_fileMap = *new TSHashTable<FILEMAP, HASHKEY_STRI>;
bool s_mapBuilt = false;

// Sets a folder setting: copied, a trailing '\' added (an empty path stays empty).
int32_t SetFolder(char* setting, const char* path) {
  BRASK_VALIDATE(path, "path");
  uint32_t length = SStrLen(path);
  bool slash = length && path[length - 1] == '\\';
  if (length + (length && !slash ? 1 : 0) > 256) return 0;
  s_lock.Enter(1, __FILE__, __LINE__);
  SStrCopy(setting, path, SFILE_PATH_CHARS);
  if (length && !slash) SStrAppend(setting, "\\", SFILE_PATH_CHARS);
  s_lock.Leave(1, __FILE__, __LINE__);
  return 1;
}

// Attributes of a disk path after case fixing; out receives the fixed path.
uint32_t Probe(const char* path, char* out) {
  FixDiskPath(path, out, SFILE_PATH_CHARS);
  struct stat st;
  if (stat(out, &st) != 0) return OS_FILE_ATTRIBUTE_INVALID;
  if (S_ISDIR(st.st_mode)) return OS_FILE_ATTRIBUTE_DIRECTORY;
  return S_ISREG(st.st_mode) ? OS_FILE_ATTRIBUTE_NORMAL : 0;
}

bool Join(char* out, const char* a, const char* b, const char* c = "") {
  uint64_t total = uint64_t(SStrLen(a)) + SStrLen(b) + SStrLen(c);
  if (total >= SFILE_PATH_CHARS) return false;
  SStrCopy(out, a, SFILE_PATH_CHARS);
  SStrAppend(out, b, SFILE_PATH_CHARS);
  SStrAppend(out, c, SFILE_PATH_CHARS);
  return true;
}

bool HasExtension(const char* name, const char* extension) {
  const char* dot = SStrChrR(name, '.');
  return dot && !SStrCmpI(dot, extension);
}

void AddRecord(const char* key, const char* diskPath, uint32_t kind) {
  if (s_fileMap.Ptr(key)) return;  // the first file seen under a key wins
  FILEMAP* record = s_fileMap.New(key);
  record->m_diskPath = SStrDup(diskPath, __FILE__, __LINE__);
  record->m_kind = kind;
}

// Indexes the files below folder (a disk path); relative is the folder's key prefix.
// skip is the data folder's key (without its '\'), left to its own scan.
void Scan(const char* folder, const char* relative, const char* skip) {
  SFILEDIR* dir = SFileDirOpen(folder);
  if (!dir) return;
  while (dirent* entry = SFileDirNext(dir)) {
    const char* leaf = entry->d_name;
    if (!SStrCmp(leaf, ".") || !SStrCmp(leaf, "..")) continue;
    char path[SFILE_PATH_CHARS];
    char key[SFILE_PATH_CHARS];
    // Paths that would not fit are left out rather than cut.
    uint32_t folderLength = SStrLen(folder);
    const char* separator = folderLength && folder[folderLength - 1] == '/' ? "" : "/";
    if (!Join(path, folder, separator, leaf) || !Join(key, relative, *relative ? "\\" : "", leaf)) continue;
    struct stat st;
    if (stat(path, &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (!*skip || SStrCmpI(key, skip)) Scan(path, key, skip);
      continue;
    }
    if (!S_ISREG(st.st_mode)) continue;
    uint32_t kind = HasExtension(leaf, ".bz")    ? SFILETYPE_COMPRESSED
                    : HasExtension(leaf, ".VEK") ? SFILETYPE_ARCHIVEFILE
                                                 : SFILETYPE_DISK;
    if (kind != SFILETYPE_DISK) *SStrChrR(key, '.') = '\0';
    if (*key) AddRecord(key, path, kind);
  }
  SFileDirClose(dir);
}

// Caller holds the lock exclusively.
void BuildFileMap() {
  const SETTINGS& s = s_settings;
  char base[SFILE_PATH_CHARS];
  FixDiskPath(*s.baseDir ? s.baseDir : ".", base, sizeof(base));
  if (SFILEDIR* dir = SFileDirOpen(base)) {
    SFileDirClose(dir);
  } else {
    SStrCopy(base, ".", sizeof(base));
  }
  SStrCopy(s_settings.scanRoot, s.baseDir, SFILE_PATH_CHARS);

  char skip[SFILE_PATH_CHARS];
  SStrCopy(skip, s.dataDir, sizeof(skip));
  uint32_t skipLength = SStrLen(skip);
  if (skipLength && skip[skipLength - 1] == '\\') skip[skipLength - 1] = '\0';
  Scan(base, "", skip);

  // The data folder's files get keys relative to the data folder.
  char data[SFILE_PATH_CHARS];
  if (*skip && Join(data, base, "/", s.dataDir)) {
    char fixed[SFILE_PATH_CHARS];
    FixDiskPath(data, fixed, sizeof(fixed));
    Scan(fixed, "", "");
  }
  if (*s.userDir) {
    char user[SFILE_PATH_CHARS];
    FixDiskPath(s.userDir, user, sizeof(user));
    Scan(user, "", "");
  }
  s_mapBuilt = true;
}

const char* LastComponent(const char* name) {
  const char* slash = SStrChrR(name, '\\');
  return slash ? slash + 1 : name;
}

bool FoundRecord(const FILEMAP* record, RESOLVED* result) {
  if (!record) return false;
  result->kind = record->m_kind;
  SStrCopy(result->path, record->m_diskPath, sizeof(result->path));
  return true;
}

// The archives, without the search scope unless the archive disk search is on.
bool ResolveInArchives(const char* name, uint32_t flags, bool diskSearch, RESOLVED* result) {
  uint32_t searchFlags = diskSearch ? flags : flags & ~3u;
  HSARCHIVE holder = nullptr;
  int32_t state = SFileArcLocateFile(nullptr, name, searchFlags, &holder);
  if (state == SFILE_STATE_NOT_FOUND) return false;
  result->kind = SFILETYPE_ARCHIVED;
  SStrCopy(result->path, name, sizeof(result->path));
  // A name the archive layer found on disk has no holder; the open repeats that search.
  result->holder = state == SFILE_STATE_ARCHIVE ? holder : nullptr;
  result->searchFlags = state == SFILE_STATE_ARCHIVE ? 0 : searchFlags;
  return true;
}

bool ResolveInZip(const char* name, RESOLVED* result) {
  if (!SZipFileExists(name)) return false;
  result->kind = SFILETYPE_ZIP;
  SStrCopy(result->path, name, sizeof(result->path));
  return true;
}

bool ResolveOnDisk(const SETTINGS& s, const char* name, uint32_t flags, RESOLVED* result) {
  char path[SFILE_PATH_CHARS];
  char fixed[SFILE_PATH_CHARS];
  auto found = [&](uint32_t kind) {
    result->kind = kind;
    SStrCopy(result->path, fixed, sizeof(result->path));
    return true;
  };
  if (Join(path, s.baseDir, name) && Probe(path, fixed) == OS_FILE_ATTRIBUTE_NORMAL) return found(0);
  if (SStrChr(name, '\\') && Join(path, s.baseDir, LastComponent(name)) &&
      Probe(path, fixed) == OS_FILE_ATTRIBUTE_NORMAL)
    return found(0);
  if (Join(path, s.baseDir, s.dataDir, name)) {
    uint32_t attributes = Probe(path, fixed);
    if (attributes != OS_FILE_ATTRIBUTE_INVALID) return attributes == OS_FILE_ATTRIBUTE_NORMAL && found(0);
    char bz[SFILE_PATH_CHARS];
    if (Join(bz, path, ".bz")) {
      attributes = Probe(bz, fixed);
      if (attributes != OS_FILE_ATTRIBUTE_INVALID) return attributes == OS_FILE_ATTRIBUTE_NORMAL && found(1);
    }
  }
  if (*s.baseDir && Join(path, s.dataDir, name)) {
    if (Probe(path, fixed) == OS_FILE_ATTRIBUTE_NORMAL) return found(0);
    char bz[SFILE_PATH_CHARS];
    if (Join(bz, path, ".bz") && Probe(bz, fixed) == OS_FILE_ATTRIBUTE_NORMAL) return found(1);
  }
  if (Join(path, s.baseDir, s.dataDir, name) && SStrLen(path) + 4 < SFILE_PATH_CHARS) {
    SStrAppend(path, ".VEK", sizeof(path));
    uint32_t attributes = Probe(path, fixed);
    if (attributes != OS_FILE_ATTRIBUTE_INVALID) return attributes == OS_FILE_ATTRIBUTE_NORMAL && found(2);
  }
  if (*s.userDir && Join(path, s.userDir, name)) {
    uint32_t attributes = Probe(path, fixed);
    if (attributes != OS_FILE_ATTRIBUTE_INVALID) return attributes == OS_FILE_ATTRIBUTE_NORMAL && found(0);
  }
  if (ResolveInZip(name, result)) return true;
  return ResolveInArchives(name, flags, s.archiveDiskSearch, result);
}

}  // namespace

void FixDiskPath(const char* path, char* out, uint32_t chars) {
  char buffer[SFILE_PATH_CHARS];
  SStrCopy(buffer, path, sizeof(buffer));
  OsFileNormalizePath(buffer);
  struct stat st;
  if (*buffer && stat(buffer, &st) != 0) OsFileMatchCase(buffer, buffer + (buffer[0] == '/' ? 1 : 0));
  SStrCopy(out, buffer, chars);
}

uint32_t DefaultOpenFlags() {
  s_lock.Enter(0, __FILE__, __LINE__);
  uint32_t flags = s_settings.openFlags;
  s_lock.Leave(0, __FILE__, __LINE__);
  return flags ? flags & 3u : 1u;
}

bool Resolve(const char* name, uint32_t flags, RESOLVED* result) {
  *result = RESOLVED();
  if (!*name) return false;
  s_lock.Enter(0, __FILE__, __LINE__);
  SETTINGS s = s_settings;
  bool direct = !s.fileMapEnabled || (name[0] == '\\' && name[1] == '\\') || name[1] == ':';
  if (direct) {
    s_lock.Leave(0, __FILE__, __LINE__);
    return ResolveOnDisk(s, name, flags, result);
  }
  while (!s_mapBuilt) {
    // SRWLock cannot be upgraded: build under the exclusive lock, then look again.
    s_lock.Leave(0, __FILE__, __LINE__);
    s_lock.Enter(1, __FILE__, __LINE__);
    if (!s_mapBuilt) BuildFileMap();
    s_lock.Leave(1, __FILE__, __LINE__);
    s_lock.Enter(0, __FILE__, __LINE__);
    s = s_settings;
  }
  bool found = FoundRecord(s_fileMap.Ptr(LastComponent(name)), result) || FoundRecord(s_fileMap.Ptr(name), result);
  char prefixed[SFILE_PATH_CHARS];
  if (!found && SStrCmp(s.scanRoot, s.baseDir) && Join(prefixed, s.baseDir, name))
    found = FoundRecord(s_fileMap.Ptr(prefixed), result);
  s_lock.Leave(0, __FILE__, __LINE__);
  if (found) return true;
  // The zip directory comes before the archives, as in the disk probe, so that zip
  // entries resolve whether or not the file map is used.
  if (ResolveInZip(name, result)) return true;
  return ResolveInArchives(name, flags, s.archiveDiskSearch, result);
}

void ClearFileMap() {
  s_lock.Enter(1, __FILE__, __LINE__);
  s_fileMap.Clear();
  s_mapBuilt = false;
  s_lock.Leave(1, __FILE__, __LINE__);
}

}  // namespace SFileSystem
}  // namespace Brask

using namespace Brask::SFileSystem;

int32_t SFileSetBaseDir(const char* path) {
  BRASK_VALIDATE(path, "path");
  // The archive layer's limit is the tighter one; both change or neither.
  if (!SFileSetBasePath(path)) return 0;
  return SetFolder(s_settings.baseDir, path);
}

int32_t SFileGetBaseDir(char* buffer, uint32_t size) {
  BRASK_VALIDATE(buffer, "buffer");
  s_lock.Enter(0, __FILE__, __LINE__);
  SStrCopy(buffer, s_settings.baseDir, size);
  s_lock.Leave(0, __FILE__, __LINE__);
  return 1;
}

int32_t SFileSetDataDir(const char* path) { return SetFolder(s_settings.dataDir, path); }

int32_t SFileSetUserDir(const char* path) { return SetFolder(s_settings.userDir, path); }

int32_t SFileSetDefaultOpenFlags(uint32_t flags) {
  s_lock.Enter(1, __FILE__, __LINE__);
  s_settings.openFlags = flags;
  s_lock.Leave(1, __FILE__, __LINE__);
  SFileSetDefaultSearchFlags(flags);
  return 1;
}

void SFileDisableArchiveDiskSearch() {
  s_lock.Enter(1, __FILE__, __LINE__);
  s_settings.archiveDiskSearch = false;
  s_lock.Leave(1, __FILE__, __LINE__);
}

void SFileEnableFileMap(int32_t enable) {
  s_lock.Enter(1, __FILE__, __LINE__);
  s_settings.fileMapEnabled = enable != 0;
  s_lock.Leave(1, __FILE__, __LINE__);
}

void SFileInvalidateFileMap() { ClearFileMap(); }

int32_t SFileFileExists(const char* name) {
  BRASK_VALIDATE(name, "filename");
  RESOLVED resolved;
  return Resolve(name, DefaultOpenFlags(), &resolved) ? 1 : 0;
}

SFILEDIR* SFileDirOpen(const char* path) { return reinterpret_cast<SFILEDIR*>(opendir(path)); }

dirent* SFileDirNext(SFILEDIR* dir) { return readdir(reinterpret_cast<DIR*>(dir)); }

void SFileDirClose(SFILEDIR* dir) { closedir(reinterpret_cast<DIR*>(dir)); }
