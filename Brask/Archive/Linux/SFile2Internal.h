// Records and shared internals of the VEK archive layer.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "IOUnit.h"
#include "SFile2.h"
#include "SFile2Format.h"
#include "SLock.h"

// Source name of this layer's assertions.
#define SFILE_SOURCE "Linux/SFile"
#define SFILE_NAME_CHARS 256u
#define SFILE_READAHEAD_BYTES 4096u

namespace Brask {
namespace SFile {

// A block table entry widened with the data of "(attributes)".
struct BLOCKREC {
  uint32_t position;  // in the archive file (the header offset added)
  uint32_t storedSize;
  uint32_t fileSize;
  uint32_t flags;
  uint64_t fileTime;
  uint32_t crc32;
  uint8_t md5[16];
};

struct ARCHIVEREC : TSLinkedNode<ARCHIVEREC> {
  CCritSect archiveLock;   // spare sector buffer and enable count
  CCritSect positionLock;  // every read of the archive file
  uint32_t refcount;
  char name[SFILE_NAME_CHARS];
  IOUnit* unit;
  uint32_t noOverride;
  int32_t priority;
  VEKHEADER header;
  HSFILE childFile;
  ARCHIVEREC* parent;
  char pathPrefix[SFILE_NAME_CHARS];
  uint32_t sectorSize;
  uint32_t headerOffset;
  uint64_t fileSize;  // of the archive file (for a nested archive: end of its data)
  uint64_t lastPosition;
  uint8_t* spareSector;
  BLOCKREC* blocks;
  VEKHASHENTRY* hashTable;
  int32_t enableCount;
  uint32_t mediaKind;
};

// CRC check states.
#define SFILE_CRC_OFF 1u
#define SFILE_CRC_RUNNING 2u
#define SFILE_CRC_COMPLETE 4u

struct FILEREC : TSLinkedNode<FILEREC> {
  CCritSect fileLock;
  uint32_t refcount;
  char name[SFILE_NAME_CHARS];
  char* diskPath;       // loose files only
  IOCursorUnit* unit;   // loose files only
  ARCHIVEREC* archive;  // holds a reference
  BLOCKREC block;
  uint32_t key;
  uint32_t position;
  uint32_t sectorCount;
  uint32_t* sectorTable;  // sectorCount + 1 offsets once loaded
  uint8_t* readAhead;
  uint32_t readAheadIndex;
  uint32_t readAheadFill;
  uint32_t crc;
  uint32_t crcCheck;  // the block has a CRC-32 and checking is on
  uint32_t crcState;
  uint32_t crcCovered;
  uint8_t* sectorBuffer;   // single unit: the whole contents
  int64_t cachedLocation;  // -1 when none
  uint32_t cachedBytes;
  bool singleUnitLoaded;
};

// ---- Process-wide state (SFile2Archive.cpp)

struct SFILESTATE {
  CLazyCritSect archiveListLock;
  CLazyCritSect fileListLock;
  CLazyCritSect settingsLock;
};
SFILESTATE& State();
TSList<ARCHIVEREC>& ArchiveList();  // under archiveListLock
TSList<FILEREC>& FileList();        // under fileListLock

// Validates an archive handle against the list and takes a reference; null when not open.
ARCHIVEREC* AcquireArchive(HSARCHIVE handle);
// Takes one more reference on an archive known to be alive.
void AddRefArchive(ARCHIVEREC* archive);
// Drops a reference; the last destroys the record.
void ReleaseArchive(ARCHIVEREC* archive);
FILEREC* AcquireFile(HSFILE handle);
void ReleaseFile(FILEREC* file);

// Header search and table loading over an archive record whose unit, fileSize and
// name are set; firstCandidate is where the search starts. On success the archive
// is in the list and "(attributes)" has been read.
bool LoadArchive(ARCHIVEREC* archive, uint64_t firstCandidate, uint32_t flags);
// Reads length bytes of the archive file at offset under the position lock; false
// for a failing or short read (code 38).
bool ReadArchive(ARCHIVEREC* archive, uint64_t offset, void* buffer, uint32_t length, uint32_t* bytesRead);
// A name's hashes for the look-up: they do not depend on the archive, so a search over
// the open archives computes them once.
struct VEKNAMEHASH {
  VEKNAMEHASH() = default;
  explicit VEKNAMEHASH(const char* name) { VekHashNameForLookup(name, &index, &check1, &check2); }
  uint32_t index;
  uint32_t check1;
  uint32_t check2;
};
// Looks the name up in the archive's tables: the slot index or -1, and its deletion mark.
int32_t LookupName(const ARCHIVEREC* archive, const VEKNAMEHASH& hash, uint16_t variant, uint8_t subvariant,
                   bool* deleted);
// Enters the archive into the list before the first archive of no higher priority.
void LinkByPriority(ARCHIVEREC* archive);
// Takes a listed archive out of the list; under archiveListLock.
void UnlinkArchive(ARCHIVEREC* archive);
// The tables a search uses: the archive's own, or its parent's for a prefixed view.
ARCHIVEREC* TableArchive(ARCHIVEREC* archive);
// Path completion of names of archives and loose files: unchanged when absolute,
// else base path '/' name made absolute.
void CompletePath(const char* name, char* path, uint32_t chars);
bool IsAbsoluteName(const char* name);

// ---- Name index (SFile2Index.cpp): everything under archiveListLock

// Marks the index out of date after the archive list changed; the next indexed look-up
// rebuilds it, so opening many archives in a row builds it once.
void InvalidateNameIndex();
struct INDEXHIT {
  ARCHIVEREC* archive;  // null when no archive holds the name
  uint32_t block;
  bool exists;  // the block has the exists flag
  bool deleted;
};
// The first enabled archive in search order whose look-up finds the name, as the walk
// over the list would find it. False when the index cannot answer (a prefixed view is
// open): the caller walks the list.
bool IndexedLookup(const VEKNAMEHASH& hash, uint16_t variant, uint8_t subvariant, INDEXHIT* hit);
void DestroyNameIndex();

// ---- Names looked up (SFile2Names.cpp): everything under archiveListLock

// IndexedLookup for a name (cut to the name buffer), answered from the names asked
// before while the set is unchanged: a name asked again is neither hashed with the
// format's hashes nor looked for in the index.
bool RememberedLookup(const char* name, uint16_t variant, uint8_t subvariant, INDEXHIT* hit);
// The set changed (an archive opened, closed, enabled or disabled): every kept answer
// is asked again.
void ForgetAnswers();
void DestroyRememberedNames();

// ---- Files (SFile2Read.cpp)

// Opens a file entry for block blockIndex of archive (which must hold a reference the
// caller keeps); the record takes its own archive reference. Null, with a message on
// standard error naming the file and the archive, when the size its block claims is
// more than its stored data can make: no reader ever sizes a buffer by such a claim.
FILEREC* OpenFileEntry(ARCHIVEREC* archive, uint32_t blockIndex, const char* name);
// A record for a loose file served through unit (taken over).
FILEREC* OpenLooseFile(const char* name, const char* diskPath, IOCursorUnit* unit);
// Destroys a record whose last reference went (already unlinked).
void DestroyFile(FILEREC* file);

// ---- Settings (SFile2Set.cpp)

void GetBasePath(char* buffer, uint32_t chars);  // "." while empty
uint32_t IoErrorMode(SFILEIOERRORCALLBACK* callback);

}  // namespace SFile
}  // namespace Brask
