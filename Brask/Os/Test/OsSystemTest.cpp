/*
 * Checks the system helpers, from processor and memory facts to program lookup, URL launching and
 * a sort that passes a context pointer. Parsers read files written into scratch directories, so
 * those results do not depend on the machine. Lookup and launching are steered by replacing HOME,
 * PATH and BROWSER through ScopedEnv, with a shell script as the browser whose output file shows
 * the arguments it got. The sort is judged by its result and, through a probe in the context, by
 * the comparisons it makes.
 */
#include "Os/OsSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The process id keeps parallel runs apart. Within one process the same name gives the same
// directory again, with the files of the previous test still in it.
std::string ScratchDir(const char* name) {
  std::string dir = testing::TempDir() + "OsSystemTest_" + std::to_string(getpid()) + "_" + name;
  mkdir(dir.c_str(), 0755);
  return dir;
}

// The temporary stream is closed at the end of its statement, so the text is written before the
// function returns. chmod sets the exact mode, whatever the umask is and even if the file already
// existed.
std::string WriteFile(const std::string& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream(path) << text;
  chmod(path.c_str(), mode);
  return path;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
  // A null value removes the variable. The old value is copied, since setenv may invalidate what
  // getenv returned, and m_had tells an unset variable from an empty one. The name is kept as a
  // pointer and must outlive the object.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    const char* old = getenv(name);
    m_had = old != nullptr;
    if (old) m_old = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_had)
      setenv(m_name, m_old.c_str(), 1);
    else
      unsetenv(m_name);
  }

private:
  const char* m_name;
  bool m_had;
  std::string m_old;
};

}  // namespace

TEST(OsSystemTest, ProcessorFeatureWord) {
  const uint32_t tsc = 1u << 4, mmx = 1u << 23, sse = 1u << 25, sse2 = 1u << 26, now = 1u << 31;
  // The rows spell out the mapping: tsc gives 1, mmx 2, sse 4, the extended now bit 8 and sse2
  // 0x10, the last in the Intel row only. The top bit is set in each row, and when the first field
  // is false nothing else is, not even the vendor.
  struct Case {
    OS_CPUID_FACTS facts;
    uint32_t word;
    uint32_t vendor;
  } cases[] = {
      {{false, "GenuineIntel", tsc | mmx, 0x80000008u, now}, 0x80000000u, OS_CPU_VENDOR_OTHER},
      {{true, "GenuineIntel", tsc | mmx | sse | sse2, 0x80000008u, 0}, 0x80000017u, OS_CPU_VENDOR_INTEL},
      {{true, "AuthenticAMD", tsc | mmx | sse | sse2, 0x80000008u, now}, 0x8000000Fu, OS_CPU_VENDOR_AMD},
      // Without extended leaves their bits are not read.
      {{true, "AuthenticAMD", mmx, 0x80000000u, now}, 0x80000002u, OS_CPU_VENDOR_AMD},
      {{true, "CentaurHauls", sse | sse2, 0x80000001u, 0}, 0x80000004u, OS_CPU_VENDOR_OTHER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facts.vendor);
    uint32_t vendor = 99;
    EXPECT_EQ(OsComputeProcessorFeatures(c.facts, &vendor), c.word);
    EXPECT_EQ(vendor, c.vendor);
  }
  uint32_t first = 99, second = 99;
  uint32_t word = OsGetProcessorFeatures(&first);
  EXPECT_TRUE(word & OS_CPU_FEATURE_COMPUTED);
  // A second call must repeat both the word and the vendor.
  EXPECT_EQ(OsGetProcessorFeatures(&second), word);
  EXPECT_EQ(first, second);
}

TEST(OsSystemTest, ProcessorCount) {
  std::string dir = ScratchDir("cpu");
  // Places cpu7 after 9,005 characters of one line. A reader that takes each buffer-full for a
  // line of its own could count it as a third processor.
  std::string longLine = "intr " + std::string(9000, '1') + "cpu7 continues the long line\n";
  WriteFile(dir + "/stat", "cpu  1 2 3\ncpu0 1 2\ncpu1 3 4\n" + longLine + "ctxt 5\n");
  // The summary line has no digit after cpu and does not count, which leaves cpu0 and cpu1.
  EXPECT_EQ(OsCountProcessors((dir + "/stat").c_str()), 2u);
  WriteFile(dir + "/none", "cpu  1 2 3\n");
  EXPECT_EQ(OsCountProcessors((dir + "/none").c_str()), 1u);
  EXPECT_EQ(OsCountProcessors((dir + "/missing").c_str()), 1u);
  EXPECT_GE(OsGetProcessorCount(), 1u);
}

