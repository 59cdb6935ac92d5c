/*
 * Plays the zone's or the ghost's music in single stretches with random silences between them. The
 * idle handler drives it: it starts a stretch once s_nextStart has passed and, when one ends,
 * draws the next start from the row that played. Changing the zone only picks a row and fades out
 * music that no longer fits. Script music takes the place of zone music while it exists, and an
 * intro holds the zone's row back as a pending id.
 */
#include "Sound/SoundInterfaceZoneMusic.h"

#include "ConsoleOutput.h"

#include "DBClient.h"
#include "Evt/EvtApi.h"
#include "Os/OsTime.h"
#include "Os/W32/OsSound.h"
#include "Quorrel/CRandom.h"
#include "SErr.h"
#include "SStr.h"
#include "Sound/SoundDefinitions.h"
#include "Sound/SoundInterfaceInternal.h"
#include "Sound/SoundInterfaceZoneIntro.h"

namespace {

Sound* s_sound = nullptr;
const ZoneMusicRec* s_playingRow = nullptr;
const ZoneMusicRec* s_zoneRow = nullptr;
const ZoneMusicRec* s_ghostMusic = nullptr;
Sound* s_scriptMusic = nullptr;
bool s_suppressed = false;
// A tick count in milliseconds; -1 starts the music at the next idle update.
int64_t s_nextStart = -1;
int32_t s_pendingId = 0;
NQuorrel::CRandom s_random;

// The zone and script music are kept by this layer: the keep flag makes the OS
// layer only stop them when their stream ends, so the pointers stay valid.
const uint32_t kZoneFlags = ISOUNDFLAG_MUSIC | ISOUNDFLAG_KEEP;

int64_t Now() { return OsGetTickCount(); }

// Draws the silence between the row's two bounds for day or night: 30000 and 90000 give a range of
// 60000 on top of 30 seconds. The 64-bit difference cannot overflow, and the limits keep it
// positive and within the cast.
void SetNextStart(const ZoneMusicRec* row) {
  if (!row) {
    s_nextStart = Now() + 6000;
    return;
  }
  int32_t d = g_soundInterface.dayNight;
  int64_t range = int64_t(row->m_col4[d]) - row->m_col2[d];
  if (range < 1) range = 1;
  if (range > 0xFFFFFFFFll) range = 0xFFFFFFFFll;
  s_nextStart = Now() + row->m_col2[d] + NQuorrel::CRandom::Roll(static_cast<uint32_t>(range), s_random);
}

void Start() {
  BRASK_VALIDATE(!s_sound, "!s_sound");
  const ZoneMusicRec* row = g_soundInterface.ghost == 1 ? s_ghostMusic : s_zoneRow;
  if (!row) return;
  SOUNDDEFINITION* def = SoundDefinitionGet(static_cast<uint32_t>(row->m_col6[g_soundInterface.dayNight]));
  if (!def) return;
  Sound* sound = OsSoundPlay(0, def->PickFile(true, nullptr, -1), kZoneFlags, true);
  if (!sound) return;
  float volume = def->m_volume;
  // The negated test also turns a NaN into 0; 1.7 becomes 1.
  OsSoundSetVolume(sound, !(volume >= 0.0f) ? 0.0f : volume > 1.0f ? 1.0f : volume);
  s_playingRow = row;
  if (!OsSoundSetPaused(sound, false)) {
    OsSoundReleaseChannel(&sound);
    s_playingRow = nullptr;
    return;
  }
  s_sound = sound;
}

void FadeOutZoneMusic() {
  if (s_sound) OsSoundStopWithFade(s_sound, 4.0f);
  s_sound = nullptr;
  s_playingRow = nullptr;
}

void ReleaseZoneMusic() {
  OsSoundReleaseChannel(&s_sound);
  s_playingRow = nullptr;
}

}  // namespace

void SoundZoneMusicSeed(uint32_t seed) { s_random.SetSeed(seed); }

int32_t SoundZoneMusicOnIdle(const void* data, void* param) {
  if (s_suppressed || s_scriptMusic) return 1;
  if (s_sound) {
    if (OsSoundIsPlaying(s_sound)) return 1;
    // Must come before the release, which clears s_playingRow; the other way round, each silence
    // would be the 6 seconds of a null row.
    SetNextStart(s_playingRow);
    ReleaseZoneMusic();
    return 1;
  }
  if (s_nextStart == -1 || Now() > s_nextStart) Start();
  return 1;
}

