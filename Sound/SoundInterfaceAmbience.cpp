/*
 * Keeps one ambience loop playing that fits the ghost, underwater, zone and day state, and sends
 * the matching reverb settings to FSOUND. Callers change the shared state in g_soundInterface or
 * the zone row first and then ask for an update, which works out the wanted sound id and replaces
 * the loop only if it differs. Reverb follows the same pattern with a normal and an underwater id,
 * but ignores ghost and day state. SoundAmbienceInitialize has to run before the ghost and
 * underwater loops can be found.
 */
#include "Sound/SoundInterfaceAmbience.h"

#include <cstring>

#include "DBClient.h"
#include "Os/FSound/fsound.h"
#include "Os/W32/OsSound.h"
#include "SErr.h"
#include "SStr.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceInternal.h"
#include "Sound/SoundInterfaceWater.h"

namespace {

Sound* s_ambience = nullptr;
// Non-zero exactly while s_ambience holds a sound; the two are set and cleared together, and
// SoundAmbienceUpdate validates this.
int32_t s_currentSoundID = 0;
const SoundAmbienceRec* s_zoneRow = nullptr;
int32_t s_ghostId = 0;
int32_t s_underwaterId = 0;
// -1 means not set yet, so the first SoundAmbienceEnable call acts whichever way it goes. Only the
// value 1 blocks playback.
int32_t s_disabled = -1;
int32_t s_reverbNormal = 0;
int32_t s_reverbUnderwater = 0;

// Reverb switched off: every reflected path at -10000 mB (silent).
const FSOUND_REVERB_PROPERTIES kReverbOff = {0,      7.5f, 1.0f,      -10000, -10000, 0,         1.0f,  1.0f, 1.0f,
                                             -10000, 0.0f, {0, 0, 0}, -10000, 0.0f,   {0, 0, 0}, 0.25f, 0.0f, 0.25f,
                                             0.0f,   0.0f, 5000.0f,   250.0f, 0.0f,   0.0f,      0.0f,  0u};

// The row stores float bits in integer columns, so they are copied, not converted: 1065353216
// (0x3F800000) becomes 1.0f.
float AsFloat(int32_t column) {
  float f;
  std::memcpy(&f, &column, sizeof(f));
  return f;
}

}  // namespace

void SoundAmbienceInitialize() {
  // Ends as soon as both ids are known, so entering the world again skips the scan. A name that is
  // not found leaves its id at 0, which the update treats as silence.
  for (int32_t r = g_soundEntriesDB.GetNumRecords() - 1; r >= 0 && !(s_ghostId && s_underwaterId); --r) {
    const SoundEntriesRec* rec = g_soundEntriesDB.GetRecordByIndex(r);
    if (!rec->m_col2) continue;
    if (SStrCmp(rec->m_col2, "Ghost (DONOTRENAME)", 0x7FFFFFFF) == 0) s_ghostId = rec->m_ID;
    if (SStrCmp(rec->m_col2, "Underwater (DONOTRENAME)", 0x7FFFFFFF) == 0) s_underwaterId = rec->m_ID;
  }
}

void SoundAmbienceSetZone(int32_t soundAmbienceId) {
  s_zoneRow = g_soundAmbienceDB.GetRecord(soundAmbienceId);
  SoundAmbienceUpdate(false);
}

void SoundAmbienceUpdate(bool immediate) {
  // Ghost outranks underwater, and both outrank the zone, so a ghost under water hears the ghost
  // loop. With no zone row the id is 0: the old loop ends and none starts.
  int32_t id = g_soundInterface.ghost > 0        ? s_ghostId
               : g_soundInterface.underwater > 0 ? s_underwaterId
               : s_zoneRow                       ? s_zoneRow->m_col1[g_soundInterface.dayNight]
                                                 : 0;
  if (s_ambience) {
    BRASK_VALIDATE(s_currentSoundID, "s_currentSoundID");
    if (s_currentSoundID == id) return;
    if (immediate)
      OsSoundReleaseChannel(&s_ambience);
    else
      OsSoundStopWithFade(s_ambience, 5.0f);
    s_ambience = nullptr;
    s_currentSoundID = 0;
  }
  if (!id || s_disabled == 1) return;
  Sound* sound = SoundInterfacePlayAmbienceLoop(id);
  if (!sound) return;
  if (immediate) {
    OsSoundSetVolume(sound, 1.0f);
  } else {
    OsSoundSetVolume(sound, 0.0f);
    OsSoundFadeIn(sound, 5.0f, 1.0f);
  }
  // The volume is set before the pause is lifted so a faded start is not heard at full level. If
  // resuming fails, nothing is recorded and the next update tries again.
  if (!OsSoundSetPaused(sound, false)) {
    OsSoundReleaseChannel(&sound);
    return;
  }
  s_ambience = sound;
  s_currentSoundID = id;
}

