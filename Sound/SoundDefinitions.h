// Sound definitions: the playable form of the SoundEntries rows (up to ten
// weighted files, volume, flags, 3-D distances, a reverb record), built once at
// start-up, looked up by id and UI sounds by name. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

struct Sound;
struct FSOUND_REVERB_CHANNELPROPERTIES;

enum : uint32_t {
  SOUNDDEF_UNIQUE = 0x20,
  SOUNDDEF_EMITTER = 0x200,
  SOUNDDEF_RANDOM_PITCH = 0x400,
  SOUNDDEF_RANDOM_VOLUME = 0x800,
};

struct SOUNDFILE {
  const char* name;
  uint32_t currentWeight;
  uint32_t weight;
};

struct SOUNDDEFINITION {
  SOUNDFILE m_files[10];
  float m_volume;
  uint32_t m_flags;
  float m_minDistance;
  float m_cutoffDistance;
  uint32_t m_totalFrequency;
  int32_t m_reverbId;
  int32_t m_lastIndex;
  uint32_t m_numFiles;

  // The file to play: fileIndex -1 draws (sequentially, or weighted without
  // replacement); another index selects that file (the last one when larger).
  const char* PickFile(bool sequential, int32_t* outIndex, int32_t fileIndex);
  void ResetWeights(uint32_t picked);
  // The definition's volume (with its random offset) times scale, in 0..1.
  float GetVolume(float scale) const;
  // Volume, and a random pitch of 85..115 % of the file's own rate when asked.
  void ApplyVolume(Sound* sound, float scale) const;
  // Position, cutoff distance and minimum distance.
  bool Apply3D(Sound* sound, const NQuorrel::C3Vector& position) const;
  void ApplyReverb(Sound* sound) const;
  uint32_t IsUnique() const { return (m_flags & SOUNDDEF_UNIQUE) ? 1u : 0u; }
};

// Destroys, then builds every definition and the lookup tables from the loaded tables.
void SoundDefinitionsLoad();
void SoundDefinitionsDestroy();
// Null for an id beyond the table or without files.
SOUNDDEFINITION* SoundDefinitionGet(uint32_t id);
// The SoundEntries id of a UI sound name (any case), 0 when none.
int32_t SoundUILookup(const char* name);
bool SoundUITableIsEmpty();
// The reverb record of a SoundSamplePreferences id, or null.
const FSOUND_REVERB_CHANNELPROPERTIES* SoundReverbInfoGet(int32_t id);
// True when the listener is strictly closer to position than distance.
bool SoundListenerWithin(const NQuorrel::C3Vector& position, float distance);
// The distinct stored paths (for tests and statistics).
uint32_t SoundDefinitionsPathCount();
