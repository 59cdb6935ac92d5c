// The VEK archive layer: open archives in one list by priority, files opened by
// name across them (loose files on disk optionally first), reads of files stored
// whole or in sectors, compressed and enciphered.
//
// Functions return 1 for success and 0 for failure unless said otherwise, and set
// the last-error code on failure. Archives are outside data: a damaged archive
// makes the call fail, never the program. Null or empty required arguments are
// fatal assertions. Any thread may use the layer.
#pragma once

#include <cstdint>

// SFILEOVERLAPPED: the file system's asynchronous read record; the archive layer
// reads only its offset.
#include "SFile.h"

namespace Brask {
namespace SFile {
struct ARCHIVEREC;
struct FILEREC;
}  // namespace SFile
}  // namespace Brask

typedef Brask::SFile::ARCHIVEREC* HSARCHIVE;
typedef Brask::SFile::FILEREC* HSFILE;

// Last-error codes set by the layer.
#define SFILE_ERR_NOT_FOUND 2u
#define SFILE_ERR_INVALID_HANDLE 6u
#define SFILE_ERR_INVALID_DATA 13u  // a damaged sector or sector table
#define SFILE_ERR_NOT_READY 15u     // removable media requested
#define SFILE_ERR_CRC 23u           // contents differ from their stored CRC-32
#define SFILE_ERR_HANDLE_EOF 38u    // fewer bytes than asked
#define SFILE_ERR_INVALID_PARAMETER 87u
#define SFILE_ERR_BAD_PATHNAME 161u
#define SFILE_ERR_INVALID_FILE 1006u
#define SFILE_ERR_NOT_SUPPORTED 1244u
#define SFILE_ERR_FILE_CORRUPT 1392u      // tables that break the format's limits
#define SFILE_ERR_NO_ARCHIVE 0x8510006Cu  // no archive header found

// SFileOpenArchive flags.
#define SFILE_OPEN_REMOVABLE 0x1u    // must lie on removable media: always fails here
#define SFILE_OPEN_NO_OVERRIDE 0x4u  // loose files on disk never override this archive
#define SFILE_OPEN_HEADER_AT_0 0x8u  // the header must be at offset 0
#define SFILE_OPEN_ALIGNED 0x10u     // headers at 4,096-byte steps; with a key: the keyed chain

// Search flags.
#define SFILE_SEARCH_DISK_PATH 0x1u  // the name as a path on disk
#define SFILE_SEARCH_DISK_BASE 0x2u  // the name's last component in the base path

// Search states of SFileArcLocateFile.
#define SFILE_STATE_NOT_FOUND 0
#define SFILE_STATE_ARCHIVE 1
#define SFILE_STATE_DISK 2

// ---- Archives

// Opens an archive file (a relative name lies under the base path). The header is
// searched at 512-byte steps (4,096 with SFILE_OPEN_ALIGNED; only 0 with
// SFILE_OPEN_HEADER_AT_0). Fails with SFILE_ERR_NO_ARCHIVE when no header is found
// and SFILE_ERR_FILE_CORRUPT when the tables are short or break the format's limits.
int32_t SFileOpenArchive(const char* name, int32_t priority, uint32_t flags, HSARCHIVE* archive);
// As SFileOpenArchive; with key bytes and SFILE_OPEN_ALIGNED the file is read through
// ARC4 with those bytes.
int32_t SFileOpenArchiveEx(const char* name, int32_t priority, uint32_t flags, HSARCHIVE* archive, const void* key,
                           uint32_t keyLength);
// Leaves the list; the archive goes with its last open file.
int32_t SFileCloseArchive(HSARCHIVE archive);

// Called on a failing archive read in I/O error mode 1; nonzero retries.
typedef int32_t (*SFILEIOERRORCALLBACK)(const char* archiveName, uint32_t reserved, uint32_t attempt);
// Mode 0 fails the read, 1 asks the callback, 2 (initial) is a fatal report; other modes fail.
int32_t SFileSetIoErrorMode(uint32_t mode, SFILEIOERRORCALLBACK callback);

// A prefixed view: names looked up through it are prefix '\' name in archive.
int32_t SFileOpenArchiveWithPrefix(HSARCHIVE archive, const char* pathPrefix, int32_t priority, uint32_t unused,
                                   HSARCHIVE* result);
// An archive stored uncompressed and not enciphered as a file inside the archives.
int32_t SFileOpenNestedArchive(HSARCHIVE archive, const char* name, int32_t priority, uint32_t flags,
                               HSARCHIVE* result);
int32_t SFileOpenNestedArchiveEx(HSARCHIVE archive, const char* name, int32_t priority, uint32_t flags,
                                 HSARCHIVE* result, const void* key, uint32_t keyLength);

