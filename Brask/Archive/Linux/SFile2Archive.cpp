// VEK archives: handles and references, opening (header search, tables,
// "(attributes)"), the archive list by priority, name lookup and archive reads.
#include "SFile2.h"

#include <cstring>

#include "Linux/SFile2Internal.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

namespace Brask {
namespace SFile {

namespace {

constexpr uint32_t kSearchWindow = 4096;

void SetError(uint32_t code) { SErrSetLastError(code); }

// Frees whatever the record holds. Each pointer is tested first because a failed load gets here
// with some buffers not yet allocated. It takes no lock and does not touch the list, so the record
// must already be unlinked and have no other user.
void DestroyArchive(ARCHIVEREC* archive) {
  if (archive->unit) IOUnit::ReleaseChain(archive->unit);
  if (archive->spareSector) SMEM_FREE(archive->spareSector);
  if (archive->blocks) SMEM_FREE(archive->blocks);
  if (archive->hashTable) SMEM_FREE(archive->hashTable);
  delete archive;
}

// Reads up to length bytes at offset; the count read (0 on failure, past the end
// or for an I/O error the mode gives up on).
uint32_t ReadRaw(ARCHIVEREC* archive, uint64_t offset, void* buffer, uint32_t length) {
  // Past the end is short data, not an I/O failure: a truncated download must not
  // reach the fatal I/O error mode.
  if (offset >= archive->fileSize || !length) return 0;
  // The request is cut to what the file still has: at offset 9,000 of a 10,000-byte file, a
  // 4,096-byte request reads 1,000. ReadArchive then reports the shortfall.
  uint64_t left = archive->fileSize - offset;
  uint32_t want = left < length ? uint32_t(left) : length;
  uint32_t got = 0;
  // The lock stays held across retries, so the attempts of one read and the update of lastPosition
  // are not interleaved with another thread's read.
  archive->positionLock.Enter();
  for (uint32_t attempt = 0;; ++attempt) {
    if (archive->unit->Read(buffer, int64_t(offset), want, &got)) break;
    got = 0;
    SFILEIOERRORCALLBACK callback = nullptr;
    uint32_t mode = IoErrorMode(&callback);
    // In mode 1 the callback decides: nonzero repeats the same read with a higher attempt number,
    // zero gives up with a count of 0.
    if (mode == 1 && callback && callback(archive->name, 0, attempt)) continue;
    if (mode == 2) SErrDisplayError(0, archive->name, -4, "archive read failed", 0, 1);
    break;
  }
  archive->lastPosition = offset + got;
  archive->positionLock.Leave();
  return got;
}

// Bounding both entry counts here matters later: ReadTable multiplies them by 16 in 32 bits and
// allocates the result without a check of its own.
bool AcceptHeader(const VEKHEADER& h) {
  return h.magic == VEK_MAGIC && h.headerSize >= VEK_HEADER_SIZE && h.hashTableEntries <= VEK_MAX_TABLE_ENTRIES &&
         h.blockTableEntries <= VEK_MAX_TABLE_ENTRIES;
}

// Tries candidate offsets in fixed steps until a header is accepted or the file ends. Candidates
// are served from one buffered window, so small steps do not cost a read each.
bool FindHeader(ARCHIVEREC* archive, uint64_t candidate, uint32_t flags) {
  uint8_t* window = static_cast<uint8_t*>(SMEM_ALLOC(kSearchWindow));
  uint64_t windowStart = 0;
  uint32_t windowBytes = 0;
  bool found = false;
  for (;;) {
    // Refills when the whole header at the candidate is not inside the window, which also covers a
    // header that would straddle the window's end. The new window begins at the candidate itself.
    if (windowBytes == 0 || candidate < windowStart || candidate + VEK_HEADER_SIZE > windowStart + windowBytes) {
      if (candidate + VEK_HEADER_SIZE >= archive->fileSize) break;
      windowStart = candidate;
      windowBytes = ReadRaw(archive, candidate, window, kSearchWindow);
      if (windowBytes < VEK_HEADER_SIZE) break;
    }
    VEKHEADER header;
    // Copied out rather than cast, since the bytes in the window carry no alignment promise for
    // the structure.
    memcpy(&header, window + (candidate - windowStart), sizeof(header));
    if (AcceptHeader(header)) {
      archive->header = header;
      archive->headerOffset = uint32_t(candidate);
      found = true;
      break;
    }
    if (flags & SFILE_OPEN_HEADER_AT_0) break;
    candidate += (flags & SFILE_OPEN_ALIGNED) ? VEK_HEADER_STEP_ALIGNED : VEK_HEADER_STEP;
  }
  SMEM_FREE(window);
  return found;
}

// Reads and deciphers one table; a short read fails (the tables would be garbage).
bool ReadTable(ARCHIVEREC* archive, uint32_t offset, uint32_t entries, uint32_t key, void** table) {
  // Both tables have 16-byte entries, which is four 32-bit words each for the decipher call below.
  // An empty table still gets a 16-byte zeroed buffer, so the pointer is set in every case. It is
  // set on failure too, and the caller must free it.
  uint32_t bytes = entries * 16u;
  *table = SMEM_ALLOC_ZERO(bytes ? bytes : 16u);
  uint32_t got = 0;
  if (bytes && !ReadArchive(archive, uint64_t(archive->headerOffset) + offset, *table, bytes, &got)) return false;
  VekDecipher(*table, entries * 4u, key);
  return true;
}

// Fills the sector size, hash table and block records from the accepted header. On failure it
// leaves the buffers already stored in the record for DestroyArchive to free; only the temporary
// ones are freed here.
bool LoadTables(ARCHIVEREC* archive) {
  const VEKHEADER& h = archive->header;
  // Outside data: a sector size outside 512 bytes .. 1 MiB is refused, never shifted blindly.
  if (h.sectorShift > VEK_MAX_SECTOR_SHIFT) return false;
  // A shift of 3 gives 512 << 3 = 4,096 bytes.
  archive->sectorSize = 512u << h.sectorShift;
  archive->spareSector = static_cast<uint8_t*>(SMEM_ALLOC(archive->sectorSize));

  void* table = nullptr;
  bool ok = ReadTable(archive, h.hashTableOffset, h.hashTableEntries, VekHashTableKey(), &table);
  // Stored before the result is tested, so that a failed read still leaves the buffer owned by the
  // record.
  archive->hashTable = static_cast<VEKHASHENTRY*>(table);
  if (!ok) return false;
  // Bit 0 of this field serves in memory as the deletion mark, so whatever the disk held there is
  // cleared before the marks are set below.
  for (uint32_t i = 0; i < h.hashTableEntries; ++i) archive->hashTable[i].reserved = 0;

  ok = ReadTable(archive, h.blockTableOffset, h.blockTableEntries, VekBlockTableKey(), &table);
  VEKBLOCKENTRY* disk = static_cast<VEKBLOCKENTRY*>(table);
  if (ok) {
    uint32_t count = h.blockTableEntries;
    archive->blocks = static_cast<BLOCKREC*>(SMEM_ALLOC_ZERO((count ? count : 1u) * sizeof(BLOCKREC)));
    for (uint32_t i = 0; i < count && ok; ++i) {
      BLOCKREC& b = archive->blocks[i];
      b.position = disk[i].position;
      b.storedSize = disk[i].storedSize;
      b.fileSize = disk[i].fileSize;
      b.flags = disk[i].flags;
      // Positions on disk count from the header. With the header at 0x200, a block at 0x20 becomes
      // 0x220. Position 0 stays 0, and a sum beyond 32 bits refuses the archive.
      if (b.position && archive->headerOffset) {
        uint64_t moved = uint64_t(b.position) + archive->headerOffset;
        if (moved > 0xFFFFFFFFu) ok = false;
        b.position = uint32_t(moved);
      }
    }
  }
  SMEM_FREE(disk);
  if (!ok) return false;

  // Owners of the blocks, for the deletion marks. A slot naming a block beyond the
  // table makes the archive corrupt: no table is ever indexed out of range.
  uint32_t count = h.blockTableEntries;
  int32_t* owner = static_cast<int32_t*>(SMEM_ALLOC((count ? count : 1u) * sizeof(int32_t)));
  for (uint32_t i = 0; i < count; ++i) owner[i] = -1;
  for (uint32_t i = 0; i < h.hashTableEntries && ok; ++i) {
    uint32_t index = archive->hashTable[i].blockIndex;
    // Values from VEK_BLOCK_DELETED up are the markers for deleted and empty slots, not block
    // numbers, so they must be passed over before the range test.
    if (index >= VEK_BLOCK_DELETED) continue;
    if (index >= count)
      ok = false;
    else
      owner[index] = int32_t(i);
  }
  // A deletion-marker block that no slot names marks nothing.
  for (uint32_t i = 0; i < count && ok; ++i)
    if ((archive->blocks[i].flags & VEK_FLAG_DELETE_MARKER) && owner[i] >= 0)
      archive->hashTable[owner[i]].reserved |= 1u;
  SMEM_FREE(owner);
  return ok;
}

// Optional data: when the file is absent, unreadable or of the wrong size, the block records keep
// their zeros and the archive still opens.
void ReadAttributes(ARCHIVEREC* archive) {
  HSFILE file = nullptr;
  if (!SFileArcOpenFileEx(archive, VEK_ATTRIBUTES_NAME, 0, &file)) return;
  const uint32_t n = archive->header.blockTableEntries;
  uint32_t size = SFileArcGetFileSize(file, nullptr);
  // The upper limit is the 8-byte head plus 4 + 8 + 16 = 28 bytes a block, checked before the
  // allocation so that the file's claimed size cannot inflate it.
  if (size >= 8 && size <= 8u + 28u * n) {
    uint8_t* data = static_cast<uint8_t*>(SMEM_ALLOC(size));
    uint32_t got = 0;
    if (SFileArcReadFile(file, data, size, &got, nullptr)) {
      uint32_t flags;
      memcpy(&flags, data + 4, 4);
      // The flags say which arrays follow, in the order CRC-32, file time, MD5. For 10 blocks with
      // CRC-32 and MD5 the size must be 8 + 40 + 160 = 208. The exact match is what keeps the
      // copies below inside the buffer.
      uint32_t expect = 8u + ((flags & VEK_ATTR_CRC32) ? 4u * n : 0) + ((flags & VEK_ATTR_FILETIME) ? 8u * n : 0) +
                        ((flags & VEK_ATTR_MD5) ? 16u * n : 0);
      if (expect == size) {
        const uint8_t* p = data + 8;
        if (flags & VEK_ATTR_CRC32)
          for (uint32_t i = 0; i < n; ++i, p += 4) memcpy(&archive->blocks[i].crc32, p, 4);
        if (flags & VEK_ATTR_FILETIME)
          for (uint32_t i = 0; i < n; ++i, p += 8) memcpy(&archive->blocks[i].fileTime, p, 8);
        if (flags & VEK_ATTR_MD5)
          for (uint32_t i = 0; i < n; ++i, p += 16) memcpy(archive->blocks[i].md5, p, 16);
      }
    }
    SMEM_FREE(data);
  }
  SFileArcCloseFile(file);
}

}  // namespace

// A function-local static is built on the first call, so the locks and the lists below can be used
// during static initialisation as well.
SFILESTATE& State() {
  static SFILESTATE s_state{};
  return s_state;
}

TSList<ARCHIVEREC>& ArchiveList() {
  static TSList<ARCHIVEREC> s_list;
  return s_list;
}

TSList<FILEREC>& FileList() {
  static TSList<FILEREC> s_list;
  return s_list;
}

ARCHIVEREC* AcquireArchive(HSARCHIVE handle) {
  ARCHIVEREC* found = nullptr;
  State().archiveListLock.Enter();
  TSList<ARCHIVEREC>& list = ArchiveList();
  // Compared by address only: a stale handle is never dereferenced.
  for (ARCHIVEREC* a = list.Head(); a; a = list.Next(a))
    if (a == handle) {
      found = a;
      // Counted while the list lock is still held; otherwise the last reference could go between
      // the match and the increment.
      ++a->refcount;
      break;
    }
  State().archiveListLock.Leave();
  if (!found) SetError(SFILE_ERR_INVALID_HANDLE);
  return found;
}

// Makes no search of the list, so the caller must already hold a reference that keeps the record
// alive.
void AddRefArchive(ARCHIVEREC* archive) {
  State().archiveListLock.Enter();
  ++archive->refcount;
  State().archiveListLock.Leave();
}

void ReleaseArchive(ARCHIVEREC* archive) {
  State().archiveListLock.Enter();
  BRASK_VALIDATE(archive->refcount > 0, "archive->refcount > 0");
  bool last = --archive->refcount == 0;
  // Unlinked under the same lock that took the count to zero, so AcquireArchive cannot find a
  // dying record. The destruction itself waits until the lock is released.
  if (last) UnlinkArchive(archive);
  State().archiveListLock.Leave();
  if (last) DestroyArchive(archive);
}

// Keeps the list in descending priority, which is the search order. A new archive goes ahead of
// its equals: priority 3 added to 5, 3, 1 lands before the old 3, so among equals the one opened
// last is searched first.
void LinkByPriority(ARCHIVEREC* archive) {
  State().archiveListLock.Enter();
  TSList<ARCHIVEREC>& list = ArchiveList();
  ARCHIVEREC* at = list.Head();
  while (at && at->priority > archive->priority) at = list.Next(at);
  list.LinkNode(archive, BTPL_LINK_BEFORE, at);
  InvalidateNameIndex();
  State().archiveListLock.Leave();
}

void UnlinkArchive(ARCHIVEREC* archive) {
  if (!archive->m_link.IsLinked()) return;
  archive->m_link.Unlink();
  // The index holds plain pointers to archive records, so it must be marked stale before the lock
  // is released and the record can be destroyed.
  InvalidateNameIndex();
}

ARCHIVEREC* TableArchive(ARCHIVEREC* archive) { return archive->parent ? archive->parent : archive; }

// A drive or a double backslash counts anywhere in the name, not just at its start. An empty name
// is not absolute.
bool IsAbsoluteName(const char* name) {
  return name[0] == '\\' || name[0] == '/' || SStrStr(name, ":\\") || SStrStr(name, "\\\\");
}

// On a short read the bytes that did arrive are in the buffer and counted in bytesRead, although
// the result is false. A zero length succeeds at any offset.
bool ReadArchive(ARCHIVEREC* archive, uint64_t offset, void* buffer, uint32_t length, uint32_t* bytesRead) {
  uint32_t got = ReadRaw(archive, offset, buffer, length);
  if (bytesRead) *bytesRead = got;
  if (got < length) {
    SetError(SFILE_ERR_HANDLE_EOF);
    return false;
  }
  return true;
}

bool LoadArchive(ARCHIVEREC* archive, uint64_t firstCandidate, uint32_t flags) {
  if (!FindHeader(archive, firstCandidate, flags)) {
    SetError(SFILE_ERR_NO_ARCHIVE);
    return false;
  }
  if (!LoadTables(archive)) {
    SetError(SFILE_ERR_FILE_CORRUPT);
    return false;
  }
  // Linking comes last of the steps that matter for success, so a record that failed to load was
  // not listed and its owner may destroy it directly. Reading the attributes follows because it
  // opens a file through the archive's handle.
  LinkByPriority(archive);
  ReadAttributes(archive);
  return true;
}

// Probes linearly from the hashed slot up to an empty slot or one full round. The name index
// reproduces this walk and its variant rules in Reaches and Wanted, so a change here must be made
// there too.
int32_t LookupName(const ARCHIVEREC* archive, const VEKNAMEHASH& hash, uint16_t variant, uint8_t subvariant,
                   bool* deleted) {
  *deleted = false;
  const uint32_t entries = archive->header.hashTableEntries;
  if (!entries || !archive->hashTable) return -1;
  const VEKHASHENTRY* table = archive->hashTable;
  // The mask cannot exceed entries - 1, so the start is in range for any count: with 6 entries the
  // mask is 5 and the start is 0, 1, 4 or 5.
  uint32_t start = hash.index & (entries - 1);
  if (table[start].blockIndex == VEK_BLOCK_EMPTY) return -1;
  const uint32_t check1 = hash.check1;
  const uint32_t check2 = hash.check2;
  int32_t result = -1;
  uint32_t slot = start;
  do {
    const VEKHASHENTRY& e = table[slot];
    if (e.check1 == check1 && e.check2 == check2 && e.blockIndex != VEK_BLOCK_DELETED) {
      // An exact variant ends the search. A neutral match (0) is only remembered, and a later one
      // replaces it: asked for variant 2, a slot of variant 0 is kept until a slot of variant 2
      // turns up.
      if (e.variant == variant && e.subvariant == subvariant) {
        result = int32_t(slot);
        break;
      }
      if ((e.variant == 0 || e.variant == variant) && (e.subvariant == 0 || e.subvariant == subvariant))
        result = int32_t(slot);
    }
    // Wrapping at the entry count (not a mask) keeps every slot in range even when the
    // count is no power of two, without a division per step.
    if (++slot == entries) slot = 0;
  } while (slot != start && table[slot].blockIndex != VEK_BLOCK_EMPTY);
  if (result >= 0) *deleted = (table[result].reserved & 1u) != 0;
  return result;
}

}  // namespace SFile
}  // namespace Brask

