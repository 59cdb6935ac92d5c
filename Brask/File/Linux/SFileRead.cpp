// Reads, seeks and sizes of open files, by kind.
#include "SFile.h"

#include <sys/stat.h>

#include "Linux/SFileInternal.h"
#include "SErr.h"
#include "SThread.h"
#include "SZip.h"

namespace Brask {
namespace SFileSystem {
namespace {

// Caller holds file->m_lock.
bool ReadHere(SFileObject* file, void* buffer, uint32_t bytes, uint32_t* bytesRead) {
  *bytesRead = 0;
  switch (file->m_type) {
    // A short read counts as success; only a read that delivers nothing, as at the end, fails.
    case SFILETYPE_DISK: *bytesRead = uint32_t(fread(buffer, 1, bytes, file->m_file)); return *bytesRead != 0;
    case SFILETYPE_COMPRESSED: return SFileCompressedRead(&file->m_compressed, buffer, bytes, bytesRead) != 0;
    case SFILETYPE_ARCHIVEFILE:
    case SFILETYPE_ARCHIVED: {
      // The archive layer also fails a read that runs past the end, after delivering
      // what was there; asking for no more than is left keeps its failures for damaged
      // data and CRC mismatches, which must fail this read.
      uint32_t size = SFileArcGetFileSize(file->m_archiveFile, nullptr);
      uint32_t position = file->m_arcPosition;
      if (size == 0xFFFFFFFFu || position >= size) return false;
      // Near the end only the rest is asked for: with 5000 bytes, position 4662 and a request of
      // 777, want is 338.
      uint32_t want = bytes < size - position ? bytes : size - position;
      bool ok = SFileArcReadFile(file->m_archiveFile, buffer, want, bytesRead, nullptr) != 0;
      // Counts what was delivered even when the read failed.
      file->m_arcPosition += *bytesRead;
      return ok;
    }
    case SFILETYPE_ZIP:
      // Damaged data fails the read even when some bytes came before it.
      return SZipReadFile(file->m_zipFile, buffer, bytes, bytesRead) != 0;
  }
  BRASK_VALIDATE(0, "0");
  return false;
}

}  // namespace

// Reads at offset and then puts the read position back, so a read through here does not disturb
// the caller's own sequence of reads. It uses ReadHere, so file->m_lock must be held. Offset 0
// differs by kind: a disk file is read from its start, archive and zip files from their current
// position.
bool ReadAt(SFileObject* file, void* buffer, uint32_t bytes, uint32_t offset, uint32_t* bytesRead) {
  *bytesRead = 0;
  switch (file->m_type) {
    case SFILETYPE_DISK: {
      off_t position = ftello(file->m_file);
      bool ok =
          position >= 0 && fseeko(file->m_file, offset, SEEK_SET) == 0 && ReadHere(file, buffer, bytes, bytesRead);
      // Put back after a failed read too; without a known position nothing was moved.
      if (position >= 0) fseeko(file->m_file, position, SEEK_SET);
      return ok;
    }
    case SFILETYPE_COMPRESSED: return SFileCompressedReadAt(&file->m_compressed, buffer, bytes, offset, bytesRead) != 0;
    case SFILETYPE_ARCHIVEFILE:
    case SFILETYPE_ARCHIVED: {
      uint32_t position = file->m_arcPosition;
      if (offset) file->m_arcPosition = SFileArcSetFilePointer(file->m_archiveFile, int32_t(offset), nullptr, 0);
      // After a failed seek the returned pointer differs from offset and nothing is read; the next
      // line also replaces that value in m_arcPosition.
      bool ok = file->m_arcPosition == (offset ? offset : position) && ReadHere(file, buffer, bytes, bytesRead);
      file->m_arcPosition = SFileArcSetFilePointer(file->m_archiveFile, int32_t(position), nullptr, 0);
      return ok;
    }
    case SFILETYPE_ZIP: {
      uint32_t position = SZipGetFilePointer(file->m_zipFile);
      bool ok = !offset || SZipSetFilePointer(file->m_zipFile, int32_t(offset), 0);
      ok = ok && ReadHere(file, buffer, bytes, bytesRead);
      SZipSetFilePointer(file->m_zipFile, int32_t(position), 0);
      return ok;
    }
  }
  BRASK_VALIDATE(0, "0");
  return false;
}

}  // namespace SFileSystem
}  // namespace Brask

