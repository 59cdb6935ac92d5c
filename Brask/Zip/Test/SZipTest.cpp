/*
 * Runs the zip reader over archives from Python's zipfile, the zip tool and ZipWriter and compares
 * what it delivers with what went in. Load takes an entry whole, while Stream takes it in pieces
 * through a handle, so both ways of reading can be checked on the same data. The directory of
 * entries is shared by the whole process, so an archive left open would show up in later lookups;
 * the fixture therefore records what it opens and closes the remainder in TearDown. Entry handles
 * must be closed before their archive.
 */
#include "SZip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "SZipTestFiles.h"
#include "SZipTestWriter.h"

using ztest::Bytes;
using ztest::ZipWriter;
using ztest::ZipWriterEntry;

namespace {

// Closes an entry handle at the end of the scope, so a failed assertion leaves no handle open.
struct HandleGuard {
  ZipFileControlBlock* fcb;
  ~HandleGuard() {
    // An open that found nothing leaves null here. Guards are locals of the test body, so they run
    // before TearDown closes the archives, which is fatal while an entry is open.
    if (fcb) SZipCloseFile(fcb);
  }
};

class SZipTest : public ::testing::Test {
protected:
  void TearDown() override {
    for (ZipFileArchive* archive : m_open) SZipCloseArchive(archive);
  }

  ZipFileArchive* Open(const std::string& path) {
    ZipFileArchive* archive = SZipOpenArchive(path.c_str());
    // A refused archive is null and must not reach the close in TearDown.
    if (archive) m_open.push_back(archive);
    return archive;
  }
  // The default name is written over on each call, so a test that keeps one archive open while
  // making another has to pass different names.
  ZipFileArchive* OpenBytes(const Bytes& bytes, const std::string& name = "test.zip") {
    ztest::WriteFile(m_dir.Path(name), bytes);
    return Open(m_dir.Path(name));
  }
  void Close(ZipFileArchive* archive) {
    // Taken off the list first, or TearDown would close it a second time. The archive must have
    // come from Open, since erasing a missing element is undefined.
    m_open.erase(std::find(m_open.begin(), m_open.end(), archive));
    EXPECT_EQ(SZipCloseArchive(archive), 1);
  }

