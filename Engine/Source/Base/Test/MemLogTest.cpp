/*
 * Checks the memory report by feeding it hand-made records and comparing the logs it writes with
 * text built here line by line. Records pass through CollectRecord, Summarize, Sort and WriteLog
 * in that order, and Free ends the report. MemLogWrite and the MemLogBegin and MemLogEnd pair are
 * tested from the outside, through the files they leave in the per-user directory.
 */
#include "Base/MemLog.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "Os/OsFile.h"
#include "Os/OsSystem.h"
#include "TestHome.h"

namespace {

SMemReportByCallerInfo Record(const char* name, int32_t line, uint32_t subheaps, uint32_t allocated,
                              uint32_t committed) {
  // Zeroing the record leaves its counters and previous values at 0, so a test sets just those it
  // needs. It also keeps the name terminated, since the copy stops one byte short of the array.
  SMemReportByCallerInfo r = {};
  strncpy(r.name, name, sizeof(r.name) - 1);
  r.line = line;
  r.subheaps = subheaps;
  r.allocated = allocated;
  r.committed = committed;
  return r;
}

// Every line ends in CR LF, the last one included, so a missing final line break in a log fails
// the comparison.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const std::string kDashes(52, '-');

std::vector<std::string> Title(const char* kind, const char* heaps) { return {kDashes, kind, kDashes, "", heaps}; }

std::vector<std::string> Section(const char* name, const char* column) {
  return {"",
          kDashes,
          name,
          kDashes,
          std::string("   allocs/frees/reallocs  blocks    allocated    committed  ") + column,
          " ----------------------- ------- ------------ ------------  --------------"};
}

// The format reaches snprintf through a parameter, so the values must match it by hand: %u for the
// unsigned totals, %d for the signed changes. Text beyond 399 characters is cut.
template <class... T>
std::string Row(const char* format, T... values) {
  char text[400];
  snprintf(text, sizeof(text), format, values...);
  return text;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The logs are created in the OS layer's per-user directory below a private HOME.
class MemLogTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    TestStartPrivateHome("MemLogTest");
    SLogInitialize();
  }

  void TearDown() override {
    for (const std::string& name : m_files) std::filesystem::remove(Path(name));
  }

  static std::string Path(const std::string& name) { return std::string(OsGetWritePath()) + "/" + name; }

  std::string Read(const std::string& name) {
    // The name is noted before the read, so TearDown removes the file even when the comparison
    // fails. Reading a name twice does no harm, as removing a missing file is not an error.
    m_files.push_back(name);
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::vector<std::string> m_files;
};

using MemLogDeathTest = MemLogTest;

// The host name is part of the log file names, so the expected prefixes and lengths are built from
// it and hold on any machine.
std::string Host() {
  char host[128];
  uint32_t size = sizeof(host);
  EXPECT_TRUE(OsGetComputerName(host, size));
  return host;
}

}  // namespace

TEST_F(MemLogTest, EmptyDumpHasHeadersAndZeroSummary) {
  MemLogWrite("memdump.log", false);
  // The average row appears even with no records, so the record count of 0 must not be used as a
  // divisor.
  std::string zero = Row("%24s %7u %12u %12u  %s", "0 / 0 / 0", 0u, 0u, 0u, "average");
  EXPECT_EQ(Read("memdump.log"), Lines(Join({Title("SMem memory dump", "0 heaps, 0 subheaps"),
                                             Section("Summary", "summary type"),
                                             {zero, Row("%24s %7u %12u %12u  %s", "0 / 0 / 0", 0u, 0u, 0u, "total")},
                                             Section("Heaps", "location")})));
}

