// The file system over a temporary installation: loose files, compressed loose
// files, a loose single-file archive, a patch archive over a base archive, a zip
// archive and a per-user folder; read synchronously and through the read thread.
#include "SFile.h"

#include <gtest/gtest.h>

#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "SComp.h"
#include "SFile2.h"
#include "SFile2Format.h"
#include "SOption.h"
#include "SThread.h"
#include "TestFiles.h"

using namespace sfiletest;

namespace {

struct Case {
  const char* name;
  int32_t openResult;       // with the file map
  int32_t openResultNoMap;  // probing the disk directly
};

// Contents by name, and which source wins with and without the file map.
const Case kCases[] = {
    {"Art\\Plain.bin", 1, 1},     {"Art\\Zlib.bin", 1, 1},         {"Art\\Bzip2.bin", 1, 1},
    {"Art\\Huffman.bin", 1, 1},   {"Art\\Chain.bin", 1, 1},        {"Art\\ImplodeMask.txt", 1, 1},
    {"Art\\Implode.txt", 1, 1},   {"Art\\Single.bin", 1, 1},       {"Art\\SinglePlain.bin", 1, 1},
    {"Art\\Crypt.bin", 1, 1},     {"Art\\CryptFix.bin", 1, 1},     {"Art\\Sectors.bin", 1, 1},
    {"Art\\Empty.bin", 1, 1},     {"art\\PATCHED.txt", 1, 1},      {"Art/Plain.bin", 1, 1},
    {"Interface\\Foo.txt", 2, 1}, {"MIXEDCASE\\readme.txt", 2, 2}, {"Comp\\Packed.dat", 3, 3},
    {"Sound\\a.wav", 1, 1},       {"TopLevel.txt", 2, 2},          {"UserOnly.txt", 2, 2},
    {"Zip\\Deflated.txt", 4, 4},  {"zip\\stored.BIN", 4, 4},
};

const uint8_t kDigest[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// The installation is built once, before every test, and its archives stay open.
class Installation : public testing::Environment {
public:
  void SetUp() override;
  void TearDown() override;
};

// Registered while statics are set up; GoogleTest owns the object and runs its SetUp before the
// first test.
const testing::Environment* const s_installation = testing::AddGlobalTestEnvironment(new Installation);

// The parameter says whether the file map is on, so each test of this suite runs both ways over
// the same installation.
class SFileTest : public testing::TestWithParam<bool> {
protected:
  void SetUp() override { SFileEnableFileMap(GetParam()); }
  // Back to map on and variant 0, the state that the plain tests below start from.
  void TearDown() override {
    SFileEnableFileMap(1);
    SFileSetVariant(0);
  }

  // The contents each name must read back as, in the current mode.
  static Bytes Expected(const std::string& name);
  static Bytes ReadAll(SFileObject* file, uint32_t chunk);
};

std::string s_inst;
// Kept in opening order: base, patch, zip. DeletedNameIsNotFound picks the first two by index.
std::vector<SArchive*> s_archives;
std::vector<std::pair<std::string, Bytes>> s_contents;

// Writes each source and notes the expected bytes beside it, then opens the archives. Entries of
// base, patch and s_contents are used by index further down, so inserting a file in the middle
// means changing those numbers.
void Installation::SetUp() {
  s_inst = Root() + "inst/";
  auto add = [](const std::string& name, const Bytes& data) { s_contents.push_back({name, data}); };
  Bytes text = Pattern(30000, 2, true);
  std::vector<VekWriterFile> base = {
      VekFile("Art\\Plain.bin", Pattern(5000, 1)),
      VekFile("Art\\Zlib.bin", text, VEK_FLAG_COMPRESS, SCOMP_ZLIB),
      VekFile("Art\\Bzip2.bin", text, VEK_FLAG_COMPRESS, SCOMP_BZIP2),
      VekFile("Art\\Huffman.bin", text, VEK_FLAG_COMPRESS, SCOMP_HUFFMAN),
      VekFile("Art\\Chain.bin", text, VEK_FLAG_COMPRESS, SCOMP_HUFFMAN | SCOMP_ZLIB),
      VekFile("Art\\ImplodeMask.txt", text, VEK_FLAG_COMPRESS, SCOMP_IMPLODE),
      VekFile("Art\\Implode.txt", text, VEK_FLAG_IMPLODE),
      VekFile("Art\\Single.bin", text, VEK_FLAG_SINGLE_UNIT | VEK_FLAG_COMPRESS, SCOMP_ZLIB),
      VekFile("Art\\SinglePlain.bin", Pattern(3000, 3), VEK_FLAG_SINGLE_UNIT),
      VekFile("Art\\Crypt.bin", text, VEK_FLAG_ENCRYPTED | VEK_FLAG_COMPRESS, SCOMP_ZLIB),
      VekFile("Art\\CryptFix.bin", Pattern(7000, 4), VEK_FLAG_ENCRYPTED | VEK_FLAG_FIX_KEY),
      VekFile("Art\\Sectors.bin", Pattern(70000, 5), VEK_FLAG_COMPRESS, SCOMP_ZLIB),
      VekFile("Art\\Empty.bin", {}),
      VekFile("Art\\Patched.txt", Text("base version")),
      VekFile("Interface\\Foo.txt", Text("archived foo")),
      VekFile("Sounds\\Gone.wav", Text("deleted by the patch")),
      VekFile("Tex\\Var.blp", Text("neutral")),
      VekFile("Tex\\Var.blp", Text("variant seven")),
  };
  // The two "Tex\Var.blp" entries share a name and differ by variant; the last one becomes variant
  // 7.
  base.back().variant = 7;
  // Takes entries 0 to 13, from "Art\Plain.bin" to "Art\Patched.txt". The later ones depend on the
  // mode, the patch or the variant and are handled separately.
  for (size_t i = 0; i < 14; ++i) add(base[i].name, base[i].data);
  // Expected compares names without folding slashes, so the other spelling needs its own entry.
  add("Art/Plain.bin", base[0].data);
  // Without the map the archived text is expected, with it the loose one added below; the suffix
  // keeps the two apart.
  add("Interface\\Foo.txt@nomap", base[14].data);
  WriteVek(s_inst + "Archives/base.vek", base);

  std::vector<VekWriterFile> patch = {VekFile("Art\\Patched.txt", Text("patched version")),
                                      VekFile("Sounds\\Gone.wav", {}, VEK_FLAG_DELETE_MARKER)};
  // Entry 13 is "Art\Patched.txt"; the patch opens with the higher priority, so its text is the
  // one expected.
  s_contents[13].second = patch[0].data;
  WriteVek(s_inst + "Archives/patch.vek", patch);

  add("Interface\\Foo.txt", Text("loose foo"));
  // Lies in Data itself, with no Interface folder, and is still expected to answer to
  // "Interface\Foo.txt" while the map is on.
  WriteFile(s_inst + "Data/foo.txt", s_contents.back().second);
  add("MIXEDCASE\\readme.txt", Pattern(1234, 6, true));
  // The case on disk differs from the name asked for, so the lookup has to ignore case in folder
  // and file.
  WriteFile(s_inst + "Data/MixedCase/ReadMe.TXT", s_contents.back().second);
  add("Comp\\Packed.dat", Pattern(50000, 7, true));
  WriteBz(s_inst + "Data/Comp/Packed.dat.bz", s_contents.back().second, kDigest);
  add("Sound\\a.wav", Pattern(9000, 8));
  // The member is named "a.wav" without its folder, because OpenResolved looks it up by the last
  // component of the name.
  WriteVek(s_inst + "Data/Sound/a.wav.VEK", {VekFile("a.wav", s_contents.back().second, VEK_FLAG_COMPRESS)});
  add("TopLevel.txt", Text("at the top of the installation"));
  WriteFile(s_inst + "TopLevel.txt", s_contents.back().second);
  add("UserOnly.txt", Text("in the per-user folder"));
  WriteFile(Root() + "user/UserOnly.txt", s_contents.back().second);
  add("Zip\\Deflated.txt", Pattern(40000, 9, true));
  add("zip\\stored.BIN", Pattern(3333, 10));
  // Method 8 is deflate and 0 is stored. Only "Stored.bin" gets a digest entry, so "Deflated.txt"
  // tests the case without one.
  WriteZip(s_inst + "extra.zip", {{"Zip/Deflated.txt", s_contents[s_contents.size() - 2].second, 8},
                                  {"Zip/Stored.bin", s_contents.back().second, 0},
                                  {"Zip/Stored.bin.md5", Bytes(kDigest, kDigest + 16), 0}});

  ASSERT_TRUE(SFileSetBaseDir(s_inst.c_str()));
  SFileSetDataDir("Data");
  SFileSetUserDir((Root() + "user").c_str());
  SFileSetDefaultOpenFlags(3);
  SFileDisableArchiveDiskSearch();
  // The patch gets 200 against 100 for the base, so its text and its deletion marker win.
  for (auto [path, priority] :
       {std::pair<const char*, int32_t>{"Archives/base.vek", 100}, {"Archives/patch.vek", 200}, {"extra.zip", 0}}) {
    SArchive* archive = nullptr;
    ASSERT_TRUE(SArchiveOpen((s_inst + path).c_str(), priority, 0, &archive)) << path;
    s_archives.push_back(archive);
  }
}

void Installation::TearDown() {
  for (SArchive* archive : s_archives) SArchiveClose(archive);
  s_archives.clear();
  SFileShutdown();
}

Bytes SFileTest::Expected(const std::string& name) {
  std::string key = !GetParam() && name == "Interface\\Foo.txt" ? name + "@nomap" : name;
  for (auto& [n, data] : s_contents)
    if (!strcasecmp(n.c_str(), key.c_str())) return data;
  ADD_FAILURE() << "no contents for " << name;
  return {};
}

Bytes SFileTest::ReadAll(SFileObject* file, uint32_t chunk) {
  Bytes data;
  std::vector<uint8_t> buffer(chunk);
  uint32_t got = 0;
  // At the end a read either fails or delivers 0 bytes, depending on the kind; both stop the loop.
  // A read that fails on damage stops it too, and the comparison with the expected bytes then
  // shows the gap.
  while (SFileReadFile(file, buffer.data(), chunk, &got, nullptr) && got)
    data.insert(data.end(), buffer.begin(), buffer.begin() + got);
  return data;
}

TEST_P(SFileTest, EveryNameReadsBackByteIdentical) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Bytes expected = Expected(c.name);
    SFileObject* file = nullptr;
    ASSERT_EQ(SFileOpenFile(c.name, &file), GetParam() ? c.openResult : c.openResultNoMap);
    uint32_t high = 0xFFFFFFFFu;
    EXPECT_EQ(SFileGetFileSize(file, &high), expected.size());
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(ReadAll(file, 0x10000), expected);
    EXPECT_EQ(SFileSetFilePointer(file, 0, nullptr, 0), 0u);
    // A small odd chunk leaves a short last read: 70000 bytes take 90 full reads and one of 70.
    EXPECT_EQ(ReadAll(file, 777), expected);
    // Seeking 10 back from the end needs that many bytes: the empty file and "loose foo", 9 bytes
    // long, are left out.
    if (expected.size() > 10) {
      EXPECT_EQ(SFileSetFilePointer(file, -10, nullptr, 2), expected.size() - 10);
      EXPECT_EQ(ReadAll(file, 4), Bytes(expected.end() - 10, expected.end()));
    }
    EXPECT_TRUE(SFileCloseFile(file));

    void* buffer = nullptr;
    uint32_t size = 0;
    // Asks for 3 bytes behind the data; they must be zero and must not count in size.
    ASSERT_TRUE(SFileLoadFile(c.name, &buffer, &size, 3, nullptr));
    ASSERT_EQ(size, expected.size());
    EXPECT_EQ(Bytes(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size), expected);
    EXPECT_EQ(memcmp(static_cast<uint8_t*>(buffer) + size, "\0\0\0", 3), 0);
    SFileUnloadFile(buffer);
    EXPECT_TRUE(SFileFileExists(c.name));
  }
}

