/*
 * Runs, records and lists script files through typed console lines, then compares the echoed
 * arguments, the captured messages and the files on disk. Scripts are written into the KTF folder
 * below the test's preference path, and an "echo" command registered in SetUp collects its
 * arguments so that a test can count which lines really ran. Recording is stateful: after "new" or
 * "append" later lines are stored instead of run until "end", so a test that starts a recording
 * must finish it before it can use ordinary commands again.
 */
#include "ConsoleScript.h"

#include <filesystem>
#include <string>
#include <vector>

#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "TestConsole.h"

namespace {

std::vector<std::string> s_echoed;

// Leaves one entry per executed line, in order of execution, so both the number and the sequence
// of lines run can be checked.
int32_t Echo(const char* command, const char* arguments) {
  s_echoed.push_back(arguments);
  return 1;
}

class ConsoleScriptTest : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    ConsoleCommandInitialize();
    // Must follow initialization, which sets up the command table this registers in.
    ConsoleCommandRegister("echo", Echo, CATEGORY_DEBUG, nullptr);
    s_echoed.clear();
  }
  void TearDown() override {
    ConsoleCommandDestroy();
    ConsoleTestBase::TearDown();
  }
  static std::string Ktf(const std::string& name) { return ConsoleTestPrefPath() + "/KTF/" + name; }
};

TEST_F(ConsoleScriptTest, RunExecutesEveryNonEmptyLineCutAt127) {
  std::string longLine = "echo " + std::string(200, 'x');
  // Mixes the line ends CR LF, LF and a lone CR. "echo two" is ended by the CR alone, so the long
  // line after it counts as a line of its own.
  ConsoleTestWriteFile(Ktf("lines.ktf"), "echo one\r\n\r\n\n  \necho two\r" + longLine + "\nnosuch\n");
  EXPECT_EQ(ConsoleCommandExecute("run lines", false), 1);
  ASSERT_EQ(s_echoed.size(), 2u + 1u) << ConsoleTestOutputText();
  EXPECT_EQ(s_echoed[0], "one");
  EXPECT_EQ(s_echoed[1], "two");
  // The line is 5 + 200 = 205 characters long. Cut at 127 and less the 5 of "echo ", it leaves
  // 122.
  EXPECT_EQ(s_echoed[2], std::string(122, 'x'));  // 127 characters of line
  // The unknown word went to "run" as a script name.
  EXPECT_TRUE(ConsoleTestSaw("Unable to load file KTF\\nosuch.ktf", ERROR_COLOR));

  ConsoleTestClearOutput();
  // Command, option and extension are accepted as typed: an existing ".ktf" is not added twice,
  // and VERBOSE has lines announced before they run.
  EXPECT_EQ(ConsoleCommandExecute("RUN lines.ktf VERBOSE", false), 1);
  EXPECT_TRUE(ConsoleTestSaw("Executing ->echo one", ECHO_COLOR)) << ConsoleTestOutputText();
}

