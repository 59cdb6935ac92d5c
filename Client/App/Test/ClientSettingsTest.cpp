// The shell's settings: the system-message range and filter lines, refused values,
// the report commands, the interface reload, and a realm name that could not be read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ClientAppTestEnv.h"
#include "ClientSettings.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "GameUI.h"
#include "Os/OsFile.h"
#include "SLog.h"
#include "Services/SysMsg/SysMsg.h"

namespace {

// Filled by Capture through the console's write handler and shared by the whole file, so a test
// has to go through Run to get one command's lines alone.
std::vector<std::string> s_lines;
void Capture(const char* text, uint32_t) { s_lines.push_back(text); }

// Brings the console up in dependency order: the command table, then variables, then system
// messages, then the client's own commands. TearDown undoes it backwards, taking the write handler
// off first so that nothing printed during shutdown reaches Capture.
class ClientSettings : public testing::Test {
protected:
  void SetUp() override {
    AppTestRoot();
    ConsoleCommandInitialize();
    CVar_Initialize("SettingsTest.ktf");
    SysMsgInitialize();
    ClientRegisterCommands();
    // Set after the registrations, so whatever they print does not land in s_lines.
    ConsoleSetWriteHandler(Capture);
    s_lines.clear();
  }
  void TearDown() override {
    ConsoleSetWriteHandler(nullptr);
    ClientUnregisterCommands();
    SysMsgDestroy();
    CVar_Destroy();
    ConsoleCommandDestroy();
  }
  // Clears the buffer before executing and returns a copy, so a result holds this command's output
  // and survives the next Run.
  std::vector<std::string> Run(const std::string& line) {
    s_lines.clear();
    ConsoleCommandExecute(line.c_str(), false);
    return s_lines;
  }
};

TEST_F(ClientSettings, SeverityRangeLines) {
  // The steps build on one another, because a line describes the range left by both variables. The
  // maximum starts at 3: minimum 2 gives 2 to 3, maximum 2 then gives 2 to 2 ("only errors"),
  // minimum 0 gives 0 to 2, and maximum 3 gives the full 0 to 3.
  EXPECT_EQ(Run("set ErrorLevelMin 2"), (std::vector<std::string>{"Displaying errors through fatal errors"}));
  EXPECT_EQ(Run("set ErrorLevelMax 2"), (std::vector<std::string>{"Displaying only errors"}));
  EXPECT_EQ(Run("set ErrorLevelMin 0"), (std::vector<std::string>{"Displaying informational messages through errors"}));
  EXPECT_EQ(Run("set ErrorLevelMax 3"), (std::vector<std::string>{"Displaying all system messages"}));
  // One value on either side of 0 - 3. The variable must still read "0", the value set by the
  // third step above.
  for (const char* bad : {"4", "-1"}) {
    std::vector<std::string> lines = Run(std::string("set ErrorLevelMin ") + bad);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], std::string(bad) + " is not valid, valid values are 0 - 3");
    EXPECT_STREQ(CVar_Lookup("ErrorLevelMin")->m_stringValue, "0");
  }
}

TEST_F(ClientSettings, FilterWords) {
  EXPECT_EQ(Run("set ErrorFilter \"all except objects\""),
            (std::vector<std::string>{"Now filtering: general world ui animation models movement "}));
  // All bits are set except 0x20, the one for objects, so the mask also passes bits that have no
  // word in the printed list.
  EXPECT_EQ(SysMsgGetFilter(), 0xFFFFFFDFu);
  EXPECT_EQ(Run("set ErrorFilter all"), (std::vector<std::string>{"Now filtering: all messages"}));
  std::vector<std::string> refused = Run("set ErrorFilter spells");
  ASSERT_EQ(refused.size(), 4u);
  EXPECT_EQ(refused[0], "Unknown filter spells");
  EXPECT_EQ(refused[3], "         i.e.: all except objects");
  // The refused word leaves the value of the previous successful set in place.
  EXPECT_STREQ(CVar_Lookup("ErrorFilter")->m_stringValue, "all");
}

TEST_F(ClientSettings, ReportsFailUntilTheyCanBeSent) {
  EXPECT_EQ(Run("Note the tree is floating"), (std::vector<std::string>{"Note submission failed"}));
  EXPECT_EQ(Run("bug"), (std::vector<std::string>{"bug submission failed"}));
}

