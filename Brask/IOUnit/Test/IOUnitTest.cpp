#include "IOUnit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string TempPath(const char* name) { return testing::TempDir() + "IOUnitTest_" + std::to_string(getpid()) + name; }

IOUnit* OpenFile(const std::string& path, uint32_t access, uint32_t disposition) {
  IOFileUnitParams p{path.c_str(), access, 0, disposition, 0};
  return IOFileUnit::Create(p, nullptr);
}

// A unit over memory that counts the transfers it serves.
class MemoryUnit : public IOUnit {
public:
  explicit MemoryUnit(size_t size) : m_data(size) {
    for (size_t i = 0; i < size; ++i) m_data[i] = static_cast<uint8_t>(i * 7);
  }
  bool Read(void* buffer, int64_t position, uint32_t length, uint32_t* bytesRead) override {
    ++m_reads;
    int64_t avail = static_cast<int64_t>(m_data.size()) - position;
    uint32_t n = avail <= 0 ? 0 : (length < avail ? length : static_cast<uint32_t>(avail));
    memcpy(buffer, m_data.data() + (n ? position : 0), n);
    if (bytesRead) *bytesRead = n;
    return bytesRead ? n > 0 : n == length;
  }
  bool Write(const void* buffer, int64_t position, uint32_t length) override {
    ++m_writes;
    if (m_failWrites) return false;
    if (position + length > static_cast<int64_t>(m_data.size())) m_data.resize(position + length);
    memcpy(m_data.data() + position, buffer, length);
    return true;
  }
  bool Flush() override { return true; }
  bool GetSize(int64_t* size) override {
    *size = static_cast<int64_t>(m_data.size());
    return true;
  }
  bool SetSize(int64_t size) override {
    m_data.resize(size);
    return true;
  }
  int32_t Query() override { return 7; }

  std::vector<uint8_t> m_data;
  int m_reads = 0;
  int m_writes = 0;
  bool m_failWrites = false;
};

}  // namespace

TEST(IOCursorUnit, WriteSeekReadThroughFile) {
  std::string path = TempPath("rw");
  IOUnit* file = OpenFile(path, IO_GENERIC_READ | IO_GENERIC_WRITE, IO_CREATE_ALWAYS);
  ASSERT_NE(file, nullptr);
  IOCursorUnit* cursor = IOCursorUnit::Create({}, file);
  EXPECT_EQ(cursor->Write("0123456789", 10), 10u);
  EXPECT_EQ(cursor->Seek(0, 0), 0);
  char buf[16] = {};
  EXPECT_EQ(cursor->Read(buf, 10), 10u);
  EXPECT_EQ(std::string(buf, 10), "0123456789");
  // The size seen from the end includes what is still buffered.
  EXPECT_EQ(cursor->Seek(-3, 2), 7);
  EXPECT_EQ(cursor->Seek(1, 1), 8);
  EXPECT_EQ(cursor->Seek(5, 9), 8);
  EXPECT_TRUE(cursor->SetEndOfFile());
  int64_t size = 0;
  EXPECT_TRUE(cursor->GetSize(&size));
  EXPECT_EQ(size, 8);
  IOUnit::ReleaseChain(cursor);
  unlink(path.c_str());
}

TEST(IOFileUnit, ReadAtEndAndEmptyReadFail) {
  std::string path = TempPath("eof");
  IOUnit* file = OpenFile(path, IO_GENERIC_READ | IO_GENERIC_WRITE, IO_CREATE_ALWAYS);
  ASSERT_TRUE(file->Write("abc", 0, 3));
  char buf[4];
  uint32_t count = 99;
  EXPECT_FALSE(file->Read(buf, 3, 1, &count));
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(file->Read(buf, 0, 0, &count));
  EXPECT_TRUE(file->Read(buf, 1, 3, &count));
  EXPECT_EQ(count, 2u);
  EXPECT_FALSE(file->Read(buf, 1, 3, nullptr));  // short without a counter fails
  EXPECT_TRUE(file->Read(buf, 0, 3, nullptr));
  EXPECT_EQ(file->Query(), 0);
  IOUnit::ReleaseChain(file);
  unlink(path.c_str());
}

