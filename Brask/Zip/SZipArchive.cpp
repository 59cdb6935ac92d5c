// Zip archives: opening and indexing, the zip directory, whole-entry loads.
#include "SZip.h"

#include <zlib.h>

#include <cstring>

#include "SErr.h"
#include "SMem.h"
#include "SStr.h"
#include "SZipInternal.h"

namespace {

// The end record lies within the last 22 + 65,535 (largest comment) bytes.
const uint32_t END_SEARCH_BYTES = 65558;
// Deflate cannot expand by more than this factor (a 258-byte match per two bits, rounded up).
const uint64_t DEFLATE_MAX_RATIO = 1032;

struct ZipTables {
  CCritSect lock;
  ZipDirectory directory;
  TSList<ZipFileArchive> archives;

  ~ZipTables() {
    directory.Clear();
    archives.UnlinkAll();
  }
};

ZipTables& Tables() {
  static ZipTables s_tables;
  return s_tables;
}

// Locks the zip tables for a scope.
class ZipLockScope {
public:
  ZipLockScope() { SZipLock().Enter(); }
  ~ZipLockScope() { SZipLock().Leave(); }
  ZipLockScope(const ZipLockScope&) = delete;
  ZipLockScope& operator=(const ZipLockScope&) = delete;
};

void ToBackslashes(char* name) {
  for (; *name; ++name) {
    if (*name == '/') *name = '\\';
  }
}

bool ReadName(FILE* file, uint32_t length, char* name) {
  if (length >= ZIP_NAME_CHARS || fread(name, 1, length, file) != length) return false;
  name[length] = '\0';
  ToBackslashes(name);
  return true;
}

// Finds the end of central directory record: the signature nearest the end of the
// file whose record and comment fit in the file. Searching from the end keeps
// entry data that happens to hold the signature (a stored zip, say) from being
// taken for the record.
bool ReadEndRecord(ZipFileArchive* archive, ZIPENDRECORD* record) {
  uint64_t start = archive->fileSize > END_SEARCH_BYTES ? archive->fileSize - END_SEARCH_BYTES : 0;
  uint32_t window = static_cast<uint32_t>(archive->fileSize - start);
  if (window < sizeof(ZIPENDRECORD)) return false;
  uint8_t* tail = static_cast<uint8_t*>(SMemAlloc(window, __FILE__, __LINE__));
  bool found = false;
  if (fseeko(archive->file, static_cast<off_t>(start), SEEK_SET) == 0 &&
      fread(tail, 1, window, archive->file) == window) {
    for (uint32_t at = window - sizeof(ZIPENDRECORD) + 1; at-- > 0;) {
      if (tail[at] != 0x50 || tail[at + 1] != 0x4B || tail[at + 2] != 0x05 || tail[at + 3] != 0x06) continue;
      memcpy(record, tail + at, sizeof(*record));
      if (uint64_t(at) + sizeof(*record) + record->commentLength <= window) {
        found = true;
        break;
      }
    }
  }
  SMemFree(tail, __FILE__, __LINE__);
  // Only single-disk archives are read.
  return found && record->diskNumber == record->centralDisk && record->diskEntries == record->totalEntries;
}

// Reads the central directory header at the stream's position and indexes its entry.
bool ReadEntry(ZipFileArchive* archive) {
  FILE* file = archive->file;
  ZIPCENTRALHEADER central;
  char name[ZIP_NAME_CHARS];
  if (fread(&central, 1, sizeof(central), file) != sizeof(central) || central.signature != ZIP_CENTRAL_SIGNATURE ||
      !ReadName(file, central.nameLength, name) ||
      fseeko(file, off_t(central.extraLength) + central.commentLength, SEEK_CUR) != 0) {
    return false;
  }
  if (central.compressionMethod != ZIP_STORED && central.compressionMethod != DEFLATED) return false;
  // Stored data is read by the uncompressed size: the two must agree.
  if (central.compressionMethod == ZIP_STORED && central.compressedSize != central.uncompressedSize) return false;

  off_t next = ftello(file);
  ZIPLOCALHEADER local;
  char localName[ZIP_NAME_CHARS];
  if (next < 0 || fseeko(file, central.localHeaderOffset, SEEK_SET) != 0 ||
      fread(&local, 1, sizeof(local), file) != sizeof(local) || local.signature != ZIP_LOCAL_SIGNATURE ||
      !ReadName(file, local.nameLength, localName) || strcmp(name, localName) != 0) {
    return false;
  }
  // The data follows the local header whatever its flags say; it must lie in the file.
  uint64_t dataOffset = uint64_t(central.localHeaderOffset) + sizeof(local) + local.nameLength + local.extraLength;
  if (dataOffset > 0xFFFFFFFFu || dataOffset + central.compressedSize > archive->fileSize) return false;
  if (fseeko(file, next, SEEK_SET) != 0) return false;

  ZipFileDirEntry* entry = SZipDirectory().InternalNew(HASHKEY_CONSTSTRI::Hash(name), 0, 0);
  entry->archive = archive;
  SStrCopy(entry->name, name, sizeof(entry->name));
  entry->m_key.Set(entry->name);
  entry->dataOffset = static_cast<uint32_t>(dataOffset);
  entry->compressedSize = central.compressedSize;
  entry->uncompressedSize = central.uncompressedSize;
  entry->compressionMethod = central.compressionMethod;
  return true;
}

bool ReadDirectory(ZipFileArchive* archive) {
  if (fseeko(archive->file, 0, SEEK_END) != 0) return false;
  off_t size = ftello(archive->file);
  if (size < 0) return false;
  archive->fileSize = static_cast<uint64_t>(size);

  ZIPENDRECORD end;
  if (!ReadEndRecord(archive, &end)) return false;
  if (fseeko(archive->file, end.centralOffset, SEEK_SET) != 0) return false;
  for (uint32_t i = 0; i < end.totalEntries; ++i) {
    if (!ReadEntry(archive)) return false;
  }
  return true;
}

// Removes the archive's entries, closes its file, unlinks and frees it. Caller holds the lock.
void DestroyArchive(ZipFileArchive* archive) {
  ZipDirectory& directory = SZipDirectory();
  for (ZipFileDirEntry* entry = directory.Head(); entry;) {
    ZipFileDirEntry* next = directory.Next(entry);
    if (entry->archive == archive) directory.Delete(entry);
    entry = next;
  }
  if (archive->file) fclose(archive->file);
  delete archive;
}

}  // namespace

