/*
 * Drives the console's command layer through its public functions and checks return values,
 * captured output and the history. Each fixture test starts from freshly initialized commands:
 * SetUp builds them on top of the base fixture and TearDown takes them down in reverse. Handlers
 * defined here either do nothing or copy what they were called with into file-level variables,
 * which the test reads after ConsoleCommandExecute returns. The output test at the end uses no
 * fixture and installs its own writer.
 */
#include <string>

#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "TestConsole.h"

namespace {

std::string s_lastName;
std::string s_lastArgs;
int32_t s_calls;

// Copies both strings, so a test can compare them after the command line is gone. The return value
// 7 differs from the 0 and 1 seen elsewhere, which shows that ConsoleCommandExecute passes on the
// handler's own result.
int32_t Recorder(const char* command, const char* arguments) {
  s_lastName = command;
  s_lastArgs = arguments;
  ++s_calls;
  return 7;
}

int32_t Nothing(const char*, const char*) { return 1; }

class ConsoleCommandTest : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    ConsoleCommandInitialize();
    // These variables outlive a single test, so values left by an earlier one must be cleared
    // here.
    s_lastName.clear();
    s_lastArgs.clear();
    s_calls = 0;
  }
  void TearDown() override {
    ConsoleCommandDestroy();
    ConsoleTestBase::TearDown();
  }
};

}  // namespace

TEST_F(ConsoleCommandTest, RegistrationRefusesLongDuplicateAndEmptyNames) {
  struct Case {
    const char* name;
    bool accepted;
  } cases[] = {
      {"help", false},
      {"HeLp", false},
      {"", false},
      {"abcdefghijklmnopqrstuvwxyz01234", true},    // 31
      {"abcdefghijklmnopqrstuvwxyz012345", false},  // 32
      {"fresh", true},
      {"FRESH", false},
  };
  // The rows share one command table and their order matters: "FRESH" is refused only because
  // "fresh" was accepted just before it. "help" is refused because initialization has already
  // registered it.
  for (const Case& c : cases)
    EXPECT_EQ(ConsoleCommandRegister(c.name, Nothing, CATEGORY_DEBUG, nullptr), c.accepted) << c.name;
  // Removal ignores case as well, removing an unknown name does no harm, and a removed name can be
  // registered again.
  ConsoleCommandUnregister("FrEsH");
  EXPECT_EQ(ConsoleCommandLookup("fresh"), nullptr);
  ConsoleCommandUnregister("never-registered");
  EXPECT_TRUE(ConsoleCommandRegister("fresh", Nothing, CATEGORY_DEBUG, nullptr));
}

TEST_F(ConsoleCommandTest, NullArgumentsAreFatal) {
  // A death test runs its statement in a child process and matches the text against what that
  // child prints to stderr, so the console of this process is untouched.
  EXPECT_DEATH(ConsoleCommandRegister(nullptr, Nothing, 0, nullptr), "command");
  EXPECT_DEATH(ConsoleCommandRegister("x", nullptr, 0, nullptr), "handler");
  EXPECT_DEATH(ConsoleCommandParse(nullptr, nullptr, nullptr), "commandLine");
}

TEST_F(ConsoleCommandTest, ParseSplitsTheCommandWord) {
  std::string longWord(40, 'w');
  // The accented letter takes two bytes, so 30 + 2 = 32 bytes would pass the limit of 31. The name
  // therefore stops at 30, and the letter opens the arguments undivided.
  std::string accent = std::string(30, 'a') + "\xC3\xA9tail";
  struct Case {
    std::string line, name, args;
  } cases[] = {
      {"foo bar  baz", "foo", "bar  baz"},
      {"foo    ", "foo", ""},
      {"foo\tbar x", "foo\tbar", "x"},  // tabs are no separators
      {"  lead", "", "lead"},
      {longWord + " x", std::string(31, 'w'), std::string(9, 'w') + " x"},
      {accent, std::string(30, 'a'), "\xC3\xA9tail"},  // a whole character that does not fit stays behind
      {"\xFF\xFEz y", "\xFF\xFEz", "y"},               // bytes that start no character count as one each
      {"ab\xC3", "ab", "\xC3"},                        // a sequence cut by the end of the text
  };
  for (const Case& c : cases) {
    const char* name = nullptr;
    const char* args = nullptr;
    ConsoleCommandParse(c.line.c_str(), &name, &args);
    EXPECT_EQ(name, c.name) << c.line;
    EXPECT_EQ(args, c.args) << c.line;
  }
}

