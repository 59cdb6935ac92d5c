/*
 * Reports the sounds on the OS layer's list by walking it from the head and turning stored name
 * hashes back into file names.
 */
#include "SoundTestRecorder.h"

#include "Os/W32/OsSoundInternal.h"
#include "SStr.h"

namespace {

// Every sound file of the test installation a sound test plays.
std::vector<std::string> KnownFiles() {
  // A file missing from this list is reported as "?", so a new test sound has to be added here.
  std::vector<std::string> files = {"Tone.wav", "Other.wav", "Short.wav", "Tone44.wav", "Tone.ogg", "Tone.mp3"};
  for (int32_t i = 0; i < 16; ++i) files.push_back("Loop" + std::to_string(i) + ".wav");
  return files;
}

// Hashes cannot be reversed, so the known names are hashed under the "Sound\" folder until one
// matches.
std::string FileOf(uint32_t nameHash) {
  for (const std::string& file : KnownFiles())
    if (SStrHash(("Sound\\" + file).c_str(), 0, 0) == nameHash) return file;
  return "?";
}

}  // namespace

std::vector<SoundTestPlayed> SoundTestLiveSounds() {
  std::vector<SoundTestPlayed> live;
  for (Sound* s = s_soundListAll.Head(); s; s = s_soundListAll.Next(s))
    live.push_back({FileOf(s->m_nameHash), s->m_category, s->m_position, s->m_volume});
  return live;
}

std::string SoundTestLiveFiles() {
  std::string files;
  for (const SoundTestPlayed& p : SoundTestLiveSounds()) files += (files.empty() ? "" : " ") + p.file;
  return files;
}

void SoundTestStopAll() { OsSoundDestroyAll(); }