ZipDirectory& SZipDirectory() { return Tables().directory; }
TSList<ZipFileArchive>& SZipArchiveList() { return Tables().archives; }
CCritSect& SZipLock() { return Tables().lock; }

void* SZipZAlloc(void*, unsigned items, unsigned size) {
  uint64_t bytes = uint64_t(items) * size;
  if (bytes > 0xFFFFFFFFu) return nullptr;
  return SMemAlloc(static_cast<uint32_t>(bytes), __FILE__, __LINE__, SMEM_FLAG_ZERO);
}

void SZipZFree(void*, void* block) { SMemFree(block, __FILE__, __LINE__); }

ZipFileDirEntry* SZipFindEntry(const char* name, ZipFileArchive* archive) {
  ZipDirectory& directory = SZipDirectory();
  ZipFileDirEntry* entry = directory.Ptr(name);
  if (!entry || !archive || entry->archive == archive) return entry;
  // The name's newest entry is another archive's; look for this archive's own.
  ZipFileDirEntry* found = nullptr;
  for (ZipFileDirEntry* e = directory.Head(); e; e = directory.Next(e)) {
    if (e->archive == archive && SStrCmpI(e->name, name) == 0) found = e;
  }
  return found;
}

bool SZipReadAt(ZipFileArchive* archive, uint32_t offset, void* buffer, uint32_t bytes) {
  archive->fileLock.Enter();
  bool ok = fseeko(archive->file, offset, SEEK_SET) == 0 && fread(buffer, 1, bytes, archive->file) == bytes;
  archive->fileLock.Leave();
  return ok;
}

ZipFileArchive* SZipOpenArchive(const char* archivename) {
  BRASK_VALIDATE(archivename, "archivename");
  ZipLockScope scope;
  ZipFileArchive* archive = new ZipFileArchive();
  SZipArchiveList().LinkNode(archive, BTPL_LINK_BEFORE, nullptr);
  SStrCopy(archive->path, archivename, sizeof(archive->path));
  archive->file = fopen(archivename, "rb");
  if (!archive->file || !ReadDirectory(archive)) {
    DestroyArchive(archive);
    return nullptr;
  }
  return archive;
}

