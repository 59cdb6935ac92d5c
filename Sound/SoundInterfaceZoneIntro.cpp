#include "Sound/SoundInterfaceZoneIntro.h"

#include <vector>

#include "DBClient.h"
#include "MovementWorldHooks.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "Os/W32/OsSound.h"
#include "Sound/SoundDefinitions.h"
#include "Sound/SoundInterfaceZoneMusic.h"

namespace {

Sound* s_intro = nullptr;
int32_t s_introId = 0;
int32_t s_priority = 0;
// When each row's intro last started (0 never), by the row the table finds for an
// id, not by id: a few rows at high ids stay small.
std::vector<uint32_t> s_history;

uint32_t* HistoryOf(int32_t id) {
  const ZoneIntroMusicTableRec* row = g_zoneIntroMusicTableDB.GetRecord(id);
  if (!row) return nullptr;
  size_t index = static_cast<size_t>(row - g_zoneIntroMusicTableDB.GetRecordByIndex(0));
  return index < s_history.size() ? &s_history[index] : nullptr;
}

void FadeOutIntro() {
  if (s_intro) OsSoundStopWithFade(s_intro, 3.0f);
  s_intro = nullptr;
}

bool MayPlay(int32_t id, const ZoneIntroMusicTableRec* row) {
  const uint32_t* history = HistoryOf(id);
  if (!history) return false;
  uint32_t started = *history;
  if (!started) return true;
  int64_t delay = int64_t(row->m_col4) * 60000;
  // Tick counts wrap: compare by their difference.
  return int64_t(uint32_t(OsGetTickCount() - started)) >= delay;
}

}  // namespace

void SoundZoneIntroInitialize() { s_history.assign(static_cast<size_t>(g_zoneIntroMusicTableDB.GetNumRecords()), 0); }

bool SoundZoneIntroPlay(int32_t introId) {
  const ZoneIntroMusicTableRec* row = g_zoneIntroMusicTableDB.GetRecord(introId);
  if (!row || row->m_col2 == 0 || SoundZoneMusicIsSuppressed()) return s_intro && OsSoundIsPlaying(s_intro);
  // A ghost's own sounds are silenced.
  if (MovementIsGhost(ClntObjMgrGetActivePlayer())) {
    SoundZoneIntroRelease();
    return false;
  }
  if (s_intro && OsSoundIsPlaying(s_intro)) {
    if (s_introId == introId) return true;
    if (row->m_col3 < s_priority) return true;
  }
  FadeOutIntro();
  if (!MayPlay(introId, row)) return false;
  SOUNDDEFINITION* def = SoundDefinitionGet(static_cast<uint32_t>(row->m_col2));
  if (!def) return false;
  // Kept by this layer until it has ended: opened with the keep flag.
  Sound* sound = OsSoundPlay(0, def->PickFile(false, nullptr, -1), ISOUNDFLAG_MUSIC | ISOUNDFLAG_KEEP, true);
  if (!sound) return false;
  s_priority = row->m_col3;
  s_introId = introId;
  uint32_t now = OsGetTickCount();
  *HistoryOf(introId) = now ? now : 1;
  def->ApplyVolume(sound, 1.0f);
  if (!OsSoundSetPaused(sound, false)) {
    OsSoundReleaseChannel(&sound);
    return false;
  }
  s_intro = sound;
  return true;
}

void SoundZoneIntroCheck() {
  if (!s_intro || OsSoundIsPlaying(s_intro)) return;
  OsSoundReleaseChannel(&s_intro);
  SoundZoneMusicSetRow(SoundZoneMusicPendingId());
}

void SoundZoneIntroRelease() { OsSoundReleaseChannel(&s_intro); }
bool SoundZoneIntroIsPlaying() { return s_intro && OsSoundIsPlaying(s_intro); }

uint32_t SoundZoneIntroHistory(int32_t introId) {
  const uint32_t* history = HistoryOf(introId);
  return history ? *history : 0;
}