void SoundZoneMusicInitialize() {
  EventRegister(EVENT_ID_IDLE, SoundZoneMusicOnIdle);
  s_nextStart = -1;
  s_ghostMusic = nullptr;
  for (int32_t r = 0; r < g_zoneMusicDB.GetNumRecords() && !s_ghostMusic; ++r) {
    const ZoneMusicRec* rec = g_zoneMusicDB.GetRecordByIndex(r);
    if (rec->m_col1 && SStrCmp(rec->m_col1, "GhostMusic (DONOTRENAME)", 0x7FFFFFFF) == 0) s_ghostMusic = rec;
  }
  // The row comes from the installation: without it a ghost hears no music.
  if (!s_ghostMusic)
    ConsoleWrite("ZoneMusic has no \"GhostMusic (DONOTRENAME)\" row: no music for ghosts", WARNING_COLOR);
}

void SoundZoneMusicShutdown() {
  EventUnregister(EVENT_ID_IDLE, SoundZoneMusicOnIdle);
  s_zoneRow = nullptr;
  s_pendingId = 0;
  ReleaseZoneMusic();
  OsSoundReleaseChannel(&s_scriptMusic);
}

void SoundZoneMusicSetZone(int32_t zoneMusicId, int32_t introId) {
  // Stored before the intro is tried, so SoundZoneIntroCheck can bring the zone's music back when
  // the intro ends.
  s_pendingId = zoneMusicId;
  SoundZoneMusicSetRow(SoundZoneIntroPlay(introId) ? 0 : s_pendingId);
}

void SoundZoneMusicSetRow(int32_t zoneMusicId) {
  const ZoneMusicRec* row = g_zoneMusicDB.GetRecord(zoneMusicId);
  s_zoneRow = row && (row->m_col6[0] || row->m_col6[1]) ? row : nullptr;
  if (s_scriptMusic) return;
  const ZoneMusicRec* wanted = g_soundInterface.ghost == 1 ? s_ghostMusic : s_zoneRow;
  // Areas sharing a row do not interrupt its music, nor does a change of zone interrupt a ghost's.
  // Otherwise a running silence is cut short as well.
  if (s_sound && wanted == s_playingRow) return;
  s_nextStart = -1;
  FadeOutZoneMusic();
}

void SoundZoneMusicSuppress(bool suppressed) {
  s_suppressed = suppressed;
  if (s_scriptMusic) {
    OsSoundSetPaused(s_scriptMusic, suppressed);
    return;
  }
  if (!suppressed) return;
  // An intro may have left the row empty. Restoring it here lets the idle handler start the zone's
  // music once the suppression is lifted.
  SoundZoneMusicSetRow(s_pendingId);
  SoundZoneIntroRelease();
  ReleaseZoneMusic();
}

bool SoundZoneMusicIsSuppressed() { return s_suppressed; }

void SoundZoneMusicGhostChanged() {
  if (s_scriptMusic) return;
  ReleaseZoneMusic();
  s_nextStart = Now() + 3000;
}

void SoundScriptMusicPlay(const char* path) {
  if (s_scriptMusic) OsSoundStopWithFade(s_scriptMusic, 4.0f);
  s_scriptMusic = nullptr;
  s_nextStart = Now() + 6000;
  if (!path || !path[0]) return;
  Sound* sound = OsSoundPlayLooping(0, path, kZoneFlags, 0, true);
  if (!sound) return;
  OsSoundSetVolume(sound, 1.0f);
  // Done only after the file has opened, so a path that fails leaves the zone music playing.
  FadeOutZoneMusic();
  // Under suppression the sound is kept paused, and SoundZoneMusicSuppress(false) resumes it.
  if (!s_suppressed && !OsSoundSetPaused(sound, false)) {
    OsSoundReleaseChannel(&sound);
    return;
  }
  s_scriptMusic = sound;
}

int32_t SoundZoneMusicPendingId() { return s_pendingId; }
bool SoundZoneMusicIsPlaying() { return s_sound != nullptr; }
bool SoundScriptMusicExists() { return s_scriptMusic != nullptr; }
int32_t SoundZoneMusicPlayingRow() { return s_playingRow ? s_playingRow->m_ID : 0; }
int64_t SoundZoneMusicNextStart() { return s_nextStart; }