TEST_F(ConsoleScriptTest, ScriptNamesCannotLeaveTheKtfFolder) {
  std::filesystem::create_directories(ConsoleTestPrefPath() + "/KTF/sub");
  // The targets really exist, so a refusal comes from the name check and not from a missing file.
  ConsoleTestWriteFile(ConsoleTestPrefPath() + "/KTF/sub/x.ktf", "echo escaped\n");
  ConsoleTestWriteFile(ConsoleTestPrefPath() + "/evil.ktf", "echo escaped\n");
  // Covers three ways in: "run" itself, a bare word that falls back to it, and the recording and
  // typing commands. A forward slash draws the same message as a backslash, and "a..b" is refused
  // for its dots alone.
  const char* lines[] = {"run ..\\evil", "run ../evil",  "run sub\\x",    "run sub/x",    "..\\evil",
                         "sub/x.ktf",    "new ..\\evil", "append sub\\x", "type ../evil", "new a..b"};
  for (const char* line : lines) {
    ConsoleTestClearOutput();
    EXPECT_EQ(ConsoleCommandExecute(line, false), 0) << line;
    EXPECT_TRUE(ConsoleTestSaw("File Name cannot contain '\\' or '..'", ERROR_COLOR)) << line;
  }
  EXPECT_TRUE(s_echoed.empty());
  // "new" and "append" must refuse before they start a recording. Otherwise the next row would be
  // stored as text.
  EXPECT_EQ(ConsoleRecordGetState(), SCRIPT_RECORD_IDLE);

  // The files the client runs by name still pass.
  for (const char* name : {"Config.ktf", "autoexec.ktf", "DefaultBindings.ktf"}) {
    ConsoleTestWriteFile(Ktf(name), std::string("echo ") + name + "\n");
    // Calls the handler directly with the command word and its arguments, as the command table
    // would.
    EXPECT_EQ(ConsoleCommandRun("run", name), 1) << name;
  }
  EXPECT_EQ(s_echoed, (std::vector<std::string>{"Config.ktf", "autoexec.ktf", "DefaultBindings.ktf"}));

  ConsoleTestClearOutput();
  EXPECT_EQ(ConsoleCommandExecute("run notes.txt", false), 0);
  EXPECT_TRUE(ConsoleTestSaw("File must have '.ktf' extension", ERROR_COLOR));
  ConsoleTestClearOutput();
  EXPECT_EQ(ConsoleCommandExecute("type notes.txt", false), 0);
  EXPECT_TRUE(ConsoleTestSaw("Only '.ktf' extensions are allowed", ERROR_COLOR));
  ConsoleTestClearOutput();
  EXPECT_EQ(ConsoleCommandExecute(("run " + std::string(258, 'n')).c_str(), false), 0);
  EXPECT_TRUE(ConsoleTestSaw("File Name is too long", ERROR_COLOR));
}

// One row of the recursion test: the scripts to put in the folder, the line that starts them, and
// what must come of it.
struct FANCASE {
  const char* label;
  std::vector<std::pair<std::string, std::string>> files;  // name, text
  const char* line;
  size_t echoes;        // lines echoed in all
  const char* refusal;  // one of the console lines, or null
  size_t refusals;      // how many lines of the refusal's kind
};

// Builds a chain of numbered scripts in which each '@' stands for the next script's name. With
// prefix "d", count 17 and "echo d\n@\n", d0.ktf holds "echo d" and "d1", and so on up to d16.ktf.
std::vector<std::pair<std::string, std::string>> Scripts(const char* prefix, int count, const char* lines) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < count; ++i) {
    std::string next = prefix + std::to_string(i + 1);
    std::string text;
    for (const char* l = lines; *l; ++l) text += *l == '@' ? next : std::string(1, *l);
    // The last script gets two plain echoes, since the name that '@' would give it belongs to no
    // file.
    files.push_back({prefix + std::to_string(i) + ".ktf", i + 1 == count ? "echo x\necho x\n" : text});
  }
  return files;
}

}  // namespace

