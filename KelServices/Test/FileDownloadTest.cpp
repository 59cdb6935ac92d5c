/*
 * Drives FileDownload against real files under a private home and checks what is left on disk
 * after different outcomes. A download is opened with Begin, which reports the offset to resume
 * from, then fed through Write until its status turns complete or failed, and ended by Complete,
 * Cancel, Close or plain destruction. The helpers lay out partial files byte by byte without the
 * class under test, so the trailer format is pinned here too. The fixture gives each test an empty
 * downloads folder, the same five million bytes and their digest.
 */
#include "FileDownload/FileDownload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "IOUnit.h"
#include "Os/OsFile.h"
#include "SRP/Digest/Md5.h"
#include "TestFiles.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Digests the first count bytes, which must not exceed the vector's size. A short count yields a
// well-formed digest that does not fit the whole data, as the tests with a foreign or wrong digest
// need.
Bytes Md5(const Bytes& data, size_t count) {
  MD5_CONTEXT context;
  Md5Init(&context);
  Md5Update(&context, data.data(), uint32_t(count));
  Bytes digest(16);
  Md5Final(digest.data(), &context);
  return digest;
}

Bytes Md5(const Bytes& data) { return Md5(data, data.size()); }

// The real path of a file in the downloads folder.
std::string Path(const std::string& name) {
  (void)sfiletest::Root();  // starts the OS layer over a private home
  char path[4096];
  OsFileResolvePath(("Downloads\\" + name).c_str(), "w", path, sizeof(path));
  return path;
}