void SoundAmbienceUpdateNow() { SoundAmbienceUpdate(true); }
void SoundAmbienceUpdateFade() { SoundAmbienceUpdate(false); }

void SoundAmbienceStop() {
  s_zoneRow = nullptr;
  OsSoundReleaseChannel(&s_ambience);
  s_currentSoundID = 0;
}

void SoundAmbienceEnable(bool disabled) {
  // The water sounds are switched with the ambience.
  SoundWaterSetDisabled(disabled);
  int32_t state = disabled ? 1 : 0;
  if (s_disabled == state) return;
  // Must be stored before SoundAmbienceUpdate, which starts nothing while this is 1. The zone row
  // is kept while disabled, so enabling resumes with the current zone.
  s_disabled = state;
  if (disabled) {
    OsSoundReleaseChannel(&s_ambience);
    s_currentSoundID = 0;
  } else {
    SoundAmbienceUpdate(true);
  }
}

bool SoundAmbienceIsDisabled() { return s_disabled == 1; }
int32_t SoundAmbiencePlayingId() { return s_ambience ? s_currentSoundID : 0; }

void SoundReverbSetZone(int32_t normalId, int32_t underwaterId) {
  s_reverbNormal = normalId;
  s_reverbUnderwater = underwaterId;
  SoundReverbUpdate();
}

void SoundReverbUpdate() {
  int32_t id = g_soundInterface.underwater > 0 ? s_reverbUnderwater : s_reverbNormal;
  const SoundProviderPreferencesRec* row = g_soundProviderPreferencesDB.GetRecord(id);
  if (!row) {
    FSOUND_Reverb_SetProperties(&kReverbOff);
    return;
  }
  FSOUND_REVERB_PROPERTIES p = kReverbOff;
  p.Environment = static_cast<uint32_t>(row->m_col3);
  p.EnvSize = AsFloat(row->m_col5);
  p.EnvDiffusion = AsFloat(row->m_col6);
  p.Room = row->m_col7;
  p.RoomHF = row->m_col8;
  p.RoomLF = row->m_col16;
  p.DecayTime = AsFloat(row->m_col4);
  p.DecayHFRatio = AsFloat(row->m_col9);
  p.DecayLFRatio = AsFloat(row->m_col17);
  p.Reflections = row->m_col10;
  p.ReflectionsDelay = AsFloat(row->m_col11);
  p.Reverb = row->m_col12;
  p.ReverbDelay = AsFloat(row->m_col13);
  p.EchoTime = AsFloat(row->m_col18);
  p.EchoDepth = AsFloat(row->m_col19);
  p.ModulationTime = AsFloat(row->m_col20);
  p.ModulationDepth = AsFloat(row->m_col21);
  p.AirAbsorptionHF = AsFloat(row->m_col15);
  p.HFReference = AsFloat(row->m_col22);
  p.LFReference = AsFloat(row->m_col23);
  p.RoomRolloffFactor = AsFloat(row->m_col14);
  p.Flags = static_cast<uint32_t>(row->m_col2);
  for (float& pan : p.ReflectionsPan) pan = 0.0f;
  for (float& pan : p.ReverbPan) pan = 0.0f;
  p.Diffusion = 0.0f;
  p.Density = 0.0f;
  FSOUND_Reverb_SetProperties(&p);
}

// Only forgets the ids; the settings last sent stay in force until SoundReverbUpdate runs.
void SoundReverbClear() {
  s_reverbNormal = 0;
  s_reverbUnderwater = 0;
}
