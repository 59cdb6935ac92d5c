/*
 * Builds compressed files in memory, writes them to a scratch directory and reads them back
 * through the SFileCompressed calls, checking bytes, counts and m_position against the known
 * contents. The tests work on the fixture's one SFILECOMPRESSED record: SetUp zeroes it, Open
 * fills it and TearDown closes it. Open does not close an earlier file, so a test that opens again
 * after a success closes first. TearDown therefore also meets records that failed to open or are
 * closed already.
 */
#include "SFileCompressed.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "SZipTestFiles.h"

using ztest::Bytes;

namespace {

// Not computed from the contents: the tests compare these bytes with m_md5 and still expect the
// reads to succeed.
const uint8_t DIGEST[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// A ".bz" file: size, "BZ00", digest, then the contents as a zlib stream made by zlib itself.
Bytes MakeBz(const Bytes& contents, uint32_t declaredSize, const char* magic = "BZ00") {
  // The worst-case size, so compress2 cannot run out of room. compress2 then replaces it with the
  // real length, which the resize needs.
  uLongf packedSize = compressBound(contents.size());
  Bytes packed(packedSize);
  EXPECT_EQ(compress2(packed.data(), &packedSize, contents.data(), contents.size(), 9), Z_OK);
  packed.resize(packedSize);
  Bytes file;
  // Low byte first: 300000 is 0x000493E0 and is written as E0 93 04 00.
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(declaredSize >> (8 * i)));
  // Four characters without the terminator, so the header is 4 + 4 + 16 = 24 bytes and the stream
  // starts at offset 24.
  file.insert(file.end(), magic, magic + 4);
  file.insert(file.end(), DIGEST, DIGEST + 16);
  file.insert(file.end(), packed.begin(), packed.end());
  return file;
}

class SFileCompressedTest : public ::testing::Test {
protected:
  void SetUp() override { memset(&m_file, 0, sizeof(m_file)); }
  void TearDown() override { SFileCompressedClose(&m_file); }

  // Writes the file and opens it.
  bool Open(const Bytes& bytes) {
    std::string path = m_dir.Path("Test.dbc.bz");
    ztest::WriteFile(path, bytes);
    return SFileCompressedOpen(&m_file, path.c_str()) == 1;
  }

  // Reads bytes at the position; empty on failure.
  Bytes Read(uint32_t bytes, int32_t* result = nullptr) {
    // The extra byte keeps data() a usable pointer even when bytes is 0.
    Bytes out(bytes + 1);
    // If the call leaves the count unset, the check below fails and the result is empty, instead
    // of the vector being resized to a huge length.
    uint32_t got = 0xFFFFFFFFu;
    int32_t ok = SFileCompressedRead(&m_file, out.data(), bytes, &got);
    if (result) *result = ok;
    EXPECT_LE(got, bytes);
    out.resize(got <= bytes ? got : 0);
    return out;
  }

  ztest::ScratchDir m_dir;
  SFILECOMPRESSED m_file;
  const Bytes m_contents = ztest::Sample(300000, 7);
};

TEST_F(SFileCompressedTest, ReadsTheWholeContentsInPiecesOfAnySize) {
  // 300000 takes everything in one read, 1000 divides it evenly, and 65536 leaves a short last
  // piece of 37856 bytes, which must still count as success.
  for (uint32_t piece : {1u, 1000u, 4096u, 4097u, 65536u, 300000u}) {
    SCOPED_TRACE(piece);
    ASSERT_TRUE(Open(MakeBz(m_contents, 300000)));
    EXPECT_EQ(SFileCompressedGetFileSize(&m_file), 300000u);
    EXPECT_EQ(m_file.m_hasMd5, 1u);
    EXPECT_EQ(memcmp(m_file.m_md5, DIGEST, 16), 0);
    Bytes all;
    int32_t ok = 1;
    while (all.size() < m_contents.size()) {
      Bytes part = Read(piece, &ok);
      ASSERT_EQ(ok, 1);
      // A successful read without bytes would otherwise keep this loop running for ever.
      ASSERT_FALSE(part.empty());
      all.insert(all.end(), part.begin(), part.end());
    }
    EXPECT_EQ(all, m_contents);
    EXPECT_EQ(m_file.m_position, 300000u);
    // Exactly the rest was read, so only this read sees the end of the stream.
    EXPECT_TRUE(Read(100, &ok).empty());
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(m_file.m_position, 300000u);
    SFileCompressedClose(&m_file);
  }
}

// The 24-byte header must be complete: 23 bytes fail here, while exactly 24 open and fail only at
// the first read, as noStream shows in the damaged-stream test.
TEST_F(SFileCompressedTest, BadHeadersFailTheOpen) {
  Bytes good = MakeBz(m_contents, 300000);
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"short header", Bytes(good.begin(), good.begin() + 10)},
      {"header only, short by one", Bytes(good.begin(), good.begin() + 23)},
      {"wrong magic", MakeBz(m_contents, 300000, "BZ01")},
      {"bzip2 magic", MakeBz(m_contents, 300000, "BZh9")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(Open(c.bytes));
    // Both pointers stay null after a failed open, so the next case can reuse the record without a
    // close.
    EXPECT_EQ(m_file.m_file, nullptr);
    EXPECT_EQ(m_file.m_zstream, nullptr);
  }
  EXPECT_EQ(SFileCompressedOpen(&m_file, m_dir.Path("missing.bz").c_str()), 0);
}

