// The file cache over loose files of a temporary installation, read through the
// file system; what the cache holds is read back from its dump.
#include "Base/FileCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Base/EngineInit.h"
#include "Os/OsFile.h"
#include "SFile.h"
#include "SLog.h"
#include "SMem.h"
#include "TestHome.h"

namespace {

// The installation directory carries the process id, so parallel runs do not collide. Destroying
// the cache after each test drops its entries and uncachable names, but files stay on disk until
// later runs, which is why the tests use different file names.
class FileCacheTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    s_root = testing::TempDir() + "FileCacheTest_" + std::to_string(getpid()) + "/";
    mkdir(s_root.c_str(), 0755);
    mkdir((s_root + "inst").c_str(), 0755);
    // The OS layer's roots are set once per process; the first suite to need them starts it.
    TestStartPrivateHomeUntilExit("FileCacheTest");
    SLogInitialize();
    ASSERT_TRUE(SFileSetBaseDir((s_root + "inst/").c_str()));
  }

  void TearDown() override { FileCacheDestroy(); }

  // Writes a loose file of the installation; the file system indexes the new name.
  static void Write(const std::string& name, const std::string& contents) {
    std::string path = s_root + "inst/" + name;
    // Creates each parent in turn: for "Dir/Name.txt" it tries "inst" and then "inst/Dir". An
    // mkdir on a directory that exists fails, and that result is ignored.
    for (size_t at = path.find('/', s_root.size()); at != std::string::npos; at = path.find('/', at + 1))
      mkdir(path.substr(0, at).c_str(), 0755);
    // The temporary stream closes at the end of this statement, so the contents are written out
    // before the file map is invalidated.
    std::ofstream(path, std::ios::binary) << contents;
    SFileInvalidateFileMap();
  }

  // FileCacheLoadFile's bytes; checks the size and the zero byte after them.
  static std::string Load(const char* name) {
    // The odd starting values show that a failed load resets both outputs instead of leaving them
    // alone.
    void* buffer = reinterpret_cast<void*>(1);
    uint32_t bytes = 1234;
    if (!FileCacheLoadFile(name, &buffer, &bytes)) {
      EXPECT_EQ(buffer, nullptr);
      EXPECT_EQ(bytes, 0u);
      return "<failed>";
    }
    const char* text = static_cast<const char*>(buffer);
    EXPECT_EQ(text[bytes], '\0');
    std::string result(text, bytes);
    // The buffer belongs to the caller and goes back through SMemFree. The cache keeps its own
    // bytes, so a later load of the same name still works.
    SMemFree(buffer, __FILE__, __LINE__);
    return result;
  }

  // The lines of a fresh dump.
  static std::vector<std::string> Dump() {
    FileCacheDump();
    std::ifstream in(std::string(OsGetWritePath()) + "/Logs/BaseFileCacheDump.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    std::string all = text.str();
    for (size_t at = 0; at < all.size();) {
      // Lines end in CR LF; a last line without that ending is still taken, and stepping two past
      // it ends the loop.
      size_t end = all.find("\r\n", at);
      if (end == std::string::npos) end = all.size();
      lines.push_back(all.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  // The dump's entry lines ("%8u: name (refs)"), least recently used first.
  static std::vector<std::string> Entries() {
    std::vector<std::string> lines = Dump();
    // The rule, the title and the total make three lines even for an empty cache. Fewer means the
    // dump failed, and the marker returned then matches no expected list.
    if (lines.size() < 3) return {"<short dump>"};
    return std::vector<std::string>(lines.begin() + 2, lines.end() - 1);
  }

  static std::string Entry(uint32_t size, const std::string& name, int32_t refs) {
    char line[300];
    // The size is right-aligned in eight columns: size 1000 with no references gives "    1000:
    // d2.TXT (0)".
    snprintf(line, sizeof(line), "%8u: %s (%d)", size, name.c_str(), refs);
    return line;
  }

  static std::string s_root;
};

std::string FileCacheTest::s_root;

using FileCacheDeathTest = FileCacheTest;

std::string Binary(uint32_t size) {
  std::string data(size, '\0');
  // The pattern runs through all 256 byte values, zero included: at i = 219 the sum is 1536, which
  // is 6 * 256. Code that stopped at a zero byte would return too little.
  for (uint32_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7 + 3);
  return data;
}

}  // namespace

TEST_F(FileCacheTest, LoadsWholeFileWithZeroByteAfterIt) {
  // The empty file must load as a success with size 0, which keeps it distinct from a missing
  // file.
  const std::string cases[] = {"", "x", "a line of text\n", Binary(70000)};
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    SCOPED_TRACE(i);
    std::string name = "Load" + std::to_string(i) + ".bin";
    Write(name, cases[i]);
    EXPECT_EQ(Load(name.c_str()), cases[i]);
    EXPECT_TRUE(FileCacheIsReady(name.c_str()));
    // The second copy comes from memory.
    EXPECT_EQ(Load(name.c_str()), cases[i]);
  }
}

TEST_F(FileCacheTest, SecondLoadComesFromMemoryUntilFlushed) {
  Write("Same.txt", "first");
  EXPECT_EQ(Load("Same.txt"), "first");
  Write("Same.txt", "second");
  // The disk already holds "second", so getting "first" proves the bytes came from the cache.
  EXPECT_EQ(Load("Same.txt"), "first");
  EXPECT_EQ(Entries(), std::vector<std::string>{Entry(5, "Same.txt", 0)});
  FileCacheFlush();
  EXPECT_EQ(Entries(), std::vector<std::string>{});
  EXPECT_EQ(Load("Same.txt"), "second");
}

TEST_F(FileCacheTest, RepeatedLoadMakesEntryMostRecent) {
  Write("A.txt", "a");
  Write("B.txt", "bb");
  Load("A.txt");
  Load("B.txt");
  EXPECT_EQ(Entries(), (std::vector<std::string>{Entry(1, "A.txt", 0), Entry(2, "B.txt", 0)}));
  // A hit moves the entry to the end of the list, which leaves B.txt as the next one to be
  // evicted.
  Load("A.txt");
  EXPECT_EQ(Entries(), (std::vector<std::string>{Entry(2, "B.txt", 0), Entry(1, "A.txt", 0)}));
}

TEST_F(FileCacheTest, SpellingsOfOneNameShareOneEntry) {
  Write("Dir/Name.txt", "original");
  EXPECT_EQ(Load("Dir\\Name.txt"), "original");
  // If a spelling missed the shared entry, the load would read the disk again and return
  // "changed".
  Write("Dir/Name.txt", "changed");
  for (const char* spelling : {"dir/name.TXT", "DIR\\NAME.txt", "Dir/Name.txt"}) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(Load(spelling), "original");
    EXPECT_TRUE(FileCacheIsReady(spelling));
    // The entry keeps the latest caller's spelling.
    EXPECT_EQ(Entries(), std::vector<std::string>{Entry(8, spelling, 0)});
  }
}