TEST_F(MemLogTest, EmptyChangesReportAddsChangedRow) {
  MemLogWrite("memchanges.log", true);
  EXPECT_EQ(Read("memchanges.log"), Lines(Join({Title("SMem memory changes", "0 heaps, 0 subheaps"),
                                                Section("Summary", "summary type"),
                                                {Row("%24s %7u %12u %12u  %s", "0 / 0 / 0", 0u, 0u, 0u, "average"),
                                                 Row("%24s %7u %12u %12u  %s", "0 / 0 / 0", 0u, 0u, 0u, "total"),
                                                 Row("%24s %7d %12d %12d  %s", "0 / 0 / 0", 0, 0, 0, "changed")},
                                                Section("Heaps", "location")})));
}

TEST_F(MemLogTest, DumpSortsSumsAndGroupsBySubheaps) {
  MemReport report;
  report.Init();
  std::vector<SMemReportByCallerInfo> records = {
      Record("b.cpp", 2, 1, 10, 300), Record("A.cpp", 1, 1, 10, 300), Record("z.cpp", 3, 0, 99, 999),
      Record("c.cpp", 4, 1, 5, 100),  Record("d.cpp", 5, 2, 1, 1),
  };
  // Only b.cpp has counters, so the total row must repeat its 7, 3, 1 and 4.
  records[0].allocs = 7;
  records[0].frees = 3;
  records[0].reallocs = 1;
  records[0].blocks = 4;
  // Dump mode keeps unchanged records too.
  for (const auto& r : records) MemReport::CollectRecord(&r, &report);
  report.Summarize();
  report.Sort();
  ASSERT_EQ(report.m_records.Count(), 5u);
  // Subheaps decide first: z.cpp has 0 and d.cpp has 2, so they take the ends whatever their
  // sizes. Among those with 1, c.cpp is the smallest, and A.cpp precedes b.cpp on equal sizes
  // although it was collected later.
  const char* order[] = {"z.cpp", "c.cpp", "A.cpp", "b.cpp", "d.cpp"};
  for (uint32_t i = 0; i < 5; ++i) EXPECT_STREQ(report.m_records[i].name, order[i]) << i;
  EXPECT_EQ(report.m_total.subheaps, 5u);
  // 10 + 10 + 99 + 5 + 1 gives 125, and dividing by the five records gives the average of 25. In
  // the same way 1700 committed gives 340.
  EXPECT_EQ(report.m_total.allocated, 125u);
  EXPECT_EQ(report.m_total.committed, 1700u);
  EXPECT_EQ(report.m_average.allocated, 25u);
  EXPECT_EQ(report.m_average.committed, 340u);
  EXPECT_EQ(report.m_average.subheaps, 1u);  // 5 / 5
  EXPECT_EQ(report.m_average.line, 0);       // only the first 14 words are summed

  report.WriteLog("memsorted.log");
  // Averages are whole numbers cut downwards: 7 allocs over 5 records show as 1, while 3 frees, 1
  // realloc and 4 blocks show as 0.
  const char* f = "%24s %7u %12u %12u  %s";
  // A heading goes in wherever the subheap count rises, but the leading group with 0 subheaps has
  // none.
  EXPECT_EQ(Read("memsorted.log"),
            Lines(Join({Title("SMem memory dump", "5 heaps, 5 subheaps"),
                        Section("Summary", "summary type"),
                        {Row(f, "1 / 0 / 0", 0u, 25u, 340u, "average"), Row(f, "7 / 3 / 1", 4u, 125u, 1700u, "total")},
                        Section("Heaps", "location"),
                        {Row(f, "0 / 0 / 0", 0u, 99u, 999u, "z.cpp(3)"), "Heaps containing 1 subheap(s)",
                         Row(f, "0 / 0 / 0", 0u, 5u, 100u, "c.cpp(4)"), Row(f, "0 / 0 / 0", 0u, 10u, 300u, "A.cpp(1)"),
                         Row(f, "7 / 3 / 1", 4u, 10u, 300u, "b.cpp(2)"), "Heaps containing 2 subheap(s)",
                         Row(f, "0 / 0 / 0", 0u, 1u, 1u, "d.cpp(5)")}})));
  report.Free();
  EXPECT_EQ(report.m_records.Count(), 0u);
}

