/*
 * Exercises fatal error reporting, mostly through death tests because the reporting calls end the
 * process. A report has the form file:line: text. SErrFatal takes its file and line from what
 * SErrSetFatalLocation recorded on the calling thread, and prints (null):0 when nothing was
 * recorded there. Other tests cover calls that return normally and the thread id seen after a
 * fork.
 */
#include "SErr.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "SThreadId.h"

TEST(SErrDeathTest, DisplayErrorPrintsFileLineText) {
  EXPECT_DEATH(SErrDisplayError(BRASK_ERR_ASSERT, "foo.cpp", 42, "x != 0", 0, 1), "foo\\.cpp:42: x != 0");
}

TEST(SErrDeathTest, RecoverableAndExitCodeStillAbort) {
  EXPECT_DEATH(SErrDisplayError(BRASK_ERR_ASSERT, "f", 1, "t", 1, 0), "f:1: t");
}

TEST(SErrDeathTest, FatalUsesLocationRecordedOnSameThread) {
  EXPECT_DEATH(
      {
        SErrSetFatalLocation("here.cpp", 7);
        SErrFatal("value %d", 5);
      },
      "here\\.cpp:7: value 5");
}

TEST(SErrDeathTest, FatalIgnoresLocationRecordedOnAnotherThread) {
  EXPECT_DEATH(
      {
        std::thread t([] { SErrSetFatalLocation("other.cpp", 9); });
        t.join();
        SErrFatal("no location");
      },
      "\\(null\\):0: no location");
}

TEST(SErrDeathTest, FatalMessageIsCutTo1023Characters) {
  std::string longText(2000, 'a');
  // The regex demands a newline straight after the 1023 letters that follow the line number, so
  // neither a longer nor a shorter message matches.
  std::string expected = ":0: " + std::string(1023, 'a') + "\n";
  EXPECT_DEATH(SErrFatal("%s", longText.c_str()), expected);
}

TEST(SErrDeathTest, AssertMacroReportsExpression) {
  int zero = 0;
  EXPECT_DEATH(BRASK_ASSERT(zero == 1), "SErrTest\\.cpp:[0-9]+: zero == 1");
}

TEST(SErrDeathTest, CrashLogGetsAssertBlock) {
  // The death-test child runs this body again, so the log needs a name both agree on.
  std::string path = testing::TempDir() + "SErrTest_crashlog.txt";
  EXPECT_DEATH(
      {
        FILE* log = fopen(path.c_str(), "w");
        SErrSetCrashLog(log);
        SErrDisplayError(BRASK_ERR_ASSERT, "a.cpp", 3, "bad", 0, 1);
      },
      "a\\.cpp:3: bad");
  FILE* in = fopen(path.c_str(), "r");
  ASSERT_NE(in, nullptr);
  char buf[256] = {};
  size_t n = fread(buf, 1, sizeof(buf) - 1, in);
  fclose(in);
  remove(path.c_str());
  // The log carries the same file:line: text as stderr, between an ASSERT: heading and a row of 70
  // asterisks.
  EXPECT_EQ(std::string(buf, n), "ASSERT:\na.cpp:3: bad\n" + std::string(70, '*') + "\n");
}

TEST(SErr, LastErrorIsAlwaysZero) {
  SErrSetLastError(5);
  EXPECT_EQ(SErrGetLastError(), 0u);
}

TEST(SErr, GetErrorStrStoresEmptyString) {
  // Starts non-empty so that the comparison below proves a terminator was written.
  char buf[8] = "xyz";
  EXPECT_EQ(SErrGetErrorStr(1, buf, sizeof(buf)), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(SErrQueryDispatchHold(), nullptr);
}

TEST(SErrDeathTest, GetErrorStrChecksArguments) {
  char buf[4];
  EXPECT_DEATH(SErrGetErrorStr(1, nullptr, 4), ": buffer");
  EXPECT_DEATH(SErrGetErrorStr(1, buf, 0), ": bufferchars");
}

TEST(SThreadId, ForkedChildSeesItsOwnId) {
  // Asking before the fork gives a remembered id the chance to be inherited; the child must still
  // report its own.
  uint32_t parent = SGetCurrentThreadId();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  if (child == 0) {
    uint32_t id = SGetCurrentThreadId();
    ssize_t n = write(fds[1], &id, sizeof(id));
    _exit(n == sizeof(id) ? 0 : 1);
  }
  uint32_t childId = 0;
  // The blocking read waits for the child's four bytes. On Linux the id of its one thread equals
  // its process id, which fork returned.
  ASSERT_EQ(read(fds[0], &childId, sizeof(childId)), static_cast<ssize_t>(sizeof(childId)));
  waitpid(child, nullptr, 0);
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(childId, static_cast<uint32_t>(child));
  EXPECT_NE(childId, parent);
}