TEST_F(ConsoleCommandTest, ExecuteRunsCommandsWithoutCaseAndFallsBackToRun) {
  ASSERT_TRUE(ConsoleCommandRegister("Probe", Recorder, CATEGORY_DEBUG, nullptr));
  // The handler receives the word as typed, not as registered, and the blanks between word and
  // arguments are dropped.
  EXPECT_EQ(ConsoleCommandExecute("pRoBe  one two", false), 7);
  EXPECT_EQ(s_lastName, "pRoBe");
  EXPECT_EQ(s_lastArgs, "one two");

  // An unregistered word is handed to "run" as a script name, so "abc" becomes KTF\abc.ktf. The 0
  // comes from the failed load.
  EXPECT_EQ(ConsoleCommandExecute("abc", false), 0);
  EXPECT_TRUE(ConsoleTestSaw("Unable to load file KTF\\abc.ktf", ERROR_COLOR)) << ConsoleTestOutputText();

  ConsoleTestClearOutput();
  // An empty line takes the same road, and "run" then complains about the missing name before the
  // help categories are listed.
  EXPECT_EQ(ConsoleCommandExecute("", false), 0);
  ASSERT_GE(ConsoleTestOutput().size(), 2u);
  EXPECT_EQ(ConsoleTestOutput()[0].text, "Invalid number of parameters");
  EXPECT_TRUE(ConsoleTestSaw("Console help categories: ", DEFAULT_COLOR));

  // "Unknown command" can appear only once the fallback itself is gone. SetUp initializes the
  // commands again for the next test.
  ConsoleCommandUnregister("run");
  ConsoleTestClearOutput();
  EXPECT_EQ(ConsoleCommandExecute("abc", false), 0);
  EXPECT_TRUE(ConsoleTestSaw("Unknown command", DEFAULT_COLOR));
}

TEST_F(ConsoleCommandTest, HistoryKeepsDistinctLinesNewestFirst) {
  EXPECT_EQ(ConsoleHistoryGetSize(), 32u);
  ConsoleCommandExecute("ver history-one", true);
  // Repeating the newest line adds no second entry, which is why entry 1 must differ from it. The
  // comparison is by exact spelling: the "VER" form below gets an entry of its own.
  ConsoleCommandExecute("ver history-one", true);
  EXPECT_STREQ(ConsoleHistoryGet(0), "ver history-one");
  EXPECT_STRNE(ConsoleHistoryGet(1), "ver history-one");
  ConsoleCommandExecute("VER history-one", true);
  EXPECT_STREQ(ConsoleHistoryGet(0), "VER history-one");
  EXPECT_STREQ(ConsoleHistoryGet(1), "ver history-one");
  // The index wraps at the history size: 32 modulo 32 is entry 0.
  EXPECT_STREQ(ConsoleHistoryGet(32), ConsoleHistoryGet(0));
  ConsoleCommandExecute("ver not-kept", false);
  EXPECT_STREQ(ConsoleHistoryGet(0), "VER history-one");
  // The line has 4 + 100 = 104 characters, of which an entry keeps the first 79.
  std::string longLine = "ver " + std::string(100, 'h');
  ConsoleHistoryAdd(longLine.c_str());
  EXPECT_EQ(std::string(ConsoleHistoryGet(0)), longLine.substr(0, 79));
}

TEST_F(ConsoleCommandTest, CompletionWalksRegistrationOrder) {
  ConsoleCommandRegister("zeta1", Nothing, CATEGORY_DEBUG, nullptr);
  ConsoleCommandRegister("other", Nothing, CATEGORY_DEBUG, nullptr);
  ConsoleCommandRegister("ZETA2", Nothing, CATEGORY_DEBUG, nullptr);
  // The match pointer is both input and output: null starts a new search, and otherwise the search
  // goes on from the command it names. A failed search leaves it in place, so the backward step
  // after the last forward one still starts at "ZETA2" and finds "zeta1".
  const char* match = nullptr;
  ASSERT_TRUE(ConsoleCommandComplete("zet", &match, false));
  EXPECT_STREQ(match, "zeta1");
  ASSERT_TRUE(ConsoleCommandComplete("zet", &match, false));
  EXPECT_STREQ(match, "ZETA2");
  EXPECT_FALSE(ConsoleCommandComplete("zet", &match, false));
  ASSERT_TRUE(ConsoleCommandComplete("zet", &match, true));
  EXPECT_STREQ(match, "zeta1");
  EXPECT_FALSE(ConsoleCommandComplete("zet", &match, true));

  match = nullptr;
  EXPECT_FALSE(ConsoleCommandComplete("zet", &match, true));  // only the first command is examined
  // Succeeds backward from null because "help" is the first registered command.
  ASSERT_TRUE(ConsoleCommandComplete("he", &match, true));
  EXPECT_STREQ(match, "help");

  // The current match must still be registered for the search to find its place. With "zeta1" gone
  // the call fails, although "ZETA2" would fit.
  match = "zeta1";
  ConsoleCommandUnregister("zeta1");
  EXPECT_FALSE(ConsoleCommandComplete("zet", &match, false));
}