// Scripts that run themselves or each other are refused while running; scripts
// that each start several others stop at the line limit of one run.
TEST_F(ConsoleScriptTest, ScriptsCannotRecurseOrMultiply) {
  // A refusal skips one line and the running script goes on, so naming itself two or three times
  // gives as many refusals. In the deep chain d0 to d15 echo once each, 16 in all, and d16 is
  // refused. In the fan-out, the 10000 lines complete subtrees with 4096 + 512 + 256 + 128 + 4 =
  // 4996 echoes, and the other 5004 lines are runs.
  const FANCASE cases[] = {
      {"itself",
       {{"self.ktf", "echo in\nrun self\n"}},
       "run self",
       1,
       "Script KTF\\self.ktf is already running: not run again",
       1},
      {"each other",
       {{"a.ktf", "b\n"}, {"b.ktf", "echo b\na\n"}},
       "a",
       1,
       "Script KTF\\a.ktf is already running: not run again",
       1},
      {"settings naming themselves twice",
       {{"Config.ktf", "Config\nConfig\n"}},
       "run Config.ktf",
       0,
       "Script KTF\\Config.ktf is already running: not run again",
       2},
      {"three times",
       {{"Config.ktf", "Config\nConfig\nConfig\n"}},
       "run Config.ktf",
       0,
       "Script KTF\\Config.ktf is already running: not run again",
       3},
      {"seventeen deep", Scripts("d", 17, "echo d\n@\n"), "run d0", 16,
       "Scripts nested too deeply (16): KTF\\d16.ktf not run", 1},
      // 2^15 runs of the last script without the limit; within it, about half the
      // lines are runs and half echoes.
      {"fan-out", Scripts("f", 16, "@\n@\n"), "run f0", 4996, "Scripts stopped: KTF\\f0.ktf ran more than 10000 lines",
       1},
  };
  for (const FANCASE& c : cases) {
    SCOPED_TRACE(c.label);
    // Without a fresh folder, scripts of an earlier row could answer to a name used in this one.
    ConsoleTestResetKtf();
    for (const auto& file : c.files) ConsoleTestWriteFile(Ktf(file.first), file.second);
    s_echoed.clear();
    ConsoleTestClearOutput();
    ConsoleCommandExecute(c.line, false);
    EXPECT_EQ(s_echoed.size(), c.echoes);
    size_t seen = 0;
    // Twelve characters tell the kinds apart: "Scripts nest", "Scripts stop", or "Script KTF\"
    // with the first letter of the name. Counting by kind also finds a nesting or line limit
    // message that names another script.
    std::string kind = std::string(c.refusal).substr(0, 12);
    for (const CapturedLine& line : ConsoleTestOutput())
      if (line.text.compare(0, kind.size(), kind) == 0) ++seen;
    EXPECT_EQ(seen, c.refusals) << ConsoleTestOutputText().substr(0, 2000);
    EXPECT_TRUE(ConsoleTestSaw(c.refusal, ERROR_COLOR));
  }
  // Nothing is left running: a later run works, with the whole limit again.
  s_echoed.clear();
  ConsoleTestWriteFile(Ktf("once.ktf"), "echo once\n");
  EXPECT_EQ(ConsoleCommandExecute("once", false), 1);
  EXPECT_EQ(s_echoed.size(), 1u);
}

TEST_F(ConsoleScriptTest, DamagedScriptFilesRunWithoutHarm) {
  std::string junk;
  // 131 is odd, so 256 steps in a row yield each byte value once. The 4096 bytes hold 16 such
  // rounds, with NUL, CR and LF among them.
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) & 0xFF);
  junk += std::string(300, '\xC3');  // a long run of cut sequences, no line end
  ConsoleTestWriteFile(Ktf("junk.ktf"), junk);
  EXPECT_EQ(ConsoleCommandExecute("run junk", false), 1);
  EXPECT_EQ(ConsoleCommandExecute("type junk", false), 1);
  ConsoleTestWriteFile(Ktf("empty.ktf"), "");
  EXPECT_EQ(ConsoleCommandExecute("run empty", false), 1);
  // The length is given because the text contains a NUL: 7 + 1 + 7 = 15 bytes. Without it the
  // string would end after the first line.
  ConsoleTestWriteFile(Ktf("nul.ktf"), std::string("echo a\n\0echo b\n", 15));
  EXPECT_EQ(ConsoleCommandExecute("run nul", false), 1);
  // The newest echo is "a", so the line behind the NUL was not echoed.
  EXPECT_EQ(s_echoed.back(), "a");
}

