// The archive set: layer settings, searching the open archives by priority
// (with loose files on disk and deletion markers), opening and loading by name,
// prefixed and nested archives, information queries and teardown.
#include "SFile2.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Linux/SFile2Internal.h"
#include "Os/OsFile.h"
#include "SCrc32.h"
#include "SErr.h"
#include "SErrCrash.h"
#include "SMem.h"
#include "SStr.h"

namespace Brask {
namespace SFile {

namespace {

// Keeps the process-wide settings and finds names across the open archives for the open, load and
// locate calls. An open goes through Search, which asks the remembered index or walks the archive
// list under the list lock, and on to OpenFileEntry or OpenLooseFile. Search reports through a
// SEARCH record, whose state tells an archive hit, a loose file, a deletion marker and a miss
// apart. Settings are written under the settings lock. The query calls hold a reference on their
// handle only while they copy from it. Teardown destroys files before archives.
struct SETTINGS {
  // The wanted variant (low 16 bits) and subvariant (bits 16-23): written under the
  // settings lock, read as one word without it by every search.
  std::atomic<uint32_t> wanted;
  char basePath[SFILE_NAME_CHARS];
  uint32_t searchFlags;
  uint32_t ioErrorMode = 2;
  SFILEIOERRORCALLBACK ioCallback;
  SFILEOPENCALLBACK openCallback;
  void* openParameter;
};

// Static storage is zeroed before ioErrorMode gets its 2, so until something is set the base path
// is empty, the search flags are 0 and both callbacks are null.
SETTINGS& Settings() {
  static SETTINGS s_settings;
  return s_settings;
}

// Joins base '/' name and resolves it; the joined path when it cannot be resolved.
void Absolute(const char* base, const char* name, char* path, uint32_t chars) {
  // Room for two names of full length, the slash and the terminator; anything longer is cut.
  char joined[SFILE_NAME_CHARS * 2 + 2];
  SStrPrintf(joined, sizeof(joined), "%s/%s", base, name);
  // A stored base path ends in a backslash, so base "data\" and name "a\b.txt" give
  // "data//a/b.txt"; Linux reads the doubled slash as one.
  for (char* p = joined; *p; ++p)
    if (*p == '\\') *p = '/';
  char resolved[PATH_MAX];
  SStrCopy(path, realpath(joined, resolved) ? resolved : joined, chars);
}

bool IsDiskFile(const char* path) {
  uint32_t a = OsGetFileAttributes(path);
  return a != OS_FILE_ATTRIBUTE_INVALID && a != OS_FILE_ATTRIBUTE_DIRECTORY;
}

// Tries up to two places, the first hit winning: with the base flag the part after the last
// backslash, directly under the base path, then with the path flag the whole name. "Sound\a.wav"
// is thus looked for as a.wav and then as Sound/a.wav. After a miss, path still holds the last
// place tried, so it means something only when this returns true.
bool DiskTest(const char* name, uint32_t flags, char* path, uint32_t chars) {
  char base[SFILE_NAME_CHARS];
  GetBasePath(base, sizeof(base));
  if (flags & SFILE_SEARCH_DISK_BASE) {
    const char* last = SStrChrR(name, '\\');
    Absolute(base, last ? last + 1 : name, path, chars);
    if (IsDiskFile(path)) return true;
  }
  if (flags & SFILE_SEARCH_DISK_PATH) {
    if (IsAbsoluteName(name))
      SStrCopy(path, name, chars);
    else
      Absolute(base, name, path, chars);
    if (IsDiskFile(path)) return true;
  }
  return false;
}

// A nonzero setting wins, cut to its two disk bits, so a setting of 4 gives 0 and switches disk
// tests off. With no setting, disk tests are on (1) only while no archive is open. The two locks
// are taken one after the other, never nested.
uint32_t DefaultSearchFlags() {
  SETTINGS& s = Settings();
  State().settingsLock.Enter();
  uint32_t flags = s.searchFlags;
  State().settingsLock.Leave();
  if (flags) return flags & 3u;
  State().archiveListLock.Enter();
  bool none = ArchiveList().IsEmpty();
  State().archiveListLock.Leave();
  return none ? 1u : 0u;
}

// The state starts at 0 for not found; 3 means that a deletion marker ended the search, which
// callers see as a miss except in SFileArcIsFileDeleted.
struct SEARCH {
  int32_t state;
  ARCHIVEREC* archive;  // state 1: holds a reference when one was asked for
  bool reference;       // asked for by the caller
  uint32_t block;
  char diskPath[SFILE_NAME_CHARS];
};

// The outcome of finding a slot of archive t naming block: found, deleted, or an
// invalid block. Returns whether the search is done without a result (the invalid block).
bool TakeSlot(ARCHIVEREC* t, uint32_t block, bool exists, bool deleted, SEARCH* result) {
  // Tested before exists, so that a marker counts as a deletion and not as an invalid block. The
  // error is set here because Search sets one only for the not-found state.
  if (deleted) {
    result->state = 3;
    SErrSetLastError(SFILE_ERR_NOT_FOUND);
    return false;
  }
  // The state stays not found; returning true keeps Search from replacing this error with the
  // plain not-found one.
  if (!exists) {
    SErrSetLastError(SFILE_ERR_INVALID_FILE);
    return true;
  }
  result->state = SFILE_STATE_ARCHIVE;
  result->archive = t;
  result->block = block;
  // Search still holds the list lock here; the reference keeps the archive alive once that lock is
  // dropped.
  if (result->reference) ++t->refcount;
  return false;
}

// The walk over the list in search order, one archive after another: for a requested
// archive, a disk test or a prefixed view. Returns whether the search is done.
bool WalkList(HSARCHIVE requested, const char* name, uint32_t flags, const VEKNAMEHASH& plainHash, uint16_t variant,
              uint8_t subvariant, SEARCH* result) {
  TSList<ARCHIVEREC>& list = ArchiveList();
  bool requestedOpen = false;
  // The handle is only compared by address, so one that is no longer in the list is never
  // followed; the loop below then does not run and the search ends as a miss.
  if (requested)
    for (ARCHIVEREC* a = list.Head(); a; a = list.Next(a)) requestedOpen |= a == requested;
  bool done = false;
  // With no archive open the loop below has no turns, so the disk gets its single test here.
  if (!requested && list.IsEmpty()) {
    done = (flags & 3u) && DiskTest(name, flags, result->diskPath, sizeof(result->diskPath));
    if (done) result->state = SFILE_STATE_DISK;
  }
  for (ARCHIVEREC* a = list.Head(); a && !done && (!requested || requestedOpen); a = list.Next(a)) {
    if (requested && a != requested) continue;
    a->archiveLock.Enter();
    // Disabling raises the count and enabling lowers it, so an archive disabled twice (count 2) is
    // skipped until it has been enabled twice.
    bool enabled = a->enableCount <= 0;
    a->archiveLock.Leave();
    if (!enabled) continue;
    ARCHIVEREC* t = TableArchive(a);
    // The disk is tested at each archive's turn, ahead of its tables. An archive marked noOverride
    // skips the test, so its own copy wins over a loose file; if it lacks the name, the next
    // archive without the mark lets the disk in.
    if ((flags & 3u) && !t->noOverride && DiskTest(name, flags, result->diskPath, sizeof(result->diskPath))) {
      result->state = SFILE_STATE_DISK;
      break;
    }
    bool deleted = false;
    int32_t slot;
    if (a->parent) {
      char lookup[SFILE_NAME_CHARS];
      // A view with prefix "Data" looks up "x.txt" as "Data\x.txt", while the disk test above uses
      // the name without the prefix.
      SStrCopy(lookup, a->pathPrefix, sizeof(lookup));
      SStrAppend(lookup, "\\", sizeof(lookup));
      SStrAppend(lookup, name, sizeof(lookup));
      slot = LookupName(t, VEKNAMEHASH(lookup), variant, subvariant, &deleted);
    } else {
      slot = LookupName(t, plainHash, variant, subvariant, &deleted);
    }
    // Only an archive without a slot for the name passes the search on. The first slot found ends
    // the walk even when it is a deletion marker, which is how a marker hides copies in archives
    // further down the list.
    if (slot < 0) continue;
    uint32_t block = t->hashTable[slot].blockIndex;
    done = TakeSlot(t, block, (t->blocks[block].flags & VEK_FLAG_EXISTS) != 0, deleted, result);
    break;
  }
  return done;
}

// With reference, a found archive is handed over with a reference (for opening the
// file); a caller that only asks where the name is needs none.
void Search(HSARCHIVE requested, const char* name, uint32_t flags, bool reference, SEARCH* result) {
  result->reference = reference;
  result->state = 0;
  result->archive = nullptr;
  result->diskPath[0] = '\0';
  // One load gives both halves, so a search never mixes values from two settings: 0x00020409
  // splits into variant 0x0409 and subvariant 2.
  uint32_t wanted = Settings().wanted.load(std::memory_order_relaxed);
  uint16_t variant = uint16_t(wanted);
  uint8_t subvariant = uint8_t(wanted >> 16);
  // The name as the tables see it, cut to the name buffer.
  char cut[SFILE_NAME_CHARS];
  const char* plain = name;
  // strnlen returns the full buffer size when no terminator lies within it, which is when the name
  // has to be cut.
  if (strnlen(name, sizeof(cut)) == sizeof(cut)) {
    SStrCopy(cut, name, sizeof(cut));
    plain = cut;
  }
  // Without a requested archive or a disk test, the index answers for the whole list.
  const bool indexed = !requested && !(flags & 3u);
  // Hashed once for every archive without a prefix; a prefixed view hashes its own
  // longer name.
  VEKNAMEHASH plainHash;
  if (!indexed) plainHash = VEKNAMEHASH(plain);
  State().archiveListLock.Enter();
  bool done = false;
  INDEXHIT hit;
  if (indexed && RememberedLookup(plain, variant, subvariant, &hit)) {
    // The index has answered even when no archive is named; that is a miss, and the list need not
    // be walked.
    if (hit.archive) done = TakeSlot(hit.archive, hit.block, hit.exists, hit.deleted, result);
  } else {
    if (indexed) plainHash = VEKNAMEHASH(plain);  // the index cannot answer: a prefixed view is open
    done = WalkList(requested, name, flags, plainHash, variant, subvariant, result);
  }
  State().archiveListLock.Leave();
  // A found name, a deletion and an invalid block have been dealt with already, so only a plain
  // miss gets its error here.
  if (result->state == SFILE_STATE_NOT_FOUND && !done) SErrSetLastError(SFILE_ERR_NOT_FOUND);
}

}  // namespace

void GetBasePath(char* buffer, uint32_t chars) {
  State().settingsLock.Enter();
  SETTINGS& s = Settings();
  // An empty base path, whether never set or set to "", becomes the current directory on first
  // use; as this writes the setting, it must happen under the lock.
  if (!s.basePath[0]) SStrCopy(s.basePath, ".", sizeof(s.basePath));
  SStrCopy(buffer, s.basePath, chars);
  State().settingsLock.Leave();
}

uint32_t IoErrorMode(SFILEIOERRORCALLBACK* callback) {
  // Mode and callback are read under one lock, so the pair comes from the same SFileSetIoErrorMode
  // call.
  State().settingsLock.Enter();
  uint32_t mode = Settings().ioErrorMode;
  *callback = Settings().ioCallback;
  State().settingsLock.Leave();
  return mode;
}

void CompletePath(const char* name, char* path, uint32_t chars) {
  // A relative name that exists from the current directory is kept as it is, ahead of the base
  // path; only a name found nowhere yet is joined to the base.
  if (IsDiskFile(name) || IsAbsoluteName(name)) {
    SStrCopy(path, name, chars);
    return;
  }
  char base[SFILE_NAME_CHARS];
  GetBasePath(base, sizeof(base));
  Absolute(base, name, path, chars);
}

}  // namespace SFile
}  // namespace Brask

