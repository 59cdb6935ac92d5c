// The sound-file cache over a test archive made with the archive writer.
#include "Os/W32/OsSoundCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "TestOsSound.h"

namespace {

using sfiletest::Bytes;

// Checks the sound-file cache: its handles, block budget, seeks, reuse after a close, and reads
// from two threads. Every test starts with a cache of the smallest budget, 1 MB, and shuts it down
// at the end. The bytes read are compared with the archive's own test data.
// OsISoundCacheFileReads, taken before and after a step, shows how many blocks had to be loaded
// from the file.
class OsSoundCache : public ::testing::Test {
protected:
  void SetUp() override {
    OsSoundTestInstall();
    OsISoundCacheInitialize(1);
  }
  void TearDown() override { OsISoundCacheShutdown(); }

  // Reads the whole file through one handle in pieces of step bytes.
  static Bytes ReadAll(uint32_t handle, int32_t step) {
    Bytes out;
    std::vector<uint8_t> piece(step);
    int32_t n;
    // Stops at 0 or a negative result. The last piece may be short, so n bytes are appended, not
    // step.
    while ((n = OsISoundCacheRead(piece.data(), step, handle)) > 0)
      out.insert(out.end(), piece.begin(), piece.begin() + n);
    return out;
  }
};

TEST_F(OsSoundCache, SixteenReadersShareAFileAndTheSeventeenthFails) {
  uint32_t handles[MAX_FILE_INSTANCES];
  for (uint32_t i = 0; i < MAX_FILE_INSTANCES; ++i) {
    handles[i] = OsISoundCacheOpen("Sound\\Small.bin");
    ASSERT_NE(handles[i], 0u);
    // The low byte is the instance number counted from 1, so no valid handle is 0; the bits above
    // it name the file and are the same for all its handles.
    EXPECT_EQ(handles[i] & 0xFF, i + 1);
    EXPECT_EQ(handles[i] >> 8, handles[0] >> 8);
  }
  EXPECT_EQ(OsISoundCacheOpen("sound/small.BIN"), 0u);  // same file, any case and slash
  OsISoundCacheClose(handles[5]);
  // The freed instance, number 6, is handed out again, so the new handle equals the old one.
  EXPECT_EQ(OsISoundCacheOpen("Sound\\Small.bin"), handles[5]);
  for (uint32_t h : handles) OsISoundCacheClose(h);
  EXPECT_EQ(OsISoundCacheOpen(""), 0u);
  EXPECT_EQ(OsISoundCacheOpen(nullptr), 0u);
  EXPECT_EQ(OsISoundCacheOpen("Sound\\Missing.bin"), 0u);
}

TEST_F(OsSoundCache, BudgetIsClampedToOneToSixteenMegabytes) {
  const struct {
    int32_t megabytes;
    uint32_t blocks;
  } cases[] = {{0, 256}, {-5, 256}, {1, 256}, {4, 1024}, {16, 4096}, {40, 4096}};
  // One megabyte is 256 blocks of 4,096 bytes. Values below 1 count as 1, and 40 is cut to 16,
  // which gives 4,096 blocks.
  for (const auto& c : cases) {
    OsISoundCacheShutdown();
    OsISoundCacheInitialize(c.megabytes);
    EXPECT_EQ(OsISoundCacheBlockCount(), c.blocks) << c.megabytes;
  }
}

TEST_F(OsSoundCache, LargeFilesUseOneReloadedBlock) {
  // 0x40000 bytes fill exactly 64 blocks, which stay cached, so the second pass loads nothing. One
  // byte more makes the file large: its 65 pieces take turns in one block, and the second pass
  // loads all 65 again.
  const struct {
    const char* name;
    uint32_t size;
    uint32_t secondPassLoads;
  } cases[] = {{"Sound\\Edge.bin", 0x40000, 0}, {"Sound\\Large.bin", 0x40001, 65}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t h = OsISoundCacheOpen(c.name);
    ASSERT_NE(h, 0u);
    uint32_t before = OsISoundCacheFileReads();
    // 4,096 is not a multiple of 3,000, so some reads run from one block into the next.
    EXPECT_EQ(ReadAll(h, 3000), OsSoundTestFileData(c.name));
    EXPECT_EQ(OsISoundCacheFileReads() - before, 65u - (c.size == 0x40000 ? 1u : 0u));
    before = OsISoundCacheFileReads();
    ASSERT_EQ(OsISoundCacheSeek(h, 0, 0), 0);
    EXPECT_EQ(ReadAll(h, 4096), OsSoundTestFileData(c.name));
    EXPECT_EQ(OsISoundCacheFileReads() - before, c.secondPassLoads);
    OsISoundCacheClose(h);
  }
}

TEST_F(OsSoundCache, ReadersOfALargeFileNeverSeeEachOthersPiece) {
  // Both instances share the file's single block; each must get the bytes at its
  // own position whatever piece the other loaded last.
  const Bytes& data = OsSoundTestFileData("Sound\\Large.bin");
  uint32_t a = OsISoundCacheOpen("Sound\\Large.bin");
  uint32_t b = OsISoundCacheOpen("Sound\\Large.bin");
  // b starts in piece 32 and a in piece 0, so each turn asks for a piece that the shared block
  // does not hold.
  OsISoundCacheSeek(b, 0x20000, 0);
  uint8_t pa[100], pb[100];
  // 50 reads of 100 bytes take a past 4,096, so it also crosses into its second piece.
  for (int32_t i = 0; i < 50; ++i) {
    int32_t posA = OsISoundCacheTell(a), posB = OsISoundCacheTell(b);
    ASSERT_EQ(OsISoundCacheRead(pa, 100, a), 100);
    ASSERT_EQ(OsISoundCacheRead(pb, 100, b), 100);
    ASSERT_EQ(std::memcmp(pa, data.data() + posA, 100), 0) << i;
    ASSERT_EQ(std::memcmp(pb, data.data() + posB, 100), 0) << i;
  }
  OsISoundCacheClose(a);
  OsISoundCacheClose(b);
}

TEST_F(OsSoundCache, ReadsStopAtTheEndAndSeeksFollowTheirMode) {
  uint32_t h = OsISoundCacheOpen("Sound\\Twelve.bin");  // 12,000 bytes
  ASSERT_NE(h, 0u);
  std::vector<uint8_t> buffer(10000);
  EXPECT_EQ(OsISoundCacheSeek(h, 4000, 0), 4000);
  uint32_t before = OsISoundCacheFileReads();
  // Bytes 4,000 to 11,999 are left, so 8,000 come back; they touch blocks 0, 1 and 2, hence the
  // three loads.
  EXPECT_EQ(OsISoundCacheRead(buffer.data(), 10000, h), 8000);
  EXPECT_EQ(OsISoundCacheFileReads() - before, 3u);
  EXPECT_EQ(std::memcmp(buffer.data(), OsSoundTestFileData("Sound\\Twelve.bin").data() + 4000, 8000), 0);
  EXPECT_EQ(OsISoundCacheTell(h), 12000);
  EXPECT_EQ(OsISoundCacheRead(buffer.data(), 10, h), 0);
  OsISoundCacheClose(h);

  h = OsISoundCacheOpen("Sound\\Five.bin");  // 5,000 bytes
  // Mode 0 counts from the start, 1 from the current position and 2 from the end: 5,000 - 100 is
  // 4,900, and 10 more is 4,910. Mode 3 is refused, as are targets before the start.
  const struct {
    int32_t offset, mode, result;
  } seeks[] = {{-100, 2, 4900}, {10, 1, 4910}, {0, 3, -1}, {7, 0, 7}, {-8, 1, -1}, {-6000, 2, -1}};
  for (const auto& s : seeks) EXPECT_EQ(OsISoundCacheSeek(h, s.offset, s.mode), s.result) << s.mode;
  // A refused seek must leave the position alone. The case {-8, 1} needs this check, because 7 - 8
  // is itself -1.
  EXPECT_EQ(OsISoundCacheTell(h), 7);
  OsISoundCacheClose(h);
}

TEST_F(OsSoundCache, AClosedFileIsFoundAgainWithItsBlocks) {
  uint32_t h = OsISoundCacheOpen("Sound\\Twelve.bin");
  ReadAll(h, 4096);
  OsISoundCacheClose(h);
  uint32_t before = OsISoundCacheFileReads();
  uint32_t again = OsISoundCacheOpen("Sound\\Twelve.bin");
  // Only the file part is compared. Together with the unchanged read count it shows that closing
  // dropped neither the file nor its blocks.
  EXPECT_EQ(again >> 8, h >> 8);
  EXPECT_EQ(ReadAll(again, 1000), OsSoundTestFileData("Sound\\Twelve.bin"));
  EXPECT_EQ(OsISoundCacheFileReads(), before);
  OsISoundCacheClose(again);
}

TEST_F(OsSoundCache, ThreadsReadingAtOnceGetTheirOwnBytes) {
  // A small budget makes the two readers take blocks from each other all the time.
  OsISoundCacheShutdown();
  OsISoundCacheInitialize(1);
  // Failures from both threads are counted here and checked once, after the join.
  std::atomic<int32_t> bad{0};
  auto reader = [&](const char* name, int32_t step) {
    const Bytes& data = OsSoundTestFileData(name);
    for (int32_t round = 0; round < 3; ++round) {
      uint32_t h = OsISoundCacheOpen(name);
      if (!h) {
        ++bad;
        return;
      }
      std::vector<uint8_t> piece(step);
      for (uint32_t pos = 0; pos < data.size();) {
        int32_t n = OsISoundCacheRead(piece.data(), step, h);
        // Comparing at pos, which moves by the bytes really read, catches skipped bytes as well as
        // bytes from another file.
        if (n <= 0 || std::memcmp(piece.data(), data.data() + pos, n) != 0) {
          ++bad;
          break;
        }
        pos += n;
      }
      OsISoundCacheClose(h);
    }
  };
  std::thread stream(reader, "Sound\\Big.bin", 3333);
  // This thread reads two files while the other is at work. Nothing up to the join may return
  // early, since destroying a joinable thread ends the program.
  reader("Sound\\Large.bin", 1777);
  reader("Sound\\Big2.bin", 5000);
  stream.join();
  EXPECT_EQ(bad, 0);
}

}  // namespace
