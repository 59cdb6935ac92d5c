// Archives the writer makes in its less common forms, read back through the layer:
// MD5 digests in "(attributes)", the keyed ARC4 chain and method chains.
#include <cmath>
#include <cstring>

#include "SComp.h"
#include "SFile2TestUtil.h"
#include "VekPackOptions.h"

namespace {

class ArchiveRoundTrip : public ArchiveTest {
protected:
  std::vector<uint8_t> Md5Of(HSARCHIVE archive, const char* name) {
    HSFILE file = nullptr;
    std::vector<uint8_t> md5(16, 0xEE);
    if (SFileArcOpenFileEx(archive, name, 0, &file) != 1) return {};
    if (!SFileArcGetFileMD5(file, md5.data())) md5.clear();
    SFileArcCloseFile(file);
    return md5;
  }
  static std::vector<uint8_t> Hex(const char* text) {
    std::vector<uint8_t> out;
    for (size_t i = 0; text[i] && text[i + 1]; i += 2)
      out.push_back(uint8_t(std::stoul(std::string(text + i, 2), nullptr, 16)));
    return out;
  }
};

TEST_F(ArchiveRoundTrip, AttributesCarryTheComputedMd5) {
  VekWriterFile given = File("given", Bytes("abc"));
  given.hasMd5 = true;
  memset(given.md5, 0x5A, 16);
  VekWriterOptions options;
  options.attributeFlags = VEK_ATTR_CRC32 | VEK_ATTR_MD5;
  HSARCHIVE archive = Open(Write(
      "md5.VEK",
      {File("abc", Bytes("abc"), VEK_FLAG_COMPRESS), File("digest", Bytes("message digest")), File("empty", {}), given},
      options));
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(Md5Of(archive, "abc"), Hex("900150983cd24fb0d6963f7d28e17f72"));  // of the data, not the stored bytes
  EXPECT_EQ(Md5Of(archive, "digest"), Hex("f96b697d7cb7938d525a2f31aaf161d0"));
  EXPECT_EQ(Md5Of(archive, "empty"), Hex("d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_EQ(Md5Of(archive, "given"), std::vector<uint8_t>(16, 0x5A));
  EXPECT_EQ(Md5Of(archive, "(attributes)"), std::vector<uint8_t>());  // its own entry is all zero
  TearDown();

  // Without the MD5 bit no file has a digest.
  options.attributeFlags = VEK_ATTR_CRC32;
  archive = Open(Write("nomd5.VEK", {File("abc", Bytes("abc"))}, options));
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(Md5Of(archive, "abc"), std::vector<uint8_t>());
}

struct KEYCASE {
  const char* label;
  uint32_t headerOffset;
  const char* openKey;  // null: opened without a key
  uint32_t openFlags;
  bool opens;
};

const KEYCASE kKeyCases[] = {
    {"right key", 0, "Kel key", SFILE_OPEN_ALIGNED, true},
    {"header behind two blocks", 8192, "Kel key", SFILE_OPEN_ALIGNED, true},
    {"no key", 0, nullptr, SFILE_OPEN_ALIGNED, false},
    {"wrong key", 0, "Kel kez", SFILE_OPEN_ALIGNED, false},
    {"key without the aligned flag", 0, "Kel key", 0, false},
};

TEST_F(ArchiveRoundTrip, KeyedChainOpensOnlyWithTheKeyAndTheAlignedFlag) {
  // Sizes that cross 4,096-byte block boundaries; the image ends in a short block.
  std::vector<VekWriterFile> files = {File("big.bin", Pattern(20011, 1)),
                                      File("text.txt", Pattern(9000, 2, true), VEK_FLAG_COMPRESS),
                                      File("unit", Pattern(5000, 3), VEK_FLAG_SINGLE_UNIT | VEK_FLAG_ENCRYPTED)};
  for (const KEYCASE& c : kKeyCases) {
    SCOPED_TRACE(c.label);
    VekWriterOptions options;
    options.arc4Key = Bytes("Kel key");
    options.headerOffset = c.headerOffset;
    options.prefixFill = 0x33;
    std::string path = Write(std::string("keyed") + std::to_string(&c - kKeyCases) + ".VEK", files, options);
    HSARCHIVE archive = nullptr;
    int32_t ok = SFileOpenArchiveEx(path.c_str(), 0, c.openFlags, &archive, c.openKey,
                                    c.openKey ? uint32_t(strlen(c.openKey)) : 0);
    ASSERT_EQ(ok != 0, c.opens);
    if (!ok) continue;
    m_archives.push_back(archive);
    for (const VekWriterFile& f : files) {
      std::vector<uint8_t> data;
      ASSERT_TRUE(Load(archive, f.name, &data)) << f.name;
      EXPECT_EQ(data, f.data) << f.name;
    }
    TearDown();
  }
}

TEST_F(ArchiveRoundTrip, KeyedArchiveNestedInAPlainOne) {
  VekWriterOptions keyed;
  keyed.arc4Key = Bytes("inner");
  std::vector<uint8_t> inner;
  ASSERT_TRUE(VekWriteArchive(keyed, {File("inner.bin", Pattern(13000, 4))}, &inner, nullptr));
  // The pad moves the inner archive off a block boundary of the outer file.
  HSARCHIVE outer = Open(Write("outer-keyed.VEK", {File("pad", Pattern(777, 5)), File("in.VEK", inner)}));
  ASSERT_NE(outer, nullptr);
  HSARCHIVE nested = nullptr;
  EXPECT_FALSE(SFileOpenNestedArchive(outer, "in.VEK", 1, SFILE_OPEN_ALIGNED, &nested));
  ASSERT_TRUE(SFileOpenNestedArchiveEx(outer, "in.VEK", 1, SFILE_OPEN_ALIGNED, &nested, "inner", 5));
  m_archives.push_back(nested);
  std::vector<uint8_t> data;
  ASSERT_TRUE(Load(nested, "inner.bin", &data));
  EXPECT_EQ(data, Pattern(13000, 4));
}

struct CHAINCASE {
  const char* label;
  uint32_t mask;
  uint32_t flags;
  bool text;
  uint32_t expectMask;  // methods of the first sector's mask byte
};

// Chains the writer makes, with implode put in its place in the compressor's order.
const CHAINCASE kChains[] = {
    {"huffman+implode", SCOMP_HUFFMAN | SCOMP_IMPLODE, 0, true, SCOMP_HUFFMAN},
    {"implode+bzip2", SCOMP_IMPLODE | SCOMP_BZIP2, 0, true, SCOMP_IMPLODE | SCOMP_BZIP2},
    {"zlib+implode", SCOMP_ZLIB | SCOMP_IMPLODE, 0, true, SCOMP_ZLIB},
    {"zlib+bzip2", SCOMP_ZLIB | SCOMP_BZIP2, 0, true, SCOMP_ZLIB},
    {"huffman+zlib+bzip2 single", SCOMP_HUFFMAN | SCOMP_ZLIB | SCOMP_BZIP2, VEK_FLAG_SINGLE_UNIT, true, 0},
    {"implode+bzip2 enciphered", SCOMP_IMPLODE | SCOMP_BZIP2, VEK_FLAG_ENCRYPTED | VEK_FLAG_FIX_KEY, true, 0},
    {"implode on noise", SCOMP_IMPLODE | SCOMP_BZIP2, 0, false, 0},
};

TEST_F(ArchiveRoundTrip, MethodChainsReadBack) {
  std::vector<VekWriterFile> files;
  for (const CHAINCASE& c : kChains) {
    VekWriterFile f = File(c.label, Pattern(10000, uint32_t(files.size()) + 7, c.text), VEK_FLAG_COMPRESS | c.flags);
    f.compMask = c.mask;
    files.push_back(f);
  }
  VekWriterLayout layout;
  std::vector<uint8_t> image;
  ASSERT_TRUE(VekWriteArchive(VekWriterOptions(), files, &image, nullptr, &layout));
  HSARCHIVE archive = Open(Save("chains.VEK", image));
  ASSERT_NE(archive, nullptr);
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(kChains[i].label);
    std::vector<uint8_t> data;
    ASSERT_TRUE(Load(archive, files[i].name, &data));
    EXPECT_EQ(data, files[i].data);
    if (!kChains[i].expectMask) continue;
    // The first sector: behind the sector offset table, its mask byte first.
    std::vector<VEKBLOCKENTRY> blocks(layout.blockEntries);
    memcpy(blocks.data(), image.data() + layout.blockTableOffset, 16 * blocks.size());
    VekDecipher(blocks.data(), 4 * layout.blockEntries, VekBlockTableKey());
    const VEKBLOCKENTRY& block = blocks[layout.blockOfFile[i]];
    uint32_t firstSector;
    memcpy(&firstSector, image.data() + block.position, 4);
    EXPECT_EQ(image[block.position + firstSector] & kChains[i].mask, kChains[i].expectMask);
  }
}

// ADPCM is lossy: the archive gives back what the codec makes of each sector.
TEST_F(ArchiveRoundTrip, AdpcmChainsGiveTheCodecsResult) {
  const uint32_t sector = 4096;
  std::vector<uint8_t> wave(3 * sector + 1000);
  for (size_t i = 0; i + 1 < wave.size(); i += 2) {
    int16_t s = int16_t(8000.0 * std::sin(double(i) / 40.0));
    wave[i] = uint8_t(s);
    wave[i + 1] = uint8_t(uint16_t(s) >> 8);
  }
  for (uint32_t mask : {SCOMP_ADPCM_MONO | SCOMP_HUFFMAN, SCOMP_ADPCM_STEREO | SCOMP_HUFFMAN}) {
    SCOPED_TRACE(mask);
    VekWriterFile f = File("wave", wave, VEK_FLAG_COMPRESS);
    f.compMask = mask;
    f.compLevel = 3;
    HSARCHIVE archive = Open(Write("wave.VEK", {f}));
    ASSERT_NE(archive, nullptr);
    std::vector<uint8_t> expect;
    for (size_t at = 0; at < wave.size(); at += sector) {
      uint32_t len = uint32_t(std::min<size_t>(sector, wave.size() - at));
      std::vector<uint8_t> packed(len), unpacked(len);
      uint32_t size = len;
      ASSERT_TRUE(SCompCompress(packed.data(), &size, wave.data() + at, len, mask, 0, 3));
      ASSERT_LT(size, len);
      uint32_t out = len;
      ASSERT_TRUE(SCompDecompress(unpacked.data(), &out, packed.data(), size, nullptr));
      expect.insert(expect.end(), unpacked.begin(), unpacked.begin() + out);
    }
    std::vector<uint8_t> data;
    ASSERT_TRUE(Load(archive, "wave", &data));
    EXPECT_EQ(data, expect);
    EXPECT_NE(data, wave);
    TearDown();
  }
}

}  // namespace

namespace {

// Every option of the packing tool, alone and combined, over data that compresses
// far beyond any fixed ratio, data that does not compress, and an empty file.
const std::vector<const char*> kPackOptions[] = {
    {},
    {"-s", "0"},
    {"-s", "11"},
    {"-c", "1"},
    {"-c", "2"},
    {"-c", "8"},
    {"-c", "10"},
    {"-c", "12"},
    {"-c", "18"},
    {"-c", "1a"},
    {"-c", "1b"},
    {"-u"},
    {"-u", "-c", "1"},
    {"-u", "-c", "2"},
    {"-u", "-c", "8"},
    {"-u", "-c", "10"},
    {"-u", "-c", "12"},
    {"-u", "-c", "18"},
    {"-u", "-c", "1a"},
    {"-u", "-c", "1b"},
    {"-e", "-c", "2"},
    {"-k", "-c", "10"},
    {"-u", "-e", "-c", "10"},
    {"-u", "-k", "-c", "1a"},
    {"-n"},
    {"-m", "-c", "2"},
    {"-s", "0", "-u", "-k", "-m", "-n", "-c", "1b"},
};

}  // namespace

TEST_F(ArchiveRoundTrip, EveryPackingOptionReadsBack) {
  // 300,000 zeros pack into about 50 bytes of bzip2, far beyond 4,096 to 1.
  const std::vector<uint8_t> zeros(300000, 0), noise = Pattern(10000, 11);
  for (const std::vector<const char*>& args : kPackOptions) {
    std::vector<const char*> argv = {"vekpack"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("folder");
    argv.push_back("out.VEK");
    std::string label;
    for (const char* a : args) label += std::string(a) + " ";
    SCOPED_TRACE(label);
    VekPackOptions options;
    ASSERT_TRUE(VekPackParse(int(argv.size()), argv.data(), &options));
    std::vector<VekWriterFile> files = {File("Data\\zeros.bin", zeros), File("noise.bin", noise), File("empty", {})};
    for (VekWriterFile& f : files) {
      f.flags = options.flags;
      f.compMask = options.mask;
    }
    HSARCHIVE archive = Open(Write("packed.VEK", files, options.writer));
    ASSERT_NE(archive, nullptr);
    for (const VekWriterFile& f : files) {
      std::vector<uint8_t> data;
      ASSERT_TRUE(Load(archive, f.name, &data)) << f.name;
      EXPECT_TRUE(data == f.data) << f.name;
    }
    TearDown();
  }
}