int32_t SZipCloseArchive(ZipFileArchive* archive) {
  BRASK_VALIDATE(archive, "archive");
  ZipLockScope scope;
  BRASK_VALIDATE(archive->openFileCount == 0, "archive->openFileCount == 0");
  DestroyArchive(archive);
  return 1;
}

int32_t SZipFileExists(const char* filename) {
  BRASK_VALIDATE(filename, "filename");
  ZipLockScope scope;
  return SZipDirectory().Ptr(filename) != nullptr;
}

int32_t SZipEnumFiles(ZipFileArchive* archive, SZIPENUMCALLBACK callback, void* param) {
  BRASK_VALIDATE(archive, "archive");
  BRASK_VALIDATE(callback, "callback");
  ZipLockScope scope;
  ZipDirectory& directory = SZipDirectory();
  for (ZipFileDirEntry* entry = directory.Head(); entry; entry = directory.Next(entry)) {
    if (entry->archive == archive && !callback(entry->name, param)) break;
  }
  return 1;
}

int32_t SZipLoadFile(const char* filename, void** buffer, uint32_t* size) {
  BRASK_VALIDATE(filename, "filename");
  BRASK_VALIDATE(buffer, "buffer");
  // The entry's fields, so the directory need not stay locked while the data is read.
  struct {
    ZipFileArchive* archive;
    uint32_t dataOffset, compressedSize, uncompressedSize, compressionMethod;
  } copy;
  {
    ZipLockScope scope;
    ZipFileDirEntry* entry = SZipFindEntry(filename, nullptr);
    if (!entry) return 0;
    // Held like an open handle, so closing the archive meanwhile is caught.
    ++entry->archive->openFileCount;
    copy.archive = entry->archive;
    copy.dataOffset = entry->dataOffset;
    copy.compressedSize = entry->compressedSize;
    copy.uncompressedSize = entry->uncompressedSize;
    copy.compressionMethod = entry->compressionMethod;
  }

  // A size the data cannot produce fails before anything of that size is allocated.
  bool ok = copy.compressionMethod == ZIP_STORED ||
            copy.uncompressedSize <= uint64_t(copy.compressedSize) * DEFLATE_MAX_RATIO + DEFLATE_MAX_RATIO;
  uint8_t* packed = nullptr;
  uint8_t* data = nullptr;
  if (ok) {
    packed = static_cast<uint8_t*>(SMemAlloc(copy.compressedSize ? copy.compressedSize : 1, __FILE__, __LINE__));
    data = static_cast<uint8_t*>(SMemAlloc(copy.uncompressedSize ? copy.uncompressedSize : 1, __FILE__, __LINE__));
    ok = SZipReadAt(copy.archive, copy.dataOffset, packed, copy.compressedSize);
  }
  if (ok && copy.compressionMethod == ZIP_STORED) {
    memcpy(data, packed, copy.uncompressedSize);
  } else if (ok) {
    z_stream strm;
    memset(&strm, 0, sizeof(strm));
    strm.zalloc = SZipZAlloc;
    strm.zfree = SZipZFree;
    ok = inflateInit2(&strm, -MAX_WBITS) == Z_OK;
    if (ok) {
      strm.next_in = packed;
      strm.avail_in = copy.compressedSize;
      strm.next_out = data;
      strm.avail_out = copy.uncompressedSize;
      int ret = inflate(&strm, Z_FINISH);
      uLong produced = strm.total_out;
      ok = inflateEnd(&strm) == Z_OK && ret == Z_STREAM_END && produced == copy.uncompressedSize;
    }
  }
  if (packed) SMemFree(packed, __FILE__, __LINE__);
  {
    ZipLockScope scope;
    --copy.archive->openFileCount;
  }
  if (!ok) {
    if (data) SMemFree(data, __FILE__, __LINE__);
    return 0;
  }
  *buffer = data;
  if (size) *size = copy.uncompressedSize;
  return 1;
}

int32_t SZipUnloadFile(void* buffer) {
  BRASK_VALIDATE(buffer, "buffer");
  SMemFree(buffer, __FILE__, __LINE__);
  return 1;
}