TEST(IOFileUnit, Dispositions) {
  std::string path = TempPath("disp");
  unlink(path.c_str());
  EXPECT_EQ(OpenFile(path, IO_GENERIC_READ, IO_OPEN_EXISTING), nullptr);
  EXPECT_EQ(OpenFile(path, IO_GENERIC_WRITE, IO_TRUNCATE_EXISTING), nullptr);
  // A folder opens for reading on this platform but is no file: refused.
  EXPECT_EQ(OpenFile(testing::TempDir(), IO_GENERIC_READ, IO_OPEN_EXISTING), nullptr);
  IOUnit* created = OpenFile(path, IO_GENERIC_WRITE, IO_CREATE_NEW);
  ASSERT_NE(created, nullptr);
  IOUnit::ReleaseChain(created);
  EXPECT_EQ(OpenFile(path, IO_GENERIC_WRITE, IO_CREATE_NEW), nullptr);
  IOUnit* always = OpenFile(path, IO_GENERIC_READ | IO_GENERIC_WRITE, IO_OPEN_ALWAYS);
  ASSERT_NE(always, nullptr);
  IOUnit::ReleaseChain(always);
  // Back slashes and doubled separators name the same file.
  std::string odd = path;
  size_t slash = odd.rfind('/');
  odd.replace(slash, 1, "\\\\/");
  IOUnit* viaOdd = OpenFile(odd, IO_GENERIC_READ, IO_OPEN_EXISTING);
  EXPECT_NE(viaOdd, nullptr);
  if (viaOdd) IOUnit::ReleaseChain(viaOdd);
  unlink(path.c_str());
}

TEST(IOUnitDeathTest, CreationRules) {
  MemoryUnit* mem = new MemoryUnit(1);
  EXPECT_DEATH(IOFileUnit::Create({"x", IO_GENERIC_READ, 0, 3, 0}, mem), "The File unit should be the last item");
  EXPECT_DEATH(IOCursorUnit::Create({}, nullptr), "The Cursor unit needs to be followed by another unit");
  EXPECT_DEATH(IOAlignUnit::Create({0, 16, 1, false}, nullptr), "The Align unit needs to be followed");
  EXPECT_DEATH(IOChainUnit::Create(mem, mem), "The Chain unit must be the last unit");
  EXPECT_DEATH(IOFileUnit::Create({nullptr, IO_GENERIC_READ, 0, 3, 0}, nullptr), "param.ioPath");
  EXPECT_DEATH(IOFileUnit::Create({"x", 0, 0, 3, 0}, nullptr), "param.ioDesiredAccess");
  EXPECT_DEATH(IOFileUnit::Create({"x", IO_GENERIC_READ, 0, 9, 0}, nullptr), "createDisposition == IO_CREATE_ALWAYS");
  IOUnit::ReleaseChain(mem);
}

TEST(IOUnit, ReleaseDestroysOnlyUnitsWhoseCountReachesZero) {
  MemoryUnit* mem = new MemoryUnit(4);
  IOUnit* chain = IOChainUnit::Create(mem, nullptr);  // mem now held twice
  EXPECT_EQ(mem->m_refcount, 2u);
  EXPECT_EQ(chain->Query(), 7);
  IOUnit::ReleaseChain(chain);
  EXPECT_EQ(mem->m_refcount, 1u);
  IOUnit::ReleaseChain(mem);
}

TEST(IOAlignUnit, UnalignedReadSpansTwoBlocks) {
  MemoryUnit* mem = new MemoryUnit(10000);
  IOUnit* align = IOAlignUnit::Create({100, 4096, 4, false}, mem);
  ASSERT_NE(align, nullptr);
  uint8_t buf[10];
  EXPECT_FALSE(align->Read(buf, 50, 10, nullptr));  // below the origin
  ASSERT_TRUE(align->Read(buf, 4190, 10, nullptr));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(buf[i], static_cast<uint8_t>((4190 + i) * 7));
  EXPECT_EQ(mem->m_reads, 2);  // the block at 100 and the block at 4196
  uint32_t count = 0;
  EXPECT_TRUE(align->Read(buf, 9995, 10, &count));
  EXPECT_EQ(count, 5u);
  EXPECT_FALSE(align->Read(buf, 9995, 10, nullptr));
  EXPECT_FALSE(align->Read(buf, 10000, 1, &count));
  IOUnit::ReleaseChain(align);
}

