/*
 * Runs command lines through the option parser and checks the stored values, the callers'
 * variables, the callbacks and the reported errors. The option table is global to the process, so
 * a typical test registers options, parses a line and reads results back by id, and the fixture
 * empties the table afterwards. Two recording callbacks collect positional words and errors in
 * globals that are cleared before the next test. The OS file layer must be running before a
 * response file or the program's own command line is read, so it is started once for the suite.
 */
#include "SCmd.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Os/OsFile.h"

namespace {

// ID_E is registered by no test, so it can stand for an id without a record.
enum : uint32_t { ID_A = 1, ID_B, ID_C, ID_D, ID_E };

std::vector<std::string> g_extra;
std::vector<CMDERROR> g_errors;
// Copies of the error strings. The message is built in a local buffer of the reporting function,
// so the pointers kept in g_errors must not be followed after the callback returns; only the code
// there stays usable.
std::vector<std::string> g_errorItems, g_errorTexts;

// A nonzero result lets parsing go on; zero would fail the whole parse at this word.
int32_t Extra(const char* word) {
  g_extra.push_back(word);
  return 1;
}

// The parser ignores this result: a reported error fails the parse whatever is returned here.
int32_t OnError(const CMDERROR* error) {
  g_errors.push_back(*error);
  g_errorItems.push_back(error->itemstring);
  g_errorTexts.push_back(error->errorstring);
  return 0;
}

// The OS file layer resolves response file names, so the suite starts it once
// with a scratch installation and home.
class SCmdTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    // The process id keeps the scratch directories of simultaneous runs apart.
    s_root = testing::TempDir() + "SCmdTest_" + std::to_string(getpid());
    mkdir(s_root.c_str(), 0755);
    mkdir((s_root + "/home").c_str(), 0755);
    std::string program = s_root + "/game";
    std::ofstream(program) << "#!/bin/sh\n";
    chmod(program.c_str(), 0755);
    setenv("HOME", (s_root + "/home").c_str(), 1);
    // The argument arrays are static so that they outlive this function. ProgramCommandLine later
    // parses the words set here, so changing them changes what that test must expect.
    static char arg0[4096];
    static char arg1[] = "-name=a,b";
    static char arg2[] = "with blank";
    snprintf(arg0, sizeof(arg0), "%s", program.c_str());
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    OsFileInitialize(argv, true, false);
  }

  void SetUp() override {
    g_extra.clear();
    g_errors.clear();
    g_errorItems.clear();
    g_errorTexts.clear();
  }
  // Besides freeing the records this resets the mark left by an optional positional; with it still
  // set, registering a required one in a later test would assert.
  void TearDown() override { SCmdDestroy(); }

  static std::string WriteFile(const std::string& name, const std::string& text) {
    std::string path = s_root + "/" + name;
    // The temporary stream is destroyed at the end of the statement, so the text is flushed and
    // the file closed before a parser opens it.
    std::ofstream(path) << text;
    return path;
  }

  // Passes 0 for skipfirst, so the first word is parsed as an argument and not dropped as a
  // program name.
  static int32_t Parse(const std::string& line) { return SCmdParse(line.c_str(), 0, Extra, OnError); }

  static std::string s_root;
};

std::string SCmdTest::s_root;

// Expects the id to have a record. A record without a string value also succeeds and gives an
// empty text.
std::string GetString(uint32_t id) {
  char buffer[512];
  EXPECT_EQ(SCmdGetString(id, buffer, sizeof(buffer)), 1);
  return buffer;
}

}  // namespace

