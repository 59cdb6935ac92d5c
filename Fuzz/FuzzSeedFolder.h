// The command line every seed writer takes: the one folder it writes its seeds into,
// and the writing of a seed behind the mode byte its fuzzer reads first.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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

// Writes the seed name into the folder: the mode byte, then the bytes.
inline void FuzzSeedSave(const std::string& folder, const std::string& name, uint8_t mode,
                         const std::vector<uint8_t>& bytes) {
  FILE* f = fopen((folder + "/" + name).c_str(), "wb");
  if (!f) return;
  fwrite(&mode, 1, 1, f);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}
