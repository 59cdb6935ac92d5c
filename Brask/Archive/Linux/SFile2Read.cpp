// Open file records of the archive layer: reading with a one-sector cache and a
// read-ahead buffer, whole-file buffering of single units, seeking, the CRC check.
#include "SFile2.h"

#include <cstring>

#include "Linux/SFile2Internal.h"
#include "Linux/SFile2Sector.h"
#include "SCrc32.h"
#include "SErr.h"
#include "SLock.h"
#include "SMem.h"
#include "SOption.h"
#include "SStr.h"

namespace Brask {
namespace SFile {

namespace {

uint32_t Min(uint32_t a, uint32_t b) { return a < b ? a : b; }

// The archive keeps at most one spare sector buffer, which DestroyFile puts there; it is taken
// under archiveLock, so two files cannot get the same one. A taken buffer still holds another
// file's bytes, which do no harm because cachedLocation starts at -1.
bool TakeSectorBuffer(FILEREC* file) {
  if (file->sectorBuffer) return true;
  ARCHIVEREC* archive = file->archive;
  archive->archiveLock.Enter();
  file->sectorBuffer = archive->spareSector;
  archive->spareSector = nullptr;
  archive->archiveLock.Leave();
  if (!file->sectorBuffer) file->sectorBuffer = static_cast<uint8_t*>(SMEM_ALLOC(archive->sectorSize));
  return true;
}

// location must be a sector start below fileSize, or the subtraction for want would wrap. With
// 4096-byte sectors and a 10000-byte file, the sector at 8192 asks for 1808 bytes.
bool CacheSector(FILEREC* file, uint32_t location) {
  if (file->cachedLocation == int64_t(location)) return true;
  // The read overwrites the buffer, so the old location must be forgotten first; a failed read
  // would otherwise leave damaged bytes marked as cached.
  file->cachedLocation = -1;
  uint32_t want = Min(file->archive->sectorSize, file->block.fileSize - location);
  uint32_t got = 0;
  if (!ReadSectors(file, location, file->sectorBuffer, want, &got)) return false;
  file->cachedBytes = got;
  // A short sector still serves this call through cachedBytes, but it is not marked as cached, so
  // the next call reads it again.
  if (got == want) file->cachedLocation = location;
  return true;
}

// Here sectorBuffer holds the whole file, in a buffer that ReadSingleUnit allocates. On failure it
// is freed and nulled, so a later read starts over.
bool LoadSingleUnit(FILEREC* file) {
  if (file->singleUnitLoaded) return true;
  uint32_t size = file->block.fileSize;
  bool ok = ReadSingleUnit(file, &file->sectorBuffer);
  // crcCheck is tested after the read because expanding lossy audio clears it.
  if (ok && file->crcCheck && SCrc32(file->sectorBuffer, size, nullptr, SCRC32_ALL) != file->block.crc32) {
    SErrSetLastError(SFILE_ERR_CRC);
    ok = false;
  }
  if (!ok) {
    if (file->sectorBuffer) SMEM_FREE(file->sectorBuffer);
    file->sectorBuffer = nullptr;
    return false;
  }
  file->crcState = SFILE_CRC_COMPLETE;
  file->singleUnitLoaded = true;
  return true;
}

// Reads at location into dest; false for a damaged sector or a CRC mismatch.
bool ReadSectored(FILEREC* file, uint32_t location, uint8_t* dest, uint32_t want, uint32_t* delivered) {
  // Works in up to three steps: the tail of a sector begun midway, whole sectors, then the head of
  // a last one. With 4096-byte sectors, 10000 bytes at 5000 are 3192 from the cached sector 4096,
  // 4096 read straight into dest, and 2712 from the cached sector 12288.
  const uint32_t S = file->archive->sectorSize;
  TakeSectorBuffer(file);
  uint32_t pos = location, done = 0;
  if (pos % S) {
    uint32_t sector = pos - pos % S;
    if (!CacheSector(file, sector)) return false;
    uint32_t off = pos - sector;
    uint32_t n = file->cachedBytes > off ? Min(want, file->cachedBytes - off) : 0;
    memcpy(dest, file->sectorBuffer + off, n);
    done += n;
    pos += n;
    // A sector shorter than it should be ends the read here with success and a smaller count;
    // going on would join bytes that are not neighbours in the file.
    if (file->cachedBytes < Min(S, file->block.fileSize - sector) || done == want) {
      *delivered = done;
      return true;
    }
  }
  // Whole sectors bypass the cache and leave its contents valid. A partial sector at the file's
  // end is rounded away here and goes through the cache below.
  uint32_t whole = (want - done) / S * S;
  if (whole) {
    uint32_t got = 0;
    if (!ReadSectors(file, pos, dest + done, whole, &got)) return false;
    done += got;
    pos += got;
    if (got < whole) {
      *delivered = done;
      return true;
    }
  }
  if (done < want) {
    if (!CacheSector(file, pos)) return false;
    uint32_t n = Min(want - done, file->cachedBytes);
    memcpy(dest + done, file->sectorBuffer, n);
    done += n;
  }
  *delivered = done;
  return true;
}

// Reads at location, keeping the running CRC over consecutive reads.
bool ReadAt(FILEREC* file, uint32_t location, uint8_t* dest, uint32_t want, uint32_t* delivered) {
  *delivered = 0;
  // Reading at or past the end succeeds with nothing delivered; SFileArcReadFileEx turns the short
  // count into its end-of-file error.
  if (location >= file->block.fileSize) return true;
  want = Min(want, file->block.fileSize - location);
  if (file->block.flags & VEK_FLAG_SINGLE_UNIT) {
    if (!LoadSingleUnit(file)) return false;
    memcpy(dest, file->sectorBuffer + location, want);
    *delivered = want;
    return true;
  }
  // The CRC can only be fed in file order. A read at 0 starts it anew, and one that continues at
  // crcCovered extends it; any other location clears crcCheck, after which a later read at 0 does
  // not start it again.
  if (file->crcCheck) {
    if (location == 0) {
      file->crcState = SFILE_CRC_RUNNING;
      file->crcCovered = 0;
      file->crc = SCrc32(nullptr, 0, nullptr, SCRC32_START);
    } else if (file->crcState != SFILE_CRC_RUNNING || location != file->crcCovered) {
      file->crcCheck = 0;
      file->crcState = SFILE_CRC_OFF;
    }
  }
  if (!ReadSectored(file, location, dest, want, delivered)) return false;
  // crcCheck is tested again because ReadSectored may just have cleared it on meeting lossy audio.
  if (file->crcCheck && file->crcState == SFILE_CRC_RUNNING) {
    SCrc32(dest, *delivered, &file->crc, SCRC32_FEED);
    file->crcCovered += *delivered;
    if (file->crcCovered == file->block.fileSize) {
      file->crcState = SFILE_CRC_COMPLETE;
      // A mismatch fails this read; the data is damaged, the program goes on.
      if (SCrc32(nullptr, 0, &file->crc, SCRC32_FINISH) != file->block.crc32) {
        SErrSetLastError(SFILE_ERR_CRC);
        return false;
      }
    }
  }
  return true;
}

FILEREC* NewFile(const char* name) {
  FILEREC* file = new FILEREC();
  SStrCopy(file->name, name, sizeof(file->name));
  // This first reference belongs to the open handle and is dropped by SFileArcCloseFile.
  file->refcount = 1;
  file->cachedLocation = -1;
  file->crcState = SFILE_CRC_OFF;
  return file;
}

// Once linked, the record can be found by AcquireFile from other threads, so it must be completely
// filled in before this.
void LinkFile(FILEREC* file) {
  State().fileListLock.Enter();
  FileList().LinkNode(file, BTPL_LINK_BEFORE, nullptr);
  State().fileListLock.Leave();
}

}  // namespace

FILEREC* OpenFileEntry(ARCHIVEREC* archive, uint32_t blockIndex, const char* name) {
  FILEREC* file = NewFile(name);
  AddRefArchive(archive);
  file->archive = archive;
  file->block = archive->blocks[blockIndex];
  const BLOCKREC& b = file->block;
  if (b.flags & VEK_FLAG_ENCRYPTED) {
    // The key depends on the position relative to the archive header, so headerOffset is taken
    // off; a zero position stays zero instead of wrapping.
    uint32_t stored = b.position ? b.position - archive->headerOffset : 0;
    file->key = VekFileKey(name, b.flags, stored, b.fileSize);
  }
  // Rounds up, in 64 bits so that sizes near 4 GiB do not wrap: 10000 bytes in 4096-byte sectors
  // make 3. An empty sectored file has 0.
  file->sectorCount = (b.flags & VEK_FLAG_SINGLE_UNIT)
                          ? 1u
                          : uint32_t((uint64_t(b.fileSize) + archive->sectorSize - 1) / archive->sectorSize);
  file->readAhead = static_cast<uint8_t*>(SMEM_ALLOC(SFILE_READAHEAD_BYTES));
  file->crcCheck = SOptionCheckArchiveCrc() && b.crc32 != 0;
  // Must come after key and sectorCount are set: for compressed sectored files this check also
  // loads and deciphers the sector table that ReadSectors relies on.
  if (const char* reason = CheckClaimedSize(file)) {
    SDebugPrintf("Archive file \"%s\" in \"%s\" cannot be read: %s (%u bytes claimed, %u stored)\n", name,
                 archive->name, reason, b.fileSize, b.storedSize);
    SErrSetLastError(SFILE_ERR_INVALID_FILE);
    // The record is not linked yet, so it is destroyed directly. b refers into it, hence the
    // message is printed first.
    DestroyFile(file);
    return nullptr;
  }
  LinkFile(file);
  return file;
}

// The record takes over unit, which DestroyFile releases. A loose file has no archive, and the
// handle functions tell it by its unit, so unit must not be null.
FILEREC* OpenLooseFile(const char* name, const char* diskPath, IOCursorUnit* unit) {
  FILEREC* file = NewFile(name);
  file->diskPath = SSTR_DUP(diskPath);
  file->unit = unit;
  LinkFile(file);
  return file;
}

void DestroyFile(FILEREC* file) {
  if (file->unit) IOUnit::ReleaseChain(file->unit);
  if (file->diskPath) SMEM_FREE(file->diskPath);
  if (file->sectorBuffer) {
    ARCHIVEREC* archive = file->archive;
    bool kept = false;
    // A single unit's buffer has the size of its contents, not of a sector, so it must not become
    // the archive's spare.
    if (archive && !(file->block.flags & VEK_FLAG_SINGLE_UNIT)) {
      archive->archiveLock.Enter();
      if (!archive->spareSector) {
        archive->spareSector = file->sectorBuffer;
        kept = true;
      }
      archive->archiveLock.Leave();
    }
    if (!kept) SMEM_FREE(file->sectorBuffer);
  }
  if (file->sectorTable) SMEM_FREE(file->sectorTable);
  if (file->readAhead) SMEM_FREE(file->readAhead);
  ARCHIVEREC* archive = file->archive;
  delete file;
  // Released last, since the steps above still use the archive's lock and spare slot; the pointer
  // was copied because the record is already gone.
  if (archive) ReleaseArchive(archive);
}

// The handle is only compared with the listed records, not dereferenced, so a null or closed one
// is refused. The count rises under the same lock as the search, so no other thread can destroy
// the record in between. Each success needs one ReleaseFile.
FILEREC* AcquireFile(HSFILE handle) {
  FILEREC* found = nullptr;
  State().fileListLock.Enter();
  TSList<FILEREC>& list = FileList();
  for (FILEREC* f = list.Head(); f; f = list.Next(f))
    if (f == handle) {
      found = f;
      ++f->refcount;
      break;
    }
  State().fileListLock.Leave();
  if (!found) SErrSetLastError(SFILE_ERR_INVALID_HANDLE);
  return found;
}

void ReleaseFile(FILEREC* file) {
  State().fileListLock.Enter();
  BRASK_VALIDATE(file->refcount > 0, "file->refcount > 0");
  bool last = --file->refcount == 0;
  if (last) file->m_link.Unlink();
  State().fileListLock.Leave();
  // Destroying happens outside the list lock, as it takes the archive's lock and may release the
  // archive.
  if (last) DestroyFile(file);
}

}  // namespace SFile
}  // namespace Brask