using namespace Brask::SFile;

int32_t SFileSetIoErrorMode(uint32_t mode, SFILEIOERRORCALLBACK callback) {
  State().settingsLock.Enter();
  Settings().ioErrorMode = mode;
  Settings().ioCallback = callback;
  State().settingsLock.Leave();
  return 1;
}

int32_t SFileArcOpenFile(const char* name, HSFILE* file) {
  return SFileArcOpenFileEx(nullptr, name, DefaultSearchFlags(), file);
}

// Returns 1 for a file from an archive, 2 for a loose file and 0 for a failure, with *file null
// unless the open succeeds.
int32_t SFileArcOpenFileEx(HSARCHIVE archive, const char* name, uint32_t searchFlags, HSFILE* file) {
  BRASK_VALIDATE(file, "handle");
  BRASK_VALIDATE(name, "filename");
  BRASK_VALIDATE(*name, "*filename");
  *file = nullptr;
  VekCipherInit();
  SEARCH search;
  Search(archive, name, searchFlags, true, &search);
  int32_t result = 0;
  if (search.state == SFILE_STATE_DISK) {
    IOFileUnitParams params = {search.diskPath, IO_GENERIC_READ, 1, IO_OPEN_EXISTING, 0};
    // A loose file that was found but cannot be opened fails the call; the archives are not tried
    // in its place.
    if (HOSFILE unit = OsCreateFileChain(IOCursorUnitParams{}, params)) {
      *file = OpenLooseFile(name, search.diskPath, unit);
      result = 2;
    }
  } else if (search.state == SFILE_STATE_ARCHIVE) {
    *file = OpenFileEntry(search.archive, search.block, name);
    result = *file ? 1 : 0;
  }
  // This gives back the reference Search took, whether or not the entry opened. For a loose file
  // or a miss the archive is null.
  if (search.archive) ReleaseArchive(search.archive);
  if (result) {
    State().settingsLock.Enter();
    // Callback and parameter are copied as a pair and called after the lock is released, so the
    // callback may itself change settings.
    SFILEOPENCALLBACK callback = Settings().openCallback;
    void* parameter = Settings().openParameter;
    State().settingsLock.Leave();
    if (callback) callback(name, parameter);
  }
  return result;
}