TEST_F(ConsoleCommandTest, HelpListsCategoriesAndCommands) {
  EXPECT_EQ(ConsoleCommandExecute("help", false), 1);
  EXPECT_TRUE(ConsoleTestSaw("debug, graphics, console, combat, game, default, net, sound", WARNING_COLOR));
  EXPECT_TRUE(ConsoleTestSaw("For more information type 'help [command] or [category]'", WARNING_COLOR));

  // Exactly eight commands: one full line with its trailing ", " and no "NONE".
  static const char* names[] = {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9"};
  // The exact listing below also relies on initialization putting no command of its own in the
  // debug category.
  for (int i = 0; i < 8; ++i) ConsoleCommandRegister(names[i], Nothing, CATEGORY_DEBUG, nullptr);
  ConsoleTestClearOutput();
  ConsoleCommandExecute("help DEBUG", false);
  ASSERT_EQ(ConsoleTestOutput().size(), 2u) << ConsoleTestOutputText();
  EXPECT_EQ(ConsoleTestOutput()[0].text, "Commands registered for the category DEBUG:");
  EXPECT_EQ(ConsoleTestOutput()[1].text, "d1, d2, d3, d4, d5, d6, d7, d8, ");

  ConsoleCommandRegister(names[8], Nothing, CATEGORY_DEBUG, nullptr);
  ConsoleTestClearOutput();
  ConsoleCommandExecute("help debug", false);
  // Heading, the full line of eight, then the remainder. The shorter last line has no trailing
  // separator.
  ASSERT_EQ(ConsoleTestOutput().size(), 3u);
  EXPECT_EQ(ConsoleTestOutput()[2].text, "d9");

  ConsoleTestClearOutput();
  ConsoleCommandExecute("help sound", false);
  EXPECT_TRUE(ConsoleTestSaw("NONE", DEFAULT_COLOR));

  ConsoleTestClearOutput();
  ConsoleCommandExecute("help RUN", false);
  ASSERT_EQ(ConsoleTestOutput().size(), 2u);
  // The heading repeats the typed spelling, while the help line shows the registered name.
  EXPECT_EQ(ConsoleTestOutput()[0].text, "Help for command RUN:");
  EXPECT_EQ(ConsoleTestOutput()[1].text, "     run [File Name] Runs a ktf file from the KTF folder");

  // A command named like a category: the listing, then its help.
  ConsoleCommandRegister("default", Nothing, CATEGORY_CONSOLE, nullptr);
  ConsoleTestClearOutput();
  ConsoleCommandExecute("help default", false);
  EXPECT_EQ(ConsoleTestOutput().front().text, "Commands registered for the category default:");
  EXPECT_EQ(ConsoleTestOutput().back().text, "     default No help yet");

  ConsoleTestClearOutput();
  // An unknown topic still counts as handled: the result is 1 and nothing is printed.
  EXPECT_EQ(ConsoleCommandExecute("help nosuchthing", false), 1);
  EXPECT_TRUE(ConsoleTestOutput().empty());
}

TEST_F(ConsoleCommandTest, VerAndQuit) {
  EXPECT_EQ(ConsoleCommandExecute("ver", false), 1);
  EXPECT_TRUE(ConsoleTestSaw("Kel [Release Assertions Enabled] Build 3810 (Aug 23 2004)", DEFAULT_COLOR));
  // Static because a lambda without captures can reach it only that way. It is zeroed separately
  // so that a repeated run of the test starts from 0.
  static int quits;
  quits = 0;
  CONSOLEQUITHANDLER previous = ConsoleCommandSetQuitHandler([] { ++quits; });
  EXPECT_EQ(ConsoleCommandExecute("quit", false), 1);
  EXPECT_EQ(quits, 1);
  ConsoleCommandSetQuitHandler(previous);
  // The command succeeds again, but the count stays at 1, so the handler put back above has really
  // replaced the counting one.
  EXPECT_EQ(ConsoleCommandExecute("quit", false), 1);
  EXPECT_EQ(quits, 1);
}

TEST(ConsoleOutputTest, DropsOutputWithoutWriterAndFormats) {
  static std::string got;
  static uint32_t color;
  got.clear();
  // Needs a state with no writer installed, which is why the test removes its own writer at the
  // end.
  ConsoleWriteFormat("dropped %d", 1);
  EXPECT_TRUE(got.empty());
  ConsoleSetWriteHandler([](const char* text, uint32_t c) {
    got = text;
    color = c;
  });
  // The color stands between the format and its arguments.
  ConsoleWriteFormatColor("v=%d", ERROR_COLOR, 5);
  EXPECT_EQ(got, "v=5");
  EXPECT_EQ(color, ERROR_COLOR);
  got.clear();
  ConsoleWrite("", DEFAULT_COLOR);
  ConsoleWrite(nullptr, DEFAULT_COLOR);
  EXPECT_TRUE(got.empty());
  std::string big(3000, 'b');
  ConsoleWriteFormat("%s", big.c_str());
  EXPECT_EQ(got.size(), 1023u);
  ConsoleSetWriteHandler(nullptr);
}
