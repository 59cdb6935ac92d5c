/*
 * Exercises console variables from the settings file through registration, change, saving and
 * rereading. The fixture sets up the commands first, and a test then calls Start, which loads
 * Config.ktf as a script of SET lines; Stop writes the variables back and returns the file's text.
 * Tests change values through CVar_Set or typed lines, then inspect the record's fields, the
 * captured output and the file. Callbacks report to a log whose address travels as the callback
 * argument.
 */
#include <string>
#include <vector>

#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "TestConsole.h"

namespace {

// Lives in the test that uses it. Its accept field is the answer the callback gives, so a test can
// switch from agreeing to refusing between two changes.
struct CallbackLog {
  std::vector<std::string> calls;  // "old->new"
  bool accept = true;
  uintptr_t arg = 0;
};

bool LogCallback(CVar* var, const char* oldValue, const char* newValue, uintptr_t arg) {
  // The argument carries the address of the log, so the callback needs no global state.
  CallbackLog* log = reinterpret_cast<CallbackLog*>(arg);
  log->arg = arg;
  // The old value is null while a variable is being created, so it is replaced before a
  // std::string is built from it.
  log->calls.push_back(std::string(oldValue ? oldValue : "(null)") + "->" + newValue);
  return log->accept;
}

int s_quits;

// Starts the console and the variables on a settings file with the given text.
class ConsoleVarTest : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    s_quits = 0;
    // Installed before anything can run, so that a "quit" line in a settings file would be
    // counted.
    ConsoleCommandSetQuitHandler([] { ++s_quits; });
    ConsoleCommandInitialize();
  }
  void TearDown() override {
    // Variables go before the commands, since freeing them also removes their entries from the
    // command table. Tests that called Stop have nothing left to free here.
    if (m_started) CVar_Destroy();
    ConsoleCommandDestroy();
    ConsoleCommandSetQuitHandler(nullptr);
    ConsoleTestBase::TearDown();
  }
  void Start(const std::string& config) {
    // An empty text writes no file, so whatever is there stays. That lets a test call Stop and
    // then Start("") to read back its own saved settings.
    if (!config.empty()) ConsoleTestWriteFile(ConfigPath(), config);
    CVar_Initialize("Config.ktf");
    m_started = true;
  }
  // Saves and frees everything; returns the settings file.
  std::string Stop() {
    CVar_Destroy();
    m_started = false;
    return ConsoleTestReadFile(ConfigPath());
  }
  static std::string ConfigPath() { return ConsoleTestPrefPath() + "/KTF/Config.ktf"; }

  bool m_started = false;
};

}  // namespace

TEST_F(ConsoleVarTest, SettingsFileCreatesPlaceholdersThatAreWrittenBack) {
  Start("SET realmName \"Test Realm\"\r\nSET gxColorBits \"24\"\n");
  // The settings file is loaded by an ordinary "run" line, which therefore shows up in the
  // history.
  EXPECT_STREQ(ConsoleHistoryGet(0), "run Config.ktf");
  CVar* realm = CVar_Lookup("REALMNAME");
  ASSERT_NE(realm, nullptr);
  EXPECT_STREQ(realm->m_stringValue, "Test Realm");
  EXPECT_STREQ(realm->m_resetValue, "Test Realm");
  // The file supplies a value but no default. Until code registers the variable it also lacks the
  // REGISTERED flag, so CVar_LookupRegistered does not find it.
  EXPECT_EQ(realm->m_defaultValue, nullptr);
  EXPECT_EQ(realm->m_flags, CVAR_FLAG_SAVE);
  EXPECT_EQ(realm->m_category, CATEGORY_DEFAULT);
  EXPECT_EQ(CVar_LookupRegistered("realmName"), nullptr);

  ConsoleCommandExecute("cvarlist", false);
  EXPECT_TRUE(ConsoleTestSaw("  \"realmName\" is \"Test Realm\"", DEFAULT_COLOR)) << ConsoleTestOutputText();
  // Unregistered variables are saved too, in creation order and with plain line feeds, so a
  // setting is not lost because nothing has claimed it yet.
  EXPECT_EQ(Stop(), "SET realmName \"Test Realm\"\nSET gxColorBits \"24\"\n");
}