TEST(OsSystemTest, PhysicalMemory) {
  std::string dir = ScratchDir("mem");
  // 1000 kB is 1000 * 1024 = 1,024,000 bytes, and the key matches in lower case too. Without a
  // usable figure the answer is 262,144 kB, or 256 MB. 16,318,480 kB does not fit 32 bits and is
  // held at 0xFFFFFFFF.
  struct Case {
    const char* text;
    uint32_t bytes;
  } cases[] = {
      {"MemFree: 5 kB\nmemtotal:   1000 kB\n", 1024000u},
      {"MemFree: 5 kB\n", 262144u * 1024u},
      {"MemTotal: garbage\n", 262144u * 1024u},
      {"MemTotal: 16318480 kB\n", 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFile(dir + "/meminfo", c.text);
    EXPECT_EQ(OsReadPhysicalMemory((dir + "/meminfo").c_str()), c.bytes);
  }
  EXPECT_EQ(OsReadPhysicalMemory((dir + "/missing").c_str()), 262144u * 1024u);
  EXPECT_GT(OsGetPhysicalMemory(), 0u);
}

TEST(OsSystemTest, NamesAndTags) {
  char buffer[256];
  uint32_t size = sizeof(buffer);
  EXPECT_TRUE(OsGetComputerName(buffer, size));
  // The size is left as it was here, whereas OsGetUserName below sets it to the length without the
  // terminator.
  EXPECT_EQ(size, sizeof(buffer));
  EXPECT_GT(strlen(buffer), 0u);
  // Filled without a terminator, so strlen stays within the array only if the call writes one.
  char tiny[2] = {'x', 'x'};
  size = sizeof(tiny);
  EXPECT_TRUE(OsGetComputerName(tiny, size));
  EXPECT_LE(strlen(tiny), 1u);

  size = sizeof(buffer);
  EXPECT_TRUE(OsGetUserName(buffer, size));
  EXPECT_STREQ(buffer, "UnknownUser");
  EXPECT_EQ(size, 11u);
  OsGetSystemName(buffer, sizeof(buffer));
  EXPECT_STREQ(buffer, "Linux");
  // Three bytes hold two letters and the terminator; the name is cut, not refused.
  OsGetSystemName(buffer, 3);
  EXPECT_STREQ(buffer, "Li");
  // Tags pack their letters with the first in the highest byte: x86 becomes 0x00783836.
  EXPECT_EQ(OsGetPlatformTag(), uint32_t('x' << 16 | '8' << 8 | '6'));
  EXPECT_EQ(OsGetSystemTag(), uint32_t('L' << 24 | 'i' << 16 | 'n' << 8 | 'x'));
  EXPECT_EQ(OsGetSystemVersion(), 14u);
  EXPECT_EQ(OsHookContextCreate("Context: interactive = 1, idleTime = 0"), 0u);
}

TEST(OsSystemTest, FindProgramInPath) {
  std::string dir = ScratchDir("path");
  mkdir((dir + "/bin").c_str(), 0755);
  // A directory has execute bits as well, so a test of permissions alone would take it for a
  // program.
  mkdir((dir + "/bin/adir").c_str(), 0755);
  WriteFile(dir + "/bin/runme", "#!/bin/sh\n", 0755);
  WriteFile(dir + "/bin/plain", "data", 0644);
  ScopedEnv home("HOME", dir.c_str());
  // The three values cover a single entry, an entry behind a directory that does not exist, and a
  // tilde that has to be expanded with the HOME set above.
  for (std::string path : {dir + "/bin", "/nonexistent:" + dir + "/bin", std::string("/x:~/bin")}) {
    SCOPED_TRACE(path);
    ScopedEnv env("PATH", path.c_str());
    EXPECT_TRUE(OsFindProgramInPath("runme"));
    EXPECT_FALSE(OsFindProgramInPath("plain"));
    EXPECT_FALSE(OsFindProgramInPath("adir"));
    EXPECT_FALSE(OsFindProgramInPath("absent"));
  }
  ScopedEnv none("PATH", nullptr);
  EXPECT_FALSE(OsFindProgramInPath("runme"));
}

// The browser is a script that writes its arguments, one a line, to a file.
class OsLaunchUrlTest : public testing::Test {
protected:
  void SetUp() override {
    m_dir = ScratchDir("browser");
    m_out = m_dir + "/args";
    // The directory is shared by the tests of this process; a leftover file would satisfy
    // WaitForArguments before the new browser has run.
    unlink(m_out.c_str());
    m_runs = m_dir + "/runs";
    unlink(m_runs.c_str());
    // Every run also leaves one line in m_runs.
    m_probe = WriteFile(m_dir + "/probe",
                        "#!/bin/sh\necho run >> " + m_runs + "\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " +
                            m_out + ".tmp\n/bin/mv " + m_out + ".tmp " + m_out + "\n",
                        0755);
  }

  // Waits (bounded) for the detached browser to write its arguments.
  std::string WaitForArguments() {
    // About ten seconds at most. The script writes to a temporary name and renames it, so once the
    // file exists it is complete. It calls mv by its full path because a test may replace PATH.
    for (int i = 0; i < 500; ++i) {
      if (access(m_out.c_str(), F_OK) == 0) return ReadFile(m_out);
      usleep(20000);
    }
    // Matches no expected arguments, so the comparison fails with a readable reason.
    return "<no browser ran>";
  }

  std::string m_dir, m_out, m_runs, m_probe;
};

TEST_F(OsLaunchUrlTest, TemplateGetsTheAddressVerbatim) {
  // Full of characters a shell would act on: semicolon, variable, quotes, backquotes and
  // ampersand. They must arrive unchanged, as part of a single argument.
  const char* address = "http://example.test/?a=1;touch${IFS}pwned&b='\"`id`\"";
  // The address is put in for both %s, inside a word and between quotes. The quotes and the
  // trailing & are not passed on as arguments.
  ScopedEnv browser("BROWSER", (m_probe + " --first=%s \"%s\" &").c_str());
  ASSERT_TRUE(OsLaunchUrl(address));
  EXPECT_EQ(WaitForArguments(), std::string("--first=") + address + "\n" + address + "\n");
  EXPECT_NE(access((m_dir + "/pwned").c_str(), F_OK), 0);
}

TEST_F(OsLaunchUrlTest, BlanksAreEscapedAndAddressAppended) {
  // Without a %s in the template the address is added as the last argument.
  ScopedEnv browser("BROWSER", m_probe.c_str());
  ASSERT_TRUE(OsLaunchUrl("http://x/a b\tc"));
  EXPECT_EQ(WaitForArguments(), "http://x/a%20b%09c\n");
}

TEST_F(OsLaunchUrlTest, KnownBrowsersAreFoundInPath) {
  // opera is the last one tried; its plain name must be found along PATH.
  mkdir((m_dir + "/bin").c_str(), 0755);
  symlink(m_probe.c_str(), (m_dir + "/bin/opera").c_str());
  ScopedEnv browser("BROWSER", nullptr);
  // The sole directory on PATH holds nothing but opera, so the browsers tried before it are not
  // found.
  ScopedEnv path("PATH", (m_dir + "/bin").c_str());
  ASSERT_TRUE(OsLaunchUrl("http://x/"));
  EXPECT_EQ(WaitForArguments(), "-newwindow\nhttp://x/\n");
}

TEST_F(OsLaunchUrlTest, Failures) {
  EXPECT_FALSE(OsLaunchUrl(nullptr));
  EXPECT_FALSE(OsLaunchUrl(""));
  {
    ScopedEnv browser("BROWSER", (m_probe + " %s").c_str());
    // The address is 5,007 characters long and is refused, although the template itself is usable.
    EXPECT_FALSE(OsLaunchUrl(("http://" + std::string(5000, 'a')).c_str()));
  }
  {
    ScopedEnv browser("BROWSER", (m_dir + "/no-such-browser %s").c_str());
    // The browser runs detached, yet a program that cannot be found must still be reported to the
    // caller.
    EXPECT_FALSE(OsLaunchUrl("http://x/"));
  }
  ScopedEnv browser("BROWSER", nullptr);
  ScopedEnv path("PATH", m_dir.c_str());  // holds only "probe"
  EXPECT_FALSE(OsLaunchUrl("http://x/"));
}

TEST_F(OsLaunchUrlTest, OnlyWebAddressesAreOpened) {
  ScopedEnv browser("BROWSER", (m_probe + " %s").c_str());
  // Covers text that a browser could read as an option, other schemes, an incomplete "://", a
  // leading blank and a missing scheme. BROWSER is usable here, so each refusal is due to the
  // address.
  const char* refused[] = {
      "-remote openURL(http://x/)",
      "--new-window",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "ftp://x/",
      "about:config",
      "http:x",
      "http:/x",
      "httpx://x/",
      " http://x/",
      "www.example.test",
      "mailto:a@b",
  };
  for (const char* address : refused) EXPECT_FALSE(OsLaunchUrl(address)) << address;
  // The scheme is matched in any case; an accepted address reaches the stub alone.
  for (const char* address : {"HTTP://X/", "HtTpS://x/p?q=1"}) {
    SCOPED_TRACE(address);
    // Removes the arguments of the round before, so that the wait sees this one.
    unlink(m_out.c_str());
    ASSERT_TRUE(OsLaunchUrl(address));
    EXPECT_EQ(WaitForArguments(), std::string(address) + "\n");
  }
  // One line for each of the two accepted addresses; a browser started for a refused one would
  // have added another.
  EXPECT_EQ(ReadFile(m_runs), "run\nrun\n");
}

TEST(OsSystemTest, MessageBoxWritesOneLine) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(OsMessageBox(nullptr, 0, "Disk is full", "Error"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Disk is full\n");
  EXPECT_EQ(OsMessageBoxStyle(3), 0u);
}

TEST(OsSystemTest, SoundMemory) {
  char* block = static_cast<char*>(OsSoundMemAlloc(16));
  ASSERT_NE(block, nullptr);
  memcpy(block, "0123456789abcdef", 16);
  // Growing may move the block, so the old pointer is replaced, and the first 16 bytes must
  // survive.
  block = static_cast<char*>(OsSoundMemRealloc(block, 4096));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(memcmp(block, "0123456789abcdef", 16), 0);
  OsSoundMemFree(block);
  OsSoundMemFree(nullptr);
}

namespace {

struct SortProbe {
  int calls = 0;
  int firstA = -1, firstB = -1;
};

int CompareInts(const void* a, const void* b, void* context) {
  SortProbe* probe = static_cast<SortProbe*>(context);
  int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
  // Notes the operands of the first comparison only, which shows where the sort begins.
  if (probe->calls++ == 0) {
    probe->firstA = x;
    probe->firstB = y;
  }
  // Compares instead of subtracting, as a difference could overflow; x > y gives 1 or 0.
  return x < y ? -1 : x > y;
}

// Three-byte records ordered by their first byte, then the second.
int CompareTriples(const void* a, const void* b, void*) { return memcmp(a, b, 2); }

}  // namespace

TEST(OsSystemTest, SortSmallRangesBySelection) {
  std::vector<int> eight = {5, 3, 8, 1, 7, 2, 6, 4};
  SortProbe probe;
  QSortContext(eight.data(), eight.size(), sizeof(int), CompareInts, &probe);
  EXPECT_EQ(eight, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  // 28 comparisons, the fixed cost of selecting among eight elements whatever their order.
  EXPECT_EQ(probe.calls, 7 + 6 + 5 + 4 + 3 + 2 + 1);
  EXPECT_EQ(probe.firstA, 3);  // selection starts by comparing the second element with the first
  EXPECT_EQ(probe.firstB, 5);

  // Nine elements are partitioned first: the middle element becomes the pivot.
  std::vector<int> nine = {5, 3, 8, 1, 9, 7, 2, 6, 4};
  probe = SortProbe();
  QSortContext(nine.data(), nine.size(), sizeof(int), CompareInts, &probe);
  EXPECT_EQ(nine, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // The middle of nine is index 4, which holds 9. The scan starts by comparing the second element,
  // 3, with that pivot.
  EXPECT_EQ(probe.firstA, 3);
  EXPECT_EQ(probe.firstB, 9);
}

TEST(OsSystemTest, SortMatchesStdSort) {
  // A fixed seed makes each run sort the same values.
  std::mt19937 random(7);
  // 0 and 1 are the trivial sizes, and 9 and 10 lie just above the eight elements sorted by
  // selection alone.
  for (size_t count : {0u, 1u, 2u, 9u, 10u, 100u, 1000u, 5000u}) {
    // A range of 3 makes nearly all values duplicates; the large range makes them rare.
    for (int range : {3, 1000000}) {
      SCOPED_TRACE(testing::Message() << count << " elements, range " << range);
      std::vector<int> values(count);
      for (int& v : values) v = int(random() % unsigned(range));
      std::vector<int> expected = values;
      std::sort(expected.begin(), expected.end());
      SortProbe probe;
      QSortContext(values.data(), values.size(), sizeof(int), CompareInts, &probe);
      EXPECT_EQ(values, expected);
    }
  }
  // Already sorted and reversed input, and records of an odd size.
  std::vector<int> sorted(3000), reversed(3000);
  // reversed runs from 3000 down to 1, so 1 must be in front after sorting.
  for (int i = 0; i < 3000; ++i) sorted[size_t(i)] = i, reversed[size_t(i)] = 3000 - i;
  SortProbe probe;
  QSortContext(reversed.data(), reversed.size(), sizeof(int), CompareInts, &probe);
  EXPECT_EQ(reversed.front(), 1);
  EXPECT_TRUE(std::is_sorted(reversed.begin(), reversed.end()));
  std::vector<unsigned char> triples;
  for (int i = 0; i < 300; ++i) {
    triples.push_back(static_cast<unsigned char>(random()));
    triples.push_back(static_cast<unsigned char>(random()));
    // CompareTriples ignores this byte. Finding it in third place throughout after the sort shows
    // that whole three-byte records were moved.
    triples.push_back(0xEE);
  }
  QSortContext(triples.data(), 300, 3, CompareTriples, nullptr);
  for (size_t i = 1; i < 300; ++i) EXPECT_LE(memcmp(&triples[(i - 1) * 3], &triples[i * 3], 2), 0);
  for (size_t i = 0; i < 300; ++i) EXPECT_EQ(triples[i * 3 + 2], 0xEE);
}
