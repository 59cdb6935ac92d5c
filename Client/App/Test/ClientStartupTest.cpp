/*
 * Checks the client's start-up first step by step, then as a whole run. The step tests call the
 * registry, command line and data path functions directly in this process, and the last two tests
 * run ApplicationMain in a child process and judge it by its exit status, its error text and the
 * settings file it leaves behind. The steps share process-wide state: the parsed options, the
 * launch directory and the working directory. The fixture therefore resets all three after each
 * test, and a data path test must parse its command line before it calls ClientSetDataPath.
 */
#include "Client.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Base/EngineInit.h"
#include "ClientAppTestEnv.h"
#include "ClientArchives.h"
#include "Os/OsFile.h"
#include "SCmd.h"
#include "SFile.h"

namespace {

// Gives an empty string when the directory cannot be read, which then fails the comparison with an
// expected path.
std::string WorkingDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof(buffer)) ? buffer : "";
}

// Parses a command line holding the engine's "datadir" option alone.
void ParseDataDir(const std::string& line) {
  // Drops the options of an earlier parse, so that "datadir" is the one option known. The lines
  // passed in start with the program's name.
  SCmdDestroy();
  SCmdRegisterOption(CMD_TYPE_STRING, ENGINE_CMD_DATADIR, "datadir", nullptr, 0, 1, 0xFFFFFFFFu, nullptr);
  ASSERT_TRUE(SCmdParse(line.c_str(), 1, nullptr, nullptr));
}

class ClientStartupTest : public testing::Test {
protected:
  void SetUp() override { AppTestRoot(); }
  void TearDown() override {
    SCmdDestroy();
    ClientSetLaunchDirectory(nullptr);
    // ClientSetDataPath can leave the process inside a test installation, so the next test is
    // given the program's directory again.
    ASSERT_EQ(0, chdir(AppTestProgramDir().c_str()));
  }
};

TEST_F(ClientStartupTest, SendErrorLogsIsCreatedWithOneWhenAbsent) {
  std::filesystem::remove(AppTestRegistryPath());
  ClientEnsureSendErrorLogs();
  EXPECT_NE(std::string::npos, AppTestReadFile(AppTestRegistryPath()).find("Kelvoran:Client:SendErrorLogs=1"));
}

TEST_F(ClientStartupTest, SendErrorLogsKeepsAnExistingValue) {
  AppTestWriteFile(AppTestRegistryPath(), "Kelvoran:Client:SendErrorLogs=0\n");
  ClientEnsureSendErrorLogs();
  // Compares the whole file, so a second entry added beside the existing 0 would fail as well as a
  // changed value.
  EXPECT_EQ("Kelvoran:Client:SendErrorLogs=0\n", AppTestReadFile(AppTestRegistryPath()));
}

TEST_F(ClientStartupTest, BothOptionTablesAreRegisteredAndParsed) {
  // The saved command line: -windowed -rez 800x600 -gxoverride vsync.
  EXPECT_EQ(1, ClientProcessCommandLine());
  EXPECT_TRUE(SCmdGetBool(CMD_WINDOWED));
  // Absent from the line, so the switch reads false.
  EXPECT_FALSE(SCmdGetBool(CMD_NOSOUND));
  char value[64];
  ASSERT_TRUE(SCmdGetString(CMD_GXOVERRIDE, value, sizeof(value)));
  EXPECT_STREQ("vsync", value);
  ASSERT_TRUE(SCmdGetString(0x08, value, sizeof(value)));  // the engine's "rez"
  EXPECT_STREQ("800x600", value);
  // The line gives no data directory, yet the read succeeds and yields an empty string.
  ASSERT_TRUE(SCmdGetString(ENGINE_CMD_DATADIR, value, sizeof(value)));
  EXPECT_STREQ("", value);
}

TEST_F(ClientStartupTest, DataPathWithoutOptionIsTheWorkingDirectory) {
  std::string dir = AppTestMakeInstallation("Cwd");
  ASSERT_EQ(0, chdir(dir.c_str()));
  ParseDataDir("KelClient");
  ASSERT_TRUE(ClientSetDataPath());
  char base[1024];
  SFileGetBaseDir(base, sizeof(base));
  // Compares just the leading part of the base directory, up to and including the slash after dir.
  EXPECT_EQ(dir + "/", std::string(base).substr(0, dir.size() + 1));
  EXPECT_EQ(dir, WorkingDirectory());
}

