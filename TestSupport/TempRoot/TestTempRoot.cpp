// A test program's temporary folder. Made before main under the temporary directory
// the program was given (TEST_TMPDIR or TMPDIR, else /tmp) and made the program's
// own through both variables, so everything the tests write with testing::TempDir()
// or tmpfile-style calls, and everything the processes they start write (death-test
// children, helper scripts), lands in it. Removed at exit when every test passed;
// kept and named on standard error when one failed, for the failure to be looked at.
#include "TestTempRoot.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::string MakeFolder(const std::string& pattern) {
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  return mkdtemp(name.data()) ? name.data() : "";
}

// Set for the processes the program starts: they write into its folder, not their own.
constexpr char KEL_TEST_TEMP_ROOT[] = "KEL_TEST_TEMP_ROOT";

class TestTempRoot {
public:
  TestTempRoot() {
    // Made before this object is, so still there when its destructor asks for the verdict.
    testing::UnitTest::GetInstance();
    if (getenv(KEL_TEST_TEMP_ROOT)) return;
    std::string pattern = testing::TempDir() + program_invocation_short_name + "_XXXXXX";
    m_path = MakeFolder(pattern);
    if (m_path.empty()) {
      fprintf(stderr, "cannot make the temporary folder %s: %s\n", pattern.c_str(), strerror(errno));
      return;
    }
    setenv("TEST_TMPDIR", m_path.c_str(), 1);
    setenv("TMPDIR", m_path.c_str(), 1);
    setenv(KEL_TEST_TEMP_ROOT, m_path.c_str(), 1);
    m_owner = getpid();
  }
  ~TestTempRoot() {
    // A forked child that exits (a death test's, a launcher's) leaves it to the program.
    if (m_path.empty() || getpid() != m_owner) return;
    if (!testing::UnitTest::GetInstance()->Passed()) {
      fprintf(stderr, "The tests' files are kept in %s\n", m_path.c_str());
      return;
    }
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
    if (error) fprintf(stderr, "cannot remove %s: %s\n", m_path.c_str(), error.message().c_str());
  }
  TestTempRoot(const TestTempRoot&) = delete;
  TestTempRoot& operator=(const TestTempRoot&) = delete;

private:
  std::string m_path;
  pid_t m_owner = 0;
};

TestTempRoot s_root;

}  // namespace

std::string TestTempFolder(const char* prefix) {
  std::string pattern = testing::TempDir() + prefix + "_XXXXXX";
  std::string path = MakeFolder(pattern);
  if (path.empty()) ADD_FAILURE() << "cannot make " << pattern << ": " << strerror(errno);
  return path;
}
