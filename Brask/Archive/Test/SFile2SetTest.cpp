// The archive set: priorities, deletion markers, variants, probing, enabling,
// prefixed and nested archives, loose files on disk.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "SFile2TestUtil.h"

namespace {

class ArchiveSet : public ArchiveTest {
protected:
  static std::string Text(HSARCHIVE archive, const char* name) {
    std::vector<uint8_t> data;
    if (!Load(archive, name, &data)) return "<none>";
    return std::string(data.begin(), data.end());
  }
};

TEST_F(ArchiveSet, HigherPriorityWinsAndEqualPriorityLaterOpened) {
  Open(Write("low.VEK", {File("f", Bytes("low")), File("only", Bytes("o"))}), 1);
  Open(Write("high.VEK", {File("f", Bytes("high"))}), 5);
  EXPECT_EQ(Text(nullptr, "f"), "high");
  Open(Write("high2.VEK", {File("f", Bytes("high2"))}), 5);
  EXPECT_EQ(Text(nullptr, "f"), "high2");
  EXPECT_EQ(Text(nullptr, "ONLY"), "o");
  EXPECT_EQ(Text(nullptr, "missing"), "<none>");
}

TEST_F(ArchiveSet, DeletionMarkerHidesLowerArchives) {
  HSARCHIVE base = Open(Write("base.VEK", {File("gone", Bytes("old")), File("kept", Bytes("k"))}), 0);
  VekWriterFile marker = File("gone", {}, VEK_FLAG_DELETE_MARKER);
  HSARCHIVE patch = Open(Write("patch.VEK", {marker}), 10);
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(SFileArcLocateFile(nullptr, "gone", 0, nullptr), SFILE_STATE_NOT_FOUND);
  EXPECT_TRUE(SFileArcIsFileDeleted(nullptr, "gone"));
  EXPECT_FALSE(SFileArcIsFileDeleted(nullptr, "kept"));
  EXPECT_EQ(Text(nullptr, "gone"), "<none>");
  EXPECT_EQ(Text(base, "gone"), "old");  // asked of the base alone
  HSARCHIVE holder = nullptr;
  EXPECT_EQ(SFileArcLocateFile(nullptr, "kept", 0, &holder), SFILE_STATE_ARCHIVE);
  EXPECT_EQ(holder, base);
}

// Which archive's file a search of the whole set finds, as archives open, close and are
// disabled: each step against the archives asked one by one in priority order (later
// opened first among equals), and the end state against the expected texts.
struct SLOTSPEC {
  const char* name;
  const char* text;  // null: a deletion marker
  uint32_t flags = VEK_FLAG_EXISTS;
  uint16_t variant = 0;
};
struct ARCHIVESPEC {
  int32_t priority;
  std::vector<SLOTSPEC> files;
  const char* prefix = nullptr;  // a prefixed view of the archive opened before it
  uint32_t hashEntries = 0;      // 0: the writer's choice
};
struct WINNERCASE {
  const char* what;
  std::vector<ARCHIVESPEC> archives;  // opened in this order
  std::vector<size_t> closed;         // then closed, in this order
  std::vector<size_t> disabled;       // then disabled
  uint16_t variant;
  std::vector<std::pair<const char*, const char*>> expect;  // text, "<none>" or "<deleted>"
};

void PrintTo(const WINNERCASE& c, std::ostream* os) { *os << c.what; }

class ArchiveSetWinner : public ArchiveSet, public testing::WithParamInterface<WINNERCASE> {
protected:
  struct OPENED {
    HSARCHIVE handle;
    int32_t priority;
    size_t order;
    bool disabled;
    const ARCHIVESPEC* spec;
  };

  static std::string Found(HSARCHIVE archive, const char* name) {
    if (SFileArcIsFileDeleted(archive, name)) return "<deleted>";
    return Text(archive, name);
  }

  static std::string OneByOne(std::vector<OPENED> open, const char* name) {
    std::stable_sort(open.begin(), open.end(), [](const OPENED& a, const OPENED& b) {
      return a.priority != b.priority ? a.priority > b.priority : a.order > b.order;
    });
    for (const OPENED& a : open) {
      if (a.disabled) continue;
      if (SFileArcLocateFile(a.handle, name, 0, nullptr) == SFILE_STATE_ARCHIVE) return Text(a.handle, name);
      if (SFileArcIsFileDeleted(a.handle, name)) return "<deleted>";
      // A slot whose block does not exist ends the search too (the layer reports it
      // like a missing name).
      for (const SLOTSPEC& f : a.spec->files)
        if (!strcmp(f.name, name) && f.text && !(f.flags & VEK_FLAG_EXISTS)) return "<none>";
    }
    return "<none>";
  }

