#include "SProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const char* text, uint32_t start = 0) {
  char* argv[SPROCESS_MAX_ARGS] = {};
  uint32_t count = start;
  SProcessSplitArguments(text, argv, &count);
  std::vector<std::string> words;
  for (uint32_t i = start; i < count; ++i) {
    words.push_back(argv[i]);
    free(argv[i]);
  }
  return words;
}

TEST(SProcessTest, SplitsOnWhiteSpace) {
  using Words = std::vector<std::string>;
  struct {
    const char* text;
    Words words;
  } const cases[] = {
      {"", {}},
      {" \t\n ", {}},
      {"one", {"one"}},
      {"  one \t\t two\nthree  ", {"one", "two", "three"}},
      {"a'b \"c d\" $x;y", {"a'b", "\"c", "d\"", "$x;y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.text), c.words) << c.text;
}

TEST(SProcessTest, SplitCutsLongWordsAndStopsAtTheLimit) {
  std::string longWord(1500, 'x');
  auto words = Split(longWord.c_str());
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].size(), SPROCESS_MAX_WORD - 1);
  EXPECT_EQ(words[1].size(), 1500 - (SPROCESS_MAX_WORD - 1));

  std::string many;
  for (int i = 0; i < 70; ++i) many += std::to_string(i) + " ";
  // Words go on from the count given: one slot taken leaves 63.
  words = Split(many.c_str(), 1);
  ASSERT_EQ(words.size(), SPROCESS_MAX_ARGS - 1);
  EXPECT_EQ(words.back(), "62");
}

class SProcessLaunchTest : public testing::Test {
protected:
  void SetUp() override {
    m_out = testing::TempDir() + "SProcessLaunchTest_" + std::to_string(getpid()) + ".txt";
    remove(m_out.c_str());
    setenv("KEL_PROBE_OUT", m_out.c_str(), 1);
  }
  void TearDown() override { remove(m_out.c_str()); }

  // The probe's lines once it has written them: session id, then its arguments.
  std::vector<std::string> ProbeLines() {
    // The probe runs detached, so its file is waited for (it appears whole).
    for (int i = 0; i < 3000 && access(m_out.c_str(), F_OK) != 0; ++i) usleep(10000);
    std::ifstream in(m_out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string m_out;
};

TEST_F(SProcessLaunchTest, PassesWordsLiterallyInANewSession) {
  testing::internal::CaptureStdout();
  int32_t result = SProcessLaunch(KEL_PROBE_PATH, "  one \t two  $HOME;x ");
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(printed, std::string("Executing: ") + KEL_PROBE_PATH + " one two $HOME;x \n");
  auto lines = ProbeLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NE(lines[0], std::to_string(getsid(0)));
  EXPECT_EQ(lines[1], KEL_PROBE_PATH);
  EXPECT_EQ(lines[2], "one");
  EXPECT_EQ(lines[3], "two");
  EXPECT_EQ(lines[4], "$HOME;x");
}

TEST_F(SProcessLaunchTest, EmptyArgumentsRunWithoutArguments) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(SProcessLaunch(KEL_PROBE_PATH, ""), 1);
  testing::internal::GetCapturedStdout();
  auto lines = ProbeLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], KEL_PROBE_PATH);
}

TEST_F(SProcessLaunchTest, SearchesPath) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(SProcessLaunch("true", nullptr), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Executing: true \n");
}

TEST_F(SProcessLaunchTest, LaunchedScriptWritesAMarker) {
  // A shell script, as a patch list's "execute" line would start: it writes its
  // two words to the marker file named by the first (moved into place whole).
  std::string script = testing::TempDir() + "SProcessLaunchTest_" + std::to_string(getpid()) + ".sh";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$2\" > \"$1.tmp\" && /bin/mv \"$1.tmp\" \"$1\"\n";
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(SProcessLaunch(script.c_str(), (m_out + " patched").c_str()), 1);
  testing::internal::GetCapturedStdout();
  for (int i = 0; i < 3000 && access(m_out.c_str(), F_OK) != 0; ++i) usleep(10000);
  std::ifstream in(m_out);
  std::string line;
  EXPECT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "patched");
  remove(script.c_str());
}

TEST_F(SProcessLaunchTest, MissingProgramIsReported) {
  testing::internal::CaptureStdout();
  int32_t result = SProcessLaunch("/no/such/program", "a");
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(printed, "Executing: /no/such/program a \nFailed!\n");
}

}  // namespace