TEST_F(SFileCompressedTest, ContentsShorterThanTheHeaderSaysEndWithTheRealContents) {
  Bytes small(m_contents.begin(), m_contents.begin() + 5000);
  ASSERT_TRUE(Open(MakeBz(small, 9000)));
  int32_t ok = 0;
  // Asking for 8000 of the 5000 real bytes is a short read and succeeds; only the next read, which
  // gets nothing, returns 0.
  EXPECT_EQ(Read(8000, &ok), small);
  EXPECT_EQ(ok, 1);
  EXPECT_TRUE(Read(8000, &ok).empty());
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(m_file.m_position, 5000u);
}

TEST_F(SFileCompressedTest, DamagedOrTruncatedStreamsFailTheRead) {
  Bytes good = MakeBz(m_contents, 300000);
  Bytes corrupt = good;
  // Skips the 24 header bytes and 2000 bytes of the stream, so the file still opens and the damage
  // is met while reading.
  for (size_t i = 24 + 2000; i < 24 + 2100; ++i) corrupt[i] ^= 0x5A;
  Bytes truncated(good.begin(), good.begin() + good.size() / 2);
  Bytes noStream(good.begin(), good.begin() + 24);
  for (const Bytes* bytes : {&corrupt, &truncated, &noStream}) {
    ASSERT_TRUE(Open(*bytes));
    int32_t ok = 1;
    Bytes all;
    // Five pieces would cover the intact contents; the limit stops a reader that keeps succeeding
    // without bytes.
    for (int i = 0; i < 100 && ok; ++i) {
      Bytes part = Read(65536, &ok);
      if (ok) all.insert(all.end(), part.begin(), part.end());
    }
    EXPECT_EQ(ok, 0);
    // Strictly less: the failure has to show before the full contents have been handed out.
    EXPECT_LT(all.size(), m_contents.size());
    // A cut stream delivers only right bytes (damaged bytes may decode before the damage shows).
    if (bytes != &corrupt) {
      EXPECT_TRUE(std::equal(all.begin(), all.end(), m_contents.begin()));
    }
    // Bytes of the failing read are not in all, so this also demands that a failed read leaves the
    // position where the last good one ended.
    EXPECT_EQ(m_file.m_position, all.size());
    SFileCompressedClose(&m_file);
  }
}

TEST_F(SFileCompressedTest, SeeksByEveryMethod) {
  ASSERT_TRUE(Open(MakeBz(m_contents, 300000)));
  // Adds bytes to a pointer instead of indexing the end, because a range such as 299990 + 10 ends
  // one past the last element.
  auto at = [&](uint32_t offset, uint32_t bytes) { return Bytes(&m_contents[offset], &m_contents[offset] + bytes); };

  // The third argument is the origin: 0 counts from the start, 1 from the position, 2 from the
  // end. The result is the new position.
  EXPECT_EQ(SFileCompressedSetFilePointer(&m_file, 100000, 0), 100000u);
  EXPECT_EQ(Read(10), at(100000, 10));
  // The read before it moved the position to 100010, so 50 more gives 100060.
  EXPECT_EQ(SFileCompressedSetFilePointer(&m_file, 50, 1), 100060u);
  EXPECT_EQ(Read(10), at(100060, 10));
  // Backward, relative and absolute: the stream starts over.
  EXPECT_EQ(SFileCompressedSetFilePointer(&m_file, -70, 1), 100000u);
  EXPECT_EQ(Read(10), at(100000, 10));
  EXPECT_EQ(SFileCompressedSetFilePointer(&m_file, 20, 0), 20u);
  EXPECT_EQ(Read(10), at(20, 10));
  // From the end of the contents.
  EXPECT_EQ(SFileCompressedSetFilePointer(&m_file, -10, 2), 299990u);
  EXPECT_EQ(Read(100), at(299990, 10));
  EXPECT_EQ(SFileCompressedSetFilePointer(&m_file, 0, 2), 300000u);
  EXPECT_EQ(SFileCompressedSetFilePointer(&m_file, -300000, 2), 0u);
  // A return of 0 means position 0 here but failure elsewhere, so this read is what proves that
  // the seek arrived.
  EXPECT_EQ(Read(10), at(0, 10));
}

