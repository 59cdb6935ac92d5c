// The VEK archive format: on-disk records, flags, the name hashes and the word
// cipher of tables and enciphered files.
//
// Everything here is part of the file format. Every archive ever written depends
// on these values: the cipher table, the hash functions and the key derivations
// must never change. Both the archive reader and the archive writer use them.
#pragma once

#include <cstdint>

// Header magic 'V','E','K',0x1A read as a little-endian word.
#define VEK_MAGIC 0x1A4B4556u
#define VEK_HEADER_SIZE 32u
#define VEK_MAX_TABLE_ENTRIES 65536u
// Sector sizes accepted by the reader: 512 << 0 ... 512 << 11 (1 MiB).
#define VEK_MAX_SECTOR_SHIFT 11u
// Header search steps.
#define VEK_HEADER_STEP 512u
#define VEK_HEADER_STEP_ALIGNED 4096u

// Hash table slot block indexes with a special meaning.
#define VEK_BLOCK_EMPTY 0xFFFFFFFFu    // ends a probe
#define VEK_BLOCK_DELETED 0xFFFFFFFEu  // skipped by a probe

// Block flags.
#define VEK_FLAG_EXISTS 0x80000000u
#define VEK_FLAG_DELETE_MARKER 0x02000000u
#define VEK_FLAG_SINGLE_UNIT 0x01000000u
#define VEK_FLAG_FIX_KEY 0x00020000u  // the file key also depends on position and size
#define VEK_FLAG_ENCRYPTED 0x00010000u
#define VEK_FLAG_COMPRESS 0x00000200u  // multi-method compressor, mask byte first
#define VEK_FLAG_IMPLODE 0x00000100u   // implode format
#define VEK_FLAG_COMPRESS_MASK 0x0000FF00u

// "(attributes)" flags.
#define VEK_ATTR_CRC32 0x1u
#define VEK_ATTR_FILETIME 0x2u
#define VEK_ATTR_MD5 0x4u

#define VEK_ATTRIBUTES_NAME "(attributes)"
#define VEK_LISTFILE_NAME "(listfile)"

#pragma pack(push, 1)
struct VEKHEADER {
  uint32_t magic;
  uint32_t headerSize;
  uint32_t archiveSize;
  uint16_t formatVersion;
  uint16_t sectorShift;
  uint32_t hashTableOffset;   // from the start of the header
  uint32_t blockTableOffset;  // from the start of the header
  uint32_t hashTableEntries;
  uint32_t blockTableEntries;
};

struct VEKHASHENTRY {
  uint32_t check1;  // VEK_HASH_CHECK1 of the name
  uint32_t check2;  // VEK_HASH_CHECK2 of the name
  uint16_t variant;
  uint8_t subvariant;
  uint8_t reserved;  // written 0; the reader keeps its deletion mark here
  uint32_t blockIndex;
};

struct VEKBLOCKENTRY {
  uint32_t position;  // from the start of the header
  uint32_t storedSize;
  uint32_t fileSize;
  uint32_t flags;
};
#pragma pack(pop)
static_assert(sizeof(VEKHEADER) == 32, "archive header layout");
static_assert(sizeof(VEKHASHENTRY) == 16, "hash entry layout");
static_assert(sizeof(VEKBLOCKENTRY) == 16, "block entry layout");

// The four hashes of a name, each over its own quarter of the cipher table. The
// name is hashed upper-cased with '/' read as '\'.
#define VEK_HASH_INDEX 0u   // start slot of the probe
#define VEK_HASH_CHECK1 1u  // name check 1
#define VEK_HASH_CHECK2 2u  // name check 2
#define VEK_HASH_KEY 3u     // cipher keys

// Builds the cipher table when it does not exist yet. Thread-safe; idempotent.
void VekCipherInit();
// Frees the table (teardown; nothing may use it afterwards until the next init).
void VekCipherDestroy();

// One of the four hashes of a name (builds the table when needed).
uint32_t VekHashName(const char* name, uint32_t type);
// The index and the two check hashes of a name in one pass, as VekHashName gives them.
void VekHashNameForLookup(const char* name, uint32_t* index, uint32_t* check1, uint32_t* check2);

// Enciphers / deciphers count little-endian 32-bit words of data in place. data
// need not be aligned.
void VekEncipher(void* data, uint32_t count, uint32_t key);
void VekDecipher(void* data, uint32_t count, uint32_t key);

// The keys of the two tables.
uint32_t VekHashTableKey();
uint32_t VekBlockTableKey();
// The key of a file: the key hash of the name's last component (after the last
// '\' or '/' and after a drive prefix ending in ':'); with VEK_FLAG_FIX_KEY also
// mixed with the block's position (as stored, relative to the header) and file size.
uint32_t VekFileKey(const char* name, uint32_t flags, uint32_t position, uint32_t fileSize);
// The key of a file's sector offset table and of its sector i (a single unit is sector 0).
uint32_t VekSectorTableKey(uint32_t fileKey);
uint32_t VekSectorKey(uint32_t fileKey, uint32_t sector);
