// The OS sound layer's `Sound` record and module state, shared by its units.
#pragma once

#include <cstddef>
#include <cstdint>

#include "BTPLList.h"
#include "Os/FSound/fsound.h"
#include "Os/W32/OsSound.h"
#include "SLock.h"
#include "SLog.h"

// Holds one record per sound together with the module state, lists and lock that the sound units
// work on. A Sound carries one link per list, so it can be in several lists at once, and the
// update finds its fading, attached, spread or cutoff sounds by walking just that list. The flag
// bits record what a sound is going through, and some of them decide how the update ends it. Ended
// sounds arrive through s_soundListEnded, which the stream callback also touches and which
// therefore goes with s_soundEndedLock.
enum : uint32_t {
  SOUNDFLAG_CALLER_MASK = 0xFF,
  SOUNDFLAG_INSIDE90 = 0x10000,
  SOUNDFLAG_RELEASING = 0x20000,
  ISOUNDFLAG_POSITIONSET = 0x40000,
  SOUNDFLAG_VOLUMESET = 0x80000,
  SOUNDFLAG_OUTOFRANGE = 0x100000,
  SOUNDFLAG_COUNTED = 0x200000,
  SOUNDFLAG_VELOCITYSET = 0x400000,
  SOUNDFLAG_MARKED = 0x800000,
  SOUNDFLAG_FREQUENCYSET = 0x2000000,
  SOUNDFLAG_LOOPING = 0x4000000,
  SOUNDFLAG_3D = 0x8000000,
  SOUNDFLAG_INCUTOFF = 0x10000000,
  SOUNDFLAG_INSPREAD = 0x20000000,
  SOUNDFLAG_INUPDATE = 0x40000000,
  SOUNDFLAG_INFADE = 0x80000000u,
};

// These are bit numbers, not masks: a sound paused by the mute alone has the reasons value 1 << 1,
// or 2.
enum { PAUSE_CALLER = 0, PAUSE_MUTED = 1, PAUSE_SUSPENDED = 2, PAUSE_OUTOFRANGE = 3 };

struct Sound {
  TSLink<Sound> m_linkAll;
  TSLink<Sound> m_linkFade;
  TSLink<Sound> m_linkUpdate;
  TSLink<Sound> m_linkSpread;
  TSLink<Sound> m_linkCutoff;
  TSLink<Sound> m_linkEnded;
  // -1 means the sound has no channel at present, as when a loop is suspended out of range; the
  // steps of the update that send positions to the library then skip it.
  int32_t m_channel = -1;
  FSOUND_STREAM* m_stream = nullptr;
  uint32_t m_flags = 0;
  uint32_t m_savedFlags = 0;
  uint32_t m_fadeStart = 0;
  // On the 0 to 255 scale: the level a fade in climbs to, or the one a fade out starts from.
  int32_t m_fadeLevel = 0;
  // Levels per millisecond. The sign bit marks a fade out, so -0 counts as one.
  float m_fadeRate = 0.0f;
  // Share of a quarter turn by which the sound is tilted up from the horizontal: 0.5 gives 45
  // degrees.
  float m_spread = 0.0f;
  NQuorrel::C3Vector m_position;
  NQuorrel::C3Vector m_velocity;
  uint64_t m_guid = 0;
  float m_cutoff = 0.0f;
  float m_volume = 1.0f;
  // Gain from the cutoff distance: 1 up to 90% of m_cutoff, then falling in a straight line to 0
  // at the cutoff itself.
  float m_attenuation = 1.0f;
  int32_t m_frequency = 22050;
  uint32_t m_nameHash = 0xFFFFFFFFu;
  int32_t m_category = 0;
  int32_t m_pauseReasons = 0;
};

typedef TSExplicitList<Sound, offsetof(Sound, m_linkAll)> SoundListAll;
typedef TSExplicitList<Sound, offsetof(Sound, m_linkFade)> SoundListFade;
typedef TSExplicitList<Sound, offsetof(Sound, m_linkUpdate)> SoundListUpdate;
typedef TSExplicitList<Sound, offsetof(Sound, m_linkSpread)> SoundListSpread;
typedef TSExplicitList<Sound, offsetof(Sound, m_linkCutoff)> SoundListCutoff;
typedef TSExplicitList<Sound, offsetof(Sound, m_linkEnded)> SoundListEnded;

struct OsSoundState {
  bool initialized = false;
  int32_t mixRate = 44100;
  int32_t numChannels = 0;
  float soundVolume = 1.0f;
  float musicVolume = 0.5f;
  float ambienceVolume = 0.5f;
  int32_t effectsMuted = -1;
  int32_t counters[OS_SOUND_NUM_CATEGORIES] = {};
  int32_t liveCount = 0;
  OSSOUNDHOOKS hooks = {};
  HSLOG log = 0;
};

extern OsSoundState g_osSound;
extern SoundListAll s_soundListAll;
extern SoundListFade s_soundListFade;
extern SoundListUpdate s_soundListUpdate;
extern SoundListSpread s_soundListPanning;
extern SoundListCutoff s_soundListCutoff;
extern SoundListEnded s_soundListEnded;
extern CCritSect s_soundEndedLock;

// The one place where engine axes (x north, y west, z up) meet the library's
// (x right, y up, z forward): engine (x, y, z) is the library's (-y, z, x).
inline FSOUND_VECTOR3 OsSoundToLibrary(const NQuorrel::C3Vector& v) { return {-v.y, v.z, v.x}; }
// Undoes OsSoundToLibrary: engine (1, 2, 3) becomes (-2, 3, 1) there, and this turns it back into
// (1, 2, 3).
inline NQuorrel::C3Vector OsSoundFromLibrary(const FSOUND_VECTOR3& v) { return {v.z, -v.x, v.y}; }

// Object life (OsSound.cpp).
void OsSoundDestroy(Sound* sound);
void OsSoundStop(Sound* sound);
void OsSoundSuspend(Sound* sound);
void OsSoundResume(Sound* sound);
void OsSoundDestroyAll();
void OsSoundAllocatorDestroy();
bool OsSoundIsSuspended(Sound* sound);