using namespace Brask::SFile;

int32_t SFileArcCloseFile(HSFILE handle) {
  // Closing takes the record out of the list at once, so a second close of the same
  // handle is refused even while another thread still holds a reference on it.
  State().fileListLock.Enter();
  TSList<FILEREC>& list = FileList();
  FILEREC* found = nullptr;
  for (FILEREC* f = list.Head(); f; f = list.Next(f))
    if (f == handle) found = f;
  if (found) found->m_link.Unlink();
  State().fileListLock.Leave();
  if (!found) {
    SErrSetLastError(SFILE_ERR_INVALID_HANDLE);
    return 0;
  }
  // If another thread is still reading, the record lives on until that read's own ReleaseFile.
  ReleaseFile(found);
  return 1;
}

int32_t SFileArcReadFile(HSFILE file, void* buffer, uint32_t bytes, uint32_t* bytesRead, SFILEOVERLAPPED* overlapped) {
  return SFileArcReadFileEx(file, buffer, bytes, bytesRead, overlapped, 0, 0);
}

int32_t SFileArcReadFileEx(HSFILE handle, void* buffer, uint32_t bytes, uint32_t* bytesRead,
                           SFILEOVERLAPPED* overlapped, uint32_t, uint32_t) {
  BRASK_VALIDATE(buffer || !bytes, "buffer");
  if (bytesRead) *bytesRead = 0;
  FILEREC* file = AcquireFile(handle);
  if (!file) return 0;
  uint8_t* dest = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  bool ok = true;
  file->fileLock.Enter();
  // The offset replaces the current position for good: later reads without overlapped go on from
  // where this one ends.
  if (overlapped) {
    file->position = overlapped->m_offset;
    file->readAheadIndex = file->readAheadFill = 0;  // it held other bytes
    if (file->unit) file->unit->m_position = overlapped->m_offset;
  }
  if (file->unit) {
    done = bytes ? file->unit->Read(dest, bytes) : 0;
    file->fileLock.Leave();
    ReleaseFile(file);
    if (bytesRead) *bytesRead = done;
    // For a loose file any bytes at all count as success, while an archive file must deliver the
    // full request.
    return !bytes || done ? 1 : 0;
  }
  // The unread bytes of the read-ahead buffer are those at position; whatever moves position must
  // advance readAheadIndex equally or empty the buffer.
  if (file->readAheadIndex < file->readAheadFill && bytes) {
    uint32_t n = Min(bytes, file->readAheadFill - file->readAheadIndex);
    memcpy(dest, file->readAhead + file->readAheadIndex, n);
    file->readAheadIndex += n;
    done += n;
    file->position += n;
  }
  if (done < bytes) {
    const uint32_t S = file->archive->sectorSize;
    uint32_t rest = bytes - done;
    // For sectored files a refill stops at the sector's end, so that the next one starts on a
    // boundary: at 5000 with 4096-byte sectors it is at most 3192 bytes.
    uint32_t chunk = (file->block.flags & VEK_FLAG_SINGLE_UNIT) ? SFILE_READAHEAD_BYTES
                                                                : Min(S - file->position % S, SFILE_READAHEAD_BYTES);
    uint32_t got = 0;
    // A small read fills the buffer and leaves the rest for the next calls; a larger one goes
    // straight to the caller. Either way consecutive reads reach ReadAt without gaps, which keeps
    // the running CRC alive.
    if (rest < chunk) {
      file->readAheadIndex = file->readAheadFill = 0;
      ok = ReadAt(file, file->position, file->readAhead, chunk, &got);
      if (ok) {
        file->readAheadFill = got;
        uint32_t n = Min(rest, got);
        memcpy(dest + done, file->readAhead, n);
        file->readAheadIndex = n;
        done += n;
        file->position += n;
      }
    } else {
      file->readAheadIndex = file->readAheadFill = 0;
      ok = ReadAt(file, file->position, dest + done, rest, &got);
      done += got;
      file->position += got;
    }
  }
  // The lock is part of the record, so it must be left before ReleaseFile, which may delete the
  // record.
  file->fileLock.Leave();
  ReleaseFile(file);
  if (bytesRead) *bytesRead = done;
  if (!ok) return 0;
  if (done < bytes) {
    SErrSetLastError(SFILE_ERR_HANDLE_EOF);
    return 0;
  }
  return 1;
}

