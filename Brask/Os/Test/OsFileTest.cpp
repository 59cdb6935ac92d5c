/*
 * Runs the file layer against a real directory tree below the test temporary folder: an
 * installation folder and a home folder whose per-user part takes the writes. Suite set-up builds
 * both trees and initializes the layer once, so whatever one fixture test leaves on disk is still
 * there for the next, and the tests keep apart by using different file names. Expected results are
 * checked with plain POSIX calls and streams beside the layer's own functions. The replacement
 * tests also fork children that are killed in the middle of a write. The path string tests need
 * neither the fixture nor the disk.
 */
#include "Os/OsFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// call looks for it. An existing file is truncated.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// An installation tree with a program file and a per-user home, set up once for
// the whole test program (the paths are process-wide and set once).
class OsFileTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    // The process id keeps test programs running at the same time out of each other's trees.
    s_root = testing::TempDir() + "OsFileTest_" + std::to_string(getpid());
    s_install = s_root + "/Install";
    s_home = s_root + "/home";
    mkdir(s_root.c_str(), 0755);
    mkdir(s_install.c_str(), 0755);
    mkdir(s_home.c_str(), 0755);
    std::string program = s_install + "/game";
    WriteFile(program, "#!/bin/sh\n");
    chmod(program.c_str(), 0755);
    // HOME has to point into the tree before OsFileInitialize runs, because the per-user folder is
    // expected below it.
    setenv("HOME", s_home.c_str(), 1);
    // Static storage keeps the argument vector and its strings valid after set-up returns.
    static char arg0[4096];
    static char arg1[] = "-datadir";
    static char arg2[] = "with blank";
    snprintf(arg0, sizeof(arg0), "%s", program.c_str());
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    OsFileInitialize(argv, true, false);
    s_pref = s_home + "/.quillmar/game";
  }

  static std::string s_root, s_install, s_home, s_pref;
};

std::string OsFileTest::s_root, OsFileTest::s_install, OsFileTest::s_home, OsFileTest::s_pref;

// The result is copied into a string before buf goes out of scope, so callers may keep it.
std::string Resolve(const char* name, const char* mode) {
  char buf[4096];
  return OsFileResolvePath(name, mode, buf, sizeof(buf));
}

}  // namespace