TEST_F(ConsoleVarTest, RegistrationKeepsTheFileValueAndGainsTheDefault) {
  Start("SET gxColorBits \"16\"\n");
  CallbackLog log;
  CVar* var = CVar_Register("gxColorBits", "Color bits", CVAR_FLAG_LATCH, "24", LogCallback, CATEGORY_GRAPHICS, false,
                            reinterpret_cast<uintptr_t>(&log));
  // Registration completes the record made by the file and does not replace it.
  ASSERT_EQ(var, CVar_Lookup("gxcolorbits"));
  EXPECT_EQ(CVar_LookupRegistered("gxColorBits"), var);
  EXPECT_STREQ(var->m_stringValue, "16");
  EXPECT_EQ(var->m_intValue, 16);
  EXPECT_STREQ(var->m_defaultValue, "24");
  // The callback hears of the kept value, with old and new alike, and not of the default "24".
  EXPECT_EQ(log.calls, (std::vector<std::string>{"16->16"}));
  EXPECT_EQ(log.arg, reinterpret_cast<uintptr_t>(&log));  // a whole pointer survives
  EXPECT_EQ(var->m_flags, CVAR_FLAG_SAVE | CVAR_FLAG_LATCH | CVAR_FLAG_REGISTERED);
  EXPECT_EQ(var->m_category, CATEGORY_DEFAULT);  // help and category stay the file's

  ConsoleTestClearOutput();
  ConsoleCommandExecute("help gxColorBits", false);
  EXPECT_TRUE(ConsoleTestSaw("     gxColorBits "));

  // The default comes from the registration, the reset value from the file. Both take effect at
  // once although the variable is latched.
  ConsoleCommandExecute("cvar_default gxColorBits", false);
  EXPECT_STREQ(var->m_stringValue, "24");
  ConsoleCommandExecute("cvar_reset gxColorBits", false);
  EXPECT_STREQ(var->m_stringValue, "16");
  EXPECT_EQ(log.calls.size(), 1u);  // neither asks the callback

  // Asking for the set-command form on a name that already exists stops the program.
  EXPECT_DEATH(CVar_Register("gxColorBits", "", 0, "1", nullptr, CATEGORY_DEFAULT, true, 0), "!setCommand");
}

TEST_F(ConsoleVarTest, NewVariablesParseTheirDefault) {
  Start("");
  struct Case {
    const char* value;
    int32_t intValue;
    float floatValue;
  } cases[] = {{"12abc", 12, 12.0f}, {"-3.5e1", -3, -35.0f}, {"abc", 0, 0.0f}, {"", 0, 0.0f}};
  int i = 0;
  for (const Case& c : cases) {
    std::string name = "parse" + std::to_string(i++);
    CVar* var = CVar_Register(name.c_str(), nullptr, 0, c.value, nullptr, CATEGORY_GAME, false, 0);
    EXPECT_STREQ(var->m_stringValue, c.value);
    EXPECT_EQ(var->m_intValue, c.intValue) << c.value;
    EXPECT_FLOAT_EQ(var->m_floatValue, c.floatValue) << c.value;
    EXPECT_STREQ(var->m_defaultValue, c.value);
    // A default from code is not a reset value, so that field stays null. Creation itself counts
    // as the first modification.
    EXPECT_EQ(var->m_resetValue, nullptr);
    EXPECT_EQ(var->m_modified, 1u);
  }
  CallbackLog log;
  CVar_Register("withCallback", nullptr, 0, "5", LogCallback, CATEGORY_GAME, false, reinterpret_cast<uintptr_t>(&log));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"(null)->5"}));
}

TEST_F(ConsoleVarTest, NullArgumentsAreFatal) {
  Start("");
  EXPECT_DEATH(CVar_Register(nullptr, "", 0, "1", nullptr, 0, false, 0), "name");
  EXPECT_DEATH(CVar_Register("x", "", 0, nullptr, nullptr, 0, false, 0), "value");
  // The registrations above ran in child processes, so "x" is still free here.
  CVar* var = CVar_Register("x", "", 0, "1", nullptr, 0, false, 0);
  EXPECT_DEATH(CVar_Set(var, nullptr, true, false, false), "value");
  EXPECT_DEATH(CVar_Initialize(nullptr), "filename");
}

