// The archive writer, checked against the format description directly (not through
// the archive reader).
#include <gtest/gtest.h>

#include <cstring>

#include "SCompExplode.h"
#include "SFile2Format.h"
#include "VekPackOptions.h"
#include "VekWriter.h"

namespace {

struct Io {
  const uint8_t* in;
  uint32_t left;
  std::vector<uint8_t> out;
};

// Hands over the whole input on the first call; left is then 0, so a further call returns 0 bytes,
// which means the end of the input.
uint32_t In(void* how, const uint8_t** buffer) {
  Io* io = static_cast<Io*>(how);
  *buffer = io->in;
  uint32_t n = io->left;
  io->left = 0;
  return n;
}

int32_t Out(void* how, const uint8_t* data, uint32_t bytes) {
  static_cast<Io*>(how)->out.insert(static_cast<Io*>(how)->out.end(), data, data + bytes);
  return 0;
}

}  // namespace

TEST(VekWriter, LiteralImplodeStreamDecodesAndShrinksText) {
  std::string text(3000, ' ');
  for (size_t i = 0; i < text.size(); ++i) text[i] = "etaoin "[i % 7];
  std::vector<uint8_t> stream =
      VekImplodeLiterals(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
  EXPECT_LT(stream.size(), text.size());
  Io io = {stream.data(), uint32_t(stream.size()), {}};
  // A shorter stream alone proves little, so it is also decoded and compared. A failed decode
  // stops the test here, as its output would mean nothing.
  ASSERT_EQ(SCompExplode(In, &io, Out, &io), 0);
  EXPECT_EQ(std::string(io.out.begin(), io.out.end()), text);
}

TEST(VekWriter, LaysOutHeaderAndEnciphersTables) {
  VekWriterOptions options;
  options.headerOffset = 1024;
  options.prefixFill = 0x55;
  VekWriterFile f;
  f.name = "Dir\\File.txt";
  f.data = {'h', 'i'};
  VekWriterLayout layout;
  std::vector<uint8_t> image;
  ASSERT_TRUE(VekWriteArchive(options, {f}, &image, nullptr, &layout));
  EXPECT_EQ(image[0], 0x55);
  VEKHEADER h;
  memcpy(&h, image.data() + 1024, sizeof(h));
  EXPECT_EQ(h.magic, VEK_MAGIC);
  EXPECT_EQ(h.blockTableEntries, 3u);  // the file, "(listfile)", "(attributes)"
  EXPECT_EQ(h.hashTableEntries, 16u);
  // Header offsets count from the header, layout offsets from the start of the image, so they
  // differ by the 1024 bytes of prefix.
  EXPECT_EQ(h.blockTableOffset + 1024, layout.blockTableOffset);
  // Three entries of 16 bytes make 48, so the block table must be the last thing in the archive.
  EXPECT_EQ(h.blockTableOffset + 48, h.archiveSize);

  std::vector<VEKHASHENTRY> hash(16);
  memcpy(hash.data(), image.data() + layout.hashTableOffset, 256);
  // The length counts 32-bit words: 16 entries of 16 bytes are 256 bytes, or 64 words.
  VekDecipher(hash.data(), 64, VekHashTableKey());
  const VEKHASHENTRY& e = hash[layout.slotOfFile[0]];
  // This spelling differs from the stored name in case and slash, yet must hash to the same slot;
  // & 15 keeps the index within the 16 slots.
  EXPECT_EQ(layout.slotOfFile[0], VekHashName("dir/file.TXT", VEK_HASH_INDEX) & 15);
  EXPECT_EQ(e.check1, VekHashName(f.name.c_str(), VEK_HASH_CHECK1));
  EXPECT_EQ(e.blockIndex, 0u);
  VEKBLOCKENTRY block;
  memcpy(&block, image.data() + layout.blockTableOffset, 16);
  VekDecipher(&block, 4, VekBlockTableKey());
  EXPECT_EQ(block.position, 32u);  // right behind the header, relative to it
  EXPECT_EQ(block.fileSize, 2u);
  EXPECT_EQ(memcmp(image.data() + 1024 + 32, "hi", 2), 0);
}

TEST(VekWriter, RefusesWhatTheFormatCannotHold) {
  VekWriterOptions options;
  options.sectorShift = 12;
  std::vector<uint8_t> image;
  std::string error;
  EXPECT_FALSE(VekWriteArchive(options, {}, &image, &error));
  options.sectorShift = 3;
  options.hashEntries = 2;
  // Without the two extra files just the three named ones need slots: two fit and the third finds
  // the table full.
  options.listfile = false;
  options.attributeFlags = 0;
  std::vector<VekWriterFile> files(3);
  for (int i = 0; i < 3; ++i) files[i].name = "f" + std::to_string(i);
  EXPECT_FALSE(VekWriteArchive(options, files, &image, &error));
  EXPECT_EQ(error, "hash table full");
}

namespace {

struct PACKARGS {
  std::vector<const char*> args;  // after the program name, before folder and archive
  bool accepted;
  uint32_t flags;  // block flags beyond VEK_FLAG_EXISTS
  uint32_t mask;
};

// Masks are read as hexadecimal in either case: "1a" gives 0x1A, while "100" would be 0x100, more
// than one byte holds.
const PACKARGS kPackArgs[] = {
    {{}, true, 0, 0},
    {{"-c", "1a", "-u"}, true, VEK_FLAG_COMPRESS | VEK_FLAG_SINGLE_UNIT, 0x1A},
    {{"-c", "C0"}, true, VEK_FLAG_COMPRESS, 0xC0},
    {{"-k"}, true, VEK_FLAG_ENCRYPTED | VEK_FLAG_FIX_KEY, 0},
    {{"-c", "zz"}, false, 0, 0},
    {{"-c", "100"}, false, 0, 0},
    {{"-c", "0"}, false, 0, 0},
    {{"-c", "4"}, false, 0, 0},  // no method has that bit
    {{"-c", "2x"}, false, 0, 0},
    {{"-c", ""}, false, 0, 0},
    {{"-c", "-2"}, false, 0, 0},
    {{"-s", "12"}, false, 0, 0},
    {{"-s", "x"}, false, 0, 0},
    {{"-q"}, false, 0, 0},
    {{"-c"}, false, 0, 0},  // the value is missing: "-c" takes the folder
};

}  // namespace

TEST(VekPack, ParsesOptionsAndRefusesUnknownMasks) {
  for (const PACKARGS& c : kPackArgs) {
    std::vector<const char*> argv = {"vekpack"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    argv.push_back("folder");
    argv.push_back("out.VEK");
    std::string label;
    for (const char* a : c.args) label += std::string(a) + " ";
    SCOPED_TRACE(label);
    VekPackOptions options;
    ASSERT_EQ(VekPackParse(int(argv.size()), argv.data(), &options), c.accepted);
    // A refused row has no flags or mask to compare; the zeros in its table entry are only
    // fillers.
    if (!c.accepted) continue;
    EXPECT_EQ(options.flags, VEK_FLAG_EXISTS | c.flags);
    EXPECT_EQ(options.mask, c.mask);
    // folderArg is an index into argv: for "-c 1a -u" the folder stands at 4, behind the program
    // name and three arguments.
    EXPECT_STREQ(argv[options.folderArg], "folder");
  }
}
