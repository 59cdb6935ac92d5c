// Starts the OS file layer for a harness whose reader opens files through it: a
// private HOME and program file. Both are removed again right after the start-up
// (libFuzzer may end the process without running exit handlers) unless the
// harness keeps the per-user folder, whose path is returned.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzTemp.h"
#include "Os/OsFile.h"

inline std::string FuzzStartOsFiles(const char* target, bool keepHome = false) {
  const std::string base = FuzzScratchDir(target);
  const std::string home = base + ".home";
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
  if (!keepHome) std::filesystem::remove_all(home, ec);
  return home + "/.quillmar/" + program.substr(program.rfind('/') + 1);
}