TEST_F(ConsoleVarTest, VariableCommandShowsAndSets) {
  Start("");
  CVar* var = CVar_Register("farclip", "View distance", 0, "400", nullptr, CATEGORY_GRAPHICS, false, 0);
  ConsoleCommandExecute("FARCLIP", false);
  // The answer repeats the name as typed, not as registered.
  EXPECT_TRUE(ConsoleTestSaw("CVar \"FARCLIP\" is \"400\"", DEFAULT_COLOR));
  // The variable's own command takes everything after the blanks as the value, inner blanks
  // included, and also moves the reset value.
  EXPECT_EQ(ConsoleCommandExecute("farclip   777 far", false), 1);
  EXPECT_STREQ(var->m_stringValue, "777 far");
  EXPECT_STREQ(var->m_resetValue, "777 far");
  // "set" removes the quotes around a value and leaves the reset value alone. The two forms thus
  // differ in both respects.
  EXPECT_EQ(ConsoleCommandExecute("set farclip \"1, 2\"", false), 1);
  EXPECT_STREQ(var->m_stringValue, "1, 2");
  EXPECT_STREQ(var->m_resetValue, "777 far");

  // Quotes cannot be stored: the settings file could not give them back.
  ConsoleTestClearOutput();
  // The variable's own command does not strip quotes, so they would become part of the value,
  // which is refused and leaves the old one.
  EXPECT_EQ(ConsoleCommandExecute("farclip \"800\"", false), 0);
  EXPECT_STREQ(var->m_stringValue, "1, 2");
  EXPECT_TRUE(ConsoleTestSaw("CVar \"farclip\": a value may not contain a line break or a double quote", ERROR_COLOR));

  ConsoleTestClearOutput();
  ConsoleCommandExecute("cvarlist", false);
  EXPECT_TRUE(ConsoleTestSaw("  \"farclip\" is \"1, 2\" (default \"400\") (reset \"777 far\")"));
  ConsoleTestClearOutput();
  ConsoleCommandExecute("cvar_reset nosuch", false);
  EXPECT_TRUE(ConsoleTestSaw("No such cvar \"nosuch\"\n", ERROR_COLOR));
  // Without a name the command covers all variables; with an unknown one it only reports the
  // error.
  ConsoleCommandExecute("cvar_default", false);
  EXPECT_TRUE(ConsoleTestSaw("Restoring all cvars\n", DEFAULT_COLOR));
  EXPECT_STREQ(var->m_stringValue, "400");
  ConsoleCommandExecute("cvar_reset", false);
  EXPECT_TRUE(ConsoleTestSaw("Resetting all cvars\n", DEFAULT_COLOR));
  EXPECT_STREQ(var->m_stringValue, "777 far");
}

TEST_F(ConsoleVarTest, CallbackRefusalLeavesTheVariableUnchanged) {
  Start("");
  CallbackLog log;
  CVar* var =
      CVar_Register("picky", nullptr, 0, "1", LogCallback, CATEGORY_GAME, false, reinterpret_cast<uintptr_t>(&log));
  log.accept = false;
  // The result stays true when the callback refuses. Callers see a refusal only in the unchanged
  // value and modification count.
  EXPECT_TRUE(CVar_Set(var, "2", true, false, false));
  EXPECT_STREQ(var->m_stringValue, "1");
  EXPECT_EQ(var->m_modified, 1u);
  log.accept = true;
  EXPECT_TRUE(CVar_Set(var, "3", true, false, false));
  EXPECT_STREQ(var->m_stringValue, "3");
  EXPECT_EQ(var->m_modified, 2u);
  EXPECT_EQ(log.calls.back(), "1->3");
}

