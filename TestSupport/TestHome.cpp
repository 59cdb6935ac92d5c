/*
 * Starts the OS file layer over a fresh HOME, then puts the caller's HOME back. A write path
 * already set counts as a layer already started, and the call then changes nothing.
 */
#include "TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Os/OsFile.h"

std::string TestStartPrivateHome(const char* program) {
  if (OsGetWritePath()[0]) return "";
  std::string pattern = testing::TempDir() + program + "_XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    ADD_FAILURE() << "cannot make " << pattern;
    return "";
  }
  const char* oldHome = getenv("HOME");
  // Copied, since setenv can invalidate the string getenv returned.
  std::string saved = oldHome ? oldHome : "";
  setenv("HOME", name.data(), 1);
  static std::string arg0 = std::string("/opt/kel/") + program;
  static char* argv[] = {&arg0[0], nullptr};
  OsFileInitialize(argv, false, false);
  if (oldHome) {
    setenv("HOME", saved.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  return name.data();
}

void TestStartPrivateHomeUntilExit(const char* program) {
  struct Home {
    ~Home() {
      if (!path.empty()) std::filesystem::remove_all(path);
    }
    std::string path;
  };
  static Home s_home;
  std::string path = TestStartPrivateHome(program);
  // A later call returns "" and must not erase the path still to be removed.
  if (!path.empty()) s_home.path = path;
}
