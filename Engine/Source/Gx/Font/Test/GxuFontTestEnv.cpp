// Starts the OS layer and the file system once per test process, on a temporary
// installation and home folder, so that fonts load through the file system.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Os/OsFile.h"
#include "SFile.h"
#include "SLog.h"

namespace {
std::string s_root;
}  // namespace

const std::string& GxuFontTestRoot() { return s_root; }

namespace {
class FontFileEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    s_root = ::testing::TempDir() + "GxuFontTest_" + std::to_string(getpid()) + "/";
    const std::string& root = s_root;
    mkdir(root.c_str(), 0755);
    std::string home = root + "home";
    mkdir(home.c_str(), 0755);
    setenv("HOME", home.c_str(), 1);
    static std::string program = root + "game";
    static char* argv[] = {&program[0], nullptr};
    OsFileInitialize(argv, false, false);
    SLogInitialize();
    ASSERT_TRUE(SFileSetBaseDir(root.c_str()));
  }
};
const auto* s_environment = ::testing::AddGlobalTestEnvironment(new FontFileEnvironment);
}  // namespace