// enable decrements, disable increments the enable count; searched while it is <= 0.
int32_t SFileEnableArchive(HSARCHIVE archive, int32_t enable);
int32_t SFileGetArchiveInfo(HSARCHIVE archive, int32_t* priority, int32_t* removable);
int32_t SFileGetArchiveName(HSARCHIVE archive, char* buffer, uint32_t size);
// Not provided on this platform: result 0, code SFILE_ERR_NOT_SUPPORTED, returns 0.
int32_t SFileQueryArchive(HSARCHIVE archive, uint32_t* result);
int32_t SFileQueryArchiveEx(uint32_t unused, uint32_t* result);

// ---- Files by name

// Returns 1 (archive file), 2 (loose file on disk) or 0.
int32_t SFileArcOpenFile(const char* name, HSFILE* file);
int32_t SFileArcOpenFileEx(HSARCHIVE archive, const char* name, uint32_t searchFlags, HSFILE* file);
int32_t SFileArcCloseFile(HSFILE file);
// The whole file in new memory (size + extraBytes, the extra bytes zeroed); free it
// with SFileArcUnloadFile. *buffer is null on failure.
int32_t SFileArcLoadFile(const char* name, void** buffer, uint32_t* size, uint32_t extraBytes,
                         SFILEOVERLAPPED* overlapped);
int32_t SFileArcLoadFileEx(HSARCHIVE archive, const char* name, void** buffer, uint32_t* size, uint32_t extraBytes,
                           uint32_t searchFlags, SFILEOVERLAPPED* overlapped);
int32_t SFileArcUnloadFile(void* buffer);
int32_t SFileArcFileExists(const char* name);
// The search state (a deletion marker reported as not found); *holder (may be null)
// the archive holding the name, without a reference.
int32_t SFileArcLocateFile(HSARCHIVE archive, const char* name, uint32_t searchFlags, HSARCHIVE* holder);
int32_t SFileArcIsFileDeleted(HSARCHIVE archive, const char* name);

// ---- Reading an open file

// Reads at the read position. Fewer bytes than asked: code SFILE_ERR_HANDLE_EOF and
// 0; a damaged sector or a CRC mismatch (when base-library option 9 is on) fail the
// read with SFILE_ERR_INVALID_DATA or SFILE_ERR_CRC. An overlapped record only moves
// the read position to its offset first.
int32_t SFileArcReadFile(HSFILE file, void* buffer, uint32_t bytes, uint32_t* bytesRead, SFILEOVERLAPPED* overlapped);
int32_t SFileArcReadFileEx(HSFILE file, void* buffer, uint32_t bytes, uint32_t* bytesRead, SFILEOVERLAPPED* overlapped,
                           uint32_t unused1, uint32_t unused2);
// method 0 from the start, 1 from the position, 2 from the end (clamped at 0). A
// nonzero *high fails. Returns the position, or 0xFFFFFFFF on failure.
uint32_t SFileArcSetFilePointer(HSFILE file, int32_t offset, int32_t* high, uint32_t method);
// The file size (0xFFFFFFFF on failure); *high (may be null) is set to 0.
uint32_t SFileArcGetFileSize(HSFILE file, uint32_t* high);

// ---- File information

int32_t SFileArcGetFileArchive(HSFILE file, HSARCHIVE* archive);
int32_t SFileArcGetFileName(HSFILE file, char* buffer, uint32_t size);
int32_t SFileArcGetFilePath(HSFILE file, char* buffer, uint32_t size);
uint32_t SFileArcGetFileCrc(HSFILE file);
int32_t SFileArcGetFileMD5(HSFILE file, uint8_t* md5);
int32_t SFileArcGetFileTime(HSFILE file, uint64_t* filetime);
uint32_t SFileArcGetCompressedSize(HSFILE file, uint32_t* high);
uint32_t SFileArcGetFilePosition(HSFILE file);
// CRC-32 of a file on disk; 0 when it cannot be read or is empty.
uint32_t SFileGetDiskFileCrc(const char* path);

// ---- Settings

int32_t SFileSetVariant(uint16_t variant);
uint16_t SFileGetVariant();
int32_t SFileSetSubvariant(uint8_t subvariant);
// A trailing '\' is added; an empty path clears it; longer than 255 characters fails.
int32_t SFileSetBasePath(const char* path);
int32_t SFileGetBasePath(char* buffer, uint32_t size);
int32_t SFileSetDefaultSearchFlags(uint32_t flags);
typedef void (*SFILEOPENCALLBACK)(const char* name, void* parameter);
int32_t SFileSetOpenCallback(SFILEOPENCALLBACK callback, void* parameter);

// Teardown (once, by the base library's teardown): reports and destroys every file
// and archive still open, then frees the cipher table.
void SFileArcDestroy();