  static Bytes Load(const char* name) {
    void* buffer = nullptr;
    uint32_t size = 0xFFFFFFFFu;
    // Stands for failure in the comparisons, so no test entry may have these four bytes as its
    // real contents.
    if (!SZipLoadFile(name, &buffer, &size)) return Bytes{'f', 'a', 'i', 'l'};
    Bytes out(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
    // The buffer belongs to the zip reader and goes back to it, which is why the bytes are copied
    // out first.
    SZipUnloadFile(buffer);
    return out;
  }

  // Reads the whole entry through a handle, piece by piece; "fail" when a read fails.
  static Bytes Stream(const char* name, uint32_t piece, ZipFileArchive* archive = nullptr) {
    // A null archive searches all open archives; "none" reports an entry that was not found, as
    // opposed to one that failed while reading.
    ZipFileControlBlock* fcb = SZipOpenFile(name, archive);
    if (!fcb) return Bytes{'n', 'o', 'n', 'e'};
    Bytes all, part(piece);
    for (;;) {
      uint32_t got = 0xFFFFFFFFu;
      if (!SZipReadFile(fcb, part.data(), piece, &got)) {
        // Drops the pieces already read, so an entry that decodes partly and then fails cannot
        // pass for a good one.
        all = Bytes{'f', 'a', 'i', 'l'};
        break;
      }
      // Success with no bytes marks the end here, whereas SFileCompressedRead returns 0 at the
      // end.
      if (got == 0) break;
      all.insert(all.end(), part.begin(), part.begin() + got);
    }
    SZipCloseFile(fcb);
    return all;
  }

  ztest::ScratchDir m_dir;
  std::vector<ZipFileArchive*> m_open;
};

std::vector<std::string> Names(ZipFileArchive* archive) {
  std::vector<std::string> names;
  // The callback is a plain function pointer and cannot capture, so the vector travels through
  // param. Returning 1 asks for the next name.
  SZipEnumFiles(
      archive,
      [](const char* name, void* param) {
        static_cast<std::vector<std::string>*>(param)->push_back(name);
        return int32_t(1);
      },
      &names);
  return names;
}

TEST_F(SZipTest, ReadsAnArchiveMadeByPythonZipfile) {
  Bytes text = ztest::Sample(200000, 1), binary = ztest::Sample(50000, 2), flat = ztest::Sample(20000, 3);
  ztest::WriteFile(m_dir.Path("text"), text);
  ztest::WriteFile(m_dir.Path("binary"), binary);
  ztest::WriteFile(m_dir.Path("flat"), flat);
  ASSERT_TRUE(ztest::RunPython(m_dir,
                               "import zipfile\n"
                               "with zipfile.ZipFile('py.zip', 'w') as z:\n"
                               "  z.write('text', 'Interface/Glues/Login.xml', zipfile.ZIP_DEFLATED)\n"
                               "  z.write('binary', 'Data/stored.bin', zipfile.ZIP_STORED)\n"
                               "  z.writestr('empty.txt', b'', zipfile.ZIP_DEFLATED)\n"
                               "  z.writestr('flat.bin', open('flat', 'rb').read(), zipfile.ZIP_DEFLATED, 0)\n"
                               "  z.comment = b'made by python'\n"));
  ZipFileArchive* archive = Open(m_dir.Path("py.zip"));
  ASSERT_NE(archive, nullptr);

  // Names come back in archive order with their case kept, but with the slashes turned into
  // backslashes.
  EXPECT_EQ(Names(archive),
            (std::vector<std::string>{"Interface\\Glues\\Login.xml", "Data\\stored.bin", "empty.txt", "flat.bin"}));
  EXPECT_TRUE(SZipFileExists("INTERFACE\\glues\\login.XML"));
  // Lookups ignore case but do not convert slashes, so a caller must pass backslashes and the full
  // path.
  EXPECT_FALSE(SZipFileExists("Interface/Glues/Login.xml"));
  EXPECT_FALSE(SZipFileExists("Login.xml"));

  struct Case {
    const char* name;
    // Refers to the locals above; for the empty entry it binds to a temporary that lives as long
    // as the array.
    const Bytes& contents;
  } cases[] = {
      {"interface\\glues\\login.xml", text}, {"Data\\stored.bin", binary}, {"empty.txt", {}}, {"flat.bin", flat}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Load(c.name), c.contents);
    for (uint32_t piece : {1u, 1000u, 4096u, 65536u, 300000u}) EXPECT_EQ(Stream(c.name, piece), c.contents) << piece;
    HandleGuard guard{SZipOpenFile(c.name, nullptr)};
    ASSERT_NE(guard.fcb, nullptr);
    EXPECT_EQ(SZipGetFileSize(guard.fcb), c.contents.size());
  }
  EXPECT_EQ(Stream("missing.txt", 10), (Bytes{'n', 'o', 'n', 'e'}));
  // Any non-null marker would do: a failed load must leave the caller's pointer untouched.
  void* buffer = this;
  EXPECT_EQ(SZipLoadFile("missing.txt", &buffer, nullptr), 0);
  EXPECT_EQ(buffer, this);
}

TEST_F(SZipTest, ReadsAnArchiveMadeByTheZipTool) {
  if (access("/usr/bin/zip", X_OK) != 0) GTEST_SKIP() << "no zip tool on this machine";
  Bytes big = ztest::Sample(150000, 4), small = ztest::Sample(300, 5);
  ASSERT_EQ(system(("mkdir -p '" + m_dir.Path("Dir/Sub") + "'").c_str()), 0);
  ztest::WriteFile(m_dir.Path("Dir/Sub/big.dat"), big);
  ztest::WriteFile(m_dir.Path("Dir/small.txt"), small);
  // With -r the tool also adds entries for the directories themselves, so the reader has to accept
  // these empty entries beside the files.
  ASSERT_EQ(system(("cd '" + m_dir.Root() + "' && zip -q -r -9 tool.zip Dir").c_str()), 0);
  ASSERT_NE(Open(m_dir.Path("tool.zip")), nullptr);
  EXPECT_EQ(Load("Dir\\Sub\\big.dat"), big);
  EXPECT_EQ(Load("dir\\small.txt"), small);
  EXPECT_EQ(Stream("Dir\\Sub\\big.dat", 777), big);
}

// A read that fills its output with the last byte of the inflater's input must not
// keep the next read from refilling it. Level 0 makes deflate store its input, so
// a 4,096-byte piece of input carries 4,091 bytes (after the 5-byte block header),
// then 4,096 each.
TEST_F(SZipTest, RefillsAfterAReadEndsWithTheInputUsedUp) {
  Bytes contents = ztest::Sample(30000, 6);
  ZipWriter zip;
  zip.entries.push_back(ztest::Entry("flat.bin", contents, 8, 0));
  ASSERT_NE(OpenBytes(zip.Build()), nullptr);
  ZipFileControlBlock* fcb = SZipOpenFile("flat.bin", nullptr);
  ASSERT_NE(fcb, nullptr);
  HandleGuard guard{fcb};
  Bytes all, part(4096);
  uint32_t piece = 4091;
  // The 1 only gets the loop started. The pieces are 4091, six times 4096 and a last 1333, then a
  // successful read of 0 bytes ends it.
  for (uint32_t got = 1; got;) {
    ASSERT_EQ(SZipReadFile(fcb, part.data(), piece, &got), 1) << all.size();
    all.insert(all.end(), part.begin(), part.begin() + got);
    piece = 4096;
  }
  EXPECT_EQ(all, contents);
}

TEST_F(SZipTest, SeeksInStoredAndDeflatedEntries) {
  Bytes contents = ztest::Sample(150000, 8);
  ZipWriter zip;
  zip.entries.push_back(ztest::Entry("stored", contents, 0));
  zip.entries.push_back(ztest::Entry("deflated", contents, 8));
  ASSERT_NE(OpenBytes(zip.Build()), nullptr);
  // Both kinds must behave alike, although a stored entry can jump to an offset while a deflated
  // one has to be decoded up to it.
  for (const char* name : {"stored", "deflated"}) {
    SCOPED_TRACE(name);
    ZipFileControlBlock* fcb = SZipOpenFile(name, nullptr);
    ASSERT_NE(fcb, nullptr);
    HandleGuard guard{fcb};
    auto read = [&](uint32_t bytes) {
      Bytes out(bytes);
      uint32_t got = 0xFFFFFFFFu;
      EXPECT_EQ(SZipReadFile(fcb, out.data(), bytes, &got), 1);
      out.resize(got <= bytes ? got : 0);
      return out;
    };
    auto at = [&](uint32_t offset, uint32_t bytes) { return Bytes(&contents[offset], &contents[offset] + bytes); };

    EXPECT_EQ(SZipSetFilePointer(fcb, 10, 1), 1);
    // Two relative seeks without a read between them add up to 20. The result is a success flag,
    // not the position, which has its own call.
    EXPECT_EQ(SZipSetFilePointer(fcb, 10, 1), 1);
    EXPECT_EQ(SZipGetFilePointer(fcb), 20u);
    EXPECT_EQ(read(5), at(20, 5));
    EXPECT_EQ(SZipSetFilePointer(fcb, 100000, 0), 1);
    EXPECT_EQ(read(5000), at(100000, 5000));
    // The position is 105000 after the read, so this goes back to 15000.
    EXPECT_EQ(SZipSetFilePointer(fcb, -90000, 1), 1);
    EXPECT_EQ(SZipGetFilePointer(fcb), 15000u);
    EXPECT_EQ(read(5), at(15000, 5));
    EXPECT_EQ(SZipSetFilePointer(fcb, -10, 2), 1);
    EXPECT_EQ(read(100), at(149990, 10));
    // Reading at the end succeeds with 0 bytes and does not spoil the handle, as the seek that
    // follows shows.
    EXPECT_EQ(read(100), Bytes());
    EXPECT_EQ(SZipSetFilePointer(fcb, 0, 0), 1);
    EXPECT_EQ(read(3), at(0, 3));
    // Beyond the end: the handle fails from now on.
    EXPECT_EQ(SZipSetFilePointer(fcb, 1, 2), 0);
    uint8_t byte;
    uint32_t got = 7;
    EXPECT_EQ(SZipReadFile(fcb, &byte, 1, &got), 0);
    // The count is cleared on failure too; it was 7 before the call.
    EXPECT_EQ(got, 0u);
    // Even a seek to the start does not revive the handle, but the guard still has to close it.
    EXPECT_EQ(SZipSetFilePointer(fcb, 0, 0), 0);
  }
}

TEST_F(SZipTest, EntriesAreFoundInTheirOwnArchive) {
  ZipWriter one, two;
  one.entries.push_back(ztest::Entry("Shared.txt", Bytes{'o', 'n', 'e'}));
  one.entries.push_back(ztest::Entry("OnlyOne.txt", Bytes{'1'}));
  two.entries.push_back(ztest::Entry("shared.TXT", Bytes{'t', 'w', 'o'}));
  ZipFileArchive* a = OpenBytes(one.Build(), "one.zip");
  ZipFileArchive* b = OpenBytes(two.Build(), "two.zip");
  ASSERT_TRUE(a && b);
  // The same name in two archives: the archive argument decides which entry is read, whatever was
  // indexed last.
  EXPECT_EQ(Stream("shared.txt", 10, a), (Bytes{'o', 'n', 'e'}));
  EXPECT_EQ(Stream("shared.txt", 10, b), (Bytes{'t', 'w', 'o'}));
  EXPECT_EQ(Stream("OnlyOne.txt", 10, b), (Bytes{'n', 'o', 'n', 'e'}));
  EXPECT_EQ(Stream("OnlyOne.txt", 10, nullptr), (Bytes{'1'}));
  EXPECT_EQ(Names(b), (std::vector<std::string>{"shared.TXT"}));

  // Enumeration stops when the callback says so.
  int calls = 0;
  // The first call already returns 0, since 1 < 1 is false. The archive has two entries, so a
  // count of 1 proves the stop.
  SZipEnumFiles(
      a, [](const char*, void* param) { return int32_t(++*static_cast<int*>(param) < 1 ? 1 : 0); }, &calls);
  EXPECT_EQ(calls, 1);

  // While both are open, a lookup without an archive finds the entry of two.zip, indexed last.
  // Closing it must bring the older one back into view.
  Close(b);
  EXPECT_TRUE(SZipFileExists("shared.txt"));
  EXPECT_EQ(Load("shared.txt"), (Bytes{'o', 'n', 'e'}));
  Close(a);
  EXPECT_FALSE(SZipFileExists("shared.txt"));
}

TEST_F(SZipTest, ClosingAnArchiveWithOpenEntriesIsFatal) {
  ZipWriter zip;
  zip.entries.push_back(ztest::Entry("a", Bytes{'a'}));
  ZipFileArchive* archive = OpenBytes(zip.Build());
  ASSERT_NE(archive, nullptr);
  HandleGuard guard{SZipOpenFile("a", archive)};
  ASSERT_NE(guard.fcb, nullptr);
  // The abort happens in a child process; here the archive and handle stay valid, and the guard
  // closes the entry before TearDown closes the archive.
  EXPECT_DEATH(SZipCloseArchive(archive), "archive->openFileCount == 0");
}

// Archives the reader must refuse, quietly and leaving nothing in the directory.
TEST_F(SZipTest, RefusesMalformedArchives) {
  auto base = [] {
    ZipWriter zip;
    zip.entries.push_back(ztest::Entry("Folder/Name.txt", ztest::Sample(3000, 9)));
    zip.entries.push_back(ztest::Entry("stored.bin", ztest::Sample(100, 10), 0));
    return zip;
  };
  std::vector<std::pair<std::string, Bytes>> cases;
  // Each case starts from a fresh copy of the valid archive and changes one property, so a refusal
  // can be traced to that property.
  auto add = [&](const char* what, auto change) {
    ZipWriter zip = base();
    change(zip);
    cases.emplace_back(what, zip.Build());
  };
  add("split archive", [](ZipWriter& z) { z.diskNumber = 1; });
  add("counts differ", [](ZipWriter& z) { z.diskEntries = 1; });
  // Both counts agree on 3, so comparing them finds nothing; only walking the directory shows that
  // it holds two records.
  add("more entries than written", [](ZipWriter& z) { z.totalEntries = z.diskEntries = 3; });
  add("method 12", [](ZipWriter& z) { z.entries[1].method = 12; });
  // The two copies of a name must match exactly, although lookups ignore case.
  add("local name differs in case", [](ZipWriter& z) { z.entries[0].localName = "folder/name.txt"; });
  // The name buffer holds 256 characters including the terminator, so 255 is the longest name that
  // fits, as the end of this test shows.
  add("name of 256 characters",
      [](ZipWriter& z) { z.entries[0].name = z.entries[0].localName = std::string(256, 'n'); });
  add("directory offset past the end", [](ZipWriter& z) { z.centralOffset = 0x7FFFFFF0; });
  add("directory offset at a local header", [](ZipWriter& z) { z.centralOffset = 0; });
  add("local header offset past the end", [](ZipWriter& z) { z.entries[1].localOffset = 0x10000000; });
  add("local header offset inside data", [](ZipWriter& z) { z.entries[0].localOffset = 40; });
  add("compressed size past the end", [](ZipWriter& z) { z.entries[0].compressedSize = 0xFFFFFF00; });
  // Stored data is not compressed, so its two sizes have to be equal; here they are 100 and 200.
  add("stored sizes differ", [](ZipWriter& z) { z.entries[1].uncompressedSize = 200; });
  add("comment longer than the file", [](ZipWriter& z) { z.commentLength = 500; });
  cases.emplace_back("empty file", Bytes());
  cases.emplace_back("no end record", ztest::Sample(5000, 11));
  Bytes good = base().Build();
  cases.emplace_back("end record cut short", Bytes(good.begin(), good.end() - 5));

  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(OpenBytes(c.second), nullptr);
    // Some cases spoil only the second entry. The first may have been indexed by then and has to
    // be taken out again when the open fails.
    EXPECT_FALSE(SZipFileExists("Folder\\Name.txt"));
    EXPECT_FALSE(SZipFileExists("stored.bin"));
  }
  ZipWriter longest = base();
  longest.entries[0].name = std::string(255, 'n');
  EXPECT_NE(OpenBytes(longest.Build()), nullptr);
  EXPECT_EQ(Load(std::string(255, 'N').c_str()), longest.entries[0].contents);
}

