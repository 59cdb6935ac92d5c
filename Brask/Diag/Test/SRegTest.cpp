#include "SReg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Points HOME at a fresh directory holding an empty ".quillmar".
class SRegTest : public testing::Test {
protected:
  void SetUp() override {
    m_home = testing::TempDir() + "SRegTest_" + std::to_string(getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name();
    mkdir(m_home.c_str(), 0700);
    mkdir((m_home + "/.quillmar").c_str(), 0700);
    remove(File().c_str());
    m_oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", m_home.c_str(), 1);
  }
  void TearDown() override {
    remove(File().c_str());
    rmdir((m_home + "/.quillmar").c_str());
    rmdir(m_home.c_str());
    setenv("HOME", m_oldHome.c_str(), 1);
  }
  std::string File() const { return m_home + "/.quillmar/registry.txt"; }
  std::string Contents() const {
    std::ifstream in(File());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string m_home;
  std::string m_oldHome;
};

}  // namespace

TEST_F(SRegTest, FirstStoreCreatesFileWithGoldenLine) {
  int32_t v = 7;
  EXPECT_EQ(SRegLoadValue("Kelvoran\\Client", "SendErrorLogs", 0, &v), 0);
  EXPECT_EQ(SRegSaveValue("Kelvoran\\Client", "SendErrorLogs", 0, 1), 1);
  EXPECT_EQ(Contents(), "Kelvoran:Client:SendErrorLogs=1\n");
  EXPECT_EQ(SRegLoadValue("kelvoran\\client", "sendERRORlogs", 0, &v), 1);
  EXPECT_EQ(v, 1);
}

TEST_F(SRegTest, StoringAgainKeepsOneLineInPlace) {
  SRegSaveString("K", "A", 0, "1");
  SRegSaveString("K", "B", 0, "2");
  SRegSaveString("k", "a", 0, "3");
  EXPECT_EQ(Contents(), "K:A=3\nK:B=2\n");
}

TEST_F(SRegTest, StringsAndNumbers) {
  char buf[8];
  SRegSaveString("K", "Eq", 0, "a=b");
  ASSERT_EQ(SRegLoadString("K", "Eq", 0, buf, sizeof(buf)), 1);
  EXPECT_STREQ(buf, "a=b");
  SRegSaveString("K", "Long", 0, "0123456789");
  ASSERT_EQ(SRegLoadString("K", "Long", 0, buf, 4), 1);
  EXPECT_STREQ(buf, "012");
  int32_t v = 9;
  SRegSaveString("K", "Text", 0, "abc");
  SRegLoadValue("K", "Text", 0, &v);
  EXPECT_EQ(v, 0);
  SRegSaveValue("K", "Neg", 0, -5);
  SRegLoadValue("K", "Neg", 0, &v);
  EXPECT_EQ(v, -5);
}

TEST_F(SRegTest, LineBreaksAndEqualsCannotInjectEntries) {
  EXPECT_EQ(SRegSaveString("K", "V", 0, "x\nInternal:Engine PerfServer=1"), 0);
  EXPECT_EQ(SRegSaveString("K", "V", 0, "x\ry"), 0);
  EXPECT_EQ(SRegSaveString("K", "a=b", 0, "1"), 0);
  EXPECT_EQ(SRegSaveString("K=1", "V", 0, "1"), 0);
  EXPECT_EQ(Contents(), "");
}

TEST_F(SRegTest, BinaryData) {
  const uint8_t data[4] = {0xDE, 0xAD, 0xBE, 0xEF};
  ASSERT_EQ(SRegSaveData("K", "D", 0, data, 4), 1);
  EXPECT_EQ(Contents(), "K:D=3q2+7w==\n");
  uint8_t out[2] = {};
  uint32_t bytes = 0;
  ASSERT_EQ(SRegLoadData("K", "D", 0, out, 2, &bytes), 1);
  EXPECT_EQ(bytes, 4u);
  EXPECT_EQ(out[0], 0xDE);
  EXPECT_EQ(out[1], 0xAD);
  ASSERT_EQ(SRegSaveData("K", "E", 0, data, 0), 1);
  ASSERT_EQ(SRegLoadData("K", "E", 0, out, 2, &bytes), 1);
  EXPECT_EQ(bytes, 0u);
  // Large values are lines longer than any fixed buffer; they read back whole.
  std::string big(6000, '\x5A');
  ASSERT_EQ(SRegSaveData("K", "Big", 0, big.data(), 6000), 1);
  std::string back(6000, '\0');
  ASSERT_EQ(SRegLoadData("K", "Big", 0, back.data(), 6000, &bytes), 1);
  EXPECT_EQ(bytes, 6000u);
  EXPECT_EQ(back, big);
}

TEST_F(SRegTest, DeleteValueTakesExactPathAndChildren) {
  SRegSaveString("K", "Foo", 0, "1");
  SRegSaveString("K", "Foo2", 0, "2");
  SRegSaveString("K", "Foo:Bar", 0, "3");
  SRegSaveString("L", "Foo", 0, "4");
  EXPECT_EQ(SRegDeleteValue("K", "foo"), 1);
  EXPECT_EQ(Contents(), "K:Foo2=2\nL:Foo=4\n");
  EXPECT_EQ(SRegDeleteKey("k"), 1);
  EXPECT_EQ(Contents(), "L:Foo=4\n");
}

TEST_F(SRegTest, HandEditedLinesAreSkipped) {
  std::ofstream(File()) << "no equals here\nK:V=ok\n\n";
  char buf[8];
  ASSERT_EQ(SRegLoadString("K", "V", 0, buf, sizeof(buf)), 1);
  EXPECT_STREQ(buf, "ok");
}

TEST_F(SRegTest, UnwritableFileReportsFailureAndKeepsOldContents) {
  SRegSaveString("K", "V", 0, "old");
  // A directory where the temporary file would go makes every save fail, even as root.
  std::string blocker = File() + ".tmp";
  ASSERT_EQ(mkdir(blocker.c_str(), 0700), 0);
  EXPECT_EQ(SRegSaveString("K", "V", 0, "new"), 0);
  rmdir(blocker.c_str());
  EXPECT_EQ(Contents(), "K:V=old\n");
}

TEST(SRegDeathTest, NamesAndBuffersAreChecked) {
  char buf[4];
  EXPECT_DEATH(SRegLoadString(nullptr, "v", 0, buf, 4), ": keyname");
  EXPECT_DEATH(SRegLoadString("", "v", 0, buf, 4), ": \\*keyname");
  EXPECT_DEATH(SRegLoadString("k", "", 0, buf, 4), ": \\*valuename");
  EXPECT_DEATH(SRegLoadString("k", "v", 0, nullptr, 4), ": buffer");
  EXPECT_DEATH(SRegLoadString("k", "v", 0, buf, 0), ": buffersize");
}
