// Start-up and teardown of the whole base library, in one process of its own: the
// crash handling is installed and the leak switch is read once per process.
#include "BraskInit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "Os/OsFile.h"
#include "SFile.h"
#include "SFile2.h"
#include "SLog.h"
#include "SReg.h"
#include "TestFiles.h"

using namespace sfiletest;

namespace {

TEST(BraskInitTest, StartsAndStopsInOrderReportingWhatWasLeftOpen) {
  Root();
  ASSERT_TRUE(SRegSaveValue("Internal", "Debug Memory", 0, 1));
  BraskInitialize();
  EXPECT_TRUE(SLogIsInitialized());

  // The per-user folder reached the file system.
  WriteFile(std::string(OsGetPrefPath()) + "/InUserDir.txt", Text("per user"));
  mkdir((Root() + "empty").c_str(), 0755);
  ASSERT_TRUE(SFileSetBaseDir((Root() + "empty").c_str()));
  SFileObject* file = nullptr;
  ASSERT_EQ(SFileOpenFile("InUserDir.txt", &file), 2);
  // The read thread runs when teardown comes.
  SFILEOVERLAPPED overlapped = {};
  SFileCreateOverlapped(&overlapped);
  char buffer[8];
  ASSERT_TRUE(SFileReadFile(file, buffer, sizeof(buffer), nullptr, &overlapped));
  SFileWaitOverlapped(&overlapped);
  EXPECT_EQ(std::string(buffer, sizeof(buffer)), "per user");
  SFileDestroyOverlapped(&overlapped);
  SFileCloseFile(file);

  // Left open: a log, an archive and a file in it.
  HSLOG log = 0;
  ASSERT_TRUE(SLogCreate((Root() + "left.log").c_str(), 0, &log));
  SLogWrite(log, "a line");
  std::string vek = WriteVek(Root() + "left.vek", {VekFile("Inside.txt", Text("inside"))});
  HSARCHIVE archive = nullptr;
  ASSERT_TRUE(SFileOpenArchive(vek.c_str(), 0, 0, &archive));
  HSFILE inner = nullptr;
  ASSERT_EQ(SFileArcOpenFileEx(archive, "Inside.txt", 0, &inner), 1);

  testing::internal::CaptureStderr();
  BraskDestroy();
  std::string reports = testing::internal::GetCapturedStderr();
  size_t logAt = reports.find("handle never released -- HSLOG");
  size_t fileAt = reports.find("handle never released -- HSFILE (Inside.txt)");
  size_t archiveAt = reports.find("handle never released -- HSARCHIVE (");
  ASSERT_NE(logAt, std::string::npos) << reports;
  ASSERT_NE(fileAt, std::string::npos) << reports;
  ASSERT_NE(archiveAt, std::string::npos) << reports;
  EXPECT_LT(logAt, fileAt);
  EXPECT_LT(fileAt, archiveAt);
  EXPECT_NE(reports.find("left.vek", archiveAt), std::string::npos) << reports;
  EXPECT_EQ(reports.find("SFile read thread did not exit"), std::string::npos);
  EXPECT_FALSE(SLogIsInitialized());
  EXPECT_FALSE(SFileArcFileExists("Inside.txt"));
}

}  // namespace