TEST(IOAlignUnit, WholeBlockWritesGoStraightThrough) {
  for (bool direct : {false, true}) {
    MemoryUnit* mem = new MemoryUnit(16384);
    IOUnit* align = IOAlignUnit::Create({0, 4096, 4, direct}, mem);
    uint8_t b;
    ASSERT_TRUE(align->Read(&b, 4096, 1, nullptr));  // caches the block at 4096
    std::vector<uint8_t> data(8192, 0xAB);
    mem->m_writes = 0;
    ASSERT_TRUE(align->Write(data.data(), 0, 8192));
    EXPECT_EQ(mem->m_writes, direct ? 1 : 2);
    // The stale cached copy was dropped: the new bytes come back.
    ASSERT_TRUE(align->Read(&b, 4096, 1, nullptr));
    EXPECT_EQ(b, 0xAB);
    IOUnit::ReleaseChain(align);
  }
}

TEST(IOAlignUnit, TruncateZeroesHoldingBlockAndDropsLaterOnes) {
  MemoryUnit* mem = new MemoryUnit(10000);
  IOUnit* align = IOAlignUnit::Create({0, 4096, 4, false}, mem);
  uint8_t b = 0x11;
  ASSERT_TRUE(align->Write(&b, 0, 1));
  ASSERT_TRUE(align->Write(&b, 4096, 1));
  ASSERT_TRUE(align->Write(&b, 8192, 1));
  ASSERT_TRUE(align->SetSize(5000));
  ASSERT_TRUE(align->SetSize(10000));  // grow again: the tail must read back as zeros
  std::vector<uint8_t> buf(4096);
  ASSERT_TRUE(align->Read(buf.data(), 4096, 4096, nullptr));
  EXPECT_EQ(buf[0], 0x11);
  for (int i = 904; i < 4096; ++i) ASSERT_EQ(buf[i], 0) << i;
  ASSERT_TRUE(align->Flush());
  EXPECT_EQ(mem->m_data[0], 0x11);
  EXPECT_NE(mem->m_data[8192], 0x11);  // the dropped block was never written
  IOUnit::ReleaseChain(align);
}

TEST(IOAlignUnit, FailedWriteBackKeepsBlockDirty) {
  MemoryUnit* mem = new MemoryUnit(4096);
  IOUnit* align = IOAlignUnit::Create({0, 4096, 1, false}, mem);
  uint8_t b = 0x22;
  ASSERT_TRUE(align->Write(&b, 10, 1));
  mem->m_failWrites = true;
  EXPECT_FALSE(align->Flush());
  mem->m_failWrites = false;
  EXPECT_TRUE(align->Flush());  // still dirty, so it is written now
  EXPECT_EQ(mem->m_data[10], 0x22);
  IOUnit::ReleaseChain(align);
}

TEST(IOAlignUnit, BlockPastEndIsZeroFilled) {
  MemoryUnit* mem = new MemoryUnit(100);
  IOUnit* align = IOAlignUnit::Create({0, 256, 2, false}, mem);
  uint8_t b = 1;
  ASSERT_TRUE(align->Write(&b, 300, 1));  // loads the block at 256, past the end
  uint8_t buf[45];
  ASSERT_TRUE(align->Read(buf, 256, 45, nullptr));
  for (int i = 0; i < 44; ++i) ASSERT_EQ(buf[i], 0);
  EXPECT_EQ(buf[44], 1);
  IOUnit::ReleaseChain(align);
}

TEST(IOARC4Unit, EnciphersEachTransferFromKeystreamStart) {
  MemoryUnit* mem = new MemoryUnit(0);
  IOUnit* arc4 = IOARC4Unit::Create({"Key", 3, 4096}, mem);
  std::vector<uint8_t> big(4097, 1);
  EXPECT_FALSE(arc4->Write(big.data(), 0, 4097));
  ASSERT_TRUE(arc4->Write("Plaintext", 0, 9));
  // Published vector: key "Key", plaintext "Plaintext".
  const uint8_t expected[9] = {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3};
  EXPECT_EQ(memcmp(mem->m_data.data(), expected, 9), 0);
  ASSERT_TRUE(arc4->Write("Plaintext", 9, 9));  // the keystream restarts for every transfer
  EXPECT_EQ(memcmp(mem->m_data.data() + 9, expected, 9), 0);
  char back[10] = {};
  ASSERT_TRUE(arc4->Read(back, 9, 9, nullptr));
  EXPECT_STREQ(back, "Plaintext");
  IOUnit::ReleaseChain(arc4);
}

TEST(IOUnitDeathTest, ARC4NeedsNextUnit) {
  EXPECT_DEATH(IOARC4Unit::Create({"Key", 3, 16}, nullptr), "The ARC4 unit cannot be the last unit");
}
