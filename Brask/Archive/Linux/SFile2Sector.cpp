// Reading the stored sectors of an archive file: the sector offset table,
// deciphering, decompression and the checks that keep damaged data harmless.
#include "Linux/SFile2Sector.h"

#include <cstring>

#include "SComp.h"
#include "SCompExplode.h"
#include "SErr.h"
#include "SMem.h"

namespace Brask {
namespace SFile {

namespace {

bool Fail(uint32_t code) {
  SErrSetLastError(code);
  return false;
}

bool LoadSectorTable(FILEREC* file) {
  const uint32_t n = file->sectorCount + 1;
  // The claimed size gives the table's length: it must lie within the stored data.
  if (uint64_t(n) * 4u > file->block.storedSize) return Fail(SFILE_ERR_INVALID_DATA);
  uint32_t* table = static_cast<uint32_t*>(SMEM_ALLOC(n * 4u));
  if (!ReadArchive(file->archive, file->block.position, table, n * 4u, nullptr)) {
    SMEM_FREE(table);
    return false;
  }
  if (file->block.flags & VEK_FLAG_ENCRYPTED) VekDecipher(table, n, VekSectorTableKey(file->key));
  // Outside data: offsets must rise, stay within the stored size, and every sector
  // needs at least one stored byte (it holds at least one) and at most a sector.
  bool ok = table[n - 1] <= file->block.storedSize && table[0] >= n * 4u;
  for (uint32_t i = 1; i < n && ok; ++i)
    ok = table[i] > table[i - 1] && table[i] - table[i - 1] <= file->archive->sectorSize;
  if (!ok) {
    SMEM_FREE(table);
    return Fail(SFILE_ERR_INVALID_DATA);
  }
  file->sectorTable = table;
  return true;
}

// Expands one stored piece into out (content bytes).
bool ExpandPiece(FILEREC* file, const uint8_t* stored, uint32_t storedLength, uint8_t* out, uint32_t content) {
  if (storedLength >= content) {
    memcpy(out, stored, content);
    return true;
  }
  if (!storedLength) return Fail(SFILE_ERR_INVALID_DATA);
  const uint32_t method = file->block.flags & VEK_FLAG_COMPRESS_MASK;
  if (method & VEK_FLAG_IMPLODE) {
    uint32_t size = content;
    // A short or overlong result is a damaged sector, not a success.
    if (SCompExplodeBuffer(out, &size, stored, storedLength) != 0 || size != content)
      return Fail(SFILE_ERR_INVALID_DATA);
    return true;
  }
  if (method & VEK_FLAG_COMPRESS) {
    if (stored[0] >= SCOMP_LOSSY_MASK) file->crcCheck = 0;  // lossy audio never matches its CRC
    uint32_t size = content;
    if (!SCompDecompress(out, &size, stored, storedLength, file->archive->name) || size != content)
      return Fail(SFILE_ERR_INVALID_DATA);
    return true;
  }
  return Fail(SFILE_ERR_INVALID_DATA);  // a method this layer does not know
}

// The most bytes a single unit stored in fewer bytes than its size can make: by the
// method ExpandPiece would decode it with, which for the multi-method compressor
// depends on its mask, the first stored byte.
bool SingleUnitBound(FILEREC* file, uint64_t* bound) {
  const BLOCKREC& b = file->block;
  *bound = 0;
  if (b.flags & VEK_FLAG_IMPLODE) {
    *bound = SCompExplodeBound(b.storedSize);
    return true;
  }
  if (!(b.flags & VEK_FLAG_COMPRESS) || !b.storedSize) return true;  // nothing this layer can decode
  uint8_t head[4];
  uint32_t length = b.storedSize < 4u ? b.storedSize : 4u;
  uint32_t got = 0;
  if (!ReadArchive(file->archive, b.position, head, length, &got)) return false;
  // Only whole words are enciphered; the first is deciphered as a read of the unit would.
  if ((b.flags & VEK_FLAG_ENCRYPTED) && length == 4u) VekDecipher(head, 1u, VekSectorKey(file->key, 0));
  *bound = SCompDecompressBoundForMask(head[0], b.storedSize);
  return true;
}

}  // namespace

bool ReadSectors(FILEREC* file, uint32_t location, uint8_t* dest, uint32_t bytes, uint32_t* delivered) {
  *delivered = 0;
  ARCHIVEREC* archive = file->archive;
  const uint32_t S = archive->sectorSize;
  BRASK_VALIDATE(!(location & (S - 1)), "!(location & (file->archive->sectorsize-1))");
  if (!bytes) return true;
  const uint32_t flags = file->block.flags;
  const bool compressed = (flags & VEK_FLAG_COMPRESS_MASK) != 0;
  BRASK_VALIDATE(!(flags & VEK_FLAG_SINGLE_UNIT), "!(file->block.flags & VEK_FLAG_SINGLE_UNIT)");
  // The open loaded the sector table of every compressed sectored file that holds data.
  BRASK_VALIDATE(!compressed || file->sectorTable, "file->sectorTable");

  uint32_t first = location / S;
  uint32_t count = uint32_t((uint64_t(bytes) + S - 1) / S);
  if (first >= file->sectorCount) return true;
  if (count > file->sectorCount - first) count = file->sectorCount - first;
  uint32_t rangeStart, rangeEnd;
  if (file->sectorTable) {
    rangeStart = file->sectorTable[first];
    rangeEnd = file->sectorTable[first + count];
  } else {
    rangeStart = location;
    uint64_t end = uint64_t(location) + bytes;
    // An uncompressed file's stored size bounds what may be read of it.
    rangeEnd = uint32_t(end < file->block.storedSize ? end : file->block.storedSize);
    if (rangeEnd < rangeStart) rangeEnd = rangeStart;
  }
  const uint32_t length = rangeEnd - rangeStart;
  uint8_t* buffer = compressed ? static_cast<uint8_t*>(SMEM_ALLOC(length + 4u)) : dest;
  uint32_t got = 0;
  bool whole = ReadArchive(archive, uint64_t(file->block.position) + rangeStart, buffer, length, &got) &&
               (compressed || length == bytes);
  uint32_t sectors = count;
  uint32_t result = bytes;
  if (!whole) {
    if (file->sectorTable) {
      sectors = 0;
      while (sectors < count && file->sectorTable[first + sectors + 1] - rangeStart <= got) ++sectors;
      result = sectors * S < bytes ? sectors * S : bytes;
    } else {
      result = got;
      sectors = (got + S - 1) / S;
    }
  }
  if (flags & VEK_FLAG_ENCRYPTED) {
    for (uint32_t i = 0; i < sectors; ++i) {
      uint32_t at, len;
      if (file->sectorTable) {
        at = file->sectorTable[first + i] - rangeStart;
        len = file->sectorTable[first + i + 1] - file->sectorTable[first + i];
      } else {
        at = i * S;
        len = got - at < S ? got - at : S;
      }
      VekDecipher(buffer + at, len / 4u, VekSectorKey(file->key, first + i));
    }
  }
  bool ok = true;
  if (compressed) {
    for (uint32_t i = 0; i < sectors && ok; ++i) {
      uint32_t index = first + i;
      uint32_t content = index + 1 == file->sectorCount && file->block.fileSize % S ? file->block.fileSize % S : S;
      BRASK_VALIDATE(uint64_t(i) * S + content <= bytes, "sector within the request");
      const uint8_t* stored = file->sectorTable ? buffer + (file->sectorTable[index] - rangeStart) : buffer;
      uint32_t storedLength = file->sectorTable ? file->sectorTable[index + 1] - file->sectorTable[index] : got;
      ok = ExpandPiece(file, stored, storedLength, dest + size_t(i) * S, content);
    }
    SMEM_FREE(buffer);
  }
  if (!ok) return false;
  *delivered = result;
  return true;
}

const char* CheckClaimedSize(FILEREC* file) {
  const BLOCKREC& b = file->block;
  // An empty file is never read from the archive: nothing is claimed.
  if (!b.fileSize) return nullptr;
  if (uint64_t(b.position) + b.storedSize > file->archive->fileSize)
    return "its stored data runs past the archive's end";
  if (!(b.flags & VEK_FLAG_COMPRESS_MASK))
    return b.fileSize <= b.storedSize ? nullptr : "it claims more bytes than it has stored";
  if (b.flags & VEK_FLAG_SINGLE_UNIT) {
    if (b.storedSize >= b.fileSize) return nullptr;  // stored plain
    uint64_t bound = 0;
    if (!SingleUnitBound(file, &bound)) return "its stored data cannot be read";
    return b.fileSize <= bound ? nullptr : "it claims more bytes than its stored data can make";
  }
  // The sector table must fit the stored size, which bounds the claim by whole sectors.
  return LoadSectorTable(file) ? nullptr : "its sector table does not match its size";
}

bool ReadSingleUnit(FILEREC* file, uint8_t** contents) {
  *contents = nullptr;
  ARCHIVEREC* archive = file->archive;
  const uint32_t size = file->block.fileSize;
  const bool compressed = (file->block.flags & VEK_FLAG_COMPRESS_MASK) != 0;
  if (!size) {
    *contents = static_cast<uint8_t*>(SMEM_ALLOC(1u));
    return true;
  }
  // A plain unit holds exactly the file: never more is read.
  const uint32_t length = compressed ? file->block.storedSize : size;
  uint8_t* stored = static_cast<uint8_t*>(SMEM_ALLOC(length + 4u));
  uint32_t got = 0;
  if (!ReadArchive(archive, file->block.position, stored, length, &got) || got != length) {
    SMEM_FREE(stored);
    return Fail(SFILE_ERR_HANDLE_EOF);
  }
  if (file->block.flags & VEK_FLAG_ENCRYPTED) VekDecipher(stored, got / 4u, VekSectorKey(file->key, 0));
  if (!compressed || got >= size) {
    *contents = stored;
    return true;
  }
  *contents = static_cast<uint8_t*>(SMEM_ALLOC(size));
  bool ok = ExpandPiece(file, stored, got, *contents, size);
  SMEM_FREE(stored);
  if (!ok) {
    SMEM_FREE(*contents);
    *contents = nullptr;
  }
  return ok;
}

}  // namespace SFile
}  // namespace Brask
