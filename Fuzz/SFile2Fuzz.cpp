// libFuzzer harness of the VEK archive layer: every input is an archive file, opened
// plain and through the keyed chain, with its files listed by "(listfile)" (and a few
// fixed names) opened, read whole and from the middle, and nested archives opened.
// Any crash, sanitizer report or fatal assertion is a fault: a damaged archive must
// make the calls fail, never the program.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Os/OsFile.h"
#include "SFile2.h"
#include "SOption.h"

namespace {

// The key the seed maker enciphers its keyed archive with.
const char kKey[] = "fuzz";
// Claimed file sizes above this are not read: the harness sizes its own buffer by them.
const uint32_t kMaxFileBytes = 16u << 20;
const uint32_t kMaxNames = 48;

std::string s_path;

void ReadFile(HSARCHIVE archive, const char* name, int depth);

void ReadArchive(HSARCHIVE archive, int depth) {
  std::vector<std::string> names = {"(attributes)", "(listfile)", "a.txt", "Data\\zlib.bin", "in.VEK"};
  HSFILE list = nullptr;
  if (SFileArcOpenFileEx(archive, "(listfile)", 0, &list) == 1) {
    uint32_t size = SFileArcGetFileSize(list, nullptr);
    if (size <= 65536) {
      std::string text(size, '\0');
      uint32_t got = 0;
      SFileArcReadFile(list, &text[0], size, &got, nullptr);
      text.resize(got);
      size_t at = 0;
      while (at < text.size() && names.size() < kMaxNames) {
        size_t end = text.find_first_of("\r\n;", at);
        if (end == std::string::npos) end = text.size();
        if (end > at) names.push_back(text.substr(at, end - at));
        at = end + 1;
      }
    }
    SFileArcCloseFile(list);
  }
  for (const std::string& name : names) ReadFile(archive, name.c_str(), depth);
}

void ReadFile(HSARCHIVE archive, const char* name, int depth) {
  if (!*name) return;
  SFileArcLocateFile(archive, name, 0, nullptr);
  HSFILE file = nullptr;
  if (SFileArcOpenFileEx(archive, name, 0, &file) != 1) return;
  uint8_t md5[16];
  uint64_t time = 0;
  SFileArcGetFileCrc(file);
  SFileArcGetFileMD5(file, md5);
  SFileArcGetFileTime(file, &time);
  SFileArcGetCompressedSize(file, nullptr);
  uint32_t size = SFileArcGetFileSize(file, nullptr);
  if (size <= kMaxFileBytes) {
    std::vector<uint8_t> buffer(size ? size : 1);
    uint32_t got = 0;
    SFileArcReadFile(file, buffer.data(), size, &got, nullptr);
    // Odd pieces from the middle: the sector cache and partial sectors.
    SFileArcSetFilePointer(file, int32_t(size / 3), nullptr, 0);
    for (uint32_t step = 1; step < 5000; step = step * 5 + 3)
      if (!SFileArcReadFile(file, buffer.data(), step < size ? step : size, &got, nullptr)) break;
  }
  SFileArcCloseFile(file);

  size_t length = strlen(name);
  if (depth == 0 && length > 4 && !strcmp(name + length - 4, ".VEK")) {
    HSARCHIVE nested = nullptr;
    if (SFileOpenNestedArchive(archive, name, 0, 0, &nested)) {
      ReadArchive(nested, depth + 1);
      SFileCloseArchive(nested);
    }
    if (SFileOpenNestedArchiveEx(archive, name, 0, SFILE_OPEN_ALIGNED, &nested, kKey, 4)) {
      ReadArchive(nested, depth + 1);
      SFileCloseArchive(nested);
    }
  }
}

}  // namespace

// libFuzzer may end the process without running exit handlers, so nothing is left
// on disk between inputs: the OS layer's start-up files go right after its start-up,
// and each input's file is removed once the archives hold it open.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const char* tmp = getenv("TMPDIR");
  std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/SFile2Fuzz_" + std::to_string(getpid());
  std::string home = base + ".home";
  mkdir(home.c_str(), 0755);
  setenv("HOME", home.c_str(), 1);
  static std::string program = base + ".game";
  FILE* f = fopen(program.c_str(), "w");
  if (f) fclose(f);
  chmod(program.c_str(), 0755);
  static char* args[] = {const_cast<char*>(program.c_str()), nullptr};
  OsFileInitialize(args, false, false);
  std::error_code ec;
  std::filesystem::remove(program, ec);
  std::filesystem::remove_all(home, ec);  // with the per-user folder the OS layer made
  s_path = base + ".VEK";
  SFileSetIoErrorMode(0, nullptr);
  uint32_t one = 1;
  SOptionSetValue(SOPTION_CHECK_ARCHIVE_CRC, &one, 4);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = fopen(s_path.c_str(), "wb");
  if (!f) return 0;
  bool written = fwrite(data, 1, size, f) == size;
  bool closed = fclose(f) == 0;
  HSARCHIVE plain = nullptr, keyed = nullptr;
  if (written && closed) {
    if (!SFileOpenArchive(s_path.c_str(), 0, 0, &plain)) plain = nullptr;
    if (!SFileOpenArchiveEx(s_path.c_str(), 0, SFILE_OPEN_ALIGNED, &keyed, kKey, 4)) keyed = nullptr;
  }
  unlink(s_path.c_str());
  for (HSARCHIVE archive : {plain, keyed}) {
    if (!archive) continue;
    ReadArchive(archive, 0);
    SFileCloseArchive(archive);
  }
  return 0;
}
