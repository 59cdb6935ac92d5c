// Opening and closing files of every kind, and the table of open file objects.
#include "SFile.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "BTPLHash.h"
#include "Linux/SFileInternal.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"
#include "SZip.h"

namespace Brask {
namespace SFileSystem {
namespace {

struct LIVEFILE : TSHashObject<LIVEFILE, HASHKEY_PTR> {};

CCritSect s_liveLock;
TSHashTable<LIVEFILE, HASHKEY_PTR> s_liveFiles;

// Returns what follows the last slash of either kind, or the whole name when there is none:
// "Sound\a.wav" gives "a.wav".
const char* LastComponent(const char* name) {
  const char* leaf = name;
  for (const char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/') leaf = p + 1;
  return leaf;
}

// Releases whatever the object holds, also after an open that failed halfway, so each pointer is
// tested and then cleared. The archive file goes before m_archiveHolder, the archive it was opened
// from. Archives reached through RESOLVED or a caller's handle are not stored in the object and so
// stay open.
void CloseStreams(SFileObject* file) {
  if (file->m_file) fclose(file->m_file);
  file->m_file = nullptr;
  SFileCompressedClose(&file->m_compressed);
  if (file->m_archiveFile) SFileArcCloseFile(file->m_archiveFile);
  file->m_archiveFile = nullptr;
  if (file->m_archiveHolder) SFileCloseArchive(file->m_archiveHolder);
  file->m_archiveHolder = nullptr;
  if (file->m_zipFile) SZipCloseFile(file->m_zipFile);
  file->m_zipFile = nullptr;
}

bool OpenInArchive(SFileObject* file, SArchive* archive, const char* name) {
  file->m_filename = SStrDup(name, __FILE__, __LINE__);
  if (archive->m_type == SARCHIVE_VEK) {
    file->m_type = SFILETYPE_ARCHIVED;
    return SFileArcOpenFileEx(archive->m_vek, name, 0, &file->m_archiveFile) != 0;
  }
  if (archive->m_type == SARCHIVE_ZIP) {
    file->m_type = SFILETYPE_ZIP;
    file->m_zipFile = SZipOpenFile(name, archive->m_zip);
    return file->m_zipFile != nullptr;
  }
  return false;
}

bool OpenResolved(SFileObject* file, const RESOLVED& resolved, const char* name) {
  file->m_type = resolved.kind;
  switch (resolved.kind) {
    case SFILETYPE_DISK:
      file->m_filename = SStrDup(resolved.path, __FILE__, __LINE__);
      file->m_file = fopen(resolved.path, "rb");
      return file->m_file != nullptr;
    case SFILETYPE_COMPRESSED: {
      char plain[SFILE_PATH_CHARS];
      SStrCopy(plain, resolved.path, sizeof(plain));
      // The path carries one suffix more than the file it stands for: "Comp/Packed.dat.bz" is cut
      // at its last dot to "Comp/Packed.dat". m_requestedName keeps the caller's spelling, which
      // SFileGetFileName hands out for this kind.
      if (char* dot = SStrChrR(plain, '.')) *dot = '\0';
      file->m_filename = SStrDup(plain, __FILE__, __LINE__);
      file->m_requestedName = SStrDup(name, __FILE__, __LINE__);
      if (!SFileCompressedOpen(&file->m_compressed, resolved.path)) return false;
      // The digest comes with the compressed file itself, so this kind has one even without
      // SFILE_OPENFLAG_MD5.
      memcpy(file->m_md5, file->m_compressed.m_md5, sizeof(file->m_md5));
      file->m_hasMd5 = 1;
      return true;
    }
    case SFILETYPE_ARCHIVEFILE: {
      file->m_filename = SStrDup(name, __FILE__, __LINE__);
      // The archive layer puts its base path before relative names; a disk path is
      // already complete, so it goes in absolute.
      char absolute[PATH_MAX];
      const char* path = resolved.path[0] == '/' ? resolved.path : realpath(resolved.path, absolute);
      if (!path || SStrLen(path) >= SFILE_PATH_CHARS - 4) return false;
      // This archive belongs to the file object alone; CloseStreams closes it together with the
      // file.
      if (!SFileOpenArchive(path, 0, 0, &file->m_archiveHolder)) return false;
      return SFileArcOpenFileEx(file->m_archiveHolder, LastComponent(name), 0, &file->m_archiveFile) != 0;
    }
    case SFILETYPE_ARCHIVED:
      file->m_filename = SStrDup(name, __FILE__, __LINE__);
      return SFileArcOpenFileEx(resolved.holder, name, resolved.searchFlags, &file->m_archiveFile) != 0;
    case SFILETYPE_ZIP:
      file->m_filename = SStrDup(name, __FILE__, __LINE__);
      file->m_zipFile = SZipOpenFile(name, nullptr);
      return file->m_zipFile != nullptr;
  }
  return false;
}

// Leaves m_hasMd5 at 0 when no digest is found; the open still succeeds.
void FetchMd5(SFileObject* file, SArchive* archive, const char* name) {
  if (file->m_type == SFILETYPE_ARCHIVEFILE || file->m_type == SFILETYPE_ARCHIVED) {
    uint8_t md5[16] = {};
    if (!SFileArcGetFileMD5(file->m_archiveFile, md5)) return;
    // A digest of sixteen zero bytes counts as no digest.
    for (uint8_t byte : md5) file->m_hasMd5 |= byte != 0;
    if (file->m_hasMd5) memcpy(file->m_md5, md5, sizeof(md5));
  } else if (file->m_type == SFILETYPE_ZIP) {
    char digestName[SFILE_PATH_CHARS];
    // The suffix and the terminator must both fit; a name too long for that goes without a digest.
    if (SStrLen(name) + 4 >= sizeof(digestName)) return;
    SStrCopy(digestName, name, sizeof(digestName));
    SStrAppend(digestName, ".md5", sizeof(digestName));
    ZipFileControlBlock* digest = SZipOpenFile(digestName, archive ? archive->m_zip : nullptr);
    if (!digest) return;
    uint32_t got = 0;
    // Needs all 16 bytes; a shorter entry may have written part of m_md5, but m_hasMd5 stays 0 and
    // SFileGetFileMD5 refuses.
    if (SZipReadFile(digest, file->m_md5, sizeof(file->m_md5), &got) && got == sizeof(file->m_md5)) file->m_hasMd5 = 1;
    SZipCloseFile(digest);
  }
}

}  // namespace

void RegisterFile(SFileObject* file) {
  s_liveLock.Enter();
  s_liveFiles.New(file);
  s_liveLock.Leave();
}

// Taking the address out must come before the object is freed, or IsOpenFile would go on accepting
// it.
void UnregisterFile(SFileObject* file) {
  s_liveLock.Enter();
  LIVEFILE* entry = s_liveFiles.Ptr(file);
  BRASK_ASSERT(entry);
  s_liveFiles.Delete(entry);
  s_liveLock.Leave();
}

// Looks up the address alone, so a closed handle can be asked about without reading its memory.
bool IsOpenFile(SFileObject* file) {
  s_liveLock.Enter();
  bool open = s_liveFiles.Ptr(file) != nullptr;
  s_liveLock.Leave();
  return open;
}

void FreeFile(SFileObject* file) {
  if (file->m_filename) SMEM_FREE(file->m_filename);
  if (file->m_requestedName) SMEM_FREE(file->m_requestedName);
  delete file;
}

}  // namespace SFileSystem
}  // namespace Brask

using namespace Brask::SFileSystem;

int32_t SFileOpenFile(const char* name, SFileObject** file) {
  return SFileOpenFileEx(nullptr, name, DefaultOpenFlags(), file);
}

// Returns 0 on failure, otherwise the kind of source: 1 for an archive, 2 for a loose disk file, 3
// for a compressed loose file, 4 for a zip entry. With an archive given, only that archive is
// searched and flags matters just for the digest.
int32_t SFileOpenFileEx(SArchive* archive, const char* name, uint32_t flags, SFileObject** file) {
  BRASK_VALIDATE(file, "file");
  BRASK_VALIDATE(name, "filename");
  *file = nullptr;
  SFileObject* object = new SFileObject();
  bool ok;
  if (archive) {
    ok = OpenInArchive(object, archive, name);
  } else {
    RESOLVED resolved;
    ok = Resolve(name, flags, &resolved) && OpenResolved(object, resolved, name);
  }
  if (!ok) {
    CloseStreams(object);
    FreeFile(object);
    return 0;
  }
  if (flags & SFILE_OPENFLAG_MD5) FetchMd5(object, archive, name);
  RegisterFile(object);
  *file = object;
  switch (object->m_type) {
    case SFILETYPE_DISK: return 2;
    case SFILETYPE_COMPRESSED: return 3;
    case SFILETYPE_ZIP: return 4;
  }
  return 1;
}

int32_t SFileCloseFile(SFileObject* file) {
  BRASK_VALIDATE(file, "file");
  BRASK_VALIDATE(IsOpenFile(file), "file is open");
  file->m_lock.Enter();
  // A queued read still uses the object, so closing with one pending is refused as a caller's
  // error.
  uint32_t pending = file->m_asyncCount;
  file->m_lock.Leave();
  BRASK_VALIDATE(pending == 0, "file->m_asyncCount == 0");
  UnregisterFile(file);
  CloseStreams(file);
  FreeFile(file);
  return 1;
}

int32_t SFileGetFileName(SFileObject* file, char* buffer, uint32_t size) {
  BRASK_VALIDATE(file, "file");
  BRASK_VALIDATE(IsOpenFile(file), "file is open");
  BRASK_VALIDATE(buffer, "buffer");
  const char* name = file->m_type == SFILETYPE_COMPRESSED ? file->m_requestedName : file->m_filename;
  SStrCopy(buffer, name ? name : "", size);
  return 1;
}

int32_t SFileGetFileMD5(SFileObject* file, uint8_t* md5) {
  BRASK_VALIDATE(file, "file");
  BRASK_VALIDATE(IsOpenFile(file), "file is open");
  BRASK_VALIDATE(md5, "md5");
  if (file->m_type == SFILETYPE_DISK || !file->m_hasMd5) return 0;
  memcpy(md5, file->m_md5, sizeof(file->m_md5));
  return 1;
}

int32_t SFileLoadFile(const char* name, void** buffer, uint32_t* size, uint32_t extraBytes,
                      SFILEOVERLAPPED* overlapped) {
  return SFileLoadFileEx(nullptr, name, buffer, size, extraBytes, DefaultOpenFlags(), overlapped);
}

// Opens, reads and closes in one call; *buffer is written only on success. With a queued read the
// call returns before the data is there, so the caller must wait on overlapped before reading or
// unloading the buffer.
int32_t SFileLoadFileEx(SArchive* archive, const char* name, void** buffer, uint32_t* size, uint32_t extraBytes,
                        uint32_t flags, SFILEOVERLAPPED* overlapped) {
  BRASK_VALIDATE(name, "filename");
  BRASK_VALIDATE(buffer, "buffer");
  SFileObject* file = nullptr;
  if (!SFileOpenFileEx(archive, name, flags, &file)) return 0;
  uint32_t high = 0;
  uint32_t bytes = SFileGetFileSize(file, &high);
  uint64_t total = uint64_t(bytes) + extraBytes;
  // Sizes are 32 bits here, and 0xFFFFFFFF is the archive layer's failure value. 0xFFFFFFF0 bytes
  // plus 0x20 extra make 0x100000010, which would wrap to 16 in the allocation.
  if (high || bytes == 0xFFFFFFFFu || total > 0xFFFFFFFFu) {
    SFileCloseFile(file);
    return 0;
  }
  // An empty file with no extra bytes still gets one byte, so success gives a pointer that
  // SFileUnloadFile can free.
  uint8_t* data = static_cast<uint8_t*>(SMEM_ALLOC(total ? uint32_t(total) : 1u));
  // A read of 0 bytes is never queued, so only a real read hands the file over.
  bool async = overlapped && bytes;
  // Must be set before the read is queued, since the read may finish before SFileReadFile returns.
  if (async) file->m_closeAfterAsync = 1;
  uint32_t got = 0;
  bool ok = SFileReadFile(file, data, bytes, &got, overlapped) != 0;
  // A short synchronous read would leave part of the buffer undefined.
  if (!async) ok = ok && got == bytes;
  if (!ok) {
    // Only a synchronous read can fail here; the file is still ours.
    SFileCloseFile(file);
    SMEM_FREE(data);
    return 0;
  }
  // Touches only the bytes behind the file's data, which a queued read does not write.
  memset(data + bytes, 0, extraBytes);
  *buffer = data;
  if (size) *size = bytes;
  // Also closes an empty file loaded with overlapped: its read signalled at once and queued
  // nothing.
  if (!async) SFileCloseFile(file);
  return 1;
}

int32_t SFileUnloadFile(void* buffer) {
  BRASK_VALIDATE(buffer, "buffer");
  SMEM_FREE(buffer);
  return 1;
}