int32_t SFileArcLoadFile(const char* name, void** buffer, uint32_t* size, uint32_t extraBytes,
                         SFILEOVERLAPPED* overlapped) {
  return SFileArcLoadFileEx(nullptr, name, buffer, size, extraBytes, DefaultSearchFlags(), overlapped);
}

// The block belongs to the caller until SFileArcUnloadFile. On failure *buffer stays null and
// *size 0, as both are cleared first and filled only at the end.
int32_t SFileArcLoadFileEx(HSARCHIVE archive, const char* name, void** buffer, uint32_t* size, uint32_t extraBytes,
                           uint32_t searchFlags, SFILEOVERLAPPED* overlapped) {
  BRASK_VALIDATE(name, "filename");
  BRASK_VALIDATE(buffer, "buffer");
  *buffer = nullptr;
  if (size) *size = 0;
  HSFILE file = nullptr;
  if (!SFileArcOpenFileEx(archive, name, searchFlags, &file)) return 0;
  uint32_t bytes = SFileArcGetFileSize(file, nullptr);
  // Added in 64 bits: 0xFFFFFFF0 bytes plus 0x20 extra make 0x100000010 and are refused, where a
  // 32-bit sum would wrap to 0x10 and allocate far too little.
  uint64_t total = uint64_t(bytes) + extraBytes;
  uint8_t* data = nullptr;
  // The open has checked an archive file's claimed size against its stored data.
  bool ok = bytes != 0xFFFFFFFFu && total <= 0xFFFFFFFFu;
  if (ok) {
    // An empty file without extra bytes still gets a block of 1 byte, so success always hands out
    // a block to unload.
    data = static_cast<uint8_t*>(SMEM_ALLOC(total ? uint32_t(total) : 1u));
    uint32_t got = 0;
    ok = SFileArcReadFile(file, data, bytes, &got, overlapped) != 0;
    // The extra bytes are zeroed, so a text file loaded with one extra byte is a terminated
    // string.
    if (ok) memset(data + bytes, 0, extraBytes);
  }
  SFileArcCloseFile(file);
  if (!ok) {
    if (data) SMEM_FREE(data);
    return 0;
  }
  *buffer = data;
  if (size) *size = bytes;
  return 1;
}

