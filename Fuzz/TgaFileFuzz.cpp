// libFuzzer harness of the Targa reader: every input is written to a file of a private
// installation, opened through the file system and read with every flag combination,
// then turned top-first, given alpha and run-length encoded. Any crash or sanitizer
// report is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzTemp.h"
#include "Os/OsFile.h"
#include "SFile.h"
#include "Texture/Formats/CTgaFile.h"

namespace {
std::string s_path;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::string& root = FuzzScratchDir("TgaFileFuzz");
  setenv("HOME", root.c_str(), 1);
  OsFileInitialize(*argv, false, false);
  std::string base = root + "/";
  SFileSetBaseDir(base.c_str());
  s_path = base + "input.tga";
  FILE* f = fopen(s_path.c_str(), "wb");
  if (!f) abort();
  fclose(f);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = fopen(s_path.c_str(), "wb");
  if (!f) abort();
  if (size) fwrite(data, 1, size, f);
  fclose(f);
  for (uint32_t flags = 0; flags < 4; ++flags) {
    CTgaFile tga;
    if (!tga.Open("input.tga")) return 0;
    if (!tga.ReadImage(flags)) continue;
    if (!tga.GetImage()) abort();
    tga.SetTopFirst(1);
    tga.SetAlpha(nullptr);
    tga.RemoveAlpha();
    tga.Compress();
  }
  return 0;
}
