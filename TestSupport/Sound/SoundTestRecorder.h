// What the sound tests hear: the live sounds of the OS sound layer by file name,
// with their category, position and volume.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Quorrel/C3Vector.h"

struct SoundTestPlayed {
  std::string file;  // the test file's name (e.g. "Loop3.wav"), "?" for another
  int32_t category;
  NQuorrel::C3Vector position;
  float volume;
};

// The live sounds, oldest first.
std::vector<SoundTestPlayed> SoundTestLiveSounds();
// The file names of the live sounds, oldest first, joined by spaces ("" for none).
std::string SoundTestLiveFiles();
// Ends every live sound at once.
void SoundTestStopAll();
