/*
 * Builds one temporary tree per test process and fills it with a program file, a home folder and
 * game installations. SetUp does the one-time part, and the path getters all go through it, so
 * whichever is called first creates the tree and starts the OS layer. Installations are then
 * written as archives below the root, with the sample client tables read once and reused for each
 * dbc archive. The read helpers return contents as strings, so a test can compare them directly.
 */
#include "ClientAppTestEnv.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Os/OsFile.h"
#include "SFile.h"
#include "SFile2Format.h"
#include "VekWriter.h"

namespace {

// A client table file with no rows: the header and a string block holding one zero.
std::string EmptyTable(uint32_t columns) {
  // Each count is written as four bytes, lowest first. For 19 columns the counts are 0 rows, 19
  // columns, 76 bytes a row and a 1-byte string block, which makes 4 + 16 + 1 = 21 bytes in all.
  std::string bytes = "KDBC";
  for (uint32_t v : {0u, columns, 4 * columns, 1u})
    for (int i = 0; i < 4; ++i) bytes.push_back(char(v >> (8 * i)));
  bytes.push_back('\0');
  return bytes;
}

// The sample installation's client tables (every table the game start loads), by
// game name; the video-card table is each installation's own.
const AppTestFiles& SampleTables() {
  static AppTestFiles s_tables;
  if (!s_tables.empty()) return s_tables;
  std::filesystem::path folder = std::filesystem::path(KEL_SAMPLE_DIR) / "Stage" / "dbc" / "DBFilesClient";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    // AppTestMakeInstallation adds its own table under this name; taking the sample's as well
    // would put two entries of one name into the dbc archive.
    if (name == "VideoHardware.dbc") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    s_tables.push_back({"DBFilesClient\\" + name, bytes.str()});
  }
  return s_tables;
}

// Empty until SetUp has run; a non-empty s_root is also the mark that it has.
std::string s_root;
std::string s_programDir;
std::string s_pref;

void SetUp() {
  if (!s_root.empty()) return;
  // The process id keeps test programs that run side by side apart; the removal below clears a
  // tree left by an earlier process with the same id.
  s_root = testing::TempDir() + "ClientAppTest_" + std::to_string(getpid());
  std::filesystem::remove_all(s_root);
  s_programDir = s_root + "/Program";
  std::string home = s_root + "/home";
  std::filesystem::create_directories(s_programDir);
  std::filesystem::create_directories(home);
  std::string program = s_programDir + "/KelClient";
  AppTestWriteFile(program, "#!/bin/sh\n");
  chmod(program.c_str(), 0755);
  setenv("HOME", home.c_str(), 1);
  // The saved command line that the client parses.
  static char arg0[4096];
  static char arg1[] = "-windowed";
  static char arg2[] = "-rez";
  static char arg3[] = "800x600";
  static char arg4[] = "-gxoverride";
  static char arg5[] = "vsync";
  snprintf(arg0, sizeof(arg0), "%s", program.c_str());
  // The strings and the array are static, so the pointers stay valid after SetUp returns.
  static char* argv[] = {arg0, arg1, arg2, arg3, arg4, arg5, nullptr};
  OsFileInitialize(argv, true, false);
  s_pref = home + "/.quillmar/KelClient";
}

// The file system's map of loose files lives until the base library's teardown,
// which no test runs; empty it at the end of the program.
class FileSystemEnvironment : public testing::Environment {
public:
  void TearDown() override { SFileShutdown(); }
};

// The initializer registers the environment before main runs the tests. GoogleTest owns the object
// and deletes it, so nothing here may.
testing::Environment* const s_fileSystemEnvironment = testing::AddGlobalTestEnvironment(new FileSystemEnvironment);

}  // namespace

const std::string& AppTestRoot() {
  SetUp();
  return s_root;
}

const std::string& AppTestProgramDir() {
  SetUp();
  return s_programDir;
}

const std::string& AppTestPrefPath() {
  SetUp();
  return s_pref;
}

// Only names the file, which lies beside the per-user directory and not in it; nothing is created
// here.
std::string AppTestRegistryPath() { return AppTestRoot() + "/home/.quillmar/registry.txt"; }

// ASSERT_TRUE needs a function returning void. A failed write is recorded as a fatal failure, but
// returns only from here, so the caller carries on.
void AppTestWriteArchive(const std::string& path, const AppTestFiles& files) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::vector<VekWriterFile> entries;
  for (const auto& file : files) {
    VekWriterFile entry;
    entry.name = file.first;
    entry.data.assign(file.second.begin(), file.second.end());
    entry.flags = VEK_FLAG_EXISTS;
    entries.push_back(entry);
  }
  std::string error;
  ASSERT_TRUE(VekWriteArchiveFile(path.c_str(), VekWriterOptions(), entries, &error)) << error;
}

// An installation of the same name is deleted first, so nothing from an earlier call remains. With
// skip = {"speech"} nine archives are written, and a name in skip that matches no archive has no
// effect.
std::string AppTestMakeInstallation(const std::string& name, const std::vector<std::string>& skip) {
  static const char* const kNames[] = {"model", "texture",   "terrain", "wmo",    "sound",
                                       "misc",  "interface", "fonts",   "speech", "dbc"};
  std::string dir = AppTestRoot() + "/" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/Data");
  for (const char* archive : kNames) {
    bool skipped = false;
    for (const std::string& s : skip) skipped = skipped || s == archive;
    if (skipped) continue;
    // Every archive holds the same two names with its own name as the text, so the text read back
    // tells which archive answered.
    AppTestFiles files = {{"which.txt", archive}, {"all.txt", archive}, {std::string(archive) + ".txt", archive}};
    if (!strcmp(archive, "texture") || !strcmp(archive, "dbc")) files.push_back({"pair.txt", archive});
    if (!strcmp(archive, "dbc")) {
      files.push_back({"DBFilesClient\\VideoHardware.dbc", EmptyTable(19)});
      files.insert(files.end(), SampleTables().begin(), SampleTables().end());
    }
    AppTestWriteArchive(dir + "/Data/" + archive + ".VEK", files);
  }
  return dir;
}

void AppTestWriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A file that cannot be opened gives "", the same as an empty one.
std::string AppTestReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string AppTestLoadGameFile(const char* name) {
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!SFileLoadFile(name, &buffer, &size, 0, nullptr)) return "";
  // The length comes from size, so zero bytes are kept; the copy must be made before the buffer is
  // unloaded.
  std::string text(static_cast<const char*>(buffer), size);
  SFileUnloadFile(buffer);
  return text;
}