TEST_F(SZipTest, FindsTheEndRecord) {
  // Behind a 40,000-byte comment.
  ztest::WriteFile(m_dir.Path("data"), ztest::Sample(1000, 12));
  ASSERT_TRUE(ztest::RunPython(m_dir,
                               "import zipfile\n"
                               "with zipfile.ZipFile('comment.zip', 'w') as z:\n"
                               "  z.write('data', 'data', zipfile.ZIP_DEFLATED)\n"
                               "  z.comment = b'#' * 40000\n"));
  // The end record starts 40,022 bytes before the end of the file (the comment plus its own 22
  // bytes), so the search must reach back that far.
  ASSERT_NE(Open(m_dir.Path("comment.zip")), nullptr);
  EXPECT_EQ(Load("data"), ztest::Sample(1000, 12));

  // Right after a 0x50 that starts no signature.
  ZipWriter p;
  // The file starts 50 50 4B 05 06: after the first 0x50 fails to match, the search must try the
  // very next byte. With no entries, the directory and the end record both sit at offset 1.
  p.prefix = {0x50};
  p.centralOffset = 1;
  EXPECT_NE(OpenBytes(p.Build(), "p.zip"), nullptr);

  // Stored data near the end that holds a record failing the disk checks (an
  // inner archive, say) is not taken for the archive's own.
  ZipWriter inner;
  inner.diskNumber = 3;
  Bytes innerBytes = inner.Build();
  ZipWriter outer;
  // Method 0 keeps the inner bytes as they are, so a second end signature really appears in the
  // outer file.
  outer.entries.push_back(ztest::Entry("inner.zip", innerBytes, 0));
  ASSERT_NE(OpenBytes(outer.Build(), "outer.zip"), nullptr);
  EXPECT_EQ(Load("inner.zip"), innerBytes);
}