int32_t SFileArcUnloadFile(void* buffer) {
  BRASK_VALIDATE(buffer, "buffer");
  SMEM_FREE(buffer);
  return 1;
}

// Returns the state rather than plain truth: 1 for an archive, 2 for a loose file, 0 for a missing
// or deleted name.
int32_t SFileArcFileExists(const char* name) {
  return SFileArcLocateFile(nullptr, name, DefaultSearchFlags(), nullptr);
}

// The holder comes back without a reference, so its handle is good only while the archive stays
// open by other means. It is null for a loose file, a deletion and a miss.
int32_t SFileArcLocateFile(HSARCHIVE archive, const char* name, uint32_t searchFlags, HSARCHIVE* holder) {
  BRASK_VALIDATE(name, "filename");
  BRASK_VALIDATE(*name, "*filename");
  if (holder) *holder = nullptr;
  VekCipherInit();
  SEARCH search;
  Search(archive, name, searchFlags, false, &search);
  if (holder) *holder = search.archive;
  return search.state == 3 ? 0 : search.state;
}

// Flags of 0 leave the disk out. A live copy in an archive searched earlier gives 0 even when a
// later archive holds a deletion marker.
int32_t SFileArcIsFileDeleted(HSARCHIVE archive, const char* name) {
  BRASK_VALIDATE(name, "filename");
  VekCipherInit();
  SEARCH search;
  Search(archive, name, 0, false, &search);
  return search.state == 3;
}

