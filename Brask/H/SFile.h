// The archive-aware file system: every data file of the program is opened by
// name here, whatever it is on disk.
//
// A name (a relative game name, '\' between folders, case never significant) is
// resolved to one of five kinds: a plain file on disk, a compressed loose file
// "<name>.bz", a loose single-file archive "<name>.VEK", a file of the open VEK
// archives, or an entry of an open zip archive. Loose files found under the
// installation are indexed once in the file map and override the archives. The
// disk is searched with case fixing, so names written in any case find their files.
//
// Reads, seeks and size queries then work alike for every kind. A read given an
// overlapped record is queued for the file system's read thread (started by the
// first such read), which carries reads out in arrival order and signals the
// record's event.
//
// Functions return 1 (nonzero) for success and 0 for failure unless said
// otherwise. Files and archives are outside data: a damaged one fails the call,
// never the program. Null required arguments, and a file handle that is not open
// (closed already, or never returned by an open), are fatal assertions. Any thread
// may open, read and seek; each file's reads and seeks are serialised by its own
// lock, and the settings and the file map by a read/write lock.
#pragma once

#include <cstdint>

class SEvent;
struct SFileObject;  // an open file (opaque)
struct SArchive;     // an open VEK or zip archive (opaque)

// The file kinds.
#define SFILETYPE_DISK 0u
#define SFILETYPE_COMPRESSED 1u   // "<name>.bz" on disk
#define SFILETYPE_ARCHIVEFILE 2u  // "<name>.VEK" on disk, holding the name's last component
#define SFILETYPE_ARCHIVED 3u     // in the open VEK archives (or one given archive)
#define SFILETYPE_ZIP 4u          // an entry of an open zip archive

// Archive kinds.
#define SARCHIVE_VEK 0u
#define SARCHIVE_ZIP 1u

// Open flags: bits 0-1 are the archive layer's search scope (SFILE_SEARCH_* of
// SFile2.h); this bit asks for the file's MD5 digest.
#define SFILE_OPENFLAG_MD5 0x10000u

// An asynchronous read: the caller owns it. The read is carried out at m_offset
// (for kinds other than the plain disk file an offset of 0 means the current read
// position) and m_event, a manual-reset event, is signalled when it is done.
struct SFILEOVERLAPPED {
  uint32_t m_offset;
  SEvent* m_event;
};

// ---- Settings and name resolution

// The installation folder (a trailing '\' is added); also the archive layer's base
// path. Empty means the current directory. At most 255 characters with the '\',
// else 0 and nothing changes.
int32_t SFileSetBaseDir(const char* path);
int32_t SFileGetBaseDir(char* buffer, uint32_t size);
// The data folder below the installation folder, e.g. "Data\".
int32_t SFileSetDataDir(const char* path);
// The per-user folder (absolute); searched last and indexed in the file map.
int32_t SFileSetUserDir(const char* path);
// Default open flags (also the archive layer's default search flags). Opens without
// flags use flags & 3, or 1 when the flags are 0.
int32_t SFileSetDefaultOpenFlags(uint32_t flags);
// From now on names are handed to the archive layer without disk-search bits.
void SFileDisableArchiveDiskSearch();
// 0 resolves every name by probing the disk instead of through the file map.
void SFileEnableFileMap(int32_t enable);
// Forgets the file map; the next resolution scans the disk again. Call after writing
// a file that later lookups must find.
void SFileInvalidateFileMap();
// Nonzero when the name resolves (with the default open flags), without opening it.
int32_t SFileFileExists(const char* name);

// ---- Files

// SFileOpenFileEx with no archive and the default open flags.
int32_t SFileOpenFile(const char* name, SFileObject** file);
// Opens name: in archive only when one is given, else through name resolution.
// Returns 2 for a plain disk file, 3 for a compressed loose file, 4 for a zip
// entry, 1 for the other kinds, 0 (with *file null) when it cannot be opened.
int32_t SFileOpenFileEx(SArchive* archive, const char* name, uint32_t flags, SFileObject** file);
// Reads at the read position; success when at least one byte was delivered (a
// request of 0 bytes succeeds). *bytesRead (may be null) receives the count. With an
// overlapped record the read is queued instead and 1 returned at once (bytesRead
// untouched); a second read queued on a file before the first finished is fatal.
int32_t SFileReadFile(SFileObject* file, void* buffer, uint32_t bytes, uint32_t* bytesRead,
                      SFILEOVERLAPPED* overlapped);
