// The OS file layer: game file names, files as I/O unit chains, directories,
// file lists and path strings.
//
// Game names are written the Windows way ('\' separators, case that need not
// match the disk) and are relative to two roots set once at start-up: the
// per-user directory (`prefpath`, searched first and written to) and the
// installation directory (`datapath`). Resolution turns such a name into a real
// path, matching each component that does not exist as written
// case-insensitively against its directory.
//
// Null arguments named by a check are fatal assertions; everything else reports
// false, null, -1 or 0. Callable from any thread once OsFileInitialize has run.
#pragma once

#include <cstdint>

#include "IOUnit.h"

#define OS_GENERIC_READ 0x80000000u
#define OS_GENERIC_WRITE 0x40000000u

#define OS_CREATE_NEW 1u
#define OS_CREATE_ALWAYS 2u
#define OS_OPEN_EXISTING 3u
#define OS_OPEN_ALWAYS 4u
#define OS_TRUNCATE_EXISTING 5u

#define OS_FILE_ATTRIBUTE_HIDDEN 0x2u
#define OS_FILE_ATTRIBUTE_DIRECTORY 0x10u
#define OS_FILE_ATTRIBUTE_NORMAL 0x80u
#define OS_FILE_ATTRIBUTE_INVALID 0xFFFFFFFFu

// An open file: the cursor unit on top of its chain.
typedef IOCursorUnit* HOSFILE;
#define HOSFILE_INVALID nullptr

struct OS_FILE_DATA {
  uint32_t size;
  uint32_t attributes;  // directory, else hidden for a leading '.', else 0
  char name[260];
};

// Start-up (run once, first in the program, on the main thread): resolves the
// program file, changes to its directory (useProgramDirectory) or keeps "."
// (fatal "Couldn't change to install directory" on failure), creates the
// per-user directory "$HOME/.quillmar/<program>" and keeps the command line.
void OsFileInitialize(char** argv, bool useProgramDirectory, bool writeToDataDirectory);

const char* OsGetCommandLine();
const char* OsGetWritePath();
void OsCopyWritePath(char* buffer, uint32_t size);
void OsCopyDataPath(char* buffer, uint32_t size);
const char* OsGetPrefPath();
void OsCopyPrefPath(char* buffer, uint32_t size);
void OsCopyExecutablePath(char* buffer, uint32_t size);
// The working directory with '/' appended; false when it cannot be read.
bool OsGetWorkingDirectory(char* buffer, uint32_t size);
bool OsSetCurrentDirectory(const char* pathName);
// The working directory in game form (\home\u\game); false when it cannot be read.
bool OsGetCurrentDirectory(uint32_t size, char* buffer);

// '\' to '/', "./" removed, "//" collapsed; in place.
void OsFileNormalizePath(char* path);
// Replaces each component from relative on that does not exist as written by
// the first entry of its directory that matches it ignoring case.
void OsFileMatchCase(char* path, char* relative);
// mode beginning with 'r' resolves for reading, anything else for writing. Returns buffer.
char* OsFileResolvePath(const char* name, const char* mode, char* buffer, uint32_t size);

// Opens a game name; null when it cannot be opened or the disposition refuses.
HOSFILE OsCreateFile(const char* fileName, uint32_t desiredAccess, uint32_t shareMode, uint32_t createDisposition,
                     uint32_t flagsAndAttributes);
// A file unit from the record with a cursor on top; null on failure.
HOSFILE OsCreateFileChain(const IOCursorUnitParams& cursorParameters, const IOFileUnitParams& fileParameters);
// Releases the whole chain. A null file is ignored.
void OsCloseFile(HOSFILE file);
// True when at least one byte was read (so false at the end of the file).
bool OsReadFile(HOSFILE file, void* buffer, uint32_t bytes, uint32_t* bytesRead);
bool OsWriteFile(HOSFILE file, const void* buffer, uint32_t bytes, uint32_t* bytesWritten);
uint64_t OsGetFileSize(HOSFILE file);
// method 0 from the start, 1 from the position, 2 from the end; -1 for a null file.
int64_t OsSetFilePointer(HOSFILE file, int32_t distanceLow, int32_t* distanceHigh, uint32_t method);
bool OsFlushFile(HOSFILE file);
bool OsSetEndOfFile(HOSFILE file);

// Whole-file replacement for files that hold a player's data: the new text goes
// to a temporary file beside the old one (its name with OS_REPLACE_SUFFIX), which
// is flushed to the disk and then renamed over it, so that a kill at any moment
// leaves the old file or the new one whole, never a cut one. A temporary file left
// by a killed write is never read and is replaced by the next write.
#define OS_REPLACE_SUFFIX ".tmp"
// Opens the temporary file for writing, empty; null when it cannot be created.
HOSFILE OsReplaceFileOpen(const char* fileName);
// Flushes and syncs file, closes it and renames it over fileName. On any failure
// the temporary file is removed, the old file stays, and the result is false.
// A null file only returns false.
bool OsReplaceFileCommit(HOSFILE file, const char* fileName);
// Closes file and removes the temporary file; the old file stays. Null is ignored.
void OsReplaceFileAbandon(HOSFILE file, const char* fileName);

// OS_FILE_ATTRIBUTE_INVALID when absent, 0x10 directory, 0x80 regular file, 0 other.
uint32_t OsGetFileAttributes(const char* fileName);
bool OsFileExists(const char* name);
// The last write time of a file or directory, in nanoseconds since 1970; false when
// it cannot be read.
bool OsGetFileWriteTime(const char* fileName, uint64_t* time);
bool OsDirectoryExists(const char* name);
bool OsDeleteFile(const char* fileName);
bool OsMoveFile(const char* existingFileName, const char* newFileName);
bool OsCopyFile(const char* existingFileName, const char* newFileName);
bool OsCreateDirectory(const char* pathName, bool recursive);
bool OsRemoveDirectory(const char* pathName);
// Removes the tree below the directory, never following symbolic links out of it;
// a link in the directory's own place is removed as a link.
bool OsRemoveDirectoryTree(const char* pathName);
// Bytes available to the user on the volume holding the name; 0 when unknown.
uint64_t OsGetDiskFreeSpace(const char* pathName);

// Returns nonzero to stop the listing.
typedef int32_t (*OSFILELISTCALLBACK)(const OS_FILE_DATA* entry, void* parameter);
// Lists directory + pattern under both roots (per-user first; a per-user name
// hides the installation entry of the same name). True when a callback stopped it.
bool OsFileList(const char* directory, const char* pattern, OSFILELISTCALLBACK callback, void* parameter,
                bool includeHidden);

// Path strings ('/' and '\' alike).
uint32_t OsPathRootLength(const char* path);
void OsPathRemoveFileName(char* path);
void OsPathRemoveLastComponent(char* path);
void OsPathGetFileName(const char* path, char* buffer, uint32_t size);
void OsPathGetLastDirectory(const char* string, char* buffer, uint32_t size);
// "fonts\\<fileName>": the game name of a font file in the fonts folder.
void OsBuildFontPath(const char* fileName, char* buffer, uint32_t size);
bool OsPathIsRelative(const char* path);
// withBackslash adds '\' to the refused characters.
bool OsPathHasInvalidChars(const char* path, bool withBackslash);
bool OsPathIsValidFileName(const char* name);
// Whether a name from outside (a server, an account) may become one file or folder
// name: valid as above, not empty, no leading '.', no control character, at most
// 259 characters. UTF-8 letters pass.
bool OsPathIsBareFileName(const char* name);
void OsGetFontPath(const char* name, char* buffer, uint32_t size);
