// A table file read through the file system: reads of every size against the file's
// bytes, across the read-ahead chunks and past them, and the end of the file.
#include "ClientDBRead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SFile.h"
#include "SFile2Format.h"
#include "TestFiles.h"

namespace {

using sfiletest::Bytes;

const char kName[] = "DBFilesClient\\ReadAhead.kdbc";

// One archive holding the file, opened; both closed at the end.
struct Archive {
  Archive(const Bytes& data, uint32_t flags) {
    std::string path =
        sfiletest::WriteVek("readahead" + std::to_string(flags) + ".VEK", {sfiletest::VekFile(kName, data, flags)});
    EXPECT_TRUE(SArchiveOpen(path.c_str(), 100, 0, &archive));
    EXPECT_TRUE(SFileOpenFileEx(archive, kName, 0, &file));
  }
  ~Archive() {
    if (file) SFileCloseFile(file);
    if (archive) SArchiveClose(archive);
  }
  SArchive* archive = nullptr;
  SFileObject* file = nullptr;
};

TEST(ClientDBFile, ReadsOfEverySizeMatchTheFileAndTheEndFailsExactly) {
  const Bytes data = sfiletest::Pattern(300000, 7);
  // Small rows that straddle chunk ends, a read of exactly a chunk, a large read with
  // bytes still read ahead and one with none, then the rest.
  const std::vector<uint32_t> sizes = {1, 7, 65535, 3, 65536, 61, 100000, 20000};
  for (uint32_t flags : {0u, uint32_t(VEK_FLAG_COMPRESS)}) {
    SCOPED_TRACE(flags);
    Archive a(data, flags);
    ASSERT_TRUE(a.file);
    CClientDBFile file(a.file);
    EXPECT_EQ(file.Size(), data.size());
    size_t at = 0;
    for (uint32_t size : sizes) {
      std::vector<uint8_t> out(size);
      ASSERT_TRUE(file.Read(out.data(), size)) << "at " << at;
      ASSERT_TRUE(std::equal(out.begin(), out.end(), data.begin() + at)) << "at " << at;
      at += size;
    }
    // A read beyond the end fails and uses up what was left.
    uint32_t left = uint32_t(data.size() - at);
    std::vector<uint8_t> out(left + 1);
    EXPECT_FALSE(file.Read(out.data(), left + 1));
    EXPECT_FALSE(file.Read(out.data(), 1));
    EXPECT_TRUE(file.Read(out.data(), 0));
  }
}

TEST(ClientDBFile, ReadEndingExactlyAtTheEndSucceeds) {
  const Bytes data = sfiletest::Pattern(70001, 9);
  Archive a(data, VEK_FLAG_COMPRESS);
  ASSERT_TRUE(a.file);
  CClientDBFile file(a.file);
  std::vector<uint8_t> out(data.size());
  ASSERT_TRUE(file.Read(out.data(), 5));
  ASSERT_TRUE(file.Read(out.data() + 5, uint32_t(data.size() - 5)));
  EXPECT_EQ(out, data);
  EXPECT_FALSE(file.Read(out.data(), 1));
}

}  // namespace
