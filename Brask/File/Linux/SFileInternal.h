// Shared by the file system's sources: the file object, the archive record, name
// resolution and the read thread's queue.
#pragma once

#include <cstdint>
#include <cstdio>

#include "SFile.h"
#include "SFile2.h"
#include "SFileCompressed.h"
#include "SLock.h"

struct ZipFileArchive;
struct ZipFileControlBlock;

#define SFILE_PATH_CHARS 260u

struct SFileObject {
  uint32_t m_type = SFILETYPE_DISK;
  FILE* m_file = nullptr;                    // kind 0
  SFILECOMPRESSED m_compressed = {};         // kind 1: stream, header, inflater
  HSARCHIVE m_archiveHolder = nullptr;       // kind 2: the private archive opened for this file
  char* m_filename = nullptr;                // disk path (kinds 0, 1) or the name as requested
  char* m_requestedName = nullptr;           // kind 1: the name as requested
  CCritSect m_lock;                          // around every read and seek
  HSFILE m_archiveFile = nullptr;            // kinds 2, 3
  uint32_t m_arcPosition = 0;                // kinds 2, 3: the read position, kept beside the archive layer's
  ZipFileControlBlock* m_zipFile = nullptr;  // kind 4
  uint8_t m_md5[16] = {};
  uint32_t m_hasMd5 = 0;
  uint32_t m_closeAfterAsync = 0;
  uint32_t m_asyncCount = 0;  // 1 while a queued read is pending; guarded by m_lock
};

struct SArchive {
  uint32_t m_type = SARCHIVE_VEK;
  HSARCHIVE m_vek = nullptr;
  ZipFileArchive* m_zip = nullptr;
};

namespace Brask {
namespace SFileSystem {

// What resolution found for a name.
struct RESOLVED {
  uint32_t kind = 0;
  char path[SFILE_PATH_CHARS] = "";  // disk path (kinds 0-2) or the name (3, 4)
  HSARCHIVE holder = nullptr;        // kind 3: the archive holding the name (no reference)
  uint32_t searchFlags = 0;          // kind 3 without a holder: the flags that found it on disk
};

// Resolves name with open flags; false when it resolves nowhere.
bool Resolve(const char* name, uint32_t flags, RESOLVED* result);
// The default open flags as opens use them (flags & 3, or 1 for 0).
uint32_t DefaultOpenFlags();
// Normalises a disk path ('\' to '/', "./" and "//" removed) and fixes its case
// against the disk; the result has at most SFILE_PATH_CHARS - 1 characters.
void FixDiskPath(const char* path, char* out, uint32_t chars);

// The table of open file objects: checks ask it instead of touching memory that
// may have been freed.
void RegisterFile(SFileObject* file);
void UnregisterFile(SFileObject* file);
bool IsOpenFile(SFileObject* file);

// Frees an object whose streams are closed (or were never opened).
void FreeFile(SFileObject* file);
// Reads bytes at offset without moving the read position (kinds 1-4: offset 0 reads
// at the position). Caller holds file->m_lock.
bool ReadAt(SFileObject* file, void* buffer, uint32_t bytes, uint32_t offset, uint32_t* bytesRead);
// Queues an asynchronous read of file for the read thread.
void QueueRead(SFileObject* file, void* buffer, uint32_t bytes, SFILEOVERLAPPED* overlapped);
// Empties the file map (teardown).
void ClearFileMap();

}  // namespace SFileSystem
}  // namespace Brask
