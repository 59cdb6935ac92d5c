// A private scratch folder for the harnesses that hand their input to a reader
// of files: one per process, removed when the process exits normally (libFuzzer
// ends its runs with exit).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Removes the folder and its ".home" sibling at exit; the path lives in a plain
// array, which static teardown cannot have destroyed by then.
inline char* FuzzScratchPath() {
  static char path[4096];
  return path;
}

inline void FuzzRemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(FuzzScratchPath(), ec);
  std::filesystem::remove_all(std::string(FuzzScratchPath()) + ".home", ec);
}

inline const std::string& FuzzScratchDir(const char* target) {
  static std::string dir;
  if (dir.empty()) {
    const char* tmp = getenv("TMPDIR");
    dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + target + "_" + std::to_string(getpid());
    mkdir(dir.c_str(), 0755);
    snprintf(FuzzScratchPath(), 4096, "%s", dir.c_str());
    atexit(FuzzRemoveScratch);
  }
  return dir;
}

// Writes the bytes to path; false when the file cannot be written.
inline bool FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}
