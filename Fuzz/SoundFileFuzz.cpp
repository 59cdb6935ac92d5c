// libFuzzer harness of the sound-file cache and the decoder: every input is a
// sound file in the installation, opened through the cache's hooks, streamed and
// mixed on the loopback output, sought and read again. Any crash, hang or
// sanitizer report is a fault; a file the decoder refuses is fine.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzTemp.h"
#include "Os/FSound/fsound.h"
#include "Os/OsFile.h"
#include "Os/W32/OsSoundCache.h"
#include "SFile.h"

namespace {

std::string s_root;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  s_root = FuzzScratchDir("SoundFileFuzz");
  setenv("HOME", s_root.c_str(), 1);
  static std::string program = s_root + "/game";
  FILE* f = fopen(program.c_str(), "w");
  if (!f) abort();
  fclose(f);
  static char* argv[] = {&program[0], nullptr};
  OsFileInitialize(argv, false, false);
  SFileSetBaseDir((s_root + "/").c_str());
  SFileEnableFileMap(0);  // the file is rewritten for every input
  FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND_NONREALTIME);
  FSOUND_File_SetCallbacks(OsISoundCacheOpen, OsISoundCacheClose, OsISoundCacheRead, OsISoundCacheSeek,
                           OsISoundCacheTell);
  if (!FSOUND_Init(22050, 4, 0)) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = fopen((s_root + "/Input.snd").c_str(), "wb");
  if (!f) abort();
  if (size) fwrite(data, 1, size, f);
  fclose(f);
  // A fresh cache: its blocks of the previous input must not serve this one.
  OsISoundCacheInitialize(1);
  FSOUND_STREAM* stream = FSOUND_Stream_Open("Input.snd", FSOUND_2D | FSOUND_LOOP_NORMAL, 0, 0);
  if (stream) {
    FSOUND_Stream_SetLoopCount(stream, 1);
    std::vector<int16_t> mix(2 * 2048);
    if (FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, false) >= 0) {
      for (int32_t i = 0; i < 4; ++i) FSOUND_Loopback_Render(mix.data(), 2048);
      FSOUND_Stream_SetTime(stream, FSOUND_Stream_GetLengthMs(stream) / 2);
      FSOUND_Loopback_Render(mix.data(), 2048);
    }
    FSOUND_Stream_Close(stream);
  }
  OsISoundCacheShutdown();
  return 0;
}