int32_t SFileEnableArchive(HSARCHIVE handle, int32_t enable) {
  ARCHIVEREC* archive = AcquireArchive(handle);
  if (!archive) return 0;
  // Also under the list lock, where the index reads the count.
  State().archiveListLock.Enter();
  archive->archiveLock.Enter();
  archive->enableCount += enable ? -1 : 1;
  archive->archiveLock.Leave();
  // Remembered lookups were made with the old count, so they are dropped before the list lock lets
  // the next search in.
  ForgetAnswers();
  State().archiveListLock.Leave();
  ReleaseArchive(archive);
  return 1;
}

int32_t SFileGetArchiveInfo(HSARCHIVE handle, int32_t* priority, int32_t* removable) {
  ARCHIVEREC* archive = AcquireArchive(handle);
  if (!archive) return 0;
  if (priority) *priority = archive->priority;
  if (removable) *removable = archive->mediaKind == 3;
  ReleaseArchive(archive);
  return 1;
}

int32_t SFileGetArchiveName(HSARCHIVE handle, char* buffer, uint32_t size) {
  BRASK_VALIDATE(buffer, "buffer");
  ARCHIVEREC* archive = AcquireArchive(handle);
  if (!archive) return 0;
  SStrCopy(buffer, archive->name, size);
  ReleaseArchive(archive);
  return 1;
}

int32_t SFileQueryArchive(HSARCHIVE, uint32_t* result) {
  if (result) *result = 0;
  SErrSetLastError(SFILE_ERR_NOT_SUPPORTED);
  return 0;
}

int32_t SFileQueryArchiveEx(uint32_t, uint32_t* result) { return SFileQueryArchive(nullptr, result); }

// Makes a view that has no tables of its own: searches read those of the archive behind it, with
// the prefix put before each name. The reference taken on the parent is not released here, since
// the view needs the parent for as long as it lives.
int32_t SFileOpenArchiveWithPrefix(HSARCHIVE handle, const char* pathPrefix, int32_t priority, uint32_t,
                                   HSARCHIVE* result) {
  BRASK_VALIDATE(result, "handle");
  BRASK_VALIDATE(pathPrefix, "pathPrefix");
  BRASK_VALIDATE(*pathPrefix, "*pathPrefix");
  *result = nullptr;
  ARCHIVEREC* parent = AcquireArchive(handle);
  if (!parent) {
    SErrSetLastError(SFILE_ERR_INVALID_PARAMETER);
    return 0;
  }
  ARCHIVEREC* a = new ARCHIVEREC();
  a->unit = IOChainUnit::Create(parent->unit, nullptr);
  a->parent = parent;  // keeps the reference taken above
  SStrCopy(a->name, parent->name, sizeof(a->name));
  SStrCopy(a->pathPrefix, pathPrefix, sizeof(a->pathPrefix));
  a->priority = priority;
  a->sectorSize = parent->sectorSize;
  a->fileSize = parent->fileSize;
  a->refcount = 1;
  // Linking makes the view visible to searches, so it comes after every field is filled.
  LinkByPriority(a);
  *result = a;
  return 1;
}