TEST_F(ConsoleVarTest, LatchedVariablesWaitUntilApplied) {
  Start("");
  CallbackLog log;
  CVar* var = CVar_Register("gxMode", nullptr, CVAR_FLAG_LATCH, "640", LogCallback, CATEGORY_GRAPHICS, false,
                            reinterpret_cast<uintptr_t>(&log));
  // The first value is current at once even with the LATCH flag; only later changes wait.
  EXPECT_STREQ(var->m_stringValue, "640");
  ConsoleCommandExecute("set gxMode 1024", false);
  EXPECT_STREQ(var->m_stringValue, "640");
  EXPECT_STREQ(var->m_latchedValue, "1024");
  // The count rises when the value is latched, not when it is applied.
  EXPECT_EQ(var->m_modified, 2u);
  ConsoleCommandExecute("cvarlist", false);
  EXPECT_TRUE(ConsoleTestSaw("  \"gxMode\" is \"640\""));
  EXPECT_TRUE(CVar_SaveConfig());
  // The file receives the waiting value, while the list above still shows the current one. A
  // restart would thus begin with 1024.
  EXPECT_EQ(ConsoleTestReadFile(ConfigPath()), "SET gxMode \"1024\"\n");
  EXPECT_TRUE(CVar_ApplyLatched(var));
  EXPECT_STREQ(var->m_stringValue, "1024");
  EXPECT_EQ(var->m_intValue, 1024);
  EXPECT_EQ(var->m_latchedValue, nullptr);
  // Nothing is waiting any more, so the second call reports false.
  EXPECT_FALSE(CVar_ApplyLatched(var));

  size_t calls = log.calls.size();
  // Restoring the default bypasses both the latch and the callback.
  ConsoleCommandExecute("cvar_default gxMode", false);
  EXPECT_STREQ(var->m_stringValue, "640");
  EXPECT_EQ(log.calls.size(), calls);
}

TEST_F(ConsoleVarTest, ValuesCannotInjectSettingsFileLines) {
  Start("");
  CVar* realm = CVar_Register("realmName", "Last realm connected to", 0, "", nullptr, CATEGORY_NET, false, 0);
  // Each of these would end the quoted value or the line early, and the rest could then be read as
  // a command of its own.
  for (const char* bad : {"Realm\nquit", "Realm\r", "a\"b", "\n"}) {
    ConsoleTestClearOutput();
    EXPECT_FALSE(CVar_Set(realm, bad, true, false, false));
    // A second mix of flags, to show that the check does not depend on them.
    EXPECT_FALSE(CVar_Set(realm, bad, false, true, true));
    EXPECT_STREQ(realm->m_stringValue, "");
    EXPECT_TRUE(
        ConsoleTestSaw("CVar \"realmName\": a value may not contain a line break or a double quote", ERROR_COLOR));
  }
  EXPECT_EQ(realm->m_resetValue, nullptr);
  // "set" can carry line breaks inside a quoted run; neither form creates or changes anything.
  EXPECT_EQ(ConsoleCommandExecute("set realmName \"x\nquit\"", false), 0);
  EXPECT_EQ(ConsoleCommandExecute("set fresh \"x\rquit\"", false), 0);
  EXPECT_EQ(CVar_Lookup("fresh"), nullptr);
  // The name is checked like the value, since it stands in the same line of the file.
  EXPECT_EQ(ConsoleCommandExecute("set \"a\nquit\" 1", false), 0);
  EXPECT_EQ(ConsoleCommandExecute("set", false), 0);
  EXPECT_EQ(CVar_Lookup(""), nullptr);
  // Registrations from interface scripts are outside data too: kept out of the file.
  CVar* badName = CVar_Register("ui\nquit", nullptr, 0, "1", nullptr, CATEGORY_GAME, false, 0);
  // A name unfit for the file still works in memory and is just left out when saving.
  EXPECT_STREQ(badName->m_stringValue, "1");
  CVar* badValue = CVar_Register("uiValue", nullptr, 0, "1\nquit", nullptr, CATEGORY_GAME, false, 0);
  // An unfit default still creates the variable, but without a value. The pointer is null, and the
  // variable's command shows it as empty text.
  EXPECT_EQ(badValue->m_stringValue, nullptr);
  ConsoleCommandExecute("uiValue", false);
  EXPECT_TRUE(ConsoleTestSaw("CVar \"uiValue\" is \"\""));

  std::string file = Stop();
  EXPECT_EQ(file, "SET realmName \"\"\n");
  // Reading it back runs nothing but SET lines.
  Start("");
  EXPECT_EQ(s_quits, 0);
  ASSERT_NE(CVar_Lookup("realmName"), nullptr);
}

