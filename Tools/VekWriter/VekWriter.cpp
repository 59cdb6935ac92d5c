// Building VEK archive images from the format description.
#include "VekWriter.h"

#include <cstdio>
#include <cstring>

#include "ImplodeWriter.h"
#include "SARC4.h"
#include "SComp.h"
#include "SCrc32.h"
#include "SFile2Format.h"
#include "SRP/Digest/Md5.h"

namespace {

// Overwrites four existing bytes, low byte first; the vector must already reach at + 4.
void Put32(std::vector<uint8_t>* v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) (*v)[at + i] = uint8_t(x >> (8 * i));
}

void Append32(std::vector<uint8_t>* v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v->push_back(uint8_t(x >> (8 * i)));
}

void Append64(std::vector<uint8_t>* v, uint64_t x) {
  Append32(v, uint32_t(x));
  Append32(v, uint32_t(x >> 32));
}

bool Fail(std::string* error, const char* text) {
  if (error) *error = text;
  return false;
}

// A method chain with implode: the methods before implode in the compressor's order,
// the literal implode stream, then bzip2, each kept only when it shrinks the data.
std::vector<uint8_t> CompressWithImplode(const VekWriterFile& f, const uint8_t* src, uint32_t len) {
  std::vector<uint8_t> current(src, src + len);
  uint32_t kept = 0;
  // Runs one group of methods over the current data and takes the result only if it is smaller.
  // The leading method byte is moved into kept and the rest becomes the input of the next stage:
  // 1,000 bytes packed to 400 leave 399 bytes to go on with.
  auto stage = [&](uint32_t mask) {
    if (!mask || current.size() < 2) return;
    std::vector<uint8_t> out(current.size());
    uint32_t size = uint32_t(current.size());
    if (SCompCompress(out.data(), &size, current.data(), size, mask, 0, f.compLevel) && size < current.size()) {
      kept |= out[0];
      current.assign(out.begin() + 1, out.begin() + size);
    }
  };
  stage(f.compMask & (SCOMP_ADPCM_MONO | SCOMP_ADPCM_STEREO | SCOMP_HUFFMAN | SCOMP_ZLIB));
  std::vector<uint8_t> stream = VekImplodeLiterals(current.data(), uint32_t(current.size()));
  if (stream.size() < current.size()) {
    // The implode stream carries no method byte of its own, so its bit is added by hand.
    kept |= SCOMP_IMPLODE;
    current.swap(stream);
  }
  stage(f.compMask & SCOMP_BZIP2);
  if (!kept) return {};
  // One byte in front names all the methods kept. It can use up the gain: 100 bytes imploded to 99
  // are 100 again with it, and EncodePiece then stores the piece plain.
  current.insert(current.begin(), uint8_t(kept));
  return current;
}

// One stored piece (a sector or a single unit) by the file's method; plain when the
// method does not make it smaller, so that the reader copies it.
std::vector<uint8_t> EncodePiece(const VekWriterFile& f, const uint8_t* src, uint32_t len) {
  std::vector<uint8_t> out;
  if (len && (f.flags & VEK_FLAG_COMPRESS_MASK)) {
    // Implode takes precedence when both method flags are set, and its stream is stored without a
    // method byte.
    if (f.flags & VEK_FLAG_IMPLODE) {
      out = VekImplodeLiterals(src, len);
    } else if (f.flags & VEK_FLAG_COMPRESS) {
      if (f.compMask & SCOMP_IMPLODE) {
        out = CompressWithImplode(f, src, len);
      } else {
        out.resize(len);
        uint32_t size = len;
        // A failed compression is given the full length, so the size test below replaces the
        // buffer with the plain data.
        if (!SCompCompress(out.data(), &size, src, len, f.compMask, 0, f.compLevel)) size = len;
        out.resize(size);
      }
    }
  }
  // An empty result means no method was asked for, the chain kept none, or the input itself is
  // empty.
  if (out.empty() || out.size() >= len) out.assign(src, src + len);
  return out;
}

// Only whole words are enciphered; a 1-3 byte tail stays plain.
void EncipherPiece(std::vector<uint8_t>* piece, size_t at, size_t len, uint32_t key) {
  // The cipher counts in 32-bit words: of a 10-byte piece two words are enciphered and the last 2
  // bytes stay as they are.
  VekEncipher(piece->data() + at, uint32_t(len / 4), key);
}