TEST_F(FileCacheTest, MissingFileIsNotCached) {
  EXPECT_EQ(Load("Missing.txt"), "<failed>");
  EXPECT_FALSE(FileCachePrefetch("Missing.txt"));
  EXPECT_FALSE(FileCacheIsReady("Missing.txt"));
  const void* data = nullptr;
  // The size pointer may be null when the caller does not need the size.
  EXPECT_FALSE(FileCacheOpenFile("Missing.txt", &data, nullptr));
  EXPECT_EQ(Entries(), std::vector<std::string>{});
}

TEST_F(FileCacheTest, UncachableNameIsReadAfreshEveryTime) {
  Write("Fresh.txt", "one");
  // The mark ignores case: it is set as "FRESH.txt" and applies to loads of "Fresh.txt".
  FileCacheSetUncachable("FRESH.txt");
  FileCacheSetUncachable("fresh.txt");  // present already: nothing changes
  EXPECT_EQ(Load("Fresh.txt"), "one");
  Write("Fresh.txt", "two");
  EXPECT_EQ(Load("Fresh.txt"), "two");
  // The file exists, but prefetch refuses a marked name because its data could not be kept.
  EXPECT_FALSE(FileCachePrefetch("Fresh.txt"));
  EXPECT_FALSE(FileCacheIsReady("Fresh.txt"));
  EXPECT_EQ(Entries(), std::vector<std::string>{});

  FileCacheClearUncachable("Fresh.txt");
  FileCacheClearUncachable("Fresh.txt");  // absent already
  EXPECT_TRUE(FileCachePrefetch("Fresh.txt"));
  EXPECT_EQ(Load("Fresh.txt"), "two");
  // Marking a cached name leaves its entry, but loads bypass it.
  FileCacheSetUncachable("Fresh.txt");
  Write("Fresh.txt", "three");
  EXPECT_TRUE(FileCacheIsReady("Fresh.txt"));
  EXPECT_EQ(Load("Fresh.txt"), "three");
  // Size 3 is that of the cached "two"; the load that returned the five bytes of "three" left the
  // entry as it was.
  EXPECT_EQ(Entries(), std::vector<std::string>{Entry(3, "Fresh.txt", 0)});
}