uint32_t SFileArcSetFilePointer(HSFILE handle, int32_t offset, int32_t* high, uint32_t method) {
  FILEREC* file = AcquireFile(handle);
  if (!file) return 0xFFFFFFFFu;
  // Positions have 32 bits, so a nonzero high part is refused, negative ones included.
  if (high && *high) {
    ReleaseFile(file);
    SErrSetLastError(SFILE_ERR_INVALID_PARAMETER);
    return 0xFFFFFFFFu;
  }
  file->fileLock.Enter();
  uint32_t result;
  if (file->unit) {
    result = uint32_t(file->unit->Seek(offset, method));
  } else {
    int64_t base = method == 1 ? int64_t(file->position) : method == 2 ? int64_t(file->block.fileSize) : 0;
    if (method <= 2) {
      // Added in 64 bits and clamped: -150 from the end of a 100-byte file gives 0. The top is
      // 0xFFFFFFFE because 0xFFFFFFFF is the error result. A position past the end is allowed;
      // reading there delivers nothing.
      int64_t to = base + offset;
      file->position = to < 0 ? 0 : to > 0xFFFFFFFEll ? 0xFFFFFFFEu : uint32_t(to);
    }
    file->readAheadIndex = file->readAheadFill = 0;
    result = file->position;
  }
  file->fileLock.Leave();
  ReleaseFile(file);
  return result;
}

uint32_t SFileArcGetFileSize(HSFILE handle, uint32_t* high) {
  FILEREC* file = AcquireFile(handle);
  if (!file) return 0xFFFFFFFFu;
  // An archive file's size was fixed at the open and needs no lock; a loose file's is asked of its
  // unit under fileLock, with 0xFFFFFFFF on failure.
  uint32_t size = file->block.fileSize;
  if (file->unit) {
    int64_t s = 0;
    file->fileLock.Enter();
    size = file->unit->GetSize(&s) ? uint32_t(s) : 0xFFFFFFFFu;
    file->fileLock.Leave();
  }
  if (high) *high = 0;
  ReleaseFile(file);
  return size;
}