int32_t SFileOpenNestedArchive(HSARCHIVE archive, const char* name, int32_t priority, uint32_t flags,
                               HSARCHIVE* result) {
  return SFileOpenNestedArchiveEx(archive, name, priority, flags, result, nullptr, 0);
}

// Reads the inner archive straight through the outer archive's unit rather than through file
// reads. The opened file is kept as childFile, and a name that turns out to be a loose file is
// opened as an ordinary archive instead.
int32_t SFileOpenNestedArchiveEx(HSARCHIVE archive, const char* name, int32_t priority, uint32_t flags,
                                 HSARCHIVE* result, const void* key, uint32_t keyLength) {
  BRASK_VALIDATE(result, "handle");
  BRASK_VALIDATE(name, "filename");
  *result = nullptr;
  HSFILE file = nullptr;
  int32_t kind = SFileArcOpenFileEx(archive, name, DefaultSearchFlags(), &file);
  if (!kind) return 0;
  if (kind == 2) {
    SFileArcCloseFile(file);
    return SFileOpenArchive(name, priority, flags, result);
  }
  FILEREC* f = AcquireFile(file);
  BRASK_VALIDATE(f != nullptr, "fileptr != __null");
  // The inner archive is read from the raw bytes at the block's position, which only works when
  // they are stored neither compressed nor enciphered.
  if (f->block.flags & (VEK_FLAG_COMPRESS_MASK | VEK_FLAG_ENCRYPTED)) {
    ReleaseFile(f);
    SFileArcCloseFile(file);
    SErrSetLastError(SFILE_ERR_INVALID_FILE);
    return 0;
  }
  f->fileLock.Enter();
  ARCHIVEREC* outer = f->archive;
  IOUnit* unit = IOChainUnit::Create(outer->unit, nullptr);
  // Key and flag are both needed for the deciphering chain: the ARC4 unit sits on the outer unit,
  // with the align unit above it starting at the block's position. If the align unit cannot be
  // made, the chain below is released and the null unit fails the open.
  if (unit && key && keyLength && (flags & SFILE_OPEN_ALIGNED)) {
    IOUnit* arc4 = IOARC4Unit::Create(IOARC4UnitParams{key, keyLength, 4096}, unit);
    IOUnit* align = IOAlignUnit::Create(IOAlignUnitParams{int64_t(f->block.position), 4096, 4, false}, arc4);
    if (!align) IOUnit::ReleaseChain(arc4);
    unit = align;
  }
  ARCHIVEREC* a = nullptr;
  if (unit) {
    a = new ARCHIVEREC();
    SStrCopy(a->name, name, sizeof(a->name));
    a->unit = unit;
    a->mediaKind = outer->mediaKind;
    a->noOverride = flags & SFILE_OPEN_NO_OVERRIDE;
    a->priority = priority;
    a->childFile = file;
    // Offsets count from the start of the outer unit, so the end is position plus size: a file of
    // 500 bytes at 1000 ends at 1500. The cast keeps the sum from wrapping at 4 GiB.
    a->fileSize = uint64_t(f->block.position) + f->block.fileSize;
    a->refcount = 1;
  }
  uint32_t position = f->block.position;
  f->fileLock.Leave();
  ReleaseFile(f);
  if (!a) {
    SFileArcCloseFile(file);
    SErrSetLastError(SFILE_ERR_INVALID_FILE);
    return 0;
  }
  if (!LoadArchive(a, position, flags)) {
    // Cleared first, so that the archive being released no longer refers to the file closed here.
    a->childFile = nullptr;
    SFileArcCloseFile(file);
    ReleaseArchive(a);
    return 0;
  }
  *result = a;
  return 1;
}

int32_t SFileArcGetFileArchive(HSFILE handle, HSARCHIVE* archive) {
  BRASK_VALIDATE(archive, "archive");
  FILEREC* file = AcquireFile(handle);
  if (!file) return 0;
  *archive = file->archive;
  ReleaseFile(file);
  return 1;
}