TEST_F(FileCacheTest, DestroyForgetsUncachableNames) {
  Write("Marked.txt", "m");
  FileCacheSetUncachable("Marked.txt");
  FileCacheDestroy();
  // Prefetch returns false for a marked name, so true here shows that the mark went with the
  // cache.
  EXPECT_TRUE(FileCachePrefetch("Marked.txt"));
}

TEST_F(FileCacheTest, FileBeyondTheLimitEvictsLeastRecentlyUsed) {
  auto name = [](uint32_t i) { return "Many/F" + std::to_string(i) + ".txt"; };
  // The bound is inclusive, so there is one file more than the cache can hold; the last one is
  // loaded only after the cache is full.
  for (uint32_t i = 0; i <= FILECACHE_MAX_FILES; ++i) Write(name(i), "v1");
  for (uint32_t i = 0; i < FILECACHE_MAX_FILES; ++i) ASSERT_EQ(Load(name(i).c_str()), "v1");
  Load(name(0).c_str());  // F1 is now the least recently used
  ASSERT_EQ(Load(name(FILECACHE_MAX_FILES).c_str()), "v1");

  // Expected order from oldest to newest: F2 up to the last file of the first fill, then F0, which
  // was loaded again, then the extra file. F1 is gone.
  std::vector<std::string> expected;
  for (uint32_t i = 2; i < FILECACHE_MAX_FILES; ++i) expected.push_back(Entry(2, name(i), 0));
  expected.push_back(Entry(2, name(0), 0));
  expected.push_back(Entry(2, name(FILECACHE_MAX_FILES), 0));
  EXPECT_EQ(Entries(), expected);
  EXPECT_FALSE(FileCacheIsReady(name(1).c_str()));

  // New contents on disk tell a hit from a fresh read: F0 is still cached and gives "v1", while F1
  // was evicted and gives "v2".
  Write(name(0), "v2");
  Write(name(1), "v2");
  EXPECT_EQ(Load(name(0).c_str()), "v1");
  EXPECT_EQ(Load(name(1).c_str()), "v2");  // read again, evicting F2
  EXPECT_FALSE(FileCacheIsReady(name(2).c_str()));
  EXPECT_EQ(Entries().size(), FILECACHE_MAX_FILES);
}

TEST_F(FileCacheTest, PrefetchedFileBecomesReadyOnOpen) {
  std::string data = Binary(300000);
  Write("Big.bin", data);
  EXPECT_TRUE(FileCachePrefetch("Big.bin"));
  // A second prefetch under another spelling also succeeds and adds no second entry, as the
  // one-line list below shows.
  EXPECT_TRUE(FileCachePrefetch("big.bin"));
  const void* cached = nullptr;
  uint32_t size = 0;
  ASSERT_TRUE(FileCacheOpenFile("Big.bin", &cached, &size));
  // Readiness is checked only after the open, which has to return complete data however far the
  // prefetch has come.
  EXPECT_TRUE(FileCacheIsReady("Big.bin"));
  ASSERT_EQ(size, data.size());
  EXPECT_EQ(memcmp(cached, data.data(), size), 0);
  EXPECT_EQ(static_cast<const char*>(cached)[size], '\0');
  // An open file holds a reference, shown as 1 in the dump. Closing it under any spelling drops
  // the count to 0, and the entry stays cached.
  EXPECT_EQ(Entries(), std::vector<std::string>{Entry(size, "Big.bin", 1)});
  FileCacheCloseFile("BIG.BIN");
  EXPECT_EQ(Entries(), std::vector<std::string>{Entry(size, "Big.bin", 0)});
}