TEST_P(SFileTest, EveryNameReadsBackThroughTheReadThread) {
  // Holds what a queued read writes to, so it must stay in place until the read is waited for.
  struct Pending {
    SFileObject* file = nullptr;
    SFILEOVERLAPPED read = {};
    SFILEOVERLAPPED load = {};
    Bytes buffer;
    void* loaded = nullptr;
    uint32_t loadedSize = 0;
  };
  // Sized once here and never grown, since the queued reads keep pointers into the elements.
  std::vector<Pending> pending(sizeof(kCases) / sizeof(kCases[0]));
  // Everything is queued before anything is waited for.
  for (size_t i = 0; i < pending.size(); ++i) {
    Pending& p = pending[i];
    Bytes expected = Expected(kCases[i].name);
    ASSERT_TRUE(SFileOpenFile(kCases[i].name, &p.file)) << kCases[i].name;
    // One guard byte behind the data shows a read that writes too far.
    p.buffer.assign(expected.size() + 1, 0xEE);
    SFileCreateOverlapped(&p.read);
    SFileCreateOverlapped(&p.load);
    EXPECT_TRUE(SFileReadFile(p.file, p.buffer.data(), uint32_t(expected.size()), nullptr, &p.read));
    // Opens the name a second time, so one name has two handles with reads queued. The load sees
    // to closing its own handle.
    EXPECT_TRUE(SFileLoadFile(kCases[i].name, &p.loaded, &p.loadedSize, 2, &p.load));
  }
  for (size_t i = 0; i < pending.size(); ++i) {
    Pending& p = pending[i];
    SCOPED_TRACE(kCases[i].name);
    Bytes expected = Expected(kCases[i].name);
    SFileWaitOverlapped(&p.read);
    SFileWaitOverlapped(&p.load);
    EXPECT_TRUE(SFileIsOverlappedComplete(&p.read));
    EXPECT_EQ(Bytes(p.buffer.begin(), p.buffer.end() - 1), expected);
    EXPECT_EQ(p.buffer.back(), 0xEE);
    // The read did not move the read position.
    EXPECT_EQ(SFileSetFilePointer(p.file, 0, nullptr, 1), 0u);
    ASSERT_EQ(p.loadedSize, expected.size());
    EXPECT_EQ(Bytes(static_cast<uint8_t*>(p.loaded), static_cast<uint8_t*>(p.loaded) + p.loadedSize), expected);
    SFileUnloadFile(p.loaded);
    SFileDestroyOverlapped(&p.read);
    SFileDestroyOverlapped(&p.load);
    EXPECT_TRUE(SFileCloseFile(p.file));
  }
}

