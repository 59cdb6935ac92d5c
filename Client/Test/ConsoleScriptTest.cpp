#include "ConsoleScript.h"

#include <filesystem>
#include <string>
#include <vector>

#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "TestConsole.h"

namespace {

std::vector<std::string> s_echoed;

int32_t Echo(const char* command, const char* arguments) {
  s_echoed.push_back(arguments);
  return 1;
}

class ConsoleScriptTest : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    ConsoleCommandInitialize();
    ConsoleCommandRegister("echo", Echo, CATEGORY_DEBUG, nullptr);
    s_echoed.clear();
  }
  void TearDown() override {
    ConsoleCommandDestroy();
    ConsoleTestBase::TearDown();
  }
  static std::string Ktf(const std::string& name) { return ConsoleTestPrefPath() + "/KTF/" + name; }
};

}  // namespace

TEST_F(ConsoleScriptTest, RunExecutesEveryNonEmptyLineCutAt127) {
  std::string longLine = "echo " + std::string(200, 'x');
  ConsoleTestWriteFile(Ktf("lines.ktf"), "echo one\r\n\r\n\n  \necho two\r" + longLine + "\nnosuch\n");
  EXPECT_EQ(ConsoleCommandExecute("run lines", false), 1);
  ASSERT_EQ(s_echoed.size(), 2u + 1u) << ConsoleTestOutputText();
  EXPECT_EQ(s_echoed[0], "one");
  EXPECT_EQ(s_echoed[1], "two");
  EXPECT_EQ(s_echoed[2], std::string(122, 'x'));  // 127 characters of line
  // The unknown word went to "run" as a script name.
  EXPECT_TRUE(ConsoleTestSaw("Unable to load file KTF\\nosuch.ktf", ERROR_COLOR));

  ConsoleTestClearOutput();
  EXPECT_EQ(ConsoleCommandExecute("RUN lines.ktf VERBOSE", false), 1);
  EXPECT_TRUE(ConsoleTestSaw("Executing ->echo one", ECHO_COLOR)) << ConsoleTestOutputText();
}

TEST_F(ConsoleScriptTest, ScriptNamesCannotLeaveTheKtfFolder) {
  std::filesystem::create_directories(ConsoleTestPrefPath() + "/KTF/sub");
  ConsoleTestWriteFile(ConsoleTestPrefPath() + "/KTF/sub/x.ktf", "echo escaped\n");
  ConsoleTestWriteFile(ConsoleTestPrefPath() + "/evil.ktf", "echo escaped\n");
  const char* lines[] = {"run ..\\evil", "run ../evil", "run sub\\x", "run sub/x", "..\\evil", "sub/x.ktf",
                         "new ..\\evil", "append sub\\x", "type ../evil", "new a..b"};
  for (const char* line : lines) {
    ConsoleTestClearOutput();
    EXPECT_EQ(ConsoleCommandExecute(line, false), 0) << line;
    EXPECT_TRUE(ConsoleTestSaw("File Name cannot contain '\\' or '..'", ERROR_COLOR)) << line;
  }
  EXPECT_TRUE(s_echoed.empty());
  EXPECT_EQ(ConsoleRecordGetState(), SCRIPT_RECORD_IDLE);

  // The files the client runs by name still pass.
  for (const char* name : {"Config.ktf", "autoexec.ktf", "DefaultBindings.ktf"}) {
    ConsoleTestWriteFile(Ktf(name), std::string("echo ") + name + "\n");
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

TEST_F(ConsoleScriptTest, ScriptsRunningThemselvesStopAtTheNestingLimit) {
  ConsoleTestWriteFile(Ktf("self.ktf"), "echo in\nrun self\n");
  ConsoleTestWriteFile(Ktf("a.ktf"), "b\n");  // through the unknown-word fallback
  ConsoleTestWriteFile(Ktf("b.ktf"), "a\n");
  EXPECT_EQ(ConsoleCommandExecute("run self", false), 1);
  EXPECT_EQ(s_echoed.size(), MAX_SCRIPT_DEPTH);
  EXPECT_TRUE(ConsoleTestSaw("Scripts nested too deeply (16): KTF\\self.ktf not run", ERROR_COLOR))
      << ConsoleTestOutputText();
  ConsoleTestClearOutput();
  EXPECT_EQ(ConsoleCommandExecute("a", false), 1);
  EXPECT_TRUE(ConsoleTestSaw("Scripts nested too deeply (16): KTF\\a.ktf not run", ERROR_COLOR));
  // The depth unwinds: a later run works.
  s_echoed.clear();
  ConsoleTestWriteFile(Ktf("once.ktf"), "echo once\n");
  EXPECT_EQ(ConsoleCommandExecute("once", false), 1);
  EXPECT_EQ(s_echoed.size(), 1u);
}

TEST_F(ConsoleScriptTest, DamagedScriptFilesRunWithoutHarm) {
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) & 0xFF);
  junk += std::string(300, '\xC3');  // a long run of cut sequences, no line end
  ConsoleTestWriteFile(Ktf("junk.ktf"), junk);
  EXPECT_EQ(ConsoleCommandExecute("run junk", false), 1);
  EXPECT_EQ(ConsoleCommandExecute("type junk", false), 1);
  ConsoleTestWriteFile(Ktf("empty.ktf"), "");
  EXPECT_EQ(ConsoleCommandExecute("run empty", false), 1);
  ConsoleTestWriteFile(Ktf("nul.ktf"), std::string("echo a\n\0echo b\n", 15));
  EXPECT_EQ(ConsoleCommandExecute("run nul", false), 1);
  EXPECT_EQ(s_echoed.back(), "a");
}