TEST_F(ConsoleScriptTest, NewRecordsLinesUntilEnd) {
  EXPECT_EQ(ConsoleCommandExecute("new rec", false), 1);
  EXPECT_TRUE(ConsoleTestSaw("Begin Typing the commands", ECHO_COLOR));
  // A line taken by the recorder returns 0 and does not run, hence the empty echo list further
  // down.
  EXPECT_EQ(ConsoleCommandExecute("echo recorded", false), 0);
  EXPECT_EQ(ConsoleCommandExecute("end ", false), 0);  // with a blank it is a recorded line
  std::string longLine(300, 'L');
  ConsoleCommandExecute(longLine.c_str(), false);
  EXPECT_TRUE(s_echoed.empty());
  EXPECT_EQ(ConsoleCommandExecute("EnD", false), 1);
  EXPECT_TRUE(ConsoleTestSaw("File written successfully", ECHO_COLOR));
  EXPECT_EQ(ConsoleRecordGetState(), SCRIPT_RECORD_IDLE);
  // The file keeps 258 of the 300 characters typed, more than the 127 that "type" shows of the
  // same line below.
  EXPECT_EQ(ConsoleTestReadFile(Ktf("rec.ktf")), "echo recorded\nend \n" + std::string(258, 'L') + "\n");

  ConsoleTestClearOutput();
  EXPECT_EQ(ConsoleCommandExecute("type rec", false), 1);
  ASSERT_EQ(ConsoleTestOutput().size(), 3u);
  EXPECT_EQ(ConsoleTestOutput()[0].text, "echo recorded");
  EXPECT_EQ(ConsoleTestOutput()[2].text, std::string(127, 'L'));

  EXPECT_EQ(ConsoleCommandExecute("append rec", false), 1);
  ConsoleCommandExecute("echo more", false);
  EXPECT_EQ(ConsoleRecordGetState(), SCRIPT_RECORD_APPEND);
  ConsoleCommandExecute("end", false);
  // Appending keeps the earlier text byte for byte and adds the new line behind it.
  EXPECT_EQ(ConsoleTestReadFile(Ktf("rec.ktf")), "echo recorded\nend \n" + std::string(258, 'L') + "\necho more\n");
}

TEST_F(ConsoleScriptTest, NewAsksBeforeOverwriting) {
  ConsoleTestWriteFile(Ktf("old.ktf"), "echo old\n");
  struct Case {
    const char* answer;
    const char* message;
    SCRIPTRECORDSTATE state;
  } cases[] = {
      {"yes", "Begin Typing the commands", SCRIPT_RECORD_NEW},
      {"Yes", "You must type 'y' to confirm overwrite. Process aborted!", SCRIPT_RECORD_IDLE},
      {"no", "Canceled File Creation", SCRIPT_RECORD_IDLE},
      {"", "You must type 'y' to confirm overwrite. Process aborted!", SCRIPT_RECORD_IDLE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConsoleCommandExecute("new old", false), 0);
    EXPECT_TRUE(ConsoleTestSaw("File exists are you sure you want to Overwrite Y/N ?", WARNING_COLOR));
    EXPECT_EQ(ConsoleRecordGetState(), SCRIPT_RECORD_CONFIRM);
    ConsoleTestClearOutput();
    // While the state is CONFIRM, the next line is taken as the answer and not as a command. Even
    // the accepting answer returns 0.
    EXPECT_EQ(ConsoleCommandExecute(c.answer, false), 0);
    EXPECT_TRUE(ConsoleTestSaw(c.message)) << c.answer;
    EXPECT_EQ(ConsoleRecordGetState(), c.state) << c.answer;
    // Ends the recording so that the next row starts idle. The file still exists afterwards, so
    // that row is asked again.
    if (c.state == SCRIPT_RECORD_NEW) ConsoleCommandExecute("end", false);
  }
  // The accepted overwrite with nothing recorded left an empty file.
  EXPECT_EQ(ConsoleTestReadFile(Ktf("old.ktf")), "");
  EXPECT_TRUE(s_echoed.empty());
}

