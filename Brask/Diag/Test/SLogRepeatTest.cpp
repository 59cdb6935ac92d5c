/*
 * Checks through a real log file which lines the repeat filter writes and which it only counts.
 * The tests pass made-up times to SLogRepeatWrite, then Close ends the log and returns the file's
 * text. The slots start zeroed, and so free, because gtest builds a new fixture object for each
 * test.
 */
#include "SLogRepeat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Os/OsFile.h"
#include "TestHome.h"

namespace {

class SLogRepeatTest : public testing::Test {
protected:
  static void SetUpTestSuite() { s_home = TestStartPrivateHome("SLogRepeatTest"); }

  static void TearDownTestSuite() {
    if (s_home.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(s_home, ignored);
  }

  void SetUp() override {
    m_dir = std::string(OsGetWritePath()) + "/Logs";
    std::error_code ignored;
    std::filesystem::create_directories(m_dir, ignored);
    SLogInitialize();
    ASSERT_EQ(SLogCreate("Logs\\repeat.log", 0, &m_log), 1);
    // Without time stamps the file's text depends on the test's own lines alone.
    SLogSetTimestamps(m_log, 0);
    m_repeats.windowMs = 1000;
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }

  // Pending repeat counts are not flushed here: the file holds only those that SLogRepeatWrite or
  // SLogRepeatFlush has put out.
  std::string Close() {
    SLogClose(m_log);
    std::ifstream in(m_dir + "/repeat.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static std::string s_home;
  std::string m_dir;
  HSLOG m_log = 0;
  SLOGREPEATS m_repeats = {};
};

std::string SLogRepeatTest::s_home;

TEST_F(SLogRepeatTest, RepeatsWithinTheWindowAreCountedOnce) {
  // Forty a second for three seconds: one line of the text and one count a second.
  for (uint32_t t = 0; t < 3000; t += 25) SLogRepeatWrite(m_log, &m_repeats, 5000 + t, "refused %d", 7);
  EXPECT_EQ(Close(),
            "refused 7\r\n"
            "refused 7 (repeated 40 times in 1000 ms)\r\n"
            "refused 7 (repeated 40 times in 1000 ms)\r\n");
}

TEST_F(SLogRepeatTest, OtherTextsPassAndPendingCountsGoOutLater) {
  EXPECT_EQ(SLogRepeatWrite(m_log, &m_repeats, 0, "a"), 1);
  EXPECT_EQ(SLogRepeatWrite(m_log, &m_repeats, 10, "a"), 0);
  EXPECT_EQ(SLogRepeatWrite(m_log, &m_repeats, 20, "b"), 1);
  // A line once the window has passed brings the count of the repeats before it.
  EXPECT_EQ(SLogRepeatWrite(m_log, &m_repeats, 1500, "c"), 1);
  // Past the window a text comes again as itself.
  EXPECT_EQ(SLogRepeatWrite(m_log, &m_repeats, 2600, "a"), 1);
  EXPECT_EQ(SLogRepeatWrite(m_log, &m_repeats, 2700, "a"), 0);
  // The window began again at 2600, so the count covers 2800 - 2600 = 200 ms.
  SLogRepeatFlush(m_log, &m_repeats, 2800);
  EXPECT_EQ(Close(), "a\r\nb\r\na (repeated 1 times in 1500 ms)\r\nc\r\na\r\na (repeated 1 times in 200 ms)\r\n");
}

TEST_F(SLogRepeatTest, ManyTextsReuseTheOldestSlotAndKeepItsCount) {
  SLogRepeatWrite(m_log, &m_repeats, 0, "first");
  SLogRepeatWrite(m_log, &m_repeats, 1, "first");
  // With 16 slots, texts 0 to 14 take the free ones. Text 15 comes at 17 ms and evicts "first",
  // the longest unseen, whose count goes out though its window is still open.
  for (int i = 0; i < SLOG_REPEAT_SLOTS; ++i) SLogRepeatWrite(m_log, &m_repeats, 2 + i, "text %d", i);
  std::string log = Close();
  EXPECT_NE(log.find("first (repeated 1 times in 17 ms)\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("text 15\r\n"), std::string::npos) << log;
}

TEST_F(SLogRepeatTest, LongLinesAreWrittenWholeAndCountedByTheirWholeText) {
  std::string a(900, 'x'), b = a;
  b.back() = 'y';  // differs past the kept text
  SLogRepeatWrite(m_log, &m_repeats, 0, "%s", a.c_str());
  EXPECT_EQ(SLogRepeatWrite(m_log, &m_repeats, 1, "%s", b.c_str()), 1);
  // Counted but never flushed, so the file ends with two lines.
  EXPECT_EQ(SLogRepeatWrite(m_log, &m_repeats, 2, "%s", a.c_str()), 0);
  EXPECT_EQ(Close(), a + "\r\n" + b + "\r\n");
}

}  // namespace