int32_t SFileArcGetFileName(HSFILE handle, char* buffer, uint32_t size) {
  BRASK_VALIDATE(buffer, "buffer");
  FILEREC* file = AcquireFile(handle);
  if (!file) return 0;
  SStrCopy(buffer, file->name, size);
  ReleaseFile(file);
  return 1;
}

// A loose file gives the path it was found at, an archived one the name it was opened by.
int32_t SFileArcGetFilePath(HSFILE handle, char* buffer, uint32_t size) {
  BRASK_VALIDATE(buffer, "buffer");
  FILEREC* file = AcquireFile(handle);
  if (!file) return 0;
  SStrCopy(buffer, file->diskPath ? file->diskPath : file->name, size);
  ReleaseFile(file);
  return 1;
}

// The stored value, not one computed from the data; 0 may mean a bad handle, a loose file or an
// archive that carries no CRC.
uint32_t SFileArcGetFileCrc(HSFILE handle) {
  FILEREC* file = AcquireFile(handle);
  if (!file) return 0;
  uint32_t crc = file->archive ? file->block.crc32 : 0;
  ReleaseFile(file);
  return crc;
}

// Returns 1 only if some byte is nonzero, since an all-zero digest stands for none stored. For a
// loose file md5 is left untouched.
int32_t SFileArcGetFileMD5(HSFILE handle, uint8_t* md5) {
  BRASK_VALIDATE(md5, "md5");
  FILEREC* file = AcquireFile(handle);
  if (!file) return 0;
  int32_t has = 0;
  if (file->archive) {
    memcpy(md5, file->block.md5, 16);
    for (uint8_t b : file->block.md5) has |= b != 0;
  }
  ReleaseFile(file);
  return has;
}

int32_t SFileArcGetFileTime(HSFILE handle, uint64_t* filetime) {
  BRASK_VALIDATE(filetime, "filetime");
  FILEREC* file = AcquireFile(handle);
  if (!file) return 0;
  int32_t ok = file->archive != nullptr;
  if (ok) *filetime = file->block.fileTime;
  ReleaseFile(file);
  return ok;
}

// A bad handle gives 0xFFFFFFFF and a loose file 0; the high half is cleared in either case.
uint32_t SFileArcGetCompressedSize(HSFILE handle, uint32_t* high) {
  if (high) *high = 0;
  FILEREC* file = AcquireFile(handle);
  if (!file) return 0xFFFFFFFFu;
  uint32_t size = file->archive ? file->block.storedSize : 0;
  ReleaseFile(file);
  return size;
}

uint32_t SFileArcGetFilePosition(HSFILE handle) {
  FILEREC* file = AcquireFile(handle);
  if (!file) return 0xFFFFFFFFu;
  uint32_t position = file->archive ? file->block.position : 0;
  ReleaseFile(file);
  return position;
}

// Feeds the file through in pieces of at most 4096 bytes, so 10000 bytes go as 4096, 4096 and
// 1808. A file that is missing, empty or cut short while reading gives 0.
uint32_t SFileGetDiskFileCrc(const char* path) {
  BRASK_VALIDATE(path, "filename");
  BRASK_VALIDATE(*path, "*filename");
  IOFileUnitParams params = {path, IO_GENERIC_READ, 1, IO_OPEN_EXISTING, 0};
  HOSFILE file = OsCreateFileChain(IOCursorUnitParams{}, params);
  if (!file) return 0;
  uint64_t size = OsGetFileSize(file);
  uint32_t crc = 0;
  uint8_t buffer[4096];
  bool ok = size > 0;
  SCrc32(nullptr, 0, &crc, SCRC32_START);
  for (uint64_t left = size; ok && left;) {
    uint32_t want = left < sizeof(buffer) ? uint32_t(left) : uint32_t(sizeof(buffer));
    ok = file->Read(buffer, want) == want;
    if (ok) SCrc32(buffer, want, &crc, SCRC32_FEED);
    left -= want;
  }
  OsCloseFile(file);
  return ok ? SCrc32(nullptr, 0, &crc, SCRC32_FINISH) : 0;
}

