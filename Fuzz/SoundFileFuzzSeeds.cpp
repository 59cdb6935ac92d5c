// Writes the seed sound files of SoundFileFuzz into the folder given.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "TestFSoundFiles.h"

// Encodes one test tone in four formats; exits with 2 on a wrong argument count and 1 at the first
// file that cannot be opened.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // The result is ignored because the folder may already exist; if it is missing, fopen below
  // fails.
  mkdir(argv[1], 0755);
  const struct {
    FsTestFormat format;
    const char* name;
  } seeds[] = {
      {FS_TEST_WAV, "tone.wav"}, {FS_TEST_OGG, "tone.ogg"}, {FS_TEST_FLAC, "tone.flac"}, {FS_TEST_MP3, "tone.mp3"}};
  for (const auto& s : seeds) {
    std::vector<uint8_t> bytes = FsTestMakeFile(s.format, 8000, 1, FsTestTone(8000, 1, 800, 8000, 440.0));
    FILE* f = fopen((std::string(argv[1]) + "/" + s.name).c_str(), "wb");
    if (!f) return 1;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  return 0;
}
