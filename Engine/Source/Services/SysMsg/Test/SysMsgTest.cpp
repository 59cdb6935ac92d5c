/*
 * Drives the message module through its public calls and checks both outputs: the callback, which
 * records into s_seen, and the numbered log file, read back from a private installation directory.
 * The module keeps its state between calls, so the fixture initialises it before a test and
 * destroys it after. The record is cleared before the callback is installed, so the sizes checked
 * in a test count that test's messages.
 */
#include "Services/SysMsg/SysMsg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Base/Status.h"
#include "TestTextureFiles.h"

namespace {

std::vector<std::pair<std::string, uint32_t>> s_seen;
void Seen(const char* text, uint32_t severity) { s_seen.emplace_back(text, severity); }

class SysMsgTest : public testing::Test {
protected:
  void SetUp() override {
    SysMsgInitialize();
    s_seen.clear();
    SysMsgSetCallback(Seen);
  }
  void TearDown() override {
    SysMsgSetCallback(nullptr);
    SysMsgDestroy();
  }
  // Closes the log before reading, so a test must open a log again to write further lines. Binary
  // mode keeps the \r\n endings for the comparison.
  std::string ReadLog(const std::string& path) {
    SysMsgCloseLog();
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  TestInstall m_install;
};

// Files 000 to 004 exist, so the log opens as 005. Of five messages two pass: the info is below
// the minimum, the empty text is dropped, and the last lacks the world bit. UI marks the third
// column; movement (0x80) has no column among the seven, hence only dashes.
TEST_F(SysMsgTest, FiltersAndLogLines) {
  std::string dir = m_install.Root() + "Logs/";
  for (int n = 0; n < 5; ++n) m_install.Write("Logs/SysMsgLog00" + std::to_string(n) + ".txt", {});
  SysMsgOpenLog(dir.c_str());
  SysMsgSetMinSeverity(SYSMSG_WARNING);
  SysMsgAdd("dropped info", SYSMSG_INFO, SYSMSG_CAT_UI);
  SysMsgAdd("kept", SYSMSG_WARNING, SYSMSG_CAT_UI);
  SysMsgAdd("", SYSMSG_ERROR, SYSMSG_CAT_UI);
  SysMsgAdd("movement", SYSMSG_FATAL, SYSMSG_CAT_MOVEMENT);
  SysMsgSetFilter(SYSMSG_CAT_WORLD);
  SysMsgAdd("filtered", SYSMSG_ERROR, SYSMSG_CAT_UI);
  EXPECT_EQ(ReadLog(dir + "SysMsgLog005.txt"), "--U----|WARNING|kept\r\n-------|FATAL|movement\r\n");
  ASSERT_EQ(s_seen.size(), 2u);
  EXPECT_EQ(s_seen[0], std::make_pair(std::string("kept"), 1u));
}

// Reads through a second stream without closing the log, so a line left in a write buffer would
// fail here.
TEST_F(SysMsgTest, EachLineIsOnDiskWhileTheLogIsOpen) {
  std::string dir = m_install.Root() + "Logs/";
  SysMsgOpenLog(dir.c_str());
  SysMsgAdd("first", SYSMSG_WARNING, SYSMSG_CAT_UI);
  std::ifstream in(dir + "SysMsgLog000.txt", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            "--U----|WARNING|first\r\n");
}

// Maximum 0 pulls the minimum down from 2 to 0, then minimum 3 pushes the maximum up from 0 to 3.
TEST_F(SysMsgTest, SeverityRangeMovesTogether) {
  SysMsgSetMinSeverity(2);
  SysMsgSetMaxSeverity(0);
  EXPECT_EQ(SysMsgGetMinSeverity(), 0u);
  SysMsgSetMinSeverity(3);
  EXPECT_EQ(SysMsgGetMaxSeverity(), 3u);
  EXPECT_DEATH(SysMsgSetMinSeverity(4), "minSeverity < SYSMSG_NUMTYPES");
}

// 400 characters come out as 255. The empty status leaves the count at 1; the filled one arrives
// as one text, the message added last coming first.
TEST_F(SysMsgTest, PrintfCutsAt255AndStatusesGoWhole) {
  std::string longText(400, 'y');
  SysMsgPrintf(SYSMSG_INFO, SYSMSG_CAT_GENERAL, "%s", longText.c_str());
  ASSERT_EQ(s_seen.size(), 1u);
  EXPECT_EQ(s_seen[0].first, std::string(255, 'y'));
  CStatus status;
  SysMsgAddStatus(status, 1);
  EXPECT_EQ(s_seen.size(), 1u);
  status.Add(1, "low ");
  status.Add(2, "high ");
  SysMsgAddStatus(status, 1);
  ASSERT_EQ(s_seen.size(), 2u);
  EXPECT_EQ(s_seen[1], std::make_pair(std::string("high low "), 2u));
}

// TearDown destroys the module again, so a second SysMsgDestroy has to be harmless.
TEST_F(SysMsgTest, SwitchedOffAfterDestroyAndColours) {
  SysMsgDestroy();
  SysMsgAdd("after", SYSMSG_FATAL, SYSMSG_CAT_GENERAL);
  EXPECT_TRUE(s_seen.empty());
  float r, g, b;
  SysMsgGetSeverityColor(SYSMSG_ERROR, &r, &g, &b);
  EXPECT_FLOAT_EQ(g, 127.0f / 255.0f);
  EXPECT_EQ(SysMsgGetSeverityValue(SYSMSG_FATAL), 20.0f);
}

// A plain file stands where the path needs a directory, so "file/sub/" cannot be made. The rfind
// from position 0 is a prefix test.
TEST_F(SysMsgTest, UncreatableDirectoryIsReported) {
  m_install.Write("file", {1});
  SysMsgOpenLog((m_install.Root() + "file/sub/").c_str());
  ASSERT_EQ(s_seen.size(), 1u);
  EXPECT_EQ(s_seen[0].first.rfind("Error cannot create directory ", 0), 0u);
}

}  // namespace