using namespace Brask::SFileSystem;

int32_t SFileReadFile(SFileObject* file, void* buffer, uint32_t bytes, uint32_t* bytesRead,
                      SFILEOVERLAPPED* overlapped) {
  BRASK_VALIDATE(file, "fileptr");
  BRASK_VALIDATE(IsOpenFile(file), "fileptr is open");
  // Comes before the check of buffer, so an empty read may pass a null one. The event is set here
  // because nothing is queued that would set it later.
  if (!bytes) {
    if (bytesRead) *bytesRead = 0;
    if (overlapped && overlapped->m_event) overlapped->m_event->Set();
    return 1;
  }
  BRASK_VALIDATE(buffer, "buffer");
  if (overlapped) {
    // Returns before the read is done; bytesRead is not written on this path.
    QueueRead(file, buffer, bytes, overlapped);
    return 1;
  }
  uint32_t got = 0;
  file->m_lock.Enter();
  bool ok = ReadHere(file, buffer, bytes, &got);
  file->m_lock.Leave();
  // Written on failure as well, so the caller can see how much arrived before the damaged data.
  if (bytesRead) *bytesRead = got;
  return ok ? 1 : 0;
}

// Returns the new position, or 0xFFFFFFFF on failure. The methods 0, 1 and 2 count from the start,
// the current position and the end, so offset 0 with method 1 asks for the position without moving
// it.
uint32_t SFileSetFilePointer(SFileObject* file, int32_t offset, int32_t* high, uint32_t method) {
  BRASK_VALIDATE(file, "file");
  BRASK_VALIDATE(IsOpenFile(file), "file is open");
  uint32_t result = 0xFFFFFFFFu;
  file->m_lock.Enter();
  switch (file->m_type) {
    case SFILETYPE_DISK: {
      BRASK_VALIDATE(method <= 2, "0");
      static const int kOrigin[] = {SEEK_SET, SEEK_CUR, SEEK_END};
      if (fseeko(file->m_file, offset, kOrigin[method]) == 0) result = uint32_t(ftello(file->m_file));
      break;
    }
    case SFILETYPE_COMPRESSED: result = SFileCompressedSetFilePointer(&file->m_compressed, offset, method); break;
    case SFILETYPE_ARCHIVEFILE:
    case SFILETYPE_ARCHIVED:
      result = SFileArcSetFilePointer(file->m_archiveFile, offset, high, method);
      // A failed seek must not overwrite the position that ReadHere measures the rest of the file
      // from.
      if (result != 0xFFFFFFFFu) file->m_arcPosition = result;
      break;
    case SFILETYPE_ZIP:
      if (SZipSetFilePointer(file->m_zipFile, offset, int32_t(method))) result = SZipGetFilePointer(file->m_zipFile);
      break;
  }
  file->m_lock.Leave();
  return result;
}

// The size is split in two halves: 5 GB, 0x140000000, returns 0x40000000 with *high at 1. A caller
// that passes null for high cannot see the upper half.
uint32_t SFileGetFileSize(SFileObject* file, uint32_t* high) {
  BRASK_VALIDATE(file, "file");
  BRASK_VALIDATE(IsOpenFile(file), "file is open");
  uint64_t size = 0;
  file->m_lock.Enter();
  switch (file->m_type) {
    case SFILETYPE_DISK: {
      struct stat st;
      if (fstat(fileno(file->m_file), &st) == 0) size = uint64_t(st.st_size);
      break;
    }
    case SFILETYPE_COMPRESSED: size = SFileCompressedGetFileSize(&file->m_compressed); break;
    case SFILETYPE_ARCHIVEFILE:
    case SFILETYPE_ARCHIVED: size = SFileArcGetFileSize(file->m_archiveFile, nullptr); break;
    case SFILETYPE_ZIP: size = SZipGetFileSize(file->m_zipFile); break;
  }
  file->m_lock.Leave();
  if (high) *high = uint32_t(size >> 32);
  return uint32_t(size);
}