// A file that cannot be opened reads as empty, so a test expecting an empty file must check Exists
// as well.
Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// Low byte first: 3000000 is 0x2DC6C0 and goes out as C0 C6 2D followed by five zero bytes.
void Put64(Bytes& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A partial file as a download leaves it: the data area, then the trailer.
void WritePartial(const std::string& name, const Bytes& data, uint64_t received, const Bytes& md5, uint64_t size,
                  const char* magic = "fnID") {
  // The copy runs up to received, so data must hold at least that many bytes. The resize then pads
  // with zeros, or cuts when received is larger than size, so the trailer starts exactly at size.
  Bytes file(data.begin(), data.begin() + received);
  file.resize(size, 0);
  file.insert(file.end(), magic, magic + 4);
  // With the 4 bytes of magic, these 4 zeros, the 16 of the digest and two numbers of 8, the
  // trailer takes 40 bytes.
  file.insert(file.end(), 4, 0);
  file.insert(file.end(), md5.begin(), md5.end());
  Put64(file, received);
  Put64(file, size);
  sfiletest::WriteFile(Path(name + ".partial"), file);
}

class FileDownloadTest : public ::testing::Test {
protected:
  // A leftover from an earlier test could be resumed or taken as finished, so the folder is
  // emptied first.
  void SetUp() override {
    (void)sfiletest::Root();
    OsRemoveDirectoryTree("Downloads");
    OsCreateDirectory("Downloads", true);
    data = sfiletest::Pattern(5000000, 7);
    md5 = Md5(data);
  }
  // The open function outlives the test that sets it, so it is reset here for the next one.
  void TearDown() override { FileDownloadSetOpenFunction(nullptr); }
  // Writes data[from, to) in pieces of piece bytes.
  void Feed(FileDownload& download, size_t from, size_t to, size_t piece = 65536) {
    // The last piece is cut to what is left. A failed ASSERT leaves just this helper and the
    // calling test goes on; the streamed position names the refused piece.
    for (size_t at = from; at < to; at += piece) {
      uint32_t n = uint32_t(std::min(piece, to - at));
      ASSERT_TRUE(download.Write(data.data() + at, n)) << at;
    }
  }
  Bytes data;
  Bytes md5;
};

TEST_F(FileDownloadTest, ResumesAPartialFileAndCompletesIt) {
  WritePartial("patch.bin", data, 3000000, md5, data.size());
  FileDownload download;
  uint64_t offset = 1;
  EXPECT_EQ(download.Begin("patch.bin", md5.data(), data.size(), &offset), 1);
  EXPECT_EQ(offset, 3000000u);
  // The resumed bytes count at once: 3000000 / 5000000 is 0.6 before anything new is written.
  EXPECT_FLOAT_EQ(download.GetProgress(), 0.6f);
  Feed(download, 3000000, data.size());
  // The last byte settles the status. Complete then gives the file its final name, and the partial
  // one is gone.
  EXPECT_EQ(download.GetStatus(), FILE_DOWNLOAD_COMPLETE);
  download.Complete();
  EXPECT_EQ(download.GetStatus(), FILE_DOWNLOAD_COMPLETE);
  EXPECT_EQ(ReadAll(Path("patch.bin")), data);
  EXPECT_FALSE(Exists(Path("patch.bin.partial")));
}

TEST_F(FileDownloadTest, UnusablePartialFilesStartOver) {
  Bytes other = Md5(data, 10);
  struct {
    const char* what;
    uint64_t received;
    Bytes md5;
    uint64_t size;
    const char* magic;
  } cases[] = {
      {"another MD5", 3000000, other, data.size(), "fnID"},
      {"another size", 100, md5, data.size() - 1, "fnID"},
      {"no magic", 100, md5, data.size(), "xxxx"},
      {"more received than the size", data.size() + 1, md5, data.size(), "fnID"},
      {"all received but damaged", data.size(), md5, data.size(), "fnID"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes stored = data;
    // Just the last row has received equal to the size, and one flipped bit spoils its digest. The
    // row with one byte too many needs the longer buffer made next, because WritePartial copies
    // received bytes from it.
    if (c.received == data.size()) stored[17] ^= 1;
    stored.resize(std::max<size_t>(stored.size(), c.received), 0);
    WritePartial("p.bin", stored, c.received, c.md5, c.size, c.magic);
    FileDownload download;
    // Starts at 1 so that the expected 0 proves Begin wrote the offset.
    uint64_t offset = 1;
    EXPECT_EQ(download.Begin("p.bin", md5.data(), data.size(), &offset), 1);
    EXPECT_EQ(offset, 0u);
    download.Close(false, false);
    // Starting over lays the file out at full length again, 5000000 + 40 bytes, also for the row
    // whose stored file was one byte shorter.
    EXPECT_EQ(ReadAll(Path("p.bin.partial")).size(), data.size() + 40);
  }
}

TEST_F(FileDownloadTest, AFileAlreadyThereIsNotDownloadedAgain) {
  sfiletest::WriteFile(Path("done.bin"), data);
  FileDownload download;
  uint64_t offset = 1;
  // Begin returns 0 both when nothing is left to fetch and when it fails, so the status has to
  // tell the two apart.
  EXPECT_EQ(download.Begin("done.bin", md5.data(), data.size(), &offset), 0);
  EXPECT_EQ(download.GetStatus(), FILE_DOWNLOAD_COMPLETE);
  EXPECT_FALSE(Exists(Path("done.bin.partial")));

  // A complete partial file without its trailer is taken as it is.
  sfiletest::WriteFile(Path("bare.bin.partial"), data);
  FileDownload bare;
  EXPECT_EQ(bare.Begin("bare.bin", md5.data(), data.size(), &offset), 0);
  EXPECT_EQ(bare.GetStatus(), FILE_DOWNLOAD_COMPLETE);
  bare.Complete();
  EXPECT_EQ(ReadAll(Path("bare.bin")), data);
}

TEST_F(FileDownloadTest, APiecePastTheSizeChangesNoByte) {
  FileDownload download;
  uint64_t offset = 0;
  ASSERT_EQ(download.Begin("big.bin", md5.data(), data.size(), &offset), 1);
  Feed(download, 0, data.size() - 10);
  download.Cancel();
  Bytes before = ReadAll(Path("big.bin.partial"));

  FileDownload resumed;
  ASSERT_EQ(resumed.Begin("big.bin", md5.data(), data.size(), &offset), 1);
  EXPECT_EQ(offset, data.size() - 10);
  // Ten bytes are still open, so a piece of eleven is refused whole; not even the ten that would
  // fit are written. The comparison below covers the trailer too, so the recorded progress must
  // also stay.
  EXPECT_FALSE(resumed.Write(data.data(), 11));
  EXPECT_EQ(resumed.GetStatus(), FILE_DOWNLOAD_FAILED);
  EXPECT_EQ(resumed.m_error, FILE_DOWNLOAD_ERROR_FILE);
  resumed.Close(false, false);
  EXPECT_EQ(ReadAll(Path("big.bin.partial")), before);
}

TEST_F(FileDownloadTest, AWrongDigestFailsAfterTheLastByte) {
  Bytes wrong = Md5(data, 1);
  FileDownload download;
  uint64_t offset = 0;
  ASSERT_EQ(download.Begin("w.bin", wrong.data(), data.size(), &offset), 1);
  Feed(download, 0, data.size());
  EXPECT_EQ(download.GetStatus(), FILE_DOWNLOAD_FAILED);
  // A digest mismatch is not a file error: m_error stays 0 and the failed status alone reports it.
  EXPECT_EQ(download.m_error, 0u);
}

TEST_F(FileDownloadTest, OnlyBareNamesAreStored) {
  const char* names[] = {"../x", "/etc/x", "a\\b", "a/b", "..", ".x", "", "C:x", "bad\x01name", nullptr};
  for (const char* name : names) {
    SCOPED_TRACE(name ? name : "(null)");
    FileDownload download;
    uint64_t offset = 1;
    EXPECT_EQ(download.Begin(name, md5.data(), 10, &offset), 0);
    EXPECT_EQ(download.GetStatus(), FILE_DOWNLOAD_FAILED);
    EXPECT_EQ(download.m_error, FILE_DOWNLOAD_ERROR_FILE);
    EXPECT_FALSE(download.Write(data.data(), 10));
  }
  std::vector<std::string> made;
  OsFileList(
      "Downloads\\", "*",
      [](const OS_FILE_DATA* entry, void* list) {
        static_cast<std::vector<std::string>*>(list)->push_back(entry->name);
        return 0;
      },
      &made, false);
  // The streamed made[0] is evaluated just when the check fails, and then the vector has an
  // element.
  EXPECT_TRUE(made.empty()) << made[0];
  EXPECT_FALSE(Exists(Path("../x.partial")));
}

// A file unit whose reservation fails, as on a disk too small.
class NoSpaceUnit : public IOUnit {
public:
  explicit NoSpaceUnit(IOUnit* next) { m_next = next; }
  bool Read(void* buffer, int64_t position, uint32_t length, uint32_t* bytesRead) override {
    return m_next->Read(buffer, position, length, bytesRead);
  }
  bool Write(const void* buffer, int64_t position, uint32_t length) override {
    return m_next->Write(buffer, position, length);
  }
  bool Flush() override { return m_next->Flush(); }
  bool GetSize(int64_t* size) override { return m_next->GetSize(size); }
  // The one call that is not passed on: opening, reading and writing work, so the failure comes
  // from the reservation alone.
  bool SetSize(int64_t size) override { return false; }
  int32_t Query() override { return 0; }
};

TEST_F(FileDownloadTest, ADiskTooSmallAsksForTheMegabytesNeeded) {
  FileDownloadSetOpenFunction([](const IOFileUnitParams& params) -> IOUnit* {
    IOUnit* file = IOFileUnit::Create(params, nullptr);
    return file ? new NoSpaceUnit(file) : nullptr;
  });
  FileDownload download;
  uint64_t offset = 0;
  EXPECT_EQ(download.Begin("huge.bin", md5.data(), 10000000, &offset), 0);
  EXPECT_EQ(download.GetStatus(), FILE_DOWNLOAD_FAILED);
  EXPECT_EQ(download.m_error, FILE_DOWNLOAD_ERROR_DISK_SPACE);
  // 10000000 bytes are about 9.54 MiB, and the number reported is the whole 10.
  EXPECT_EQ(download.m_megabytesNeeded, 10u);

  FileDownloadSetOpenFunction(nullptr);
  FileDownload beyond;
  // A size this large leaves no room to add the trailer in 64 bits, and its megabytes do not fit
  // in 32, so the answer is held at UINT32_MAX.
  EXPECT_EQ(beyond.Begin("beyond.bin", md5.data(), UINT64_MAX, &offset), 0);
  EXPECT_EQ(beyond.m_error, FILE_DOWNLOAD_ERROR_DISK_SPACE);
  EXPECT_EQ(beyond.m_megabytesNeeded, UINT32_MAX);
}

TEST_F(FileDownloadTest, AnEmptyFileCompletesInBegin) {
  Bytes none;
  FileDownload download;
  uint64_t offset = 1;
  EXPECT_EQ(download.Begin("empty.txt", Md5(none).data(), 0, &offset), 0);
  EXPECT_EQ(download.GetStatus(), FILE_DOWNLOAD_COMPLETE);
  // With a size of 0 the progress must be a plain 0, not the NaN that 0 / 0 would give.
  EXPECT_FLOAT_EQ(download.GetProgress(), 0.0f);
  download.Complete();
  EXPECT_TRUE(Exists(Path("empty.txt")));
  EXPECT_TRUE(ReadAll(Path("empty.txt")).empty());
}

TEST_F(FileDownloadTest, TheTrailerFollowsEveryPiecePastOneMegabyte) {
  uint64_t offset = 0;
  {
    // Under 1 MiB nothing records the progress: a lost download starts over.
    FileDownload download;
    ASSERT_EQ(download.Begin("t.bin", md5.data(), data.size(), &offset), 1);
    Feed(download, 0, 1000000, 16384);
  }
  {
    FileDownload download;
    ASSERT_EQ(download.Begin("t.bin", md5.data(), data.size(), &offset), 1);
    EXPECT_EQ(offset, 0u);
    Feed(download, 0, 1600000, 16384);
  }
  FileDownload download;
  ASSERT_EQ(download.Begin("t.bin", md5.data(), data.size(), &offset), 1);
  // 1600000 bytes are 97 pieces of 16384 and a last one of 10752. Resuming at exactly that offset
  // shows that the short piece was recorded too, although the download was never closed.
  EXPECT_EQ(offset, 1600000u);
  Feed(download, 1600000, data.size(), 16384);
  EXPECT_EQ(download.GetStatus(), FILE_DOWNLOAD_COMPLETE);
  download.Complete();
  EXPECT_EQ(Md5(ReadAll(Path("t.bin"))), md5);
}

TEST_F(FileDownloadTest, CompleteReplacesAnOlderFileOfTheName) {
  sfiletest::WriteFile(Path("r.bin"), sfiletest::Text("old contents"));
  FileDownload download;
  uint64_t offset = 0;
  ASSERT_EQ(download.Begin("r.bin", md5.data(), data.size(), &offset), 1);
  Feed(download, 0, data.size());
  download.Complete();
  EXPECT_EQ(download.GetStatus(), FILE_DOWNLOAD_COMPLETE);
  EXPECT_EQ(ReadAll(Path("r.bin")), data);
}

}  // namespace