TEST_F(MemLogTest, ChangesSkipUnchangedAndOwnRecords) {
  MemReport report;
  report.Init();
  report.m_changes = true;
  // Current and previous sizes are equal, so the change is 0 and the record must be left out of a
  // changes report.
  SMemReportByCallerInfo same = Record("same.cpp", 1, 1, 50, 60);
  same.prevAllocated = 50;
  same.prevCommitted = 60;
  // The changes are 80 - 20 = 60 allocated, 100 - 40 = 60 committed and 5 - 2 = 3 allocs.
  SMemReportByCallerInfo grew = Record("grew.cpp", 2, 1, 80, 100);
  grew.prevAllocated = 20;
  grew.prevCommitted = 40;
  grew.allocs = 5;
  grew.prevAllocs = 2;
  SMemReportByCallerInfo shrank = Record("shrank.cpp", 3, 1, 0, 0x10);
  // 0x10 - 0x80000010 wraps to 0x80000000, which read as a signed number is the lowest 32-bit
  // value.
  shrank.prevCommitted = 0x80000010u;  // the change is INT32_MIN
  shrank.frees = 1;
  // The report's own allocations are tagged with the record type's name, in any case.
  std::string own = typeid(SMemReportByCallerInfo).name();
  for (char& c : own) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  // Its previous sizes are 0, so it counts as a change of 320; only the match on its name can keep
  // it out.
  SMemReportByCallerInfo self = Record(own.c_str(), -2, 1, 320, 320);
  for (const auto* r : {&same, &grew, &self, &shrank}) MemReport::CollectRecord(r, &report);
  report.Summarize();
  report.Sort();
  ASSERT_EQ(report.m_records.Count(), 2u);
  // A subtraction in the comparison would overflow on INT32_MIN - 60.
  EXPECT_STREQ(report.m_records[0].name, "shrank.cpp");
  EXPECT_STREQ(report.m_records[1].name, "grew.cpp");

  report.WriteLog("memdelta.log");
  std::string text = Read("memdelta.log");
  // The changed row sums the differences of the kept records: 3 allocs from grew.cpp, 1 free from
  // shrank.cpp, and 60 added to INT32_MIN for committed.
  EXPECT_NE(text.find(Row("%24s %7d %12d %12d  %s", "3 / 1 / 0", 0, 60, INT32_MIN + 60, "changed")), std::string::npos)
      << text;
  // In a changes report the heap rows show differences, so grew.cpp has 60 here and not its
  // current 80 and 100.
  EXPECT_NE(text.find(Row("%24s %7d %12d %12d  %s", "3 / 0 / 0", 0, 60, 60, "grew.cpp(2)")), std::string::npos) << text;
  EXPECT_NE(text.find(Row("%24s %7d %12d %12d  %s", "0 / 1 / 0", 0, 0, INT32_MIN, "shrank.cpp(3)")), std::string::npos)
      << text;
  EXPECT_EQ(text.find("same.cpp"), std::string::npos);
  report.Free();
}

TEST_F(MemLogTest, RecordsGrowByTwoHundredFiftySixAndNamesAreBounded) {
  MemReport report;
  report.Init();
  SMemReportByCallerInfo r = Record("x", 1, 0, 0, 0);
  memset(r.name, 'n', sizeof(r.name));  // no terminator
  MemReport::CollectRecord(&r, &report);
  EXPECT_EQ(report.m_records.Capacity(), 256u);
  // The name filled its whole array, so the stored copy gives up the last character for the
  // terminator.
  EXPECT_EQ(strlen(report.m_records[0].name), sizeof(r.name) - 1);
  // The first record made room for 256; these bring the count to 257, and the last one forces the
  // second growth, to 512.
  for (int i = 0; i < 256; ++i) MemReport::CollectRecord(&r, &report);
  EXPECT_EQ(report.m_records.Count(), 257u);
  EXPECT_EQ(report.m_records.Capacity(), 512u);
  report.Free();
}