int32_t SFileSetVariant(uint16_t variant) {
  State().settingsLock.Enter();
  std::atomic<uint32_t>& wanted = Settings().wanted;
  // The atomic alone would not protect this read and write back; the lock keeps a concurrent
  // SFileSetSubvariant from being lost. Variant 0x0407 turns 0x00020409 into 0x00020407.
  wanted.store((wanted.load(std::memory_order_relaxed) & ~0xFFFFu) | variant, std::memory_order_relaxed);
  State().settingsLock.Leave();
  return 1;
}

uint16_t SFileGetVariant() { return uint16_t(Settings().wanted.load(std::memory_order_relaxed)); }

int32_t SFileSetSubvariant(uint8_t subvariant) {
  State().settingsLock.Enter();
  std::atomic<uint32_t>& wanted = Settings().wanted;
  wanted.store((wanted.load(std::memory_order_relaxed) & 0xFFFFu) | (uint32_t(subvariant) << 16),
               std::memory_order_relaxed);
  State().settingsLock.Leave();
  return 1;
}

int32_t SFileSetBasePath(const char* path) {
  BRASK_VALIDATE(path, "path");
  uint32_t length = SStrLen(path);
  bool slash = length && path[length - 1] == '\\';
  // The added backslash counts too: without one at its end a path may have SFILE_NAME_CHARS - 2
  // characters, with one SFILE_NAME_CHARS - 1. A longer path is refused and the old one stays.
  if (length && length + (slash ? 0 : 1) > SFILE_NAME_CHARS - 1) {
    SErrSetLastError(SFILE_ERR_BAD_PATHNAME);
    return 0;
  }
  State().settingsLock.Enter();
  SETTINGS& s = Settings();
  SStrCopy(s.basePath, path, sizeof(s.basePath));
  if (length && !slash) SStrAppend(s.basePath, "\\", sizeof(s.basePath));
  State().settingsLock.Leave();
  return 1;
}

int32_t SFileGetBasePath(char* buffer, uint32_t size) {
  BRASK_VALIDATE(buffer, "buffer");
  GetBasePath(buffer, size);
  return 1;
}

// 0 brings back the automatic choice made in DefaultSearchFlags.
int32_t SFileSetDefaultSearchFlags(uint32_t flags) {
  State().settingsLock.Enter();
  Settings().searchFlags = flags;
  State().settingsLock.Leave();
  return 1;
}

int32_t SFileSetOpenCallback(SFILEOPENCALLBACK callback, void* parameter) {
  State().settingsLock.Enter();
  Settings().openCallback = callback;
  Settings().openParameter = parameter;
  State().settingsLock.Leave();
  return 1;
}

void SFileArcDestroy() {
  // Whatever is still open was never released by its owner: each is reported, then destroyed.
  for (;;) {
    State().fileListLock.Enter();
    FILEREC* file = FileList().Head();
    if (file) {
      // Unlinked under the lock but destroyed outside it; each pass starts again from the head, so
      // no pointer into the list is kept across a destruction.
      file->m_link.Unlink();
      file->refcount = 0;
    }
    State().fileListLock.Leave();
    if (!file) break;
    SErrReportHandleLeakEx("HSFILE", file->name);
    DestroyFile(file);
  }
  for (;;) {
    State().archiveListLock.Enter();
    ARCHIVEREC* archive = ArchiveList().Head();
    if (archive) UnlinkArchive(archive);
    State().archiveListLock.Leave();
    if (!archive) break;
    SErrReportHandleLeakEx("HSARCHIVE", archive->name);
    // The view's hold on its parent ends here, and the null below keeps it from being given up
    // twice. A parent taken off the list earlier stays alive until this point through that
    // reference.
    if (archive->parent) ReleaseArchive(archive->parent);
    archive->parent = nullptr;
    // The first loop has already destroyed every open file, so this handle must not be used again.
    archive->childFile = nullptr;
    ReleaseArchive(archive);
  }
  State().archiveListLock.Enter();
  // Index and remembered names describe the archives, so they go once the list is empty.
  DestroyNameIndex();
  DestroyRememberedNames();
  State().archiveListLock.Leave();
  VekCipherDestroy();
}
