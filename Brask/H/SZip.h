// Reading standard zip archives.
//
// The central directories of all open zip archives are indexed in one
// process-wide zip directory, so an entry is found by name like a loose file:
// names use '\' between folders ('/' in the archive is read as '\') and are
// compared without case. Entries stored (method 0) or compressed with deflate
// (method 8) are read streaming through entry handles, or whole. Nothing is
// written.
//
// Archives are outside data: any structural problem fails the open quietly
// (null), and damaged entry data fails the read; neither is ever fatal. Every
// read of the archive file is bounded by the sizes the archive gives.
//
// Any thread may open, read and close entries; the directory and each archive
// file are locked inside. One entry handle must not be used by two threads at
// once (its owner locks it).
#pragma once

#include <cstdint>

// An open zip archive (opaque).
struct ZipFileArchive;
// An open entry of a zip archive (opaque).
struct ZipFileControlBlock;

// Opens and indexes the zip archive at the disk path. Returns the archive, or null
// when the file cannot be opened or is not a well-formed single-disk zip archive
// whose entries are all stored or deflated and have names below 256 characters.
// A null path is fatal.
ZipFileArchive* SZipOpenArchive(const char* archivename);

// Removes the archive's entries from the zip directory and closes it. Returns 1.
// Entry handles still open on it are fatal.
int32_t SZipCloseArchive(ZipFileArchive* archive);

// Whether any open zip archive has an entry of that name.
int32_t SZipFileExists(const char* filename);

// Opens the entry of that name: in archive when one is given, else in any open zip
// archive (of two equal names the one indexed last). Null when there is none or
// its inflater does not start. A null name is fatal.
ZipFileControlBlock* SZipOpenFile(const char* filename, ZipFileArchive* archive);

// Closes the handle. Returns 1.
int32_t SZipCloseFile(ZipFileControlBlock* fcb);

// Reads up to bytes bytes at the read position, never beyond the entry's
// uncompressed size; *bytesRead (may be null) receives the count and the position
// advances by it. A read at the end delivers 0 bytes and succeeds. Damaged,
// truncated or short data and failing archive reads return 0 and put the handle
// into a permanent error state in which every later read and seek fails.
int32_t SZipReadFile(ZipFileControlBlock* fcb, void* buffer, uint32_t bytes, uint32_t* bytesRead);

// Moves the read position: origin 0 to offset, 1 to position + offset, 2 to the
// uncompressed size + offset. A target outside 0 .. size puts the handle into the
// error state (0). A deflated entry skips forward at the next read and restarts
// for a target behind the position. Returns 1, or 0. An origin outside 0-2 is fatal.
int32_t SZipSetFilePointer(ZipFileControlBlock* fcb, int32_t offset, int32_t origin);

uint32_t SZipGetFilePointer(ZipFileControlBlock* fcb);
// The entry's uncompressed size.
uint32_t SZipGetFileSize(ZipFileControlBlock* fcb);

// Loads the whole uncompressed entry of that name (any open zip archive) into new
// memory, to be freed with SZipUnloadFile. Returns 1 with *buffer and *size (may
// be null) set; 0 when there is no such entry or its data is damaged or does not
// have the size the directory gives (nothing is allocated then).
int32_t SZipLoadFile(const char* filename, void** buffer, uint32_t* size);
int32_t SZipUnloadFile(void* buffer);

// Returns nonzero to go on, 0 to stop.
typedef int32_t (*SZIPENUMCALLBACK)(const char* name, void* param);

// Calls callback for every entry of archive in the order they were indexed, until
// it returns 0. Returns 1. The directory is locked meanwhile: the callback must not
// open or close archives.
int32_t SZipEnumFiles(ZipFileArchive* archive, SZIPENUMCALLBACK callback, void* param);