TEST_F(MemLogTest, FileNames) {
  std::string host = Host();
  char buffer[600];
  std::string name = MemLogMakeFileName(buffer, sizeof(buffer), nullptr);
  // host _ MMDDYY_hhmmss _mem.log
  ASSERT_EQ(name.size(), host.size() + 1 + 13 + 8) << name;
  EXPECT_EQ(name.compare(0, host.size() + 1, host + "_"), 0) << name;
  EXPECT_EQ(name.substr(name.size() - 8), "_mem.log");
  // Host, underscore and six date digits fill the indexes up to host size + 6, so the next one is
  // the underscore before the time.
  EXPECT_EQ(name[host.size() + 7], '_');

  // The directory and the last extension are dropped: "a.b.c" keeps "a.b", and a backslash also
  // ends a directory. Searching backwards from position 0 makes rfind a test for the prefix.
  EXPECT_EQ(std::string(MemLogMakeFileName(buffer, sizeof(buffer), "/x/game.bin")).rfind("game_" + host + "_", 0), 0u);
  EXPECT_EQ(std::string(MemLogMakeFileName(buffer, sizeof(buffer), "a.b.c")).rfind("a.b_" + host + "_", 0), 0u);
  EXPECT_EQ(std::string(MemLogMakeFileName(buffer, sizeof(buffer), "dir\\plain")).rfind("plain_" + host, 0), 0u);
  char small[8];
  EXPECT_EQ(MemLogMakeFileName(small, sizeof(small), "/x/game.bin"), small);
  // Eight bytes hold seven characters and a terminator, so only "game_" and the start of the host
  // name can be compared.
  EXPECT_EQ(strncmp(small, ("game_" + host).c_str(), 7), 0);
}

TEST_F(MemLogTest, BeginEndWritesChangesReport) {
  std::error_code ignored;
  // The file name holds the time and cannot be known in advance, so the test finds it by prefix; a
  // leftover from an earlier run would spoil the count of one. With the error code, a missing
  // directory gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(OsGetWritePath(), ignored)) {
    if (entry.path().filename().string().rfind("probe_", 0) == 0) std::filesystem::remove(entry.path());
  }
  uint32_t state = 0;
  MemLogBegin(&state, 0x1234);
  EXPECT_EQ(state, 0x1234u);
  MemLogEnd(state, "/x/probe.bin");
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(OsGetWritePath())) {
    std::string name = entry.path().filename().string();
    if (name.rfind("probe_", 0) == 0) found.push_back(name);
  }
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].substr(found[0].size() - 8), "_mem.log");
  // The title follows the first dashed line and its CR LF, so it starts at offset 52 + 2 = 54.
  EXPECT_EQ(Read(found[0]).find("SMem memory changes"), kDashes.size() + 2);
  // A second pair after the first is fine.
  MemLogBegin(&state, 1);
  MemLogEnd(state, "/x/probe.bin");
  // The second report was never passed to Read, so TearDown does not know it and it is removed
  // here.
  for (const auto& entry : std::filesystem::directory_iterator(OsGetWritePath(), ignored)) {
    if (entry.path().filename().string().rfind("probe_", 0) == 0) std::filesystem::remove(entry.path());
  }
}

// Begin and end must alternate: an end without a begin fails, and so does a second begin before
// the end. The child processes keep the nesting count of this process unchanged.
TEST_F(MemLogDeathTest, Checks) {
  EXPECT_DEATH(MemLogWrite(nullptr, false), "logName");
  EXPECT_DEATH(MemLogEnd(0, nullptr), "nested == 0");
  EXPECT_DEATH(
      {
        uint32_t state;
        MemLogBegin(&state, 0);
        MemLogBegin(&state, 0);
      },
      "nested == 1");
}
