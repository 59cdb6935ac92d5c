// Process-wide paths of the file layer, written once by OsFileInitialize before
// any other thread exists and only read afterwards.
#pragma once

#define OS_PATH_CHARS 4096

struct OsFileState {
  char programPath[OS_PATH_CHARS];
  char programName[OS_PATH_CHARS];
  char commandLine[OS_PATH_CHARS];
  char datapath[OS_PATH_CHARS];
  char prefpath[OS_PATH_CHARS];
  bool writeToData;
};

extern OsFileState g_osFile;