TEST_F(ClientSettings, ARealmNameThatWouldSplitTheSettingsFileIsRefused) {
  CVar* realm = CVar_Lookup("realmName");
  ASSERT_TRUE(realm);
  // A saved setting is one line of the form SET name "value". The line break here would put quit
  // on a line of its own, and the double quotes in the next name would end the value early. An
  // apostrophe does neither, so Quel'Thalas is accepted.
  EXPECT_FALSE(CVar_Set(realm, "Evil\r\nquit", true, false, false));
  EXPECT_FALSE(CVar_Set(realm, "Say \"hi\"", true, false, false));
  EXPECT_STREQ(realm->m_stringValue, "No Server Selected");
  EXPECT_TRUE(CVar_Set(realm, "Quel'Thalas", true, false, false));
  EXPECT_STREQ(realm->m_stringValue, "Quel'Thalas");
}

TEST_F(ClientSettings, ProfanityFilterSwitch) {
  // The filter is on before any command runs, so the test switches it off first and then back on.
  EXPECT_TRUE(ClientProfanityFilterEnabled());
  EXPECT_EQ(Run("set profanityFilter 0"), (std::vector<std::string>{"Profanity filter disabled"}));
  EXPECT_FALSE(ClientProfanityFilterEnabled());
  EXPECT_EQ(Run("set profanityFilter 1"), (std::vector<std::string>{"Profanity filter enabled"}));
  EXPECT_TRUE(ClientProfanityFilterEnabled());
}

TEST_F(ClientSettings, ReloadUIRaisesTheInterfaceReloadQuietly) {
  EXPECT_FALSE(GameUIReloadRequested());
  EXPECT_TRUE(Run("reloadUI").empty());
  EXPECT_TRUE(GameUIReloadRequested());
}

TEST_F(ClientSettings, MemoryReportGoesToLogsOnly) {
  char dir[1024];
  ASSERT_TRUE(OsGetWorkingDirectory(dir, sizeof(dir)));
  std::string cwd = dir;
  // The expected paths add their own slash, so a trailing one is dropped here.
  if (cwd.back() == '/') cwd.pop_back();
  const std::string logs = cwd + "/Logs/";
  // Removes a report left by an earlier run, so the text found below must come from this one.
  std::remove((logs + "report.log").c_str());
  // The log may already be running in this process; the test then neither starts it nor shuts it
  // down at the end.
  bool logs_ready = SLogIsInitialized() != 0;
  if (!logs_ready) SLogInitialize();
  std::vector<std::string> lines = Run("mem report.log");
  ASSERT_EQ(lines.size(), 3u);
  // The printed path has a backslash after Logs, while the file itself is read back with a forward
  // slash.
  EXPECT_EQ(lines[0], "Writing memory dump to " + cwd + "/Logs\\report.log");
  EXPECT_EQ(lines[1].rfind("    total: ", 0), 0u);
  EXPECT_EQ(lines[2].rfind("  average: ", 0), 0u);
  EXPECT_NE(AppTestReadFile(logs + "report.log").find("SMem memory dump"), std::string::npos);
  // Without a name: host, date and time.
  lines = Run("mem");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("Writing memory dump to " + cwd + "/Logs\\", 0), 0u);
  EXPECT_EQ(lines[0].substr(lines[0].size() - 8), "_mem.log");
  // Scripts reach the command: nothing outside Logs\ is written.
  for (const std::string& bad :
       {std::string("../escape.log"), std::string("..\\escape.log"), std::string("/tmp/escape.log"),
        std::string("sub/escape.log"), std::string("C:escape.log"), std::string(300, 'x')}) {
    // The refused names cover a parent directory with either slash, an absolute path, a
    // subdirectory, a drive prefix and a name of 300 characters. Each gives a single line instead
    // of the report's three.
    lines = Run("mem " + bad);
    ASSERT_EQ(lines.size(), 1u) << bad;
    EXPECT_NE(lines[0].find("is not a file name"), std::string::npos) << bad;
  }
  // This is where "../escape.log" would land when taken from Logs.
  EXPECT_EQ(AppTestReadFile(cwd + "/escape.log"), "");
  if (!logs_ready) SLogDestroy();
}

}  // namespace