TEST_F(SFileCompressedTest, SeekingToThePositionDoesNotRestart) {
  ASSERT_TRUE(Open(MakeBz(m_contents, 300000)));
  EXPECT_EQ(Read(200000).size(), 200000u);
  // The offset in the compressed file, not in the contents. Starting the stream over would move
  // it, and neither seek below may.
  long onDisk = ftell(m_file.m_file);
  EXPECT_EQ(SFileCompressedSetFilePointer(&m_file, 200000, 0), 200000u);
  EXPECT_EQ(SFileCompressedSetFilePointer(&m_file, 0, 1), 200000u);
  EXPECT_EQ(ftell(m_file.m_file), onDisk);
  EXPECT_EQ(Read(5), Bytes(&m_contents[200000], &m_contents[200005]));
}

TEST_F(SFileCompressedTest, SeeksThatCannotArriveFail) {
  Bytes small(m_contents.begin(), m_contents.begin() + 5000);
  ASSERT_TRUE(Open(MakeBz(small, 9000)));
  // Starting from 100 instead of 0 lets the checks below tell a kept position from a reset one.
  ASSERT_EQ(SFileCompressedSetFilePointer(&m_file, 100, 0), 100u);
  // Before the start: refused, the position stays.
  EXPECT_EQ(SFileCompressedSetFilePointer(&m_file, -200, 1), 0u);
  EXPECT_EQ(m_file.m_position, 100u);
  EXPECT_EQ(SFileCompressedSetFilePointer(&m_file, -1, 0), 0u);
  EXPECT_EQ(m_file.m_position, 100u);
  // Beyond the real contents (the header claims more): the skip stops at their end.
  EXPECT_EQ(SFileCompressedSetFilePointer(&m_file, -10, 2), 0u);
  EXPECT_EQ(m_file.m_position, 5000u);
  // A backward seek starts over and works again.
  EXPECT_EQ(SFileCompressedSetFilePointer(&m_file, 4990, 0), 4990u);
  EXPECT_EQ(Read(100), Bytes(small.end() - 10, small.end()));
}

TEST_F(SFileCompressedTest, PositionedReadsKeepThePosition) {
  ASSERT_TRUE(Open(MakeBz(m_contents, 300000)));
  ASSERT_EQ(Read(1000).size(), 1000u);
  Bytes out(64);
  uint32_t got = 0;
  // Reading ahead moves the stream far past 1000, so keeping the position takes a backward seek
  // afterwards.
  EXPECT_EQ(SFileCompressedReadAt(&m_file, out.data(), 64, 250000, &got), 1);
  EXPECT_EQ(got, 64u);
  EXPECT_EQ(out, Bytes(&m_contents[250000], &m_contents[250064]));
  EXPECT_EQ(m_file.m_position, 1000u);
  // Behind the position.
  EXPECT_EQ(SFileCompressedReadAt(&m_file, out.data(), 64, 10, &got), 1);
  EXPECT_EQ(out, Bytes(&m_contents[10], &m_contents[74]));
  EXPECT_EQ(m_file.m_position, 1000u);
  // Offset 0 reads at the position.
  EXPECT_EQ(SFileCompressedReadAt(&m_file, out.data(), 64, 0, &got), 1);
  EXPECT_EQ(out, Bytes(&m_contents[1000], &m_contents[1064]));
  EXPECT_EQ(m_file.m_position, 1000u);
}

TEST_F(SFileCompressedTest, ZeroByteReadSucceeds) {
  ASSERT_TRUE(Open(MakeBz(m_contents, 300000)));
  // A value other than 0, so that a call which never writes the count is noticed.
  uint32_t got = 7;
  uint8_t byte = 0;
  EXPECT_EQ(SFileCompressedRead(&m_file, &byte, 0, &got), 1);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(m_file.m_position, 0u);
}

TEST_F(SFileCompressedTest, ReadsAStreamMadeByPythonZlib) {
  ztest::WriteFile(m_dir.Path("plain"), m_contents);
  ASSERT_TRUE(ztest::RunPython(m_dir,
                               "import zlib, struct\n"
                               "data = open('plain', 'rb').read()\n"
                               "open('py.bz', 'wb').write(struct.pack('<I', len(data)) + b'BZ00' + bytes(16) +\n"
                               "                          zlib.compress(data, 6))\n"));
  // Opened directly because the script, not MakeBz, wrote this file, which checks the header
  // layout independently of the helper above.
  ASSERT_EQ(SFileCompressedOpen(&m_file, m_dir.Path("py.bz").c_str()), 1);
  EXPECT_EQ(Read(400000), m_contents);
}

}  // namespace
