// The archive writer, checked against the format description directly (not through
// the archive reader).
#include <gtest/gtest.h>

#include <cstring>

#include "SCompExplode.h"
#include "SFile2Format.h"
#include "VekWriter.h"

namespace {

struct Io {
  const uint8_t* in;
  uint32_t left;
  std::vector<uint8_t> out;
};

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
  std::vector<uint8_t> stream = VekImplodeLiterals(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
  EXPECT_LT(stream.size(), text.size());
  Io io = {stream.data(), uint32_t(stream.size()), {}};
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
  EXPECT_EQ(h.blockTableOffset + 1024, layout.blockTableOffset);
  EXPECT_EQ(h.blockTableOffset + 48, h.archiveSize);

  std::vector<VEKHASHENTRY> hash(16);
  memcpy(hash.data(), image.data() + layout.hashTableOffset, 256);
  VekDecipher(hash.data(), 64, VekHashTableKey());
  const VEKHASHENTRY& e = hash[layout.slotOfFile[0]];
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
  options.listfile = false;
  options.attributeFlags = 0;
  std::vector<VekWriterFile> files(3);
  for (int i = 0; i < 3; ++i) files[i].name = "f" + std::to_string(i);
  EXPECT_FALSE(VekWriteArchive(options, files, &image, &error));
  EXPECT_EQ(error, "hash table full");
}