// One name each for an archived, a loose, a compressed and a zip file, since ReadAt treats these
// kinds differently.
TEST_P(SFileTest, ReadThreadReadsAtTheRecordsOffset) {
  for (const char* name : {"Art\\Sectors.bin", "MIXEDCASE\\readme.txt", "Comp\\Packed.dat", "Zip\\Deflated.txt"}) {
    SCOPED_TRACE(name);
    Bytes expected = Expected(name);
    SFileObject* file = nullptr;
    ASSERT_TRUE(SFileOpenFile(name, &file));
    uint32_t at = uint32_t(expected.size() / 3);
    // The position is set away from the offset: with 70000 bytes at is 23333 and the position
    // 11666, so a read at the wrong place or a position left moved shows.
    ASSERT_EQ(SFileSetFilePointer(file, int32_t(at / 2), nullptr, 0), at / 2);
    SFILEOVERLAPPED overlapped = {};
    SFileCreateOverlapped(&overlapped);
    overlapped.m_offset = at;
    Bytes buffer(100);
    EXPECT_TRUE(SFileReadFile(file, buffer.data(), 100, nullptr, &overlapped));
    SFileWaitOverlapped(&overlapped);
    EXPECT_EQ(buffer, Bytes(expected.begin() + at, expected.begin() + at + 100));
    EXPECT_EQ(SFileSetFilePointer(file, 0, nullptr, 1), at / 2);
    // Offset 0 reads at the position for every kind but the plain disk file.
    SFileResetOverlapped(&overlapped);
    EXPECT_FALSE(SFileIsOverlappedComplete(&overlapped));
    overlapped.m_offset = 0;
    EXPECT_TRUE(SFileReadFile(file, buffer.data(), 100, nullptr, &overlapped));
    SFileWaitOverlapped(&overlapped);
    // Shows the difference in offset 0: the 1234-byte disk file is read from 0, though its
    // position is 205.
    size_t from = std::string(name) == "MIXEDCASE\\readme.txt" ? 0 : at / 2;
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 20), Bytes(expected.begin() + from, expected.begin() + from + 20));
    SFileDestroyOverlapped(&overlapped);
    SFileCloseFile(file);
  }
}