using namespace Brask::SFile;

int32_t SFileOpenArchive(const char* name, int32_t priority, uint32_t flags, HSARCHIVE* archive) {
  return SFileOpenArchiveEx(name, priority, flags, archive, nullptr, 0);
}

int32_t SFileOpenArchiveEx(const char* name, int32_t priority, uint32_t flags, HSARCHIVE* archive, const void* key,
                           uint32_t keyLength) {
  BRASK_VALIDATE(archive, "handle");
  BRASK_VALIDATE(name, "archivename");
  BRASK_VALIDATE(*name, "*archivename");
  *archive = nullptr;
  VekCipherInit();
  char path[SFILE_NAME_CHARS];
  CompletePath(name, path, sizeof(path));
  if (flags & SFILE_OPEN_REMOVABLE) {
    SetError(SFILE_ERR_NOT_READY);
    return 0;
  }
  IOFileUnitParams params = {path, IO_GENERIC_READ, 1, IO_OPEN_EXISTING, 0};
  IOUnit* unit = IOFileUnit::Create(params, nullptr);
  if (!unit) {
    SetError(SFILE_ERR_NOT_FOUND);
    return 0;
  }
  // The cipher needs both a key and the aligned flag; a key without the flag is ignored. The align
  // unit sits on top of the cipher unit and becomes the unit the archive reads through.
  if (key && keyLength && (flags & SFILE_OPEN_ALIGNED)) {
    IOUnit* arc4 = IOARC4Unit::Create(IOARC4UnitParams{key, keyLength, 4096}, unit);
    IOUnit* align = IOAlignUnit::Create(IOAlignUnitParams{0, 4096, 4, false}, arc4);
    if (!align) {
      IOUnit::ReleaseChain(arc4);
      return 0;
    }
    unit = align;
  }
  // Value-initialised, so the pointers not set below are null and DestroyArchive can run after a
  // failure at any stage of loading.
  ARCHIVEREC* a = new ARCHIVEREC();
  SStrCopy(a->name, path, sizeof(a->name));
  a->unit = unit;
  a->priority = priority;
  a->noOverride = flags & SFILE_OPEN_NO_OVERRIDE;
  int64_t size = 0;
  // An unknown or empty size becomes 0, which ends the header search at once and yields the "no
  // archive" error.
  a->fileSize = unit->GetSize(&size) && size > 0 ? uint64_t(size) : 0;
  // This one reference belongs to the list; SFileCloseArchive drops it.
  a->refcount = 1;
  if (!LoadArchive(a, 0, flags & ~uint32_t(0x2))) {
    DestroyArchive(a);
    return 0;
  }
  *archive = a;
  return 1;
}

int32_t SFileCloseArchive(HSARCHIVE handle) {
  // Takes a temporary reference, so the record outlives the steps below. With no other holder the
  // count goes 1, 2, then 1 for the list's reference and 0 at the end. Other holders, such as open
  // files, keep the record alive after the close.
  ARCHIVEREC* archive = AcquireArchive(handle);
  if (!archive) return 0;
  State().archiveListLock.Enter();
  // Read under the lock together with the unlinking, so when two threads close the same handle
  // only one sees it listed and drops the list's reference.
  bool listed = archive->m_link.IsLinked();
  UnlinkArchive(archive);
  State().archiveListLock.Leave();
  if (listed) {
    if (archive->childFile) {
      BRASK_VALIDATE(SFileArcCloseFile(archive->childFile), "\"SFileCloseArchive-child archive file is closed!\"");
      archive->childFile = nullptr;
    }
    if (archive->parent) {
      ReleaseArchive(archive->parent);
      archive->parent = nullptr;
    }
    ReleaseArchive(archive);  // the list's reference
  }
  ReleaseArchive(archive);
  return 1;
}