TEST_F(SCmdTest, FlagsCombineInOneWordAndIgnoreCase) {
  SCmdRegisterOption(0, ID_A, "d16", nullptr, 0, 1, 0xFFFFFFFF, nullptr);
  SCmdRegisterOption(0, ID_B, "d24", nullptr, 0, 1, 0xFFFFFFFF, nullptr);
  // After "d16" the text "d24" is left. The parser tries "d1d24", then "dd24", then "d24", and
  // only the last begins with a registered name.
  EXPECT_EQ(Parse("-d16d24"), 1);
  EXPECT_EQ(SCmdGetNum(ID_A), 1u);
  EXPECT_EQ(SCmdGetNum(ID_B), 1u);
  SCmdDestroy();

  SCmdRegisterOption(0, ID_A, "d16", nullptr, 0, 1, 0xFFFFFFFF, nullptr);
  SCmdRegisterOption(CMD_CASE_SENSITIVE, ID_B, "d24", nullptr, 0, 1, 0xFFFFFFFF, nullptr);
  EXPECT_EQ(Parse("-D16"), 1);
  EXPECT_TRUE(SCmdGetBool(ID_A));
  EXPECT_TRUE(SCmdIsGiven(ID_A));
  EXPECT_FALSE(SCmdIsGiven(ID_B));
  // The case-sensitive "d24" does not accept "D24". The reported item lacks the slash because the
  // switch text starts after it.
  EXPECT_EQ(Parse("/D24"), 0);
  ASSERT_EQ(g_errorItems.size(), 1u);
  EXPECT_EQ(g_errorItems[0], "D24");
}