INSTANTIATE_TEST_SUITE_P(FileMap, SFileTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Map" : "Disk"; });

TEST_P(SFileTest, DeletedNameIsNotFound) {
  SFileObject* file = reinterpret_cast<SFileObject*>(1);
  EXPECT_EQ(SFileOpenFile("Sounds\\Gone.wav", &file), 0);
  EXPECT_EQ(file, nullptr);
  EXPECT_FALSE(SFileFileExists("Sounds\\Gone.wav"));
  EXPECT_TRUE(SArchiveHasDeletionMarker(s_archives[1], "Sounds\\Gone.wav"));
  EXPECT_FALSE(SArchiveHasDeletionMarker(s_archives[0], "Sounds\\Gone.wav"));
  // The base archive by itself still holds it.
  void* buffer = nullptr;
  uint32_t size = 0;
  // With an archive given the open goes straight to it, past the search that meets the patch's
  // marker.
  ASSERT_TRUE(SFileLoadFileEx(s_archives[0], "Sounds\\Gone.wav", &buffer, &size, 0, 0, nullptr));
  EXPECT_EQ(Bytes(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size), Text("deleted by the patch"));
  SFileUnloadFile(buffer);
  EXPECT_FALSE(SFileOpenFile("No\\Such.file", &file));
}

TEST_P(SFileTest, VariantLookupPicksTheSlot) {
  // Sets the variant before each load; the name is the same and only the variant picks the
  // contents. Going from 7 back to 0 shows that the choice is not kept.
  for (auto [variant, text] : {std::pair<uint16_t, const char*>{7, "variant seven"}, {0, "neutral"}}) {
    SFileSetVariant(variant);
    void* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(SFileLoadFile("Tex\\Var.blp", &buffer, &size, 0, nullptr));
    EXPECT_EQ(std::string(static_cast<char*>(buffer), size), text);
    SFileUnloadFile(buffer);
  }
}

TEST_P(SFileTest, NamesAndDigests) {
  // The compressed file has its digest without the flag, the zip entry only with it.
  // "Art\Plain.bin" has none to give, and a loose disk file is refused one even when asked.
  struct {
    const char* name;
    uint32_t flags;
    const char* fileName;  // empty: the disk path
    bool hasMd5;
  } cases[] = {
      {"Comp\\Packed.dat", 0, "Comp\\Packed.dat", true},
      {"zip\\stored.BIN", SFILE_OPENFLAG_MD5, "zip\\stored.BIN", true},
      {"zip\\stored.BIN", 0, "zip\\stored.BIN", false},
      {"Zip\\Deflated.txt", SFILE_OPENFLAG_MD5, "Zip\\Deflated.txt", false},
      {"Art\\Plain.bin", SFILE_OPENFLAG_MD5, "Art\\Plain.bin", false},
      {"TopLevel.txt", SFILE_OPENFLAG_MD5, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SFileObject* file = nullptr;
    ASSERT_TRUE(SFileOpenFileEx(nullptr, c.name, c.flags | 1, &file));
    char name[260];
    SFileGetFileName(file, name, sizeof(name));
    // The loose file reports its full disk path, which is known only at run time; the others
    // report the name as it was asked for.
    EXPECT_STREQ(name, *c.fileName ? c.fileName : (s_inst + "TopLevel.txt").c_str());
    uint8_t md5[16] = {};
    EXPECT_EQ(SFileGetFileMD5(file, md5) != 0, c.hasMd5);
    if (c.hasMd5) {
      EXPECT_EQ(memcmp(md5, kDigest, 16), 0);
    }
    SFileCloseFile(file);
  }
}

TEST_P(SFileTest, ReadsAtTheEndAndOfNothing) {
  SFileObject* file = nullptr;
  ASSERT_EQ(SFileOpenFile("TopLevel.txt", &file), 2);
  uint8_t buffer[64];
  uint32_t got = 99;
  SFileSetFilePointer(file, 0, nullptr, 2);
  EXPECT_EQ(SFileReadFile(file, buffer, sizeof(buffer), &got, nullptr), 0);
  EXPECT_EQ(got, 0u);
  // A read of nothing signals at once and queues nothing.
  SFILEOVERLAPPED overlapped = {};
  SFileCreateOverlapped(&overlapped);
  // The file can be closed right after, since a read of 0 bytes leaves nothing pending.
  EXPECT_TRUE(SFileReadFile(file, buffer, 0, &got, &overlapped));
  EXPECT_TRUE(SFileIsOverlappedComplete(&overlapped));
  EXPECT_TRUE(SFileCloseFile(file));
  // An empty file loads asynchronously too.
  void* loaded = nullptr;
  SFileResetOverlapped(&overlapped);
  // 0 bytes of data and 1 extra give a one-byte buffer holding 0. The load signals the event and
  // closes the file itself, and size may be null.
  ASSERT_TRUE(SFileLoadFile("Art\\Empty.bin", &loaded, nullptr, 1, &overlapped));
  SFileWaitOverlapped(&overlapped);
  EXPECT_EQ(*static_cast<uint8_t*>(loaded), 0);
  SFileUnloadFile(loaded);
  SFileDestroyOverlapped(&overlapped);
}

// The same name with a backslash opens "loose foo" while the map is on; with a slash the archived
// text is expected in both modes.
TEST_P(SFileTest, NameWithSlashFindsTheArchiveNotTheLooseFile) {
  void* buffer = nullptr;
  uint32_t size = 0;
  ASSERT_TRUE(SFileLoadFile("Interface/Foo.txt", &buffer, &size, 0, nullptr));
  EXPECT_EQ(std::string(static_cast<char*>(buffer), size), "archived foo");
  SFileUnloadFile(buffer);
}

TEST(SFileMapTest, InvalidationFindsFilesWrittenLater) {
  std::string inst = Root() + "inst/";
  ASSERT_TRUE(SFileSetBaseDir(inst.c_str()));
  SFileSetDataDir("Data\\");
  EXPECT_TRUE(SFileFileExists("TopLevel.txt"));  // builds the map
  WriteFile(inst + "Data/Later.txt", Text("written later"));
  // The map is a picture of the disk from when it was built, so the new file stays unknown until
  // it is invalidated.
  EXPECT_FALSE(SFileFileExists("Later.txt"));
  SFileInvalidateFileMap();
  EXPECT_TRUE(SFileFileExists("Later.txt"));
  SFileEnableFileMap(0);
  EXPECT_TRUE(SFileFileExists("later.TXT"));
  SFileEnableFileMap(1);
}

// Four threads open and close the same file 200 times each while this thread drops the map 50
// times; an open must succeed at whatever moment the map goes.
TEST(SFileMapTest, ConcurrentOpensWhileTheMapIsInvalidated) {
  std::string inst = Root() + "inst/";
  ASSERT_TRUE(SFileSetBaseDir(inst.c_str()));
  SFileSetDataDir("Data\\");
  static volatile bool s_failed = false;
  SThread threads[4];
  for (SThread& thread : threads) {
    ASSERT_TRUE(SThread::Create(
        [](void*) -> uint32_t {
          for (int i = 0; i < 200; ++i) {
            SFileObject* file = nullptr;
            if (SFileOpenFile("MixedCase\\ReadMe.txt", &file)) {
              SFileCloseFile(file);
            } else {
              s_failed = true;
            }
          }
          return 0;
        },
        nullptr, &thread, nullptr));
  }
  for (int i = 0; i < 50; ++i) SFileInvalidateFileMap();
  for (SThread& thread : threads) EXPECT_EQ(thread.Wait(60000), SYNC_WAIT_OBJECT_0);
  EXPECT_FALSE(s_failed);
}

// Damaged archive data fails the read; the program goes on.
TEST(SFileDamageTest, CrcMismatchAndDamagedSectorFailTheRead) {
  std::string inst = Root() + "inst/";
  ASSERT_TRUE(SFileSetBaseDir(inst.c_str()));
  Bytes plain = Pattern(20000, 11);
  Bytes text = Pattern(20000, 12, true);
  // The first file is written without compression, so the CRC has to reveal the damage; the second
  // is compressed and fails while its sector is unpacked.
  struct {
    const char* name;
    VekWriterFile file;
  } cases[] = {{"Bad\\Crc.bin", VekFile("Bad\\Crc.bin", plain)},
               {"Bad\\Sector.bin", VekFile("Bad\\Sector.bin", text, VEK_FLAG_COMPRESS, SCOMP_ZLIB)}};
  uint32_t on = 1;
  // Switched on before the archives are opened and off again at the end, so the other tests run
  // without it.
  ASSERT_TRUE(SOptionSetValue(9, &on, sizeof(on)));
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = WriteVek(Root() + "damaged.vek", {c.file});
    // The file's data starts right behind the header; damage its middle.
    FILE* f = fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    fseek(f, VEK_HEADER_SIZE + 3000, SEEK_SET);
    uint8_t bytes[64];
    ASSERT_EQ(fread(bytes, 1, sizeof(bytes), f), sizeof(bytes));
    for (uint8_t& b : bytes) b ^= 0x5A;
    // Goes back to overwrite the same bytes; stdio also requires a seek between reading and
    // writing on one stream.
    fseek(f, VEK_HEADER_SIZE + 3000, SEEK_SET);
    fwrite(bytes, 1, sizeof(bytes), f);
    fclose(f);
    SArchive* archive = nullptr;
    ASSERT_TRUE(SArchiveOpen(path.c_str(), 500, 0, &archive));
    SFileObject* file = nullptr;
    // Opening still works; the damage shows only when the data is read.
    ASSERT_EQ(SFileOpenFile(c.name, &file), 1);
    Bytes buffer(c.file.data.size());
    uint32_t got = 0;
    EXPECT_EQ(SFileReadFile(file, buffer.data(), uint32_t(buffer.size()), &got, nullptr), 0);
    SFileCloseFile(file);
    // A marker value: a failed load must leave the caller's pointer as it was.
    void* loaded = reinterpret_cast<void*>(1);
    EXPECT_FALSE(SFileLoadFile(c.name, &loaded, nullptr, 0, nullptr));
    EXPECT_EQ(loaded, reinterpret_cast<void*>(1));
    SArchiveClose(archive);
  }
  uint32_t off = 0;
  SOptionSetValue(9, &off, sizeof(off));
}

// Resident memory of the process, in bytes.
uint64_t ResidentBytes() {
  FILE* f = fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long long size = 0, resident = 0;
  int fields = fscanf(f, "%llu %llu", &size, &resident);
  fclose(f);
  return fields == 2 ? resident * uint64_t(sysconf(_SC_PAGESIZE)) : 0;
}

// A block table that claims 3.5 GB for small interface files: the archive opens, the
// files fail to open, to load whole and to load through the read thread, each time
// with a message naming the file and the archive, and nothing is allocated for them.
TEST(SFileDamageTest, ClaimedSizeBeyondTheStoredDataFailsEveryRead) {
  std::string inst = Root() + "inst/";
  ASSERT_TRUE(SFileSetBaseDir(inst.c_str()));
  Bytes text = Pattern(60000, 13, true);
  // The first three get the false size, each stored in a different way; the fourth stays intact as
  // a control.
  std::vector<VekWriterFile> files = {VekFile("Claim\\Sectored.xml", text, VEK_FLAG_COMPRESS, SCOMP_ZLIB),
                                      VekFile("Claim\\Unit.xml", text, VEK_FLAG_COMPRESS | VEK_FLAG_SINGLE_UNIT),
                                      VekFile("Claim\\Plain.xml", text), VekFile("Claim\\Good.xml", text)};
  VekWriterLayout layout;
  std::string path = WriteVek(Root() + "claims.vek", files, VekWriterOptions(), &layout);
  FILE* f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  Bytes image(1u << 20);
  image.resize(fread(image.data(), 1, image.size(), f));
  fclose(f);
  uint8_t* table = image.data() + layout.blockTableOffset;
  // The table is stored enciphered, so it is deciphered, changed and enciphered again. The length
  // counts 32-bit words, four to each 16-byte entry.
  VekDecipher(table, layout.blockEntries * 4, VekBlockTableKey());
  const uint32_t claim = 0xE0000000u;
  // Overwrites the four bytes at offset 8 of an entry, its size. blockOfFile gives the entry of
  // each file, so the table need not follow the order of files.
  for (uint32_t i = 0; i < 3; ++i) memcpy(table + 16 * layout.blockOfFile[i] + 8, &claim, 4);
  VekEncipher(table, layout.blockEntries * 4, VekBlockTableKey());
  WriteFile(path, image);

  SArchive* archive = nullptr;
  ASSERT_TRUE(SArchiveOpen(path.c_str(), 600, 0, &archive));
  // Taken after the archive is open, so its own tables do not count as growth.
  const uint64_t before = ResidentBytes();
  for (uint32_t i = 0; i < 3; ++i) {
    const char* name = files[i].name.c_str();
    SCOPED_TRACE(name);
    testing::internal::CaptureStderr();
    SFileObject* file = nullptr;
    EXPECT_EQ(SFileOpenFile(name, &file), 0);
    void* loaded = reinterpret_cast<void*>(1);
    EXPECT_FALSE(SFileLoadFile(name, &loaded, nullptr, 0, nullptr));
    EXPECT_EQ(loaded, reinterpret_cast<void*>(1));
    SFILEOVERLAPPED overlapped = {};
    SFileCreateOverlapped(&overlapped);
    // Fails while opening, before anything is queued, so the record can be destroyed without a
    // wait.
    EXPECT_FALSE(SFileLoadFile(name, &loaded, nullptr, 0, &overlapped));
    SFileDestroyOverlapped(&overlapped);
    EXPECT_FALSE(SFileLoadFileEx(archive, name, &loaded, nullptr, 0, 0, nullptr));
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find(std::string("\"") + name + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
  }
  // Allows 4 MiB of growth for ordinary use; one buffer of the claimed size, once touched, would
  // go far past it.
  EXPECT_LT(ResidentBytes(), before + (4u << 20));
  void* good = nullptr;
  uint32_t size = 0;
  ASSERT_TRUE(SFileLoadFile("Claim\\Good.xml", &good, &size, 0, nullptr));
  EXPECT_EQ(Bytes(static_cast<uint8_t*>(good), static_cast<uint8_t*>(good) + size), text);
  SFileUnloadFile(good);
  SArchiveClose(archive);
}

TEST(SFileArchiveTest, ListingFollowsTheListfile) {
  std::string line300(300, 'x');
  std::string listfile = "First.txt\r\nSecond.md5\n\n\rThird\\File.bin\n" + line300 + "\r\nLast.txt";
  VekWriterOptions options;
  options.listfile = false;
  std::string path = WriteVek(Root() + "listed.vek", {VekFile("(listfile)", Text(listfile))}, options);
  SArchive* archive = nullptr;
  ASSERT_TRUE(SArchiveOpen(path.c_str(), 0, 0, &archive));
  std::vector<std::string> names;
  auto collect = [](const char* name, void* parameter) -> int32_t {
    static_cast<std::vector<std::string>*>(parameter)->push_back(name);
    return 1;
  };
  EXPECT_TRUE(SArchiveEnumFiles(archive, collect, &names));
  // Left out are the digest name, the empty lines and "Last.txt", which no line end follows; the
  // long name is cut to 259 characters.
  EXPECT_EQ(names, (std::vector<std::string>{"First.txt", "Third\\File.bin", std::string(259, 'x')}));
  names.clear();
  // Returning 0 asks for the listing to stop, so one name arrives and the call still succeeds.
  auto first = [](const char* name, void* parameter) -> int32_t {
    static_cast<std::vector<std::string>*>(parameter)->push_back(name);
    return 0;
  };
  EXPECT_TRUE(SArchiveEnumFiles(archive, first, &names));
  EXPECT_EQ(names.size(), 1u);
  SArchiveClose(archive);

  SArchive* zip = nullptr;
  EXPECT_FALSE(SArchiveOpen((Root() + "missing.zip").c_str(), 0, 0, &zip));
  EXPECT_EQ(zip, nullptr);
}

// GoogleTest runs suites whose names end in DeathTest before the others, and each EXPECT_DEATH
// statement in a child process, so the test itself goes on after a fatal check.
TEST(SFileHandleDeathTest, ClosedHandlesAreFatal) {
  std::string inst = Root() + "inst/";
  ASSERT_TRUE(SFileSetBaseDir(inst.c_str()));
  SFileObject* file = nullptr;
  ASSERT_TRUE(SFileOpenFile("TopLevel.txt", &file));
  SFileCloseFile(file);
  uint32_t high = 0;
  // The pointer now refers to a freed object; the check asks the table by address and stops the
  // process before the object is used.
  EXPECT_DEATH(SFileGetFileSize(file, &high), "file is open");
  EXPECT_DEATH(SFileCloseFile(file), "file is open");
  EXPECT_DEATH(SFileCloseFile(nullptr), "file");
}

}  // namespace