// The stored form of a file whose data begins at position (from the header).
std::vector<uint8_t> StoreFile(const VekWriterFile& f, uint32_t sectorSize, uint32_t position) {
  const uint32_t size = uint32_t(f.data.size());
  const uint8_t* data = f.data.data();
  const bool encrypted = (f.flags & VEK_FLAG_ENCRYPTED) != 0;
  // The key depends on the name, flags, position and unpacked size, so the position has to be
  // final before the data is stored.
  const uint32_t key = encrypted ? VekFileKey(f.name.c_str(), f.flags, position, size) : 0;
  // A single unit is one piece under the key of sector 0 and has no offset table.
  if (f.flags & VEK_FLAG_SINGLE_UNIT) {
    std::vector<uint8_t> piece = EncodePiece(f, data, size);
    if (encrypted) EncipherPiece(&piece, 0, piece.size(), VekSectorKey(key, 0));
    return piece;
  }
  // Rounds up: 10,000 bytes in 4,096-byte sectors make 3, the last one 1,808 bytes long. An empty
  // file has none.
  const uint32_t count = (size + sectorSize - 1) / sectorSize;
  if (!(f.flags & VEK_FLAG_COMPRESS_MASK)) {
    // Without compression every sector but the last has full length, so no offset table is needed;
    // each sector still has its own key.
    std::vector<uint8_t> stored(f.data);
    if (encrypted)
      for (uint32_t i = 0; i < count; ++i) {
        uint32_t len = i + 1 < count ? sectorSize : size - i * sectorSize;
        EncipherPiece(&stored, size_t(i) * sectorSize, len, VekSectorKey(key, i));
      }
    return stored;
  }
  // Room for count + 1 offsets, counted from the start of the stored data. With three sectors the
  // table takes 16 bytes, so the first offset is 16. An empty file still gets a table of one
  // entry, holding 4.
  std::vector<uint8_t> stored((count + 1) * 4u);
  for (uint32_t i = 0; i < count; ++i) {
    Put32(&stored, i * 4u, uint32_t(stored.size()));
    uint32_t len = i + 1 < count ? sectorSize : size - i * sectorSize;
    std::vector<uint8_t> piece = EncodePiece(f, data + size_t(i) * sectorSize, len);
    if (encrypted) EncipherPiece(&piece, 0, piece.size(), VekSectorKey(key, i));
    stored.insert(stored.end(), piece.begin(), piece.end());
  }
  // The closing entry marks the end of the last sector, so each stored length is the difference of
  // two neighbouring offsets.
  Put32(&stored, count * 4u, uint32_t(stored.size()));
  // The table is enciphered last, because the loop writes its plain values into place.
  if (encrypted) VekEncipher(stored.data(), count + 1, VekSectorTableKey(key));
  return stored;
}

// Keeps the table at most half full until the cap is reached: 8 slots give 16 entries, 9 give 32.
uint32_t TableSize(uint32_t slots) {
  uint32_t n = 16;
  while (n < 2 * slots && n < VEK_MAX_TABLE_ENTRIES) n <<= 1;
  return n;
}

}  // namespace

std::vector<uint8_t> VekImplodeLiterals(const uint8_t* data, uint32_t size) {
  CImplodeWriter writer(1, 6);
  for (uint32_t i = 0; i < size; ++i) writer.Literal(data[i]);
  writer.End();
  return writer.Bytes();
}