TEST_F(OsFileTest, StartUpPathsAndCommandLine) {
  char buf[4096];
  OsCopyDataPath(buf, sizeof(buf));
  char real[4096];
  // The data path is expected with symbolic links resolved, so it is compared with realpath's
  // answer; the temporary folder may itself lie behind a link. The write path is compared as
  // spelled in HOME.
  ASSERT_NE(realpath(s_install.c_str(), real), nullptr);
  EXPECT_STREQ(buf, real);
  EXPECT_STREQ(OsGetWritePath(), s_pref.c_str());
  struct stat st;
  // Set-up made only the home folder, so finding this directory shows that initialization created
  // the per-user one.
  EXPECT_EQ(stat(s_pref.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  std::string cmd = OsGetCommandLine();
  // The argument holding a blank has to come back in quotes, otherwise it would read as two
  // arguments.
  EXPECT_NE(cmd.find(" -datadir \"with blank\""), std::string::npos) << cmd;
  ASSERT_TRUE(OsGetWorkingDirectory(buf, sizeof(buf)));
  EXPECT_EQ(std::string(buf), std::string(real) + "/");
}

TEST_F(OsFileTest, ReadsMatchCaseAndPreferPerUserFiles) {
  mkdir((s_install + "/ktf").c_str(), 0755);
  WriteFile(s_install + "/ktf/config.KTF", "data");
  char real[4096];
  ASSERT_NE(realpath(s_install.c_str(), real), nullptr);
  // On disk the file is ktf/config.KTF. The backslash counts as a separator, both parts match
  // regardless of case, and the result carries the spelling found on disk.
  EXPECT_EQ(Resolve("KTF\\Config.ktf", "r"), std::string(real) + "/ktf/config.KTF");
  mkdir((s_pref + "/KTF").c_str(), 0755);
  WriteFile(s_pref + "/KTF/Config.ktf", "pref");
  EXPECT_EQ(Resolve("KTF\\Config.ktf", "r"), s_pref + "/KTF/Config.ktf");
  EXPECT_EQ(Resolve("KTF\\Config.ktf", "w"), s_pref + "/KTF/Config.ktf");
  // A parent reference cannot climb out of the root.
  EXPECT_EQ(Resolve("..\\..\\x", "w"), s_pref + "/..x");
}

TEST_F(OsFileTest, CreateNewRefusesNameThatExistsInInstallation) {
  WriteFile(s_install + "/only.txt", "x");
  // The per-user folder has no such file, but the installation has only.txt, which matches without
  // regard to case. That is enough for create-new to refuse.
  EXPECT_EQ(OsCreateFile("ONLY.txt", OS_GENERIC_WRITE, 0, OS_CREATE_NEW, 0), nullptr);
  EXPECT_EQ(OsCreateFile("missing.txt", OS_GENERIC_READ, 0, OS_OPEN_EXISTING, 0), nullptr);
  EXPECT_EQ(OsCreateFile("only.txt", OS_GENERIC_WRITE, 0, OS_OPEN_EXISTING, 0), nullptr);  // not per-user
}

TEST_F(OsFileTest, WriteReadSeekAndEndOfFile) {
  HOSFILE f = OsCreateFile("rw.bin", OS_GENERIC_READ | OS_GENERIC_WRITE, 0, OS_CREATE_ALWAYS, 0);
  ASSERT_NE(f, nullptr);
  uint32_t n = 0;
  ASSERT_TRUE(OsWriteFile(f, "hello", 5, &n));
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(OsGetFileSize(f), 5u);
  EXPECT_EQ(OsSetFilePointer(f, 1, nullptr, 0), 1);
  char buf[8] = {};
  // Asking for 8 bytes with 4 left is a success with a short count. Only the next read, which gets
  // nothing, returns false.
  ASSERT_TRUE(OsReadFile(f, buf, 8, &n));
  EXPECT_EQ(std::string(buf, n), "ello");
  EXPECT_FALSE(OsReadFile(f, buf, 8, &n));
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(OsSetFilePointer(nullptr, 0, nullptr, 0), -1);
  EXPECT_FALSE(OsReadFile(nullptr, buf, 1, &n));
  OsCloseFile(f);
  EXPECT_EQ(OsGetFileAttributes("rw.bin"), OS_FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(OsFileExists("rw.bin"));
  EXPECT_TRUE(OsMoveFile("rw.bin", "moved.bin"));
  EXPECT_TRUE(OsCopyFile("moved.bin", "copy.bin"));
  EXPECT_TRUE(OsDeleteFile("moved.bin"));
  EXPECT_TRUE(OsDeleteFile("copy.bin"));
  EXPECT_EQ(OsGetFileAttributes("rw.bin"), OS_FILE_ATTRIBUTE_INVALID);
}

TEST_F(OsFileTest, FileListPerUserFirstThenUnseenInstallationEntries) {
  mkdir((s_install + "/List").c_str(), 0755);
  mkdir((s_pref + "/List").c_str(), 0755);
  WriteFile(s_install + "/List/a.txt", "1");
  WriteFile(s_install + "/List/c.txt", "1");
  WriteFile(s_pref + "/List/c.txt", "22");
  WriteFile(s_pref + "/List/b.txt", "1");
  WriteFile(s_pref + "/List/.hidden.txt", "1");
  std::vector<std::string> names;
  // A lambda without captures converts to a plain function pointer, so the vector travels through
  // the void pointer. Returning 0 lets the listing go on.
  auto collect = [](const OS_FILE_DATA* e, void* p) -> int32_t {
    static_cast<std::vector<std::string>*>(p)->push_back(std::string(e->name) + ":" + std::to_string(e->size));
    return 0;
  };
  EXPECT_FALSE(OsFileList("List\\", "*.txt", collect, &names, false));
  // The size 2 shows that c.txt came from the per-user folder and hid the installation's one-byte
  // file. Within the per-user folder b.txt comes first although it was written later.
  EXPECT_EQ(names, (std::vector<std::string>{"b.txt:1", "c.txt:2", "a.txt:1"}));
  names.clear();
  OsFileList("List\\", ".h*", collect, &names, false);
  EXPECT_TRUE(names.empty());
  OsFileList("List\\", ".h*", collect, &names, true);
  EXPECT_EQ(names, (std::vector<std::string>{".hidden.txt:1"}));
  int calls = 0;
  auto stop = [](const OS_FILE_DATA*, void* p) -> int32_t {
    ++*static_cast<int*>(p);
    return 1;
  };
  // A nonzero return from the callback ends the listing at once and makes OsFileList return true;
  // the full listing above returned false.
  EXPECT_TRUE(OsFileList("List\\", "*.txt", stop, &calls, false));
  EXPECT_EQ(calls, 1);
}

TEST_F(OsFileTest, RemoveDirectoryTreeNeverFollowsLinks) {
  std::string outside = s_root + "/outside";
  mkdir(outside.c_str(), 0755);
  WriteFile(outside + "/keep.txt", "keep");
  ASSERT_TRUE(OsCreateDirectory("Tree\\Sub\\Deep", true));
  WriteFile(s_pref + "/Tree/Sub/Deep/f.txt", "x");
  WriteFile(s_pref + "/Tree/g.txt", "x");
  ASSERT_EQ(symlink(outside.c_str(), (s_pref + "/Tree/link").c_str()), 0);
  EXPECT_TRUE(OsRemoveDirectoryTree("Tree"));
  EXPECT_FALSE(OsDirectoryExists("Tree"));
  struct stat st;
  EXPECT_EQ(stat((outside + "/keep.txt").c_str(), &st), 0);
  // A link in the tree's own place goes alone.
  ASSERT_EQ(symlink(outside.c_str(), (s_pref + "/Linked").c_str()), 0);
  EXPECT_TRUE(OsRemoveDirectoryTree("Linked"));
  // lstat asks about the link itself, whereas stat would look at the folder it points to.
  EXPECT_NE(lstat((s_pref + "/Linked").c_str(), &st), 0);
  EXPECT_EQ(stat((outside + "/keep.txt").c_str(), &st), 0);
}

TEST(OsPath, StringOperations) {
  // The root length counts the closing separator: two backslashes, srv, a backslash, share and a
  // backslash make 12. Removing the file name never cuts into the root, and a path without a
  // separator, such as C:x or name, stays as it is.
  struct {
    const char* path;
    uint32_t root;
    const char* withoutFile;
  } cases[] = {
      {"/x", 1, "/"},
      {"a/b/c", 0, "a/b/"},
      {"C:\\x", 3, "C:\\"},
      {"C:x", 2, "C:x"},
      {"\\\\srv\\share\\f", 12, "\\\\srv\\share\\"},
      {"\\\\srv", 5, "\\\\srv"},
      {"name", 0, "name"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OsPathRootLength(c.path), c.root) << c.path;
    char buf[64];
    snprintf(buf, sizeof(buf), "%s", c.path);
    OsPathRemoveFileName(buf);
    EXPECT_STREQ(buf, c.withoutFile) << c.path;
  }
  char buf[64];
  OsPathGetFileName("a\\b/c.txt", buf, sizeof(buf));
  EXPECT_STREQ(buf, "c.txt");
  OsPathGetLastDirectory("Interface\\AddOns\\Foo\\Foo.toc", buf, sizeof(buf));
  EXPECT_STREQ(buf, "Foo");
  OsGetFontPath("frizqt.ttf", buf, sizeof(buf));
  EXPECT_STREQ(buf, "fonts\\frizqt.ttf");
  EXPECT_TRUE(OsPathIsValidFileName("save.txt"));
  // A device name stays reserved even with an extension.
  EXPECT_FALSE(OsPathIsValidFileName("COM1.txt"));
  EXPECT_FALSE(OsPathIsValidFileName("a\\b"));
  EXPECT_FALSE(OsPathHasInvalidChars("a\\b", false));
  EXPECT_TRUE(OsPathHasInvalidChars("a?b", false));
}

TEST(OsPath, BareFileNames) {
  // The longest accepted name has 259 bytes. The literals with control characters are split
  // because a hex escape would otherwise take the following b as another digit.
  struct {
    std::string name;
    bool bare;
  } cases[] = {
      {"Patch.exe", true},
      {"Kel\xC3\xA9 \xE5\x90\x8D", true},
      {std::string(259, 'a'), true},
      {std::string(260, 'a'), false},
      {"", false},
      {".", false},
      {"..", false},
      {".x", false},
      {"../x", false},
      {"/etc/x", false},
      {"a\\b", false},
      {"C:x", false},
      {"a\x01"
       "b",
       false},
      {"a\x7F"
       "b",
       false},
      {"nul", false},
  };
  for (const auto& c : cases) EXPECT_EQ(OsPathIsBareFileName(c.name.c_str()), c.bare) << c.name;
  EXPECT_FALSE(OsPathIsBareFileName(nullptr));
}

namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces name with text in a child process whose writes stop at limit bytes a
// file: the write that would pass it ends the child (SIGXFSZ) as a kill would.
// True when the child got through the commit, false when it was cut.
bool ReplaceInChild(const char* name, const std::string& text, rlim_t limit) {
  // The size limit applies to the whole process and a lowered hard limit cannot normally be raised
  // again, so it is set in a child.
  pid_t child = fork();
  if (child == 0) {
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    rlimit cut{limit, limit};
    setrlimit(RLIMIT_FSIZE, &cut);
    // With the signal ignored, the write would fail with an error instead of ending the process,
    // and the child would leave through _exit(3).
    signal(SIGXFSZ, SIG_DFL);
    HOSFILE file = OsReplaceFileOpen(name);
    // _exit skips the exit handlers and stream buffers inherited from the test program. Codes 2, 3
    // and 4 stand for a failed open, write and commit.
    if (!file) _exit(2);
    for (size_t at = 0; at < text.size(); at += 65536) {
      uint32_t piece = uint32_t(std::min<size_t>(65536, text.size() - at));
      uint32_t written = 0;
      if (!OsWriteFile(file, text.data() + at, piece, &written)) _exit(3);
    }
    _exit(OsReplaceFileCommit(file, name) ? 0 : 4);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Only a clean exit or death by SIGXFSZ is expected; an error code from the child fails the
  // test.
  EXPECT_TRUE(WIFEXITED(status) ? WEXITSTATUS(status) == 0 : WTERMSIG(status) == SIGXFSZ) << status;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Cut at any byte, the file reads back as the old one; only a finished write
// shows the new one. Empty and large files alike.
TEST_F(OsFileTest, ReplacedFileIsOldOrNewWhereverTheWriteStops) {
  std::string path = s_pref + "/Saved.txt";
  std::string large(5u << 20, '\0');
  // 7919 leaves 15 when divided by 26, so the letters run a, p, e and so on. Dropping the first 7
  // shifts the sequence by 105, which is 1 modulo 26, so the old text differs from the new one at
  // every position and a mixture would show.
  for (size_t i = 0; i < large.size(); ++i) large[i] = char('a' + (i * 7919) % 26);
  struct Case {
    std::string old, fresh;
    std::vector<rlim_t> cuts;
  };
  const Case cases[] = {
      {"old text", "new text that is longer", {0, 1, 8, 22, 23, 24}},
      {"", "new", {0, 2, 3}},
      {"old", "", {0, 1}},
      {large.substr(7), large, {0, 4095, 4096, 65537, 1u << 20, (5u << 20) - 1, 5u << 20}},
  };
  for (const Case& c : cases) {
    for (rlim_t cut : c.cuts) {
      SCOPED_TRACE(testing::Message() << c.fresh.size() << " bytes cut at " << cut);
      WriteFile(path, c.old);
      bool finished = ReplaceInChild("Saved.txt", c.fresh, cut);
      // A limit equal to the size is enough: the 23-byte text is cut at 22 and finishes at 23. The
      // empty text finishes even at 0.
      EXPECT_EQ(finished, cut >= c.fresh.size());
      std::string now = ReadWhole(path);
      // A plain comparison keeps megabytes of text out of a failure message; the size is printed
      // instead.
      EXPECT_TRUE(now == (finished ? c.fresh : c.old)) << now.size();
      // The cut temporary file is left; the next write replaces it.
      EXPECT_TRUE(ReplaceInChild("Saved.txt", "again", RLIM_INFINITY));
      EXPECT_EQ(ReadWhole(path), "again");
      struct stat st;
      EXPECT_NE(stat((path + OS_REPLACE_SUFFIX).c_str(), &st), 0);
    }
  }
}

TEST_F(OsFileTest, AbandonedOrFailedReplacementKeepsTheOldFile) {
  std::string path = s_pref + "/Kept.txt";
  WriteFile(path, "old");
  HOSFILE file = OsReplaceFileOpen("Kept.txt");
  ASSERT_NE(file, nullptr);
  uint32_t written = 0;
  ASSERT_TRUE(OsWriteFile(file, "new", 3, &written));
  // All the new bytes were written, but without a commit they never reach Kept.txt, and abandoning
  // also removes the temporary file.
  OsReplaceFileAbandon(file, "Kept.txt");
  EXPECT_EQ(ReadWhole(path), "old");
  struct stat st;
  EXPECT_NE(stat((path + OS_REPLACE_SUFFIX).c_str(), &st), 0);
  // A folder in the temporary file's place: nothing to write into, the old file stays.
  mkdir((path + OS_REPLACE_SUFFIX).c_str(), 0755);
  EXPECT_EQ(OsReplaceFileOpen("Kept.txt"), nullptr);
  EXPECT_FALSE(OsReplaceFileCommit(nullptr, "Kept.txt"));
  EXPECT_EQ(ReadWhole(path), "old");
  rmdir((path + OS_REPLACE_SUFFIX).c_str());
}