TEST_F(ConsoleScriptTest, RecorderFailuresAndLimits) {
  EXPECT_EQ(ConsoleCommandExecute("end", false), 1);
  EXPECT_TRUE(ConsoleTestSaw("You must type 'new' 'filename' to begin creating an Exec file", WARNING_COLOR));

  ConsoleCommandExecute("new blank", false);
  ConsoleTestClearOutput();
  ConsoleCommandExecute("end", false);
  // A recording without lines is reported as a write error, although the file has been created.
  EXPECT_TRUE(ConsoleTestSaw("Error Writing ExecFile", ERROR_COLOR));
  EXPECT_TRUE(ConsoleTestFileExists(Ktf("blank.ktf")));

  ConsoleTestClearOutput();
  EXPECT_EQ(ConsoleCommandExecute("append missing", false), 0);
  EXPECT_TRUE(ConsoleTestSaw("Unable to find file KTF\\missing.ktf", ERROR_COLOR));
  for (const char* line : {"new", "append", "type"}) {
    ConsoleTestClearOutput();
    EXPECT_EQ(ConsoleCommandExecute(line, false), 0);
    EXPECT_TRUE(ConsoleTestSaw("Invalid number of parameters", ERROR_COLOR)) << line;
  }
  // A command without a name must not turn the empty name into a file called just ".ktf".
  EXPECT_FALSE(ConsoleTestFileExists(Ktf(".ktf")));

  // Only whole lines fit the 8,191 characters of the record buffer.
  ConsoleCommandExecute("new big", false);
  std::string line(100, 'b');
  for (int i = 0; i < 100; ++i) ConsoleCommandExecute(line.c_str(), false);
  ConsoleCommandExecute("end", false);
  std::string text = ConsoleTestReadFile(Ktf("big.ktf"));
  // Each line takes 100 characters and a line feed. 81 lines make 8,181; an 82nd would need 8,282
  // and is dropped whole, as are the rest.
  EXPECT_EQ(text.size(), 81u * 101u);
  EXPECT_EQ(text.back(), '\n');

  std::filesystem::remove_all(ConsoleTestPrefPath() + "/KTF");
  ConsoleTestClearOutput();
  EXPECT_EQ(ConsoleCommandExecute("new nofolder", false), 0);
  EXPECT_TRUE(ConsoleTestSaw("Error! KTF folder does not exist.", ERROR_COLOR));
  EXPECT_EQ(ConsoleRecordGetState(), SCRIPT_RECORD_IDLE);
}

TEST_F(ConsoleScriptTest, DirKtfListsTheListingFile) {
  EXPECT_EQ(ConsoleCommandExecute("dirktf", false), 0);
  EXPECT_TRUE(ConsoleTestSaw("Unable to open ktfDir.txt", ERROR_COLOR));
  // The listing lies beside the KTF folder, not in it. Blanks and line ends both separate names,
  // and a name is cut at 79 characters.
  ConsoleTestWriteFile(ConsoleTestPrefPath() + "/ktfdir.txt", "a.ktf b.ktf\r\n" + std::string(100, 'c') + "\n");
  ConsoleTestClearOutput();
  EXPECT_EQ(ConsoleCommandExecute("dirktf", false), 1);
  std::vector<std::string> texts;
  for (const CapturedLine& l : ConsoleTestOutput()) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"The ktf files are :", "a.ktf", "b.ktf", std::string(79, 'c'), "[end]"}));
  // The first step of this test needs the listing to be absent, so it is removed for a repeated
  // run.
  std::filesystem::remove(ConsoleTestPrefPath() + "/ktfdir.txt");
}

TEST_F(ConsoleScriptTest, ScriptPathHelpers) {
  char name[260] = "Foo";
  EXPECT_TRUE(ConsoleBuildScriptPath(name, sizeof(name)));
  EXPECT_STREQ(name, "KTF\\Foo.ktf");
  char small[8] = "abc.KTF";
  // Needs 4 + 7 characters and the terminator, 12 bytes in a buffer of 8. A failed call leaves the
  // name as it was.
  EXPECT_FALSE(ConsoleBuildScriptPath(small, sizeof(small)));  // "KTF\abc.KTF" does not fit
  EXPECT_STREQ(small, "abc.KTF");
  EXPECT_TRUE(ConsoleCheckScriptName("plain"));
  EXPECT_TRUE(ConsoleCheckScriptName("x.KtF"));
  // The extension has to be the end of the name; finding it in the middle is not enough.
  EXPECT_FALSE(ConsoleCheckScriptName("x.ktf.bak"));
}