TEST_F(SZipTest, DamagedEntryDataFailsTheRead) {
  Bytes contents = ztest::Sample(20000, 13);
  Bytes packed = ztest::RawDeflate(contents, 6);
  Bytes garbage = packed;
  for (size_t i = 100; i < 400; ++i) garbage[i] = static_cast<uint8_t>(i * 7);
  ZipWriter zip;
  auto raw = [](const char* name, const Bytes& data, int64_t size) {
    ZipWriterEntry e = ztest::Entry(name, {}, 8);
    e.rawData = true;
    e.data = data;
    e.uncompressedSize = size;
    return e;
  };
  zip.entries.push_back(raw("garbage", garbage, 20000));
  zip.entries.push_back(raw("cut", Bytes(packed.begin(), packed.begin() + packed.size() / 2), 20000));
  // One byte more than the stream yields, so the data ends before the promised size is reached.
  zip.entries.push_back(raw("claims more", packed, 20001));
  zip.entries.push_back(raw("claims less", packed, 19999));
  zip.entries.push_back(raw("claims 4 GB", packed, 0xFFFFFFF0));
  // The first bits select block type 3, which deflate reserves, so decoding fails on the first
  // block.
  zip.entries.push_back(raw("not deflate", Bytes(500, 0xFF), 20000));
  ASSERT_NE(OpenBytes(zip.Build()), nullptr);
  for (const char* name : {"garbage", "cut", "claims more", "claims less", "claims 4 GB", "not deflate"}) {
    SCOPED_TRACE(name);
    // A whole load demands that stream and declared size agree, so both "claims more" and "claims
    // less" fail.
    EXPECT_EQ(Load(name), (Bytes{'f', 'a', 'i', 'l'}));
  }
  for (const char* name : {"garbage", "cut", "claims more", "not deflate"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Stream(name, 4096), (Bytes{'f', 'a', 'i', 'l'}));
  }
  // Streaming never goes past the size the directory gives.
  EXPECT_EQ(Stream("claims less", 4096), Bytes(contents.begin(), contents.end() - 1));
}