TEST_F(ConsoleVarTest, LongLinesAreWrittenWholeWithAWarning) {
  Start("");
  std::string value(130, 'v');
  CVar_Register("first", nullptr, 0, value.c_str(), nullptr, CATEGORY_GAME, false, 0);
  CVar_Register("second", nullptr, 0, "2", nullptr, CATEGORY_GAME, false, 0);
  ConsoleTestClearOutput();
  ASSERT_TRUE(CVar_SaveConfig());
  EXPECT_TRUE(
      ConsoleTestSaw("CVar \"first\" is too long for the settings file and will be cut when read", WARNING_COLOR));
  // The line is written in full even though it passes the reader's limit; saving warns but
  // succeeds.
  EXPECT_EQ(ConsoleTestReadFile(ConfigPath()), "SET first \"" + value + "\"\nSET second \"2\"\n");
  // The cut line reads back as a shorter value but never swallows the next line.
  Stop();
  Start("");
  EXPECT_STREQ(CVar_Lookup("second")->m_stringValue, "2");
  // The opening SET first " takes 11 characters of the 127, so 116 of the 130 are read back. The
  // closing quote is lost with the rest.
  EXPECT_EQ(std::string(CVar_Lookup("first")->m_stringValue), value.substr(0, 127 - 11));
}

TEST_F(ConsoleVarTest, DestroyLeavesOtherCommandsAlone) {
  // The name is already a built-in command. The variable is created anyway, and the command keeps
  // its old meaning.
  Start("SET ver \"1\"\n");
  ASSERT_NE(CVar_Lookup("ver"), nullptr);
  std::string longName(40, 'n');
  CVar* var = CVar_Register(longName.c_str(), nullptr, 0, "9", nullptr, CATEGORY_GAME, false, 0);
  // The variable table holds the full 40 characters, while the command name is limited to 31.
  EXPECT_EQ(CVar_Lookup(longName.c_str()), var);
  ConsoleTestClearOutput();
  EXPECT_EQ(ConsoleCommandExecute(std::string(31, 'n').c_str(), false), 1);  // its command carries the cut name
  EXPECT_TRUE(ConsoleTestSaw("CVar \"" + std::string(31, 'n') + "\" is \"9\""));
  Stop();
  EXPECT_NE(ConsoleCommandLookup("ver"), nullptr);
  // The variables' commands are gone, "set" and the cut name among them, but "ver" survives
  // because it does not belong to the variable of that name.
  EXPECT_EQ(ConsoleCommandLookup("set"), nullptr);
  EXPECT_EQ(ConsoleCommandLookup(std::string(31, 'n').c_str()), nullptr);
  ConsoleTestClearOutput();
  ConsoleCommandExecute("ver", false);
  EXPECT_TRUE(ConsoleTestSaw("Kel [Release Assertions Enabled] Build 3810 (Aug 23 2004)"));
}

TEST(CreateDirectoryPathTest, CreatesEachLevel) {
  ConsoleTestPrefPath();
  EXPECT_FALSE(CreateDirectoryPath(nullptr));
  EXPECT_FALSE(CreateDirectoryPath(""));
  // All three levels are missing at first, and the path is relative to the preference folder, as
  // the next check shows.
  EXPECT_TRUE(CreateDirectoryPath("Dirs\\a\\b\\"));
  EXPECT_TRUE(ConsoleTestFileExists(ConsoleTestPrefPath() + "/Dirs/a/b"));
  EXPECT_TRUE(CreateDirectoryPath("Dirs\\a\\b\\"));  // already there
  ConsoleTestWriteFile(ConsoleTestPrefPath() + "/Dirs/file", "x");
  // A plain file stands where a folder is needed, so the levels below it cannot be created.
  EXPECT_FALSE(CreateDirectoryPath("Dirs\\file\\c\\"));
}
