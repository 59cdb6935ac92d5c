/*
 * Builds one installation tree and home folder when either path is first asked for, and starts the
 * OS file layer over them; later calls return the same strings. Console lines pass through a write
 * handler into one shared list, which the query functions read. The fixture empties the KTF
 * folder, installs the handler and clears the list before a test, and takes the handler out after
 * it.
 */
#include "TestConsole.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "Os/OsFile.h"

namespace {

std::string s_install;
std::string s_pref;
std::vector<CapturedLine> s_output;

void Capture(const char* text, uint32_t color) { s_output.push_back({text, color}); }

void SetUpRoots() {
  // s_pref doubles as the mark that the set-up is done, so it is assigned last.
  if (!s_pref.empty()) return;
  std::string root = testing::TempDir() + "ClientConsoleTest_" + std::to_string(getpid());
  // Process ids come round again, so a folder left by an earlier run may bear this name.
  std::filesystem::remove_all(root);
  s_install = root + "/Install";
  std::string home = root + "/home";
  std::filesystem::create_directories(s_install);
  std::filesystem::create_directories(home);
  std::string program = s_install + "/game";
  ConsoleTestWriteFile(program, "#!/bin/sh\n");
  chmod(program.c_str(), 0755);
  setenv("HOME", home.c_str(), 1);
  // Static, so the pointers given to the OS layer stay valid after this function returns.
  static char arg0[4096];
  snprintf(arg0, sizeof(arg0), "%s", program.c_str());
  static char* argv[] = {arg0, nullptr};
  OsFileInitialize(argv, true, false);
  s_pref = home + "/.quillmar/game";
}

}  // namespace

const std::string& ConsoleTestPrefPath() {
  SetUpRoots();
  return s_pref;
}

const std::string& ConsoleTestInstallPath() {
  SetUpRoots();
  return s_install;
}

std::vector<CapturedLine>& ConsoleTestOutput() { return s_output; }

void ConsoleTestCaptureOutput() { ConsoleSetWriteHandler(Capture); }
void ConsoleTestClearOutput() { s_output.clear(); }

std::string ConsoleTestOutputText() {
  std::string all;
  for (const CapturedLine& line : s_output) {
    if (!all.empty()) all += '\n';
    all += line.text;
  }
  return all;
}

bool ConsoleTestSaw(const std::string& text, int64_t color) {
  // Any negative color matches every class. The comparison is made in 64 bits, so a line of color
  // 0xFFFFFFFF does not equal -1.
  for (const CapturedLine& line : s_output)
    if (line.text == text && (color < 0 || line.color == color)) return true;
  return false;
}

void ConsoleTestWriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string ConsoleTestReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ConsoleTestFileExists(const std::string& path) { return std::filesystem::exists(path); }

void ConsoleTestResetKtf() {
  std::filesystem::remove_all(ConsoleTestPrefPath() + "/KTF");
  std::filesystem::create_directories(ConsoleTestPrefPath() + "/KTF");
}

void ConsoleTestBase::SetUp() {
  ConsoleTestResetKtf();
  ConsoleTestCaptureOutput();
  ConsoleTestClearOutput();
}

void ConsoleTestBase::TearDown() { ConsoleSetWriteHandler(nullptr); }

void ConsoleTestDestroyAtExit() {
  class Teardown : public ::testing::Environment {
  public:
    void TearDown() override {
      CVar_Destroy();
      ConsoleCommandDestroy();
    }
  };
  // The static's initializer runs once, so repeated calls register one Teardown. GoogleTest owns
  // the object, runs its TearDown after the tests and deletes it.
  static ::testing::Environment* const s_teardown = ::testing::AddGlobalTestEnvironment(new Teardown);
  (void)s_teardown;
}