bool VekWriteArchive(const VekWriterOptions& options, const std::vector<VekWriterFile>& input,
                     std::vector<uint8_t>* image, std::string* error, VekWriterLayout* layout) {
  if (options.sectorShift > VEK_MAX_SECTOR_SHIFT) return Fail(error, "sector shift above 11");
  if (options.arc4Key.size() > 256) return Fail(error, "ARC4 key above 256 bytes");
  const uint32_t sectorSize = 512u << options.sectorShift;

  // The special files go behind the caller's files.
  std::vector<VekWriterFile> files(input);
  if (options.listfile) {
    VekWriterFile list;
    list.name = VEK_LISTFILE_NAME;
    for (const VekWriterFile& f : input) {
      // Deleted slots and deletion markers have no content to list. The list is built from the
      // caller's files alone, so it names neither itself nor the attributes.
      if (f.deletedSlot || (f.flags & VEK_FLAG_DELETE_MARKER)) continue;
      list.data.insert(list.data.end(), f.name.begin(), f.name.end());
      list.data.push_back('\r');
      list.data.push_back('\n');
    }
    files.push_back(list);
  }
  uint32_t blocks = 0;
  for (const VekWriterFile& f : files) blocks += f.deletedSlot ? 0 : 1;
  if (options.attributeFlags) ++blocks;
  // The extra slot is for the attributes file and is counted whether or not that file is written.
  uint32_t hashEntries = options.hashEntries ? options.hashEntries : TableSize(uint32_t(files.size()) + 1);
  if (hashEntries > VEK_MAX_TABLE_ENTRIES || blocks > VEK_MAX_TABLE_ENTRIES)
    return Fail(error, "too many files for the tables");
  // Slots are found by masking with hashEntries - 1, which reaches the whole table only for a
  // power of two.
  if (hashEntries & (hashEntries - 1)) return Fail(error, "hash table size is not a power of two");

  if (options.attributeFlags) {
    VekWriterFile attributes;
    attributes.name = VEK_ATTRIBUTES_NAME;
    std::vector<uint8_t>& a = attributes.data;
    Append32(&a, 100);
    Append32(&a, options.attributeFlags);
    // Visits the entries in the order the main loop creates blocks, skipping deleted slots, with
    // the attributes file last. Entry i of each array therefore belongs to block i. The callbacks
    // recognise the attributes file by its address, since its data is still growing while they
    // run.
    auto each = [&](auto put) {
      for (const VekWriterFile& f : files)
        if (!f.deletedSlot) put(f);
      put(attributes);  // its own entry: all zero
    };
    if (options.attributeFlags & VEK_ATTR_CRC32)
      each([&](const VekWriterFile& f) {
        // Empty files get a checksum of 0, whereas the MD5 pass below hashes them like other
        // files.
        bool has = !f.data.empty() && !(f.flags & VEK_FLAG_DELETE_MARKER) && &f != &attributes;
        Append32(&a, has ? SCrc32(f.data.data(), uint32_t(f.data.size()), nullptr, SCRC32_ALL) : 0);
      });
    if (options.attributeFlags & VEK_ATTR_FILETIME)
      each([&](const VekWriterFile& f) { Append64(&a, &f == &attributes ? 0 : f.fileTime); });
    if (options.attributeFlags & VEK_ATTR_MD5)
      each([&](const VekWriterFile& f) {
        uint8_t digest[MD5_DIGEST_SIZE] = {};
        if (&f == &attributes || (f.flags & VEK_FLAG_DELETE_MARKER)) {
          // no digest
        } else if (f.hasMd5) {
          memcpy(digest, f.md5, sizeof(digest));
        } else {
          MD5_CONTEXT context;
          Md5Init(&context);
          Md5Update(&context, f.data.data(), uint32_t(f.data.size()));
          Md5Final(digest, &context);
        }
        a.insert(a.end(), digest, digest + sizeof(digest));
      });
    // Added only now that its data is complete, since this copies it. It keeps the default flags,
    // so it is stored plain whatever the caller's files use.
    files.push_back(attributes);
  }

  std::vector<uint8_t> out(options.headerOffset, options.prefixFill);
  // Reserves the header, which can be filled only once the table offsets and the total size are
  // known.
  out.resize(out.size() + VEK_HEADER_SIZE);
  std::vector<VEKBLOCKENTRY> blockTable;
  std::vector<VEKHASHENTRY> hashTable(hashEntries);
  // All bits set makes every blockIndex VEK_BLOCK_EMPTY, which the probing below relies on to find
  // free slots.
  memset(hashTable.data(), 0xFF, hashTable.size() * sizeof(VEKHASHENTRY));
  if (layout) {
    layout->blockOfFile.assign(input.size(), VEK_BLOCK_EMPTY);
    layout->slotOfFile.assign(input.size(), VEK_BLOCK_EMPTY);
  }
  for (size_t n = 0; n < files.size(); ++n) {
    const VekWriterFile& f = files[n];
    // A deleted slot gets no block, but its index differs from the empty one, so probing passes
    // over it.
    uint32_t blockIndex = VEK_BLOCK_DELETED;
    if (!f.deletedSlot) {
      // Positions in the archive count from the header, not from the start of the image, so the
      // prefix is taken off.
      uint64_t position = out.size() - options.headerOffset;
      if (position > 0xFFFFFFFFu) return Fail(error, "archive above 4 GiB");
      // A deletion marker keeps this block with both sizes zero.
      VEKBLOCKENTRY block = {uint32_t(position), 0, 0, f.flags};
      if (!(f.flags & VEK_FLAG_DELETE_MARKER)) {
        if (f.data.size() > 0xFFFFFFFFu) return Fail(error, "file above 4 GiB");
        std::vector<uint8_t> stored = StoreFile(f, sectorSize, block.position);
        block.storedSize = uint32_t(stored.size());
        block.fileSize = uint32_t(f.data.size());
        out.insert(out.end(), stored.begin(), stored.end());
      }
      blockIndex = uint32_t(blockTable.size());
      blockTable.push_back(block);
    }
    uint32_t start = VekHashName(f.name.c_str(), VEK_HASH_INDEX) & (hashEntries - 1);
    uint32_t slot = start;
    // Takes the next free slot after the hashed one, wrapping from the last to the first; coming
    // back to the start means none is left. Names are not compared, so equal names, such as
    // variants of one file, each get their own slot.
    while (hashTable[slot].blockIndex != VEK_BLOCK_EMPTY) {
      slot = (slot + 1) & (hashEntries - 1);
      if (slot == start) return Fail(error, "hash table full");
    }
    hashTable[slot] = {VekHashName(f.name.c_str(), VEK_HASH_CHECK1),
                       VekHashName(f.name.c_str(), VEK_HASH_CHECK2),
                       f.variant,
                       f.subvariant,
                       0,
                       blockIndex};
    // The special files come after the caller's, so n matches the input index for every file
    // reported here.
    if (layout && n < input.size()) {
      layout->blockOfFile[n] = f.deletedSlot ? VEK_BLOCK_EMPTY : blockIndex;
      layout->slotOfFile[n] = slot;
    }
  }

  const uint32_t hashOffset = uint32_t(out.size() - options.headerOffset);
  size_t at = out.size();
  out.resize(at + hashTable.size() * sizeof(VEKHASHENTRY));
  memcpy(out.data() + at, hashTable.data(), hashTable.size() * sizeof(VEKHASHENTRY));
  // The length is given in words, four to each hash entry.
  VekEncipher(out.data() + at, uint32_t(hashTable.size() * 4), VekHashTableKey());
  const uint32_t blockOffset = uint32_t(out.size() - options.headerOffset);
  at = out.size();
  out.resize(at + blockTable.size() * sizeof(VEKBLOCKENTRY));
  // With no files and no special files the block table is empty and its data pointer may be null,
  // which memcpy does not allow even for zero bytes.
  if (!blockTable.empty()) memcpy(out.data() + at, blockTable.data(), blockTable.size() * sizeof(VEKBLOCKENTRY));
  VekEncipher(out.data() + at, uint32_t(blockTable.size() * 4), VekBlockTableKey());
  // The offsets above were cut to 32 bits, so the total is checked before the header takes them.
  if (out.size() > 0xFFFFFFFFu) return Fail(error, "archive above 4 GiB");

  VEKHEADER header = {VEK_MAGIC,
                      VEK_HEADER_SIZE,
                      uint32_t(out.size() - options.headerOffset),
                      options.formatVersion,
                      options.sectorShift,
                      hashOffset,
                      blockOffset,
                      hashEntries,
                      uint32_t(blockTable.size())};
  memcpy(out.data() + options.headerOffset, &header, sizeof(header));
  if (!options.arc4Key.empty()) {
    SARC4KEY key, scratch;
    SARC4PrepareKey(options.arc4Key.data(), uint32_t(options.arc4Key.size()), &key);
    // This has to be the last change to the image, since the header and tables are written in
    // plain positions before it. The prefix is covered too. An image of 10,000 bytes goes through
    // as 4,096, 4,096 and 1,808.
    for (size_t block = 0; block < out.size(); block += VEK_HEADER_STEP_ALIGNED) {
      size_t len = out.size() - block < VEK_HEADER_STEP_ALIGNED ? out.size() - block : VEK_HEADER_STEP_ALIGNED;
      SARC4ProcessBuffer(out.data() + block, uint32_t(len), &key, &scratch);
    }
  }
  if (layout) {
    layout->headerOffset = options.headerOffset;
    layout->hashTableOffset = options.headerOffset + hashOffset;
    layout->blockTableOffset = options.headerOffset + blockOffset;
    layout->hashEntries = hashEntries;
    layout->blockEntries = uint32_t(blockTable.size());
  }
  // The caller's image is replaced only on success; a layout may already be partly filled when a
  // later step fails.
  image->swap(out);
  return true;
}

bool VekWriteArchiveFile(const char* path, const VekWriterOptions& options, const std::vector<VekWriterFile>& files,
                         std::string* error) {
  std::vector<uint8_t> image;
  // The image is built in memory first, so a failed build leaves an existing file at path
  // untouched.
  if (!VekWriteArchive(options, files, &image, error)) return false;
  FILE* stream = fopen(path, "wb");
  if (!stream) return Fail(error, "cannot create the archive file");
  bool ok = fwrite(image.data(), 1, image.size(), stream) == image.size();
  // fclose stands first so that the file is closed even after a short write, and its own failure
  // to flush counts as an error.
  ok = fclose(stream) == 0 && ok;
  return ok || Fail(error, "cannot write the archive file");
}