  void ExpectAsOneByOne(const std::vector<OPENED>& open, const char* step) {
    for (const auto& e : GetParam().expect)
      EXPECT_EQ(Found(nullptr, e.first), OneByOne(open, e.first)) << step << " " << e.first;
  }
};

TEST_P(ArchiveSetWinner, SameWinnerAsOneByOne) {
  const WINNERCASE& c = GetParam();
  SFileSetVariant(c.variant);
  std::vector<OPENED> open;
  std::vector<HSARCHIVE> handles;  // by the case's index
  for (size_t i = 0; i < c.archives.size(); ++i) {
    const ARCHIVESPEC& spec = c.archives[i];
    HSARCHIVE handle = nullptr;
    if (spec.prefix) {
      ASSERT_TRUE(SFileOpenArchiveWithPrefix(open.back().handle, spec.prefix, spec.priority, 0, &handle));
      m_archives.push_back(handle);
    } else {
      std::vector<VekWriterFile> files;
      for (const SLOTSPEC& f : spec.files) {
        files.push_back(File(f.name, f.text ? Bytes(f.text) : std::vector<uint8_t>(),
                             f.text ? 0u : uint32_t(VEK_FLAG_DELETE_MARKER)));
        files.back().flags = f.text ? f.flags : files.back().flags;
        files.back().variant = f.variant;
      }
      VekWriterOptions options;
      if (spec.hashEntries) {
        options.hashEntries = spec.hashEntries;
        options.listfile = false;
        options.attributeFlags = 0;
      }
      handle = Open(Write("win" + std::to_string(i) + ".VEK", files, options), spec.priority);
      ASSERT_NE(handle, nullptr);
    }
    handles.push_back(handle);
    open.push_back({handle, spec.priority, i, false, &spec});
    ExpectAsOneByOne(open, "opened");
  }
  for (size_t closed : c.closed) {
    HSARCHIVE handle = handles[closed];
    EXPECT_TRUE(SFileCloseArchive(handle));
    m_archives.erase(std::find(m_archives.begin(), m_archives.end(), handle));
    open.erase(std::find_if(open.begin(), open.end(), [&](const OPENED& a) { return a.handle == handle; }));
    ExpectAsOneByOne(open, "closed");
  }
  for (size_t disabled : c.disabled) {
    SFileEnableArchive(handles[disabled], 0);
    for (OPENED& a : open) a.disabled |= a.handle == handles[disabled];
    ExpectAsOneByOne(open, "disabled");
  }
  for (const auto& e : c.expect) EXPECT_EQ(Found(nullptr, e.first), e.second) << e.first;
  SFileSetVariant(0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveSetWinner,
    testing::Values(
        WINNERCASE{"priority",
                   {{1, {{"f", "low"}, {"only", "o"}}}, {5, {{"F", "high"}}}},
                   {},
                   {},
                   0,
                   {{"f", "high"}, {"ONLY", "o"}, {"missing", "<none>"}}},
        WINNERCASE{"equal priority: the later opened",
                   {{5, {{"f", "a"}}}, {5, {{"f", "b"}}}, {4, {{"f", "c"}}}},
                   {},
                   {},
                   0,
                   {{"f", "b"}}},
        WINNERCASE{"patch marker hides the base",
                   {{0, {{"gone", "old"}, {"kept", "k"}}}, {10, {{"gone", nullptr}, {"new", "n"}}}},
                   {},
                   {},
                   0,
                   {{"gone", "<deleted>"}, {"kept", "k"}, {"new", "n"}}},
        WINNERCASE{"marker below a file", {{10, {{"f", "top"}}}, {0, {{"f", nullptr}}}}, {}, {}, 0, {{"f", "top"}}},
        WINNERCASE{"patch closed again",
                   {{0, {{"f", "base"}}}, {10, {{"f", "patch"}, {"g", nullptr}}}, {10, {{"f", "patch2"}}}},
                   {2, 1},
                   {},
                   0,
                   {{"f", "base"}, {"g", "<none>"}}},
        WINNERCASE{"base closed under a patch",
                   {{0, {{"f", "base"}, {"b", "b"}}}, {10, {{"f", "patch"}}}},
                   {0},
                   {},
                   0,
                   {{"f", "patch"}, {"b", "<none>"}}},
        WINNERCASE{"patch disabled",
                   {{0, {{"f", "base"}}}, {10, {{"f", "patch"}, {"g", nullptr}}}},
                   {},
                   {1},
                   0,
                   {{"f", "base"}, {"g", "<none>"}}},
        WINNERCASE{"variant only in the patch",
                   {{10, {{"v", "v3", VEK_FLAG_EXISTS, 3}}}, {0, {{"v", "neutral"}}}},
                   {},
                   {},
                   0,
                   {{"v", "neutral"}}},
        WINNERCASE{"variant wanted",
                   {{10, {{"v", "v3", VEK_FLAG_EXISTS, 3}}}, {0, {{"v", "neutral"}}}},
                   {},
                   {},
                   3,
                   {{"v", "v3"}}},
        WINNERCASE{"variants side by side in the patch",
                   {{10, {{"v", "v3", VEK_FLAG_EXISTS, 3}, {"v", "p0"}}}, {0, {{"v", "neutral"}, {"w", "w"}}}},
                   {},
                   {},
                   3,
                   {{"v", "v3"}, {"w", "w"}}},
        WINNERCASE{
            "a patch table without an empty slot",
            {{10,
              {{"n0", "0"}, {"n1", "1"}, {"n2", "2"}, {"n3", "3"}, {"n4", "4"}, {"n5", "5"}, {"n6", "6"}, {"n7", "7"}},
              nullptr,
              8},
             {0, {{"n7", "base"}, {"absent", "a"}}}},
            {},
            {},
            0,
            {{"n0", "0"}, {"n7", "7"}, {"absent", "a"}}},
        WINNERCASE{"a patch slot without its block ends the search",
                   {{10, {{"f", "x", 0}}}, {0, {{"f", "base"}, {"g", "g"}}}},
                   {},
                   {},
                   0,
                   {{"f", "<none>"}, {"g", "g"}}},
        WINNERCASE{"prefixed view",
                   {{0, {{"Sub\\a", "sub a"}, {"a", "plain"}}}, {3, {}, "Sub"}},
                   {},
                   {},
                   0,
                   {{"a", "sub a"}, {"Sub\\a", "sub a"}}}),
    [](const testing::TestParamInfo<WINNERCASE>& info) { return "Case" + std::to_string(info.index); });

// The same names asked again and again while the set changes under them, in every
// spelling the tables treat alike: each answer follows the change.
TEST_F(ArchiveSet, NamesAskedAgainFollowTheSet) {
  const char* const spellings[] = {"Dir\\Name.txt", "dir/name.TXT", "DIR\\NAME.TXT", "dIr/NaMe.txt"};
  auto expectAll = [&](const char* text, const char* step) {
    for (const char* n : spellings) EXPECT_EQ(Text(nullptr, n), text) << step << " " << n;
  };
  HSARCHIVE low = Open(Write("again_low.VEK", {File("Dir\\Name.txt", Bytes("low")), File("v", Bytes("neutral"))}), 1);
  ASSERT_NE(low, nullptr);
  expectAll("low", "low only");
  EXPECT_EQ(Text(nullptr, "Dir\\Other"), "<none>");
  EXPECT_EQ(Text(nullptr, "Dir\\Name.tx"), "<none>");
  EXPECT_EQ(Text(nullptr, "Dir\\Name.txt2"), "<none>");

  std::vector<VekWriterFile> files = {File("DIR/NAME.txt", Bytes("high")), File("dir\\other", Bytes("other")),
                                      File("v", Bytes("v4"))};
  files.back().variant = 4;
  HSARCHIVE high = Open(Write("again_high.VEK", files), 5);
  ASSERT_NE(high, nullptr);
  expectAll("high", "higher opened");
  EXPECT_EQ(Text(nullptr, "DIR/OTHER"), "other");  // asked before as a miss
  EXPECT_EQ(Text(nullptr, "v"), "neutral");
  SFileSetVariant(4);
  EXPECT_EQ(Text(nullptr, "v"), "v4");
  SFileSetVariant(0);
  EXPECT_EQ(Text(nullptr, "v"), "neutral");

  SFileEnableArchive(high, 0);
  expectAll("low", "higher disabled");
  EXPECT_EQ(Text(nullptr, "Dir\\Other"), "<none>");
  SFileEnableArchive(high, 1);
  expectAll("high", "higher enabled");

  VekWriterFile marker = File("dir/name.txt", {}, VEK_FLAG_DELETE_MARKER);
  HSARCHIVE patch = Open(Write("again_patch.VEK", {marker}), 9);
  ASSERT_NE(patch, nullptr);
  expectAll("<none>", "deleted by a patch");
  EXPECT_TRUE(SFileArcIsFileDeleted(nullptr, "DIR/NAME.TXT"));
  EXPECT_TRUE(SFileCloseArchive(patch));
  m_archives.erase(std::find(m_archives.begin(), m_archives.end(), patch));
  expectAll("high", "patch closed");

  EXPECT_TRUE(SFileCloseArchive(high));
  m_archives.erase(std::find(m_archives.begin(), m_archives.end(), high));
  expectAll("low", "higher closed");
  EXPECT_EQ(Text(nullptr, "Dir\\Other"), "<none>");
  EXPECT_TRUE(SFileCloseArchive(low));
  m_archives.erase(std::find(m_archives.begin(), m_archives.end(), low));
  expectAll("<none>", "all closed");
}

// More names asked than are kept: the answers stay right when the kept names are dropped.
TEST_F(ArchiveSet, ManyNamesAsked) {
  HSARCHIVE a = Open(Write("many.VEK", {File("keep\\a", Bytes("a")), File("keep\\b", Bytes("b"))}), 0);
  ASSERT_NE(a, nullptr);
  uint32_t found = 0;
  for (uint32_t i = 0; i < 70000; ++i) {
    std::string name = i % 1000 == 0 ? "KEEP/A" : "absent\\" + std::to_string(i);
    found += SFileArcLocateFile(nullptr, name.c_str(), 0, nullptr) == SFILE_STATE_ARCHIVE;
  }
  EXPECT_EQ(found, 70u);
  EXPECT_EQ(Text(nullptr, "keep/b"), "b");
  EXPECT_EQ(Text(nullptr, "absent\\5"), "<none>");
}

TEST_F(ArchiveSet, VariantsDeletedSlotsAndProbeEnds) {
  std::vector<VekWriterFile> files;
  files.push_back(File("v", Bytes("neutral")));
  files.push_back(File("v", Bytes("v3s1")));
  files.back().variant = 3;
  files.back().subvariant = 1;
  files.push_back(File("two", Bytes("first")));
  files.push_back(File("two", Bytes("second")));
  files.push_back(File("dead", Bytes("x")));
  files.back().deletedSlot = true;
  VekWriterOptions options;
  options.listfile = false;
  options.attributeFlags = 0;
  HSARCHIVE archive = Open(Write("variants.VEK", files, options));
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(Text(archive, "v"), "neutral");
  EXPECT_EQ(Text(archive, "two"), "first");  // an exact match ends the probe
  EXPECT_EQ(Text(archive, "dead"), "<none>");
  SFileSetVariant(3);
  SFileSetSubvariant(1);
  EXPECT_EQ(Text(archive, "v"), "v3s1");
  EXPECT_EQ(Text(archive, "two"), "second");  // of two fallbacks the later in probe order
  SFileSetSubvariant(2);
  EXPECT_EQ(Text(archive, "v"), "neutral");
  SFileSetVariant(0);
  SFileSetSubvariant(0);

  // A table with no empty slot: a missing name ends the probe at its start slot.
  std::vector<VekWriterFile> full;
  for (int i = 0; i < 16; ++i) full.push_back(File("n" + std::to_string(i), Bytes(std::to_string(i))));
  options.hashEntries = 16;
  HSARCHIVE packed = Open(Write("full.VEK", full, options));
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(Text(packed, "n15"), "15");
  EXPECT_EQ(Text(packed, "absent"), "<none>");
}

TEST_F(ArchiveSet, EnableCountAndArchiveInfo) {
  HSARCHIVE a = Open(Write("en.VEK", {File("e", Bytes("1"))}), 7);
  ASSERT_NE(a, nullptr);
  SFileEnableArchive(a, 0);
  EXPECT_EQ(Text(nullptr, "e"), "<none>");
  SFileEnableArchive(a, 1);
  SFileEnableArchive(a, 1);
  SFileEnableArchive(a, 0);
  EXPECT_EQ(Text(nullptr, "e"), "1");
  int32_t priority = 0, removable = 1;
  EXPECT_TRUE(SFileGetArchiveInfo(a, &priority, &removable));
  EXPECT_EQ(priority, 7);
  EXPECT_EQ(removable, 0);
  char name[256];
  EXPECT_TRUE(SFileGetArchiveName(a, name, sizeof(name)));
  EXPECT_NE(strstr(name, "en.VEK"), nullptr);
  uint32_t result = 5;
  EXPECT_FALSE(SFileQueryArchive(a, &result));
  EXPECT_EQ(result, 0u);
}

TEST_F(ArchiveSet, ClosingKeepsOpenFilesReadable) {
  HSARCHIVE a = nullptr;
  ASSERT_TRUE(SFileOpenArchive(Write("close.VEK", {File("c", Pattern(7000, 4))}).c_str(), 0, 0, &a));
  HSFILE file = nullptr;
  ASSERT_EQ(SFileArcOpenFileEx(a, "c", 0, &file), 1);
  EXPECT_TRUE(SFileCloseArchive(a));
  EXPECT_FALSE(SFileCloseArchive(a));
  EXPECT_EQ(SFileArcLocateFile(nullptr, "c", 0, nullptr), 0);
  std::vector<uint8_t> data(7000);
  uint32_t got = 0;
  EXPECT_TRUE(SFileArcReadFile(file, data.data(), 7000, &got, nullptr));
  EXPECT_EQ(data, Pattern(7000, 4));
  EXPECT_TRUE(SFileArcCloseFile(file));
}

TEST_F(ArchiveSet, PrefixedAndNestedArchives) {
  HSARCHIVE parent = Open(Write("parent.VEK", {File("Sub\\a.txt", Bytes("sub a"))}), 0);
  HSARCHIVE view = nullptr;
  ASSERT_TRUE(SFileOpenArchiveWithPrefix(parent, "Sub", 3, 0, &view));
  m_archives.push_back(view);
  EXPECT_EQ(Text(view, "a.txt"), "sub a");
  EXPECT_FALSE(SFileOpenArchiveWithPrefix(reinterpret_cast<HSARCHIVE>(&view), "Sub", 3, 0, &view));

  std::vector<uint8_t> inner;
  ASSERT_TRUE(VekWriteArchive(VekWriterOptions(), {File("inner.txt", Pattern(6000, 8))}, &inner, nullptr));
  HSARCHIVE outer = Open(Write("outer.VEK", {File("pad", Pattern(100, 1)), File("in.VEK", inner),
                                             File("zin.VEK", inner, VEK_FLAG_COMPRESS)}),
                         -1);
  ASSERT_NE(outer, nullptr);
  HSARCHIVE nested = nullptr;
  ASSERT_TRUE(SFileOpenNestedArchive(outer, "in.VEK", 1, 0, &nested));
  m_archives.push_back(nested);
  std::vector<uint8_t> data;
  EXPECT_TRUE(Load(nested, "inner.txt", &data));
  EXPECT_EQ(data, Pattern(6000, 8));
  EXPECT_FALSE(SFileOpenNestedArchive(outer, "zin.VEK", 1, 0, &nested));
}

TEST_F(ArchiveSet, LooseFilesOnDisk) {
  std::string path = s_dir + "/loose.txt";
  FILE* f = fopen(path.c_str(), "wb");
  fputs("on disk", f);
  fclose(f);
  HSFILE file = nullptr;
  // No archive open, default flags: a relative name under the base path.
  SFileSetBasePath(s_dir.c_str());
  EXPECT_EQ(SFileArcOpenFile("loose.txt", &file), 2);
  char buffer[32] = {};
  uint32_t got = 0;
  EXPECT_TRUE(SFileArcReadFile(file, buffer, 7, &got, nullptr));
  EXPECT_STREQ(buffer, "on disk");
  EXPECT_EQ(SFileArcGetFileSize(file, nullptr), 7u);
  SFileArcCloseFile(file);
  EXPECT_EQ(SFileGetDiskFileCrc(path.c_str()), SFileGetDiskFileCrc(path.c_str()));
  EXPECT_NE(SFileGetDiskFileCrc(path.c_str()), 0u);

  // An archive holding the same name: with disk search the loose file wins unless
  // the archive refuses overrides.
  Open(Write("over.VEK", {File("loose.txt", Bytes("in archive"))}));
  EXPECT_EQ(Text(nullptr, "loose.txt"), "in archive");  // default flags 0 with an archive open
  SFileSetDefaultSearchFlags(SFILE_SEARCH_DISK_PATH);
  EXPECT_EQ(Text(nullptr, "loose.txt"), "on disk");
  TearDown();
  SFileSetBasePath(s_dir.c_str());
  SFileSetDefaultSearchFlags(SFILE_SEARCH_DISK_PATH);
  Open(Write("over.VEK", {File("loose.txt", Bytes("in archive"))}), 0, SFILE_OPEN_NO_OVERRIDE);
  EXPECT_EQ(Text(nullptr, "loose.txt"), "in archive");
}

}  // namespace
