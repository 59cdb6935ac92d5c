// The command line every seed writer takes: the one folder it writes its seeds into.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>

// Creates the folder named by the one argument and answers it; false, after the usage
// on standard error, when there is not exactly one argument.
inline bool FuzzSeedFolder(int argc, char** argv, std::string* folder) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s folder\n", argv[0]);
    return false;
  }
  *folder = argv[1];
  mkdir(folder->c_str(), 0755);
  return true;
}