TEST_F(ClientStartupTest, DataPathOptionChangesToThatDirectory) {
  std::string dir = AppTestMakeInstallation("Absolute");
  ParseDataDir("KelClient -datadir " + dir);
  ASSERT_TRUE(ClientSetDataPath());
  EXPECT_EQ(dir, WorkingDirectory());
  ASSERT_TRUE(ClientOpenArchives());
  // Reading a game file shows that the archives are found from the directory the option changed
  // to.
  EXPECT_EQ("model", AppTestLoadGameFile("all.txt"));
  ClientCloseArchives();
}

TEST_F(ClientStartupTest, RelativeDataPathIsTakenFromTheLaunchDirectory) {
  std::string dir = AppTestMakeInstallation("Relative");
  // The launch directory is the test root, so "Relative" resolves to the installation made above,
  // whatever the working directory is at that moment.
  ClientSetLaunchDirectory(AppTestRoot().c_str());
  ParseDataDir("KelClient -datadir Relative");
  ASSERT_TRUE(ClientSetDataPath());
  EXPECT_EQ(dir, WorkingDirectory());
}

TEST_F(ClientStartupTest, MissingDataDirectoryFailsWithAReason) {
  ParseDataDir("KelClient -datadir " + AppTestRoot() + "/NoSuchDir");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ClientSetDataPath());
  std::string text = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, text.find("Couldn't change to the data directory")) << text;
  EXPECT_NE(std::string::npos, text.find("NoSuchDir")) << text;
}

// The whole life of the process in a child: ApplicationMain's status is the exit status.
void RunClient(const std::string& dataDir) {
  // Static, because argv points into these strings for the whole run. argv is itself filled on the
  // first call, so both strings must be assigned before it; each child is forked and makes its own
  // first call.
  static std::string program;
  static std::string dir;
  program = AppTestProgramDir() + "/KelClient";
  dir = dataDir;
  static char arg1[] = "-datadir";
  static char* argv[] = {&program[0], arg1, &dir[0], nullptr};
  OsFileInitialize(argv, true, false);
  exit(ApplicationMain());
}

TEST_F(ClientStartupTest, StartsRunsTheScriptsAndSavesTheSettings) {
  // The fast style forks and runs the statement directly, so the child inherits the state of this
  // process and finds the files written here.
  GTEST_FLAG_SET(death_test_style, "fast");
  std::string dir = AppTestMakeInstallation("Run");
  std::string ktf = AppTestPrefPath() + "/KTF/";
  AppTestWriteFile(ktf + "Config.ktf", "SET gxWindow \"1\"\r\nSET fromConfig \"yes\"\r\n");
  // The quit ends the child with status 0; the value set before it must reach the saved settings.
  AppTestWriteFile(ktf + "autoexec.ktf", "set fromAutoexec 7\nquit\n");
  EXPECT_EXIT(RunClient(dir), testing::ExitedWithCode(0), "");
  std::string config = AppTestReadFile(ktf + "Config.ktf");
  // A first start on new hardware replaces the graphics settings with its defaults.
  EXPECT_NE(std::string::npos, config.find("SET gxWindow \"")) << config;
  EXPECT_NE(std::string::npos, config.find("SET fromConfig \"yes\"")) << config;
  // Set as a bare 7 in the script, saved in quotes.
  EXPECT_NE(std::string::npos, config.find("SET fromAutoexec \"7\"")) << config;
}

TEST_F(ClientStartupTest, MissingInstallationExitsNonZeroWithAReason) {
  GTEST_FLAG_SET(death_test_style, "fast");
  std::string empty = AppTestRoot() + "/NoGame";
  std::filesystem::create_directories(empty);
  // This directory exists, so the run gets past the directory change and fails at the archives.
  // The second directory does not exist and fails one step earlier, with the same exit status but
  // another reason.
  EXPECT_EXIT(RunClient(empty), testing::ExitedWithCode(CLIENT_EXIT_STARTUP_FAILED),
              "Couldn't open the data archives in \".*/NoGame/Data/\"");
  EXPECT_EXIT(RunClient(AppTestRoot() + "/NoSuchDir"), testing::ExitedWithCode(CLIENT_EXIT_STARTUP_FAILED),
              "Couldn't change to the data directory");
}

}  // namespace