// method 0 from the start, 1 from the position, 2 from the end. Returns the new
// position (0xFFFFFFFF when a disk or archive seek fails). high (may be null) is
// used by archive files only.
uint32_t SFileSetFilePointer(SFileObject* file, int32_t offset, int32_t* high, uint32_t method);
// The size in bytes (uncompressed for compressed kinds); *high (may be null) the
// upper 32 bits.
uint32_t SFileGetFileSize(SFileObject* file, uint32_t* high);
// The name as requested (compressed loose files and archive files) or the disk path.
int32_t SFileGetFileName(SFileObject* file, char* buffer, uint32_t size);
// The 16-byte digest when the file has one (compressed files always; archive files
// and zip entries when opened with SFILE_OPENFLAG_MD5); 0 otherwise.
int32_t SFileGetFileMD5(SFileObject* file, uint8_t* md5);
// Closes and frees the file. Closing a file with a queued read is fatal.
int32_t SFileCloseFile(SFileObject* file);

// SFileLoadFileEx with no archive and the default open flags.
int32_t SFileLoadFile(const char* name, void** buffer, uint32_t* size, uint32_t extraBytes,
                      SFILEOVERLAPPED* overlapped);
// The whole file in new memory (size + extraBytes bytes, the extra bytes zeroed), to
// be freed with SFileUnloadFile. With an overlapped record the buffer is returned
// at once and filled by the read thread, which closes the file; wait on the record
// before touching it. On failure *buffer is left untouched and 0 returned.
int32_t SFileLoadFileEx(SArchive* archive, const char* name, void** buffer, uint32_t* size, uint32_t extraBytes,
                        uint32_t flags, SFILEOVERLAPPED* overlapped);
int32_t SFileUnloadFile(void* buffer);

// The record's event: created manual-reset and not signalled, destroyed, reset.
void SFileCreateOverlapped(SFILEOVERLAPPED* overlapped);
void SFileDestroyOverlapped(SFILEOVERLAPPED* overlapped);
void SFileResetOverlapped(SFILEOVERLAPPED* overlapped);
// Waits without time limit until the queued read has completed.
void SFileWaitOverlapped(SFILEOVERLAPPED* overlapped);
// True when the queued read has completed (does not wait).
int32_t SFileIsOverlappedComplete(SFILEOVERLAPPED* overlapped);

// ---- Archives

// A path ending in ".vek" (any case) opens a VEK archive with the priority and
// flags; anything else a zip archive. 0 with *archive null on failure.
int32_t SArchiveOpen(const char* path, int32_t priority, uint32_t flags, SArchive** archive);
int32_t SArchiveClose(SArchive* archive);
// Returns nonzero to go on, 0 to stop.
typedef int32_t (*SARCHIVEENUMCALLBACK)(const char* name, void* parameter);
// Lists the archive's names: a VEK archive's "(listfile)" (lines of at most 259
// characters; ".md5" names skipped; a last line without line end is not listed),
// a zip archive's entries. 0 when a VEK archive has no listfile.
int32_t SArchiveEnumFiles(SArchive* archive, SARCHIVEENUMCALLBACK callback, void* parameter);
// Whether the VEK archive holds a deletion marker for the name.
int32_t SArchiveHasDeletionMarker(SArchive* archive, const char* name);

// ---- Teardown

// Stops the read thread (waiting at most 5,000 ms; reads queued before are still
// carried out) and empties the file map. By the base library's teardown.
void SFileShutdown();

// ---- Folder listing

struct SFILEDIR;
struct dirent;
// The C library's opendir / readdir / closedir.
SFILEDIR* SFileDirOpen(const char* path);
dirent* SFileDirNext(SFILEDIR* dir);
void SFileDirClose(SFILEDIR* dir);