// Every truncation and every single damaged byte of a small archive: the reader
// refuses or reads, and never reads or writes out of bounds (run under ASan).
TEST_F(SZipTest, SurvivesEveryTruncationAndDamagedByte) {
  ZipWriter zip;
  zip.entries.push_back(ztest::Entry("Deflated\\a.txt", ztest::Sample(300, 14), 8));
  zip.entries.push_back(ztest::Entry("stored.txt", ztest::Sample(40, 15), 0));
  zip.entries.push_back(ztest::Entry("b", Bytes(2000, 'b'), 8));
  zip.comment = {'c'};
  Bytes good = zip.Build();
  std::vector<Bytes> variants;
  for (size_t n = 0; n < good.size(); ++n) variants.emplace_back(good.begin(), good.begin() + n);
  for (size_t i = 0; i < good.size(); ++i) {
    // Flips the lowest bit, the highest bit and all eight bits in turn, giving three variants for
    // each byte.
    for (uint8_t mask : {0x01, 0x80, 0xFF}) {
      variants.push_back(good);
      variants.back()[i] ^= mask;
    }
  }
  int opened = 0;
  for (const Bytes& bytes : variants) {
    ZipFileArchive* archive = OpenBytes(bytes);
    if (!archive) continue;
    ++opened;
    std::vector<std::string> names = Names(archive);
    for (const std::string& name : names) {
      // The results are ignored on purpose: damaged data may load or fail, and only the memory
      // accesses matter.
      Load(name.c_str());
      Stream(name.c_str(), 64, archive);
    }
    // Closed in each pass, because the next variant is written over the same file.
    Close(archive);
  }
  // Without this the test would also pass if the reader refused all variants and no entry were
  // ever read.
  EXPECT_GT(opened, 0);
}

}  // namespace
