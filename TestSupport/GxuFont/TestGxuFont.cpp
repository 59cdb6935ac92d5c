// Starts the OS layer over the shared temporary installation once per test process
// and points the file system at it, so that fonts load through the file system.
#include <gtest/gtest.h>

#include <string>

#include "SFile.h"
#include "SLog.h"
#include "TestFiles.h"

const std::string& GxuFontTestRoot() { return sfiletest::Root(); }

namespace {
class FontFileEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    SLogInitialize();
    ASSERT_TRUE(SFileSetBaseDir(sfiletest::Root().c_str()));
  }
};
const auto* s_environment = ::testing::AddGlobalTestEnvironment(new FontFileEnvironment);
}  // namespace