TEST_F(SCmdTest, FlagSignsAndDefaultOn) {
  // A bare switch sets the opposite of the default, while a trailing sign decides by itself: '+'
  // stores the set value and '-' clears it. With mask 0x6 and set value 0x4 the variable goes from
  // 0x11 to 0x15 or stays 0x11.
  struct Case {
    const char* line;
    uint32_t flags;
    uint32_t expected;
  } cases[] = {
      {"-nosound", 0, 0x4},
      {"-nosound-", 0, 0},
      {"-nosound+", 0, 0x4},
      {"-nosound", CMD_DEFAULT_ON, 0},
      {"-nosound+", CMD_DEFAULT_ON, 0x4},
      {"", CMD_DEFAULT_ON, 0x4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    uint32_t variable = 0x11;  // bits outside the mask stay
    SCmdRegisterOption(c.flags, ID_A, "nosound", &variable, sizeof(variable), 0x4, 0x6, nullptr);
    EXPECT_EQ(Parse(c.line), 1);
    EXPECT_EQ(SCmdGetNum(ID_A), c.expected);
    // Registration leaves the variable alone; each application changes only the mask's bits.
    EXPECT_EQ(variable, c.line[0] ? (0x11u | c.expected) : 0x11u);
    SCmdDestroy();
  }
}

TEST_F(SCmdTest, StringValueForms) {
  // Any run of '=' and ':' after the name is skipped, so "::=" acts like "=". With a blank, the
  // option waits and takes the next word.
  for (const char* line : {"-datadir=/x", "-datadir:/x", "-datadir /x", "-datadir::=/x"}) {
    SCOPED_TRACE(line);
    char variable[3] = "zz";
    SCmdRegisterOption(CMD_TYPE_STRING, ID_A, "datadir", variable, sizeof(variable), 0, 0, nullptr);
    EXPECT_EQ(Parse(line), 1);
    EXPECT_EQ(GetString(ID_A), "/x");
    EXPECT_STREQ(variable, "/x");
    EXPECT_EQ(SCmdGetNum(ID_A), 0u);
    SCmdDestroy();
  }
  SCmdRegisterOption(CMD_TYPE_STRING, ID_A, "datadir", nullptr, 0, 0, 0, nullptr);
  // Without a pending option a word beginning with '/' is a switch.
  EXPECT_EQ(Parse("/x"), 0);
  // The option is marked given as soon as its name matches, but the line ends before a value
  // arrives, so no string is stored.
  EXPECT_EQ(Parse("-datadir"), 1);
  EXPECT_TRUE(SCmdIsGiven(ID_A));
  EXPECT_EQ(GetString(ID_A), "");
  // The caller's buffer bounds the copy.
  EXPECT_EQ(Parse("-datadir=abcdef"), 1);
  char small[4];
  EXPECT_EQ(SCmdGetString(ID_A, small, sizeof(small)), 1);
  EXPECT_STREQ(small, "abc");
  // The buffer is emptied before the lookup, so a failed call does not leave the earlier "abc" in
  // it.
  EXPECT_EQ(SCmdGetString(ID_E, small, sizeof(small)), 0);
  EXPECT_STREQ(small, "");
}

// A value in the same word must be used up, or the rest is tried as another switch. A value in the
// next word need not be: "-n abc" stores 0 and still succeeds. A leading 0 selects octal, so "010"
// is 8.
TEST_F(SCmdTest, NumberValues) {
  struct Case {
    const char* line;
    uint32_t flags;
    int32_t result;
    uint32_t expected;
  } cases[] = {
      {"-n=0x10", 0, 1, 16},
      {"-n abc", 0, 1, 0},
      {"-n=010", 0, 1, 8},
      {"-n:42", 0, 1, 42},
      {"-n=99999999999", 0, 1, 0xFFFFFFFF},
      {"-n=-5", CMD_SIGNED, 1, uint32_t(-5)},
      {"-n=-99999999999", CMD_SIGNED, 1, 0x80000000},
      {"-n=-5", 0, 0, 0},  // unsigned: "-5" is left over and names no switch
      {"-n=0x", 0, 0, 0},  // "0" parses, "x" names no switch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Narrower than the parsed number: just two bytes are copied, so the saturated 0xFFFFFFFF
    // arrives as 0xFFFF.
    uint16_t variable = 0xAAAA;
    SCmdRegisterOption(CMD_TYPE_NUMBER | c.flags, ID_A, "n", &variable, sizeof(variable), 0, 0, nullptr);
    EXPECT_EQ(Parse(c.line), c.result);
    EXPECT_EQ(SCmdGetNum(ID_A), c.expected);
    if (c.result) {
      EXPECT_EQ(variable, uint16_t(c.expected));
    }
    SCmdDestroy();
  }
}

TEST_F(SCmdTest, LeftOverTextAfterAFlagFails) {
  SCmdRegisterOption(0, ID_A, "windowed", nullptr, 0, 1, 0xFFFFFFFF, nullptr);
  // The flag is applied before the leftover "x" is looked up, so it stays set although the parse
  // fails. Parsing stops there, which leaves "-other" unread and a single error.
  EXPECT_EQ(Parse("-windowedx -other"), 0);
  EXPECT_EQ(SCmdGetNum(ID_A), 1u);
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_EQ(g_errors[0].errorcode, CMD_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(g_errorItems[0], "x");
  EXPECT_EQ(g_errorTexts[0], "Invalid argument: x\n");
}

TEST_F(SCmdTest, NameInsideAnotherNameStillEnds) {
  SCmdRegisterOption(0, ID_A, "a", nullptr, 0, 1, 0xFFFFFFFF, nullptr);
  SCmdRegisterOption(0, ID_B, "ab", nullptr, 0, 1, 0xFFFFFFFF, nullptr);
  // "-aba" takes the longest name "ab", leaving "a". Putting the kept "a" in front gives "aa",
  // where the name "a" does not count because it would use none of the remaining text and the loop
  // would not advance. With nothing in front, "a" matches.
  EXPECT_EQ(Parse("-aba -abab"), 1);
  EXPECT_EQ(SCmdGetNum(ID_A), 1u);
  EXPECT_EQ(SCmdGetNum(ID_B), 1u);
  EXPECT_EQ(Parse("- /"), 1);  // empty switches do nothing
}

TEST_F(SCmdTest, QuotedWordsArePositional) {
  SCmdRegisterOption(0, ID_A, "x", nullptr, 0, 1, 0xFFFFFFFF, nullptr);
  // Quoting turns off the special meaning of '-' and '@', and the empty quoted word is skipped.
  EXPECT_EQ(Parse("\"-x\" \"@file\" \"\" plain,two;three"), 1);
  EXPECT_EQ(SCmdGetNum(ID_A), 0u);
  EXPECT_EQ(g_extra, (std::vector<std::string>{"-x", "@file", "plain", "two", "three"}));
  EXPECT_EQ(SCmdParse("\"-x\"", 0, nullptr, OnError), 0);
  ASSERT_EQ(g_errorTexts.size(), 1u);
  EXPECT_EQ(g_errorTexts[0], "Invalid argument: -x\n");
}

TEST_F(SCmdTest, SharedNamesAndIdsMirror) {
  uint32_t first = 0, second = 0;
  SCmdRegisterOption(0, ID_A, "same", &first, 4, 1, 1, nullptr);
  SCmdRegisterOption(0, ID_B, "same", &second, 4, 2, 2, nullptr);
  // One switch applies to both records of that name, each through its own variable and mask.
  EXPECT_EQ(Parse("-same"), 1);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  SCmdDestroy();

  char variable[8] = "";
  SCmdRegisterOption(CMD_TYPE_STRING, ID_A, "long", variable, sizeof(variable), 0, 0, nullptr);
  SCmdRegisterOption(CMD_TYPE_STRING, ID_A, "short", nullptr, 0, 0, 0, nullptr);
  SCmdRegisterOption(CMD_TYPE_NUMBER, ID_A, "num", nullptr, 0, 0, 0, nullptr);
  EXPECT_EQ(Parse("-short=v"), 1);
  EXPECT_EQ(GetString(ID_A), "v");  // the first record with the id is "long"
  EXPECT_STREQ(variable, "");       // mirrors leave the caller's variable alone
  // "y" replaces the stored value of "long" through the shared id, while its variable keeps the
  // "w" written directly. The number record has the same id but another type, so it is left out.
  EXPECT_EQ(Parse("-long=w -short=y"), 1);
  EXPECT_EQ(GetString(ID_A), "y");
  EXPECT_STREQ(variable, "w");
}

TEST_F(SCmdTest, PositionalArguments) {
  // Positional options may have no name; they are filled in registration order, and words beyond
  // them go to the extra callback.
  SCmdRegisterOption(CMD_KIND_REQUIRED | CMD_TYPE_STRING, ID_A, nullptr, nullptr, 0, 0, 0, nullptr);
  SCmdRegisterOption(CMD_KIND_OPTIONAL | CMD_TYPE_NUMBER, ID_B, nullptr, nullptr, 0, 0, 0, nullptr);
  EXPECT_EQ(Parse("first 7 rest"), 1);
  EXPECT_EQ(GetString(ID_A), "first");
  EXPECT_EQ(SCmdGetNum(ID_B), 7u);
  EXPECT_EQ(g_extra, std::vector<std::string>{"rest"});
  SCmdDestroy();

  SCmdRegisterOption(0, ID_C, "f", nullptr, 0, 1, 0xFFFFFFFF, nullptr);
  SCmdRegisterOption(CMD_KIND_REQUIRED | CMD_TYPE_STRING, ID_A, nullptr, nullptr, 0, 0, 0, nullptr);
  EXPECT_EQ(Parse("-f"), 0);
  EXPECT_EQ(SCmdGetNum(ID_C), 1u);  // every word was handled before the check
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_EQ(g_errors[0].errorcode, CMD_ERROR_SYNTAX);
  EXPECT_EQ(g_errorItems[0], "");
  EXPECT_EQ(g_errorTexts[0], "The syntax of the command is incorrect.\n");
}

int32_t s_callbackResult;
// The copied name pointer still refers to the option's record, so read it before the table is
// destroyed.
CMDPARAMS s_lastParams;
std::string s_lastText;
int32_t Callback(const CMDPARAMS* params, const char* text) {
  s_lastParams = *params;
  s_lastText = text;
  return s_callbackResult;
}

TEST_F(SCmdTest, CallbacksSeeTheValueAndCanFail) {
  SCmdRegisterOption(CMD_TYPE_NUMBER, ID_A, "level", nullptr, 0, 0, 0, Callback);
  SCmdRegisterOption(0, ID_B, "after", nullptr, 0, 1, 0xFFFFFFFF, nullptr);
  s_callbackResult = 1;
  EXPECT_EQ(Parse("-level=12"), 1);
  EXPECT_EQ(s_lastParams.id, uint32_t(ID_A));
  EXPECT_EQ(s_lastParams.value, 12u);
  EXPECT_STREQ(s_lastParams.name, "level");
  EXPECT_EQ(s_lastText, "12");
  s_callbackResult = 0;
  // The value is stored before the callback runs, so 3 remains after the refusal. A refusing
  // callback fails the parse without an error report, and "-after" is not reached.
  EXPECT_EQ(Parse("-level=3 -after"), 0);
  EXPECT_TRUE(g_errors.empty());
  EXPECT_EQ(SCmdGetNum(ID_A), 3u);
  EXPECT_EQ(SCmdGetNum(ID_B), 0u);
}

TEST_F(SCmdTest, InvalidTypeAlwaysFails) {
  SCmdRegisterOption(CMD_TYPE_MASK, ID_A, "bad", nullptr, 0, 0, 0, nullptr);
  // The type matches none of the handled kinds, so applying it fails with or without a value.
  EXPECT_EQ(Parse("-bad=1"), 0);
  EXPECT_EQ(Parse("-bad"), 0);
}

TEST_F(SCmdTest, RegistrationList) {
  const ARGLIST list[] = {
      {0, ID_A, "one", nullptr},
      {CMD_TYPE_STRING, ID_B, "two", nullptr},
  };
  EXPECT_EQ(SCmdRegisterOptionList(list, 2), 1);
  EXPECT_EQ(Parse("-one -two=z"), 1);
  EXPECT_EQ(SCmdGetNum(ID_A), 1u);
  EXPECT_EQ(GetString(ID_B), "z");
}

TEST_F(SCmdTest, LongWordsAreCut) {
  SCmdRegisterOption(CMD_TYPE_STRING, ID_A, "s", nullptr, 0, 0, 0, nullptr);
  std::string value(1000, 'v');
  EXPECT_EQ(Parse("-s=" + value + " tail"), 1);
  // The word is cut to CMD_MAX_WORD characters, of which "-s=" takes three. The excess is dropped,
  // so the next word is "tail".
  EXPECT_EQ(GetString(ID_A), std::string(CMD_MAX_WORD - 3, 'v'));
  EXPECT_EQ(g_extra, std::vector<std::string>{"tail"});
  std::string unknown(1000, 'u');
  EXPECT_EQ(Parse("-" + unknown), 0);
  ASSERT_EQ(g_errorTexts.size(), 1u);
  EXPECT_EQ(g_errorTexts[0].size(), size_t(CMD_MAX_WORD) + 1);  // message cut at 255, then "\n"
}

TEST_F(SCmdTest, ResponseFiles) {
  SCmdRegisterOption(CMD_TYPE_NUMBER, ID_A, "n", nullptr, 0, 0, 0, nullptr);
  SCmdRegisterOption(CMD_TYPE_STRING, ID_B, "s", nullptr, 0, 0, 0, nullptr);
  std::string inner = WriteFile("inner.rsp", "-s\n\"quoted word\"\r\n");
  std::string outer = WriteFile("outer.rsp", "-n=5 @" + inner + " extra");
  // Nested files share one parse state: the inner file's quoted word completes "-s", then the
  // outer file resumes at "extra".
  EXPECT_EQ(Parse("@" + outer + " last"), 1);
  EXPECT_EQ(SCmdGetNum(ID_A), 5u);
  EXPECT_EQ(GetString(ID_B), "quoted word");
  EXPECT_EQ(g_extra, (std::vector<std::string>{"extra", "last"}));
  // A pending value may come from the next file's first word.
  WriteFile("value.rsp", "fromfile");
  // An unquoted '@' is tested before a waiting option, so the file is opened and its name does not
  // become the value.
  EXPECT_EQ(Parse("-s @" + s_root + "/value.rsp"), 1);
  EXPECT_EQ(GetString(ID_B), "fromfile");
}

TEST_F(SCmdTest, MissingResponseFile) {
  std::string name = s_root + "/absent.rsp";
  EXPECT_EQ(Parse("@" + name + " after"), 0);
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_EQ(g_errors[0].errorcode, CMD_ERROR_RESPONSE_FILE);
  EXPECT_EQ(g_errorItems[0], name);
  EXPECT_EQ(g_errorTexts[0], "Unable to open response file: " + name + "\n");
  EXPECT_TRUE(g_extra.empty());
}

TEST_F(SCmdTest, ResponseFilesNestBoundedly) {
  std::string self = s_root + "/self.rsp";
  WriteFile("self.rsp", "word @" + self);
  EXPECT_EQ(Parse("@" + self), 0);
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_EQ(g_errors[0].errorcode, CMD_ERROR_RESPONSE_DEPTH);
  EXPECT_EQ(g_errorTexts[0], "Response files nested too deeply: " + self + "\n");
  // Each permitted level delivers "word" before opening the file again, so the count equals the
  // depth limit. The refusal then ends all levels with one error.
  EXPECT_EQ(g_extra.size(), size_t(CMD_MAX_RESPONSE_DEPTH));
}

TEST_F(SCmdTest, ProgramCommandLine) {
  SCmdRegisterOption(CMD_TYPE_STRING, ID_A, "name", nullptr, 0, 0, 0, nullptr);
  // Skips the program name before parsing the words given at suite start.
  EXPECT_EQ(SCmdParseCommandLine(Extra, OnError), 1);
  // The kept command line quotes only arguments with blanks, so ',' splits.
  EXPECT_EQ(GetString(ID_A), "a");
  EXPECT_EQ(g_extra, (std::vector<std::string>{"b", "with blank"}));
}

TEST_F(SCmdTest, RegistrationMistakesAreFatal) {
  uint32_t word = 0;
  uint16_t half = 0;
  // The name has exactly 16 characters; 15 is the longest accepted. Each death statement runs in a
  // child process, so its registrations do not reach this one's table.
  EXPECT_DEATH(SCmdRegisterOption(0, ID_A, "sixteen_chars_xx", nullptr, 0, 1, 1, nullptr), "namelength < 16");
  EXPECT_DEATH(SCmdRegisterOption(0, ID_A, "v", nullptr, 4, 1, 1, nullptr), "variablebytes\\) \\|\\| variableptr");
  EXPECT_DEATH(
      {
        SCmdRegisterOption(CMD_KIND_OPTIONAL, ID_A, nullptr, nullptr, 0, 0, 0, nullptr);
        SCmdRegisterOption(CMD_KIND_REQUIRED, ID_B, nullptr, nullptr, 0, 0, 0, nullptr);
      },
      "\\(!s_addedoptional\\)");
  EXPECT_DEATH(SCmdRegisterOption(0, ID_A, "", nullptr, 0, 1, 1, nullptr), "\\(namelength > 0\\)");
  // Flags are written through a 32-bit pointer, so a two-byte variable is refused at registration.
  EXPECT_DEATH(SCmdRegisterOption(0, ID_A, "f", &half, sizeof(half), 1, 1, nullptr),
               "variablebytes == sizeof\\(DWORD\\)");
  EXPECT_DEATH(SCmdParse(nullptr, 0, nullptr, nullptr), "cmdline");
  char buffer[4];
  EXPECT_DEATH(SCmdGetString(ID_A, buffer, 0), "bufferchars");
  SCmdRegisterOption(0, ID_A, "ok", &word, sizeof(word), 1, 1, nullptr);
}
