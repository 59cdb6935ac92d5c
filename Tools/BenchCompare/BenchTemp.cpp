/*
 * Makes uniquely named temporary folders with mkdtemp and keeps their paths in one list, which an
 * exit handler walks to delete them.
 */
#include "BenchTemp.h"

#include <errno.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

std::vector<std::string>& Folders() {
  static std::vector<std::string> s_folders;
  return s_folders;
}

void RemoveFolders() {
  for (const std::string& folder : Folders()) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
}

}  // namespace

std::string BenchTempFolder(const char* prefix) {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/" + prefix + "_XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    fprintf(stderr, "cannot make the folder %s: %s\n", pattern.c_str(), strerror(errno));
    exit(1);
  }
  // The list is empty only before the first success, so the handler is registered once. Testing it
  // first also constructs the static list before atexit, so it is destroyed after the handler has
  // run.
  if (Folders().empty()) atexit(RemoveFolders);
  Folders().push_back(name.data());
  return name.data();
}
