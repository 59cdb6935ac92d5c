// Writes the seed archives of the archive fuzzer into a folder: small archives with
// 512-byte sectors in every storage form, a header behind a prefix, "(attributes)"
// with digests, a nested archive and one enciphered for the keyed chain.
//
//   SFile2FuzzSeeds folder
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SComp.h"
#include "SFile2Format.h"
#include "VekWriter.h"

namespace {

// Fills the buffer from a linear congruential generator whose unsigned arithmetic wraps, so the
// same arguments give the same bytes on every run. Text mode draws from ten characters and so
// compresses well; the other mode gives noise.
std::vector<uint8_t> Pattern(uint32_t size, uint32_t seed, bool text) {
  std::vector<uint8_t> data(size);
  uint32_t x = seed * 2654435761u + 1;
  for (uint32_t i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so the bits from 16 up are
    // used.
    data[i] = text ? " etaoinshr"[(x >> 16) % 10] : uint8_t(x >> 16);
  }
  return data;
}

// The size is also the seed: two files of equal size and kind hold the same bytes.
VekWriterFile File(const char* name, uint32_t size, uint32_t flags, uint32_t mask = 0, bool text = true) {
  VekWriterFile f;
  f.name = name;
  f.data = Pattern(size, size, text);
  f.flags = VEK_FLAG_EXISTS | flags;
  f.compMask = mask;
  f.fileTime = 0x01D0000000000000ull + size;
  return f;
}

bool Write(const std::string& path, const VekWriterOptions& options, const std::vector<VekWriterFile>& files) {
  std::string error;
  if (VekWriteArchiveFile(path.c_str(), options, files, &error)) return true;
  fprintf(stderr, "SFile2FuzzSeeds: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: SFile2FuzzSeeds folder\n");
    return 2;
  }
  const std::string dir = argv[1];
  mkdir(dir.c_str(), 0755);
  VekWriterOptions small;
  // With 512-byte sectors a 1500-byte file takes three: 512, 512 and 476 bytes.
  small.sectorShift = 0;
  small.attributeFlags = VEK_ATTR_CRC32 | VEK_ATTR_FILETIME | VEK_ATTR_MD5;
  bool ok = true;

  // &= still evaluates its right side after a failure, so one bad archive does not keep the later
  // ones from being written. The harness tries a.txt and Data\zlib.bin even without a list file.
  ok &=
      Write(dir + "/methods.VEK", small,
            {File("a.txt", 700, 0), File("Data\\zlib.bin", 1500, VEK_FLAG_COMPRESS, SCOMP_ZLIB),
             File("bzip2", 1100, VEK_FLAG_COMPRESS, SCOMP_BZIP2),
             File("huff", 900, VEK_FLAG_COMPRESS, SCOMP_HUFFMAN | SCOMP_ZLIB), File("implode", 1200, VEK_FLAG_IMPLODE),
             File("chain", 800, VEK_FLAG_COMPRESS, SCOMP_IMPLODE | SCOMP_BZIP2),
             File("unit", 600, VEK_FLAG_SINGLE_UNIT | VEK_FLAG_COMPRESS, SCOMP_ZLIB)});

  ok &= Write(dir + "/enciphered.VEK", small,
              {File("a.txt", 1300, VEK_FLAG_ENCRYPTED, 0, false),
               File("Data\\zlib.bin", 1500, VEK_FLAG_ENCRYPTED | VEK_FLAG_FIX_KEY | VEK_FLAG_COMPRESS, SCOMP_ZLIB),
               File("unit", 400, VEK_FLAG_ENCRYPTED | VEK_FLAG_SINGLE_UNIT)});

  VekWriterOptions prefixed = small;
  prefixed.headerOffset = 512;
  prefixed.prefixFill = 0xAA;
  VekWriterFile marker = File("gone", 0, VEK_FLAG_DELETE_MARKER);
  VekWriterFile deleted = File("slot", 0, 0);
  deleted.deletedSlot = true;
  ok &= Write(dir + "/prefixed.VEK", prefixed, {File("a.txt", 100, 0), marker, deleted});

  std::vector<uint8_t> inner;
  ok &= VekWriteArchive(small, {File("a.txt", 900, VEK_FLAG_COMPRESS, SCOMP_ZLIB)}, &inner, nullptr);
  // Size 0 gives empty data, replaced below by the inner archive's bytes. The harness opens nested
  // archives only under names ending in .VEK, in capitals.
  VekWriterFile nested = File("in.VEK", 0, 0);
  nested.data = inner;
  ok &= Write(dir + "/nested.VEK", small, {File("pad", 300, 0), nested});

  VekWriterOptions keyed = small;
  // Must match the harness's kKey, passed there as four bytes without the terminator.
  keyed.arc4Key = {'f', 'u', 'z', 'z'};
  ok &= Write(dir + "/keyed.VEK", keyed,
              {File("a.txt", 5000, 0), File("Data\\zlib.bin", 3000, VEK_FLAG_COMPRESS, SCOMP_ZLIB)});
  return ok ? 0 : 1;
}
