/*
 * Checks the log layer by reading back the files it writes. SetUp empties the Logs directory and
 * stops the clock at 12/31 23:59:59.500, so a stamped line starts with kPrefix unless the test
 * moves s_reading. Tests open logs through Create, write to them and compare the bytes that Read
 * returns, in most cases after SLogClose. The clock, the default directory and the start-up mark
 * belong to no single log, so a change to one can outlast the test that made it.
 */
#include "SLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Os/OsFile.h"
#include "TestHome.h"

namespace {

// Milliseconds since 1970, as the log's clock returns them. Atomic because the logs of several
// threads read it at once in LogsOfManyThreadsKeepEveryLine.
std::atomic<uint64_t> s_reading;

uint64_t TestClock() { return s_reading.load(); }

// The time of day in 2023 (the suite runs in UTC).
void SetTime(int month0, int day, int hour, int minute, int second, uint32_t milliseconds) {
  struct tm date = {};
  // tm_year counts from 1900, so 123 is 2023; tm_mon counts from 0, so SetUp's 11 is December.
  date.tm_year = 123;
  date.tm_mon = month0;
  date.tm_mday = day;
  date.tm_hour = hour;
  date.tm_min = minute;
  date.tm_sec = second;
  s_reading.store(uint64_t(timegm(&date)) * 1000u + milliseconds);
}

class SLogTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    // The OS layer's file names need its start-up; the logs go below a private HOME.
    s_home = TestStartPrivateHome("SLogTest");
    // SetTime builds its reading with timegm, in UTC. The stamps match the fields given there only
    // if local time is UTC too.
    setenv("TZ", "UTC", 1);
    tzset();
  }

  static void TearDownTestSuite() {
    if (s_home.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(s_home, ignored);
  }

  void SetUp() override {
    m_dir = std::string(OsGetWritePath()) + "/Logs";
    std::error_code ignored;
    // Tests share names such as a.log and some check that a file is absent, so nothing may be left
    // from an earlier one.
    std::filesystem::remove_all(m_dir, ignored);
    std::filesystem::create_directories(m_dir, ignored);
    SLogSetClockProc(TestClock);
    SetTime(11, 31, 23, 59, 59, 500);
    SLogInitialize();
  }

  void TearDown() override {
    SLogSetClockProc(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }

  // A file that is missing reads as an empty string; only Exists tells the two apart.
  std::string Read(const std::string& name) const {
    std::ifstream in(m_dir + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  bool Exists(const std::string& name) const { return std::filesystem::exists(m_dir + "/" + name); }

  HSLOG Create(const char* name, uint32_t flags = 0) {
    HSLOG log = 0;
    EXPECT_EQ(SLogCreate(name, flags, &log), 1);
    return log;
  }

  static std::string s_home;  // set when this suite started the OS layer
  std::string m_dir;
};

std::string SLogTest::s_home;

// 20 characters wide, two trailing blanks included; dump rows leave the same width blank.
const char kPrefix[] = "12/31 23:59:59.500  ";

TEST_F(SLogTest, LineHasMonthFromOneTimePrefixAndCrLf) {
  HSLOG log = Create("Logs\\a.log");
  SLogWrite(log, "hello %d", 7);
  SLogClose(log);
  EXPECT_EQ(Read("a.log"), std::string(kPrefix) + "hello 7\r\n");
}

// The seconds came from the time of day and the milliseconds from the interval
// clock: ".968, .976, then .070" within one second. One reading gives every field.
TEST_F(SLogTest, EveryFieldOfTheStampComesFromOneReading) {
  HSLOG first = Create("Logs\\a.log");
  HSLOG second = Create("Logs\\b.log");
  SetTime(11, 31, 23, 59, 59, 999);
  SLogWrite(first, "one");
  SLogWrite(second, "two");
  // One millisecond after 23:59:59.999 the whole stamp rolls over to 1/1 00:00:00.000, and 70 more
  // give .070. A field taken from another reading would show here as a mix of the two dates.
  s_reading.fetch_add(1);
  SLogWrite(second, "three");
  s_reading.fetch_add(70);
  SLogWrite(first, "four");
  SLogClose(first);
  SLogClose(second);
  EXPECT_EQ(Read("a.log"), "12/31 23:59:59.999  one\r\n1/1 00:00:00.070  four\r\n");
  EXPECT_EQ(Read("b.log"), "12/31 23:59:59.999  two\r\n1/1 00:00:00.000  three\r\n");
}

TEST_F(SLogTest, IndentIsCappedAndNeedsTimestamps) {
  HSLOG log = Create("Logs\\a.log");
  // The setters return the indent before the change. 200 is stored as given, which the next call's
  // return value shows, and only the written line is cut to 128 blanks. 200 - 198 then leaves 2.
  EXPECT_EQ(SLogSetIndent(log, 200), 0);
  SLogWrite(log, "deep");
  EXPECT_EQ(SLogAddIndent(log, -198), 200);
  SLogWrite(log, "two");
  // A negative indent writes as none.
  EXPECT_EQ(SLogSetIndent(log, -5), 2);
  SLogWrite(log, "none");
  SLogSetIndent(log, 4);
  SLogSetTimestamps(log, 0);
  SLogWrite(log, "plain");
  SLogClose(log);
  EXPECT_EQ(Read("a.log"), std::string(kPrefix) + std::string(128, ' ') + "deep\r\n" + kPrefix + "  two\r\n" + kPrefix +
                               "none\r\nplain\r\n");
}

// Lines waited in the buffer until 48 KB were pending: a log of a few lines a
// minute reached the disk only at exit. Each is in the file as it is written.
TEST_F(SLogTest, EveryLineIsReadableAtOnceWithoutClosing) {
  HSLOG log = Create("Logs\\a.log");
  SLogSetTimestamps(log, 0);
  SLogWrite(log, "first");
  EXPECT_EQ(Read("a.log"), "first\r\n");
  // A temporary line is held back from the file, since a later one may replace it. The next
  // ordinary line puts it out first, then itself.
  SLogWriteTemporary(log, "progress");
  EXPECT_EQ(Read("a.log"), "first\r\n");
  SLogWrite(log, "second");
  EXPECT_EQ(Read("a.log"), "first\r\nprogress\r\nsecond\r\n");
  const uint8_t bytes[] = {0x41};
  SLogDump(log, bytes, sizeof(bytes));
  // 7 + 10 + 8 = 25 bytes for the three lines, and 45 for a dump row, which is padded to full
  // width even for one byte.
  EXPECT_EQ(Read("a.log").size(), 25u + 45u);
  // The longest line, cut to the buffer.
  std::string longest(70000, 'x');
  SLogWrite(log, "%s", longest.c_str());
  EXPECT_EQ(Read("a.log").size(), 25u + 45u + 65535u);
  SLogClose(log);
}

TEST_F(SLogTest, TemporaryLineIsReplacedOrKept) {
  HSLOG log = Create("Logs\\a.log");
  SLogSetTimestamps(log, 0);
  SLogWrite(log, "a");
  SLogWriteTemporary(log, "progress %d%%", 10);
  SLogWriteTemporary(log, "progress %d%%", 90);
  SLogWrite(log, "b");
  SLogWriteTemporary(log, "tail");
  // A flush settles the pending temporary line, so "tail" is in the file while the log is still
  // open.
  SLogFlushAll();
  EXPECT_EQ(Read("a.log"), "a\r\nprogress 90%\r\nb\r\ntail\r\n");
  SLogClose(log);
}

TEST_F(SLogTest, DumpRowsShowHexAndCharacters) {
  HSLOG log = Create("Logs\\a.log");
  SLogSetIndent(log, 2);
  const uint8_t five[] = {0x41, 0x00, 0x1f, 0x7f, 0xc8};
  SLogDump(log, five, sizeof(five));
  SLogSetTimestamps(log, 0);
  const char nine[] = "Hello, wo";
  SLogDump(log, nine, 9);
  SLogClose(log);
  std::string blank(20 + 2, ' ');
  // The first row has 20 blanks in place of a stamp, then the indent of 2. Zero shows as a blank,
  // while 1f, 7f and c8 show as dots. With time stamps off, both the blanks and the indent go.
  EXPECT_EQ(Read("a.log"), blank + "0000: 41 00 1f 7f   c8" + std::string(12, ' ') + "A .. .   \r\n" +
                               "0000: 48 65 6c 6c   6f 2c 20 77   Hell o, w\r\n" + "0008: 6f" + std::string(26, ' ') +
                               "o" + std::string(8, ' ') + "\r\n");
}

TEST_F(SLogTest, DumpLongerThanTheBufferKeepsEveryRow) {
  HSLOG log = Create("Logs\\a.log");
  SLogSetTimestamps(log, 0);
  std::vector<uint8_t> data(16000, 0x55);
  SLogDump(log, data.data(), static_cast<uint32_t>(data.size()));
  SLogClose(log);
  std::string text = Read("a.log");
  // 2,000 rows of 45 bytes: more than one buffer holds.
  ASSERT_EQ(text.size(), 2000u * 45u);
  // The last row starts at byte 16000 - 8 = 15992, which is 3e78 in hex.
  EXPECT_EQ(text.substr(text.size() - 45), "3e78: 55 55 55 55   55 55 55 55   UUUU UUUU\r\n");
}

TEST_F(SLogTest, HandlesAreSequentialAndUnknownOnesAreIgnored) {
  HSLOG first = Create("Logs\\a.log", SLOG_FLAG_NOFILE);
  HSLOG second = Create("Logs\\a.log", SLOG_FLAG_NOFILE);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(second), reinterpret_cast<uintptr_t>(first) + 1);
  // A log without a file takes lines and drops them.
  SLogWrite(first, "dropped");
  SLogFlush(first);
  EXPECT_FALSE(Exists("a.log"));
  SLogClose(first);
  // A second close, a null handle and a closed handle must all pass without harm to the log still
  // open.
  SLogClose(first);
  SLogClose(0);
  SLogWrite(0, "nowhere");
  SLogWrite(first, "closed");
  EXPECT_EQ(SLogSetIndent(first, 3), 0);
  EXPECT_EQ(SLogAddIndent(reinterpret_cast<HSLOG>(reinterpret_cast<uintptr_t>(second) + 100), 3), 0);
  SLogClose(second);
}

TEST_F(SLogTest, OpenNowCreatesFileOrFails) {
  HSLOG log = Create("Logs\\now.log", SLOG_FLAG_OPENNOW);
  EXPECT_TRUE(Exists("now.log"));
  SLogClose(log);

  // Preset to a value that is not null, to show that a failed create clears the caller's handle.
  HSLOG missing = reinterpret_cast<HSLOG>(uintptr_t(77));
  EXPECT_EQ(SLogCreate("Logs\\NoSuchDir\\x.log", SLOG_FLAG_OPENNOW, &missing), 0);
  EXPECT_EQ(missing, nullptr);
}

TEST_F(SLogTest, FileThatCannotBeOpenedDropsLinesForGood) {
  HSLOG log = Create("Logs\\Later\\x.log");
  // Create succeeds without the directory because the file is not opened until this first line.
  // That one attempt fails, and making the directory afterwards brings no second one.
  SLogWrite(log, "lost");
  mkdir((m_dir + "/Later").c_str(), 0755);
  SLogWrite(log, "still lost");
  SLogClose(log);
  EXPECT_FALSE(Exists("Later/x.log"));
}

TEST_F(SLogTest, DefaultDirectoryPrefixesPlainNames) {
  char buffer[256];
  SLogSetDefaultDirectory("Logs");
  SLogGetDefaultDirectory(buffer, sizeof(buffer));
  EXPECT_STREQ(buffer, "Logs\\");
  HSLOG plain = Create("plain.log", SLOG_FLAG_OPENNOW);
  // A name with a path is taken as it stands; with the prefix it would lie in Logs\Logs and the
  // check below would fail.
  HSLOG pathed = Create("Logs\\pathed.log", SLOG_FLAG_OPENNOW);
  // Also keeps the setting from reaching later tests.
  SLogSetDefaultDirectory("");
  SLogGetDefaultDirectory(buffer, sizeof(buffer));
  EXPECT_STREQ(buffer, "");
  EXPECT_TRUE(Exists("plain.log"));
  EXPECT_TRUE(Exists("pathed.log"));
  SLogClose(plain);
  SLogClose(pathed);
}

TEST_F(SLogTest, DestroyFlushesClosesAndClearsMark) {
  HSLOG log = Create("Logs\\a.log");
  SLogSetTimestamps(log, 0);
  SLogWrite(log, "kept");
  // Puts the line in the file without SLogClose and ends the handle: the later write and indent
  // calls find no log.
  SLogDestroy();
  EXPECT_EQ(SLogIsInitialized(), 0);
  EXPECT_EQ(Read("a.log"), "kept\r\n");
  SLogWrite(log, "gone");
  EXPECT_EQ(SLogSetIndent(log, 1), 0);

  // Before start-up a close does nothing: the log stays usable.
  HSLOG early = Create("Logs\\b.log");
  SLogClose(early);
  SLogSetTimestamps(early, 0);
  SLogWrite(early, "still open");
  // Only after this start-up does the second close take effect.
  SLogInitialize();
  SLogClose(early);
  EXPECT_EQ(Read("b.log"), "still open\r\n");
}

TEST_F(SLogTest, LogsOfManyThreadsKeepEveryLine) {
  std::vector<std::thread> threads;
  // Sized before the threads start, as each one stores its handle in its own element through a
  // reference; the joins come before the elements are read.
  std::vector<HSLOG> logs(4);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &logs] {
      std::string name = "Logs\\t" + std::to_string(t) + ".log";
      SLogCreate(name.c_str(), 0, &logs[t]);
      for (int i = 0; i < 200; ++i) SLogWrite(logs[t], "line %d", i);
      SLogClose(logs[t]);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) {
    std::string text = Read("t" + std::to_string(t) + ".log");
    size_t lines = 0;
    // The stopped clock gives each line the same prefix, so a search for the prefix and "line "
    // finds a line once, unless it was lost or broken up.
    for (size_t at = 0; (at = text.find(std::string(kPrefix) + "line ", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 200u);
    for (int u = t + 1; u < 4; ++u) EXPECT_NE(logs[t], logs[u]);
  }
}

TEST(SLogDeathTest, CreateChecksArguments) {
  // In this style gtest runs the test binary anew for each death test instead of only forking. The
  // patterns tell a null name (filename) from an empty one (*filename).
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  HSLOG log;
  EXPECT_DEATH(SLogCreate(nullptr, 0, &log), ": filename");
  EXPECT_DEATH(SLogCreate("", 0, &log), ": \\*filename");
  EXPECT_DEATH(SLogCreate("Logs\\a.log", 0, nullptr), ": log");
}

}  // namespace