TEST_F(FileCacheTest, DumpWritesHeaderEntriesAndTotal) {
  const std::string rule(65, '-');
  EXPECT_EQ(Dump(), (std::vector<std::string>{rule, "Base File Cache:", "TOTAL - 0 bytes for 0 files"}));
  Write("D1.txt", "12345");
  Write("D2.txt", Binary(1000));
  Load("D1.txt");
  Load("d2.TXT");
  EXPECT_EQ(Dump(), (std::vector<std::string>{rule, "Base File Cache:", "       5: D1.txt (0)", "    1000: d2.TXT (0)",
                                              "TOTAL - 1005 bytes for 2 files"}));
}

TEST_F(FileCacheTest, EngineDestroyEmptiesTheCache) {
  Write("Engine.txt", "e");
  EngineInitialize();
  Load("Engine.txt");
  EngineDestroy();
  // EngineDestroy must have emptied the cache by itself, as the fixture's own destroy has not run
  // yet.
  EXPECT_FALSE(FileCacheIsReady("Engine.txt"));
  EXPECT_EQ(Entries(), std::vector<std::string>{});
}

TEST_F(FileCacheTest, ThreadsShareTheCache) {
  const uint32_t files = FILECACHE_MAX_FILES + 40;  // forces evictions among the threads
  for (uint32_t i = 0; i < files; ++i) Write("Shared/S" + std::to_string(i), std::to_string(i));
  std::vector<std::thread> threads;
  // Each thread writes only its own element and the vector is not resized while they run, so the
  // counters need no lock. They are read after the joins.
  std::vector<int> failures(4, 0);
  for (uint32_t t = 0; t < failures.size(); ++t) {
    threads.emplace_back([t, &failures] {
      for (uint32_t round = 0; round < 3 * files; ++round) {
        // Each thread walks the files with its own stride, 1 for thread 0 up to 4 for thread 3, so
        // hits, misses and evictions of different names overlap.
        uint32_t i = (round * (t + 1)) % files;
        std::string name = "Shared/S" + std::to_string(i);
        // Odd threads prefetch first, so that a prefetch and another thread's load can meet on the
        // same name.
        if (t & 1) FileCachePrefetch(name.c_str());
        void* buffer = nullptr;
        uint32_t bytes = 0;
        if (!FileCacheLoadFile(name.c_str(), &buffer, &bytes) ||
            std::string(static_cast<char*>(buffer), bytes) != std::to_string(i)) {
          ++failures[t];
        }
        if (buffer) SMemFree(buffer, __FILE__, __LINE__);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
  EXPECT_EQ(Entries().size(), FILECACHE_MAX_FILES);
}

// Each death statement runs in a child process, so an entry or reference made in one does not
// reach the next; the second argument is matched against the child's error output. Closing a name
// that is not cached, closing more often than opening, and flushing while a file is open all end
// the process.
TEST_F(FileCacheDeathTest, BrokenCallsAreFatal) {
  Write("Held.txt", "h");
  void* buffer = nullptr;
  EXPECT_DEATH(FileCacheLoadFile(nullptr, &buffer, nullptr), "fileName");
  EXPECT_DEATH(FileCacheLoadFile("Held.txt", nullptr, nullptr), "fileBuffer");
  EXPECT_DEATH(FileCachePrefetch(nullptr), "fileName");
  EXPECT_DEATH(FileCacheIsReady(nullptr), "fileName");
  EXPECT_DEATH(FileCacheCloseFile("Held.txt"), "theFile");
  EXPECT_DEATH(
      {
        FileCachePrefetch("Held.txt");
        FileCacheCloseFile("Held.txt");
      },
      "theFile->refCount > 0");
  EXPECT_DEATH(
      {
        const void* data = nullptr;
        FileCacheOpenFile("Held.txt", &data, nullptr);
        FileCacheFlush();
      },
      "refCount == 0");
}
