// Private to the zip reader: the on-disk records, the archive and directory
// records and the process-wide tables shared by the archive and entry code.
#pragma once

#include <cstdint>
#include <cstdio>

#include "BTPLHash.h"
#include "BTPLList.h"
#include "SLock.h"
#include "SZip.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "zip records are read in place as little-endian");

#define ZIP_NAME_CHARS 256u  // names of 255 characters at most
#define ZIP_STORED 0u
#define DEFLATED 8u

#define ZIP_END_SIGNATURE 0x06054B50u
#define ZIP_CENTRAL_SIGNATURE 0x02014B50u
#define ZIP_LOCAL_SIGNATURE 0x04034B50u

#pragma pack(push, 1)
struct ZIPENDRECORD {
  uint32_t signature;
  uint16_t diskNumber;
  uint16_t centralDisk;
  uint16_t diskEntries;
  uint16_t totalEntries;
  uint32_t centralSize;
  uint32_t centralOffset;
  uint16_t commentLength;
};

struct ZIPCENTRALHEADER {
  uint32_t signature;
  uint16_t versionMadeBy;
  uint16_t versionNeeded;
  uint16_t flags;
  uint16_t compressionMethod;
  uint16_t time;
  uint16_t date;
  uint32_t crc32;
  uint32_t compressedSize;
  uint32_t uncompressedSize;
  uint16_t nameLength;
  uint16_t extraLength;
  uint16_t commentLength;
  uint16_t diskStart;
  uint16_t internalAttributes;
  uint32_t externalAttributes;
  uint32_t localHeaderOffset;
};

struct ZIPLOCALHEADER {
  uint32_t signature;
  uint16_t versionNeeded;
  uint16_t flags;
  uint16_t compressionMethod;
  uint16_t time;
  uint16_t date;
  uint32_t crc32;
  uint32_t compressedSize;
  uint32_t uncompressedSize;
  uint16_t nameLength;
  uint16_t extraLength;
};
#pragma pack(pop)

static_assert(sizeof(ZIPENDRECORD) == 22, "end of central directory record is 22 bytes");
static_assert(sizeof(ZIPCENTRALHEADER) == 46, "central directory header is 46 bytes");
static_assert(sizeof(ZIPLOCALHEADER) == 30, "local file header is 30 bytes");

struct ZipFileArchive : public TSLinkedNode<ZipFileArchive> {
  FILE* file;
  char path[ZIP_NAME_CHARS];
  uint32_t openFileCount;
  uint64_t fileSize;
  // Entry handles of one archive share its stream: each seek and read pair holds this.
  CCritSect fileLock;
};

struct ZipFileDirEntry : public TSHashObject<ZipFileDirEntry, HASHKEY_CONSTSTRI> {
  ZipFileArchive* archive;
  char name[ZIP_NAME_CHARS];
  uint32_t dataOffset;
  uint32_t compressedSize;
  uint32_t uncompressedSize;
  uint32_t compressionMethod;
};

using ZipDirectory = TSHashTable<ZipFileDirEntry, HASHKEY_CONSTSTRI>;

// The zip directory, the open archives and the lock over both (recursive).
ZipDirectory& SZipDirectory();
TSList<ZipFileArchive>& SZipArchiveList();
CCritSect& SZipLock();

// The entry of that name: in archive when one is given (the one indexed last of
// equal names), else the one indexed last in any archive. Caller holds SZipLock.
ZipFileDirEntry* SZipFindEntry(const char* name, ZipFileArchive* archive);

// Reads bytes at offset of the archive file, under its lock. True when all were read.
bool SZipReadAt(ZipFileArchive* archive, uint32_t offset, void* buffer, uint32_t bytes);

// zlib allocation from the base library's zero-filled memory.
void* SZipZAlloc(void* opaque, unsigned items, unsigned size);
void SZipZFree(void* opaque, void* block);
