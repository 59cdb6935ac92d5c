// Writer of VEK archives: a set of named files in, one archive image out.
//
// The writer lays out, from the start of the header: the files' data in the order
// given, then "(listfile)" and "(attributes)" when asked for, then the enciphered
// hash table and the enciphered block table. Compressed pieces are stored plain
// whenever compression does not make them smaller, as the format allows.
//
// Implode data: no implode compressor exists, so implode pieces are written as a
// valid implode stream of coded literals only (literal mode 1, dictionary code 6)
// with its end code. Such a stream is smaller than its input only for text of
// common characters; other pieces are stored plain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VekWriterFile {
  std::string name;  // game name, '\' separated
  std::vector<uint8_t> data;
  // Block flags: VEK_FLAG_EXISTS plus any of VEK_FLAG_SINGLE_UNIT, VEK_FLAG_ENCRYPTED,
  // VEK_FLAG_FIX_KEY, VEK_FLAG_COMPRESS, VEK_FLAG_IMPLODE, VEK_FLAG_DELETE_MARKER.
  // A deletion marker stores no data.
  uint32_t flags = 0x80000000u;
  // Method mask for VEK_FLAG_COMPRESS (SComp.h bits), applied in the compressor's
  // order. SCOMP_IMPLODE, which SCompCompress leaves out, is put in its place in that
  // order as a literal implode stream; like every method it is kept only when it shrinks.
  uint32_t compMask = 0x02u;
  int32_t compLevel = -1;  // zlib level; ADPCM level 1-3 picks the bit count
  uint16_t variant = 0;
  uint8_t subvariant = 0;
  // Writes only a hash slot with these name checks and block index 0xFFFFFFFE
  // (a deleted slot); no block, no data.
  bool deletedSlot = false;
  uint64_t fileTime = 0;
  bool hasMd5 = false;  // with VEK_ATTR_MD5: store md5 instead of the digest of data
  uint8_t md5[16] = {};
};

struct VekWriterOptions {
  uint16_t sectorShift = 3;   // sector size 512 << shift
  uint32_t hashEntries = 0;   // 0: the smallest power of two >= 16 and >= 2 x slots
  uint32_t headerOffset = 0;  // bytes written before the header (a multiple of 512 to be found)
  uint8_t prefixFill = 0;     // value of those bytes
  bool listfile = true;
  // VEK_ATTR_* bits; 0 writes no "(attributes)". VEK_ATTR_MD5 stores the MD5 digest of
  // every file's data (all zero for deletion markers and "(attributes)" itself).
  uint32_t attributeFlags = 0x3u;
  uint16_t formatVersion = 0;
  // 1-256 key bytes: the whole image is enciphered for the keyed chain, each 4,096-byte
  // block from the start of the image (the last one possibly short) on its own with
  // the ARC4 keystream from its beginning. Such an archive is opened with
  // SFileOpenArchiveEx, the key and SFILE_OPEN_ALIGNED (header offset a multiple of 4,096).
  std::vector<uint8_t> arc4Key;
};

// Where the writer put things, for tests that damage an archive on purpose. All
// offsets are from the start of the image.
struct VekWriterLayout {
  uint32_t headerOffset = 0;
  uint32_t hashTableOffset = 0;
  uint32_t blockTableOffset = 0;
  uint32_t hashEntries = 0;
  uint32_t blockEntries = 0;
  std::vector<uint32_t> blockOfFile;  // per input file: its block index, or 0xFFFFFFFF
  std::vector<uint32_t> slotOfFile;   // per input file: its hash slot
};

// Builds an archive image. False with a reason in *error (may be null) for input the
// format cannot hold: too many files for the tables, a full hash table, a sector
// shift above 11, more than 4 GiB, an ARC4 key above 256 bytes.
bool VekWriteArchive(const VekWriterOptions& options, const std::vector<VekWriterFile>& files,
                     std::vector<uint8_t>* image, std::string* error, VekWriterLayout* layout = nullptr);

// VekWriteArchive into a file on disk (created or replaced).
bool VekWriteArchiveFile(const char* path, const VekWriterOptions& options, const std::vector<VekWriterFile>& files,
                         std::string* error);

// A literal-only implode stream of data (coded literals, dictionary code 6).
std::vector<uint8_t> VekImplodeLiterals(const uint8_t* data, uint32_t size);