TEST_F(ConsoleScriptTest, NewRecordsLinesUntilEnd) {
  EXPECT_EQ(ConsoleCommandExecute("new rec", false), 1);
  EXPECT_TRUE(ConsoleTestSaw("Begin Typing the commands", ECHO_COLOR));
  EXPECT_EQ(ConsoleCommandExecute("echo recorded", false), 0);
  EXPECT_EQ(ConsoleCommandExecute("end ", false), 0);  // with a blank it is a recorded line
  std::string longLine(300, 'L');
  ConsoleCommandExecute(longLine.c_str(), false);
  EXPECT_TRUE(s_echoed.empty());
  EXPECT_EQ(ConsoleCommandExecute("EnD", false), 1);
  EXPECT_TRUE(ConsoleTestSaw("File written successfully", ECHO_COLOR));
  EXPECT_EQ(ConsoleRecordGetState(), SCRIPT_RECORD_IDLE);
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
    EXPECT_EQ(ConsoleCommandExecute(c.answer, false), 0);
    EXPECT_TRUE(ConsoleTestSaw(c.message)) << c.answer;
    EXPECT_EQ(ConsoleRecordGetState(), c.state) << c.answer;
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
  EXPECT_FALSE(ConsoleTestFileExists(Ktf(".ktf")));

  // Only whole lines fit the 8,191 characters of the record buffer.
  ConsoleCommandExecute("new big", false);
  std::string line(100, 'b');
  for (int i = 0; i < 100; ++i) ConsoleCommandExecute(line.c_str(), false);
  ConsoleCommandExecute("end", false);
  std::string text = ConsoleTestReadFile(Ktf("big.ktf"));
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
  ConsoleTestWriteFile(ConsoleTestPrefPath() + "/ktfdir.txt", "a.ktf b.ktf\r\n" + std::string(100, 'c') + "\n");
  ConsoleTestClearOutput();
  EXPECT_EQ(ConsoleCommandExecute("dirktf", false), 1);
  std::vector<std::string> texts;
  for (const CapturedLine& l : ConsoleTestOutput()) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"The ktf files are :", "a.ktf", "b.ktf", std::string(79, 'c'), "[end]"}));
  std::filesystem::remove(ConsoleTestPrefPath() + "/ktfdir.txt");
}

TEST_F(ConsoleScriptTest, ScriptPathHelpers) {
  char name[260] = "Foo";
  EXPECT_TRUE(ConsoleBuildScriptPath(name, sizeof(name)));
  EXPECT_STREQ(name, "KTF\\Foo.ktf");
  char small[8] = "abc.KTF";
  EXPECT_FALSE(ConsoleBuildScriptPath(small, sizeof(small)));  // "KTF\abc.KTF" does not fit
  EXPECT_STREQ(small, "abc.KTF");
  EXPECT_TRUE(ConsoleCheckScriptName("plain"));
  EXPECT_TRUE(ConsoleCheckScriptName("x.KtF"));
  EXPECT_FALSE(ConsoleCheckScriptName("x.ktf.bak"));
}
