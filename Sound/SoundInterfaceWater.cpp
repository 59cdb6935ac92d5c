// Water sounds near the player: the liquids the world reports within 9 units,
// one looping sound per liquid type at its nearest surface, two types at most.
#include "Sound/SoundInterfaceWater.h"

#include <cmath>

#include "CGObject_C.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "Evt/EvtApi.h"
#include "MapEntity.h"
#include "ObjectMgrClient.h"
#include "Os/W32/OsSound.h"
#include "SStr.h"
#include "Sound/SoundDefinitions.h"
#include "Sound/SoundInterfaceInternal.h"
#include "World.h"

using NQuorrel::C3Vector;

namespace {

const float kQueryRadius = 9.0f;
const uint32_t kMaxSounding = 2;
const float kFadeSeconds = 5.0f;
// A surface nearer than this is heard from straight above the player at this height.
const float kInsideDistanceSq = 34.722221f;
// Its square is kInsideDistanceSq, so a surface crossing that limit is heard at the same distance
// on either side; only the direction changes.
const float kInsideHeight = 5.8925567f;
// The position glides 1/6 unit an update; closer than that it snaps.
const float kStep = 0.16666667f;
const float kSnapDistanceSq = 0.027777778f;
const uint32_t kCVarCategory = 5;

// The state of one liquid type. Its sub types share one instance, null while the liquid is silent,
// and currentSubType has meaning only while that is set. current and target are offsets from the
// player, not places in the world.
struct WATERSOUNDINFO {
  Sound* instance;
  int32_t m_subTypes[SOUNDWATER_SUBTYPES];
  const SoundEntriesRec* m_soundRecords[SOUNDWATER_SUBTYPES];
  C3Vector current[SOUNDWATER_SUBTYPES];
  C3Vector target[SOUNDWATER_SUBTYPES];
  bool inside[SOUNDWATER_SUBTYPES];
  int32_t currentSubType;

  void AddReport(uint32_t subType, const C3Vector& reported);
  void PlaySubType(uint32_t subType, const C3Vector& player);
};

WATERSOUNDINFO s_water[SOUNDWATER_LIQUIDS];
CVar* s_mapWaterSounds = nullptr;
// -1 not set, 0 enabled, 1 switched off with the ambience.
int32_t s_disabled = -1;
bool s_surfacedKnown = false;
// Makes PlaySubType skip the fade-in; cleared at the end of the next complete idle update.
bool s_justSurfaced = false;

bool Differs(const C3Vector& a, const C3Vector& b) { return a.x != b.x || a.y != b.y || a.z != b.z; }

void StopAll() {
  for (uint32_t liquid = 0; liquid < SOUNDWATER_LIQUIDS; ++liquid) SoundWaterStop(int32_t(liquid), true);
}

bool OnMapWaterSounds(CVar*, const char*, const char* value, uintptr_t) {
  if (value && SStrToInt(value) == 0) StopAll();
  return true;
}

// Turns one reported offset into the goal of the glide. An offset of (3, 4, 0) has a squared
// length of 25, below 34.72, so the target becomes (0, 0, 5.89); (6, 0, 0) gives 36 and is kept.
void WATERSOUNDINFO::AddReport(uint32_t subType, const C3Vector& reported) {
  ++m_subTypes[subType];
  const bool isInside = reported.x * reported.x + reported.y * reported.y + reported.z * reported.z < kInsideDistanceSq;
  const C3Vector offset = isInside ? C3Vector{0.0f, 0.0f, kInsideHeight} : reported;
  // While a sound plays, an unchanged target leaves current to finish its glide. Without a sound,
  // a second inside report in a row puts current on the target at once. That test needs the
  // previous report's inside, which is why it is overwritten last.
  if (!instance || Differs(target[subType], offset)) {
    target[subType] = offset;
    if (isInside && inside[subType]) current[subType] = offset;
  }
  inside[subType] = isInside;
}

// Moves current by a fixed length per call, so the speed follows the number of idle updates, not
// time: a distance of 1 shrinks to 5/6. The snap also keeps a zero length out of the division.
void Glide(C3Vector* current, const C3Vector& target) {
  const C3Vector d = {target.x - current->x, target.y - current->y, target.z - current->z};
  const float lengthSq = d.x * d.x + d.y * d.y + d.z * d.z;
  if (lengthSq <= kSnapDistanceSq) {
    *current = target;
    return;
  }
  const float scale = kStep / std::sqrt(lengthSq);
  current->x += d.x * scale;
  current->y += d.y * scale;
  current->z += d.z * scale;
}

// Moves the playing sound or starts one. instance is set only after the unpause succeeds, so a
// failed start leaves it null and the next idle update with a report tries again.
void WATERSOUNDINFO::PlaySubType(uint32_t subType, const C3Vector& player) {
  Glide(&current[subType], target[subType]);
  const C3Vector position = {player.x + current[subType].x, player.y + current[subType].y,
                             player.z + current[subType].z};
  if (instance) {
    OsSoundSetPosition(instance, position, nullptr);
    return;
  }
  if (s_disabled == 1 || !m_soundRecords[subType]) return;
  SOUNDDEFINITION* def = SoundDefinitionGet(uint32_t(m_soundRecords[subType]->m_ID));
  if (!def) return;
  // The table keeps the sound, so the OS layer only stops it when its stream ends.
  Sound* sound =
      OsSoundPlayLooping3D(0, def->PickFile(false, nullptr, -1), ISOUNDFLAG_AMBIENCE | ISOUNDFLAG_KEEP, 0, true);
  if (!sound) return;
  // Volume and position are set while the sound is still paused, so that it is not heard before
  // they apply.
  def->ApplyVolume(sound, 1.0f);
  def->Apply3D(sound, position);
  // Just surfaced: the water is there at once; else it fades in.
  if (!s_justSurfaced) OsSoundSetVolume(sound, 0.0f);
  if (!OsSoundSetPaused(sound, false)) {
    OsSoundReleaseChannel(&sound);
    return;
  }
  if (!s_justSurfaced) OsSoundFadeIn(sound, kFadeSeconds, 1.0f);
  def->ApplyReverb(sound);
  instance = sound;
  currentSubType = int32_t(subType);
}

// True when the liquid has reports (it counts as sounding).
bool UpdateLiquid(uint32_t liquid, const C3Vector& player) {
  // The lowest reported sub type wins: with reports for 1 and 2, 1 plays. The result follows the
  // reports, not whether a sound could be started.
  WATERSOUNDINFO& info = s_water[liquid];
  uint32_t subType = 0;
  while (subType < SOUNDWATER_SUBTYPES && info.m_subTypes[subType] == 0) ++subType;
  if (subType == SOUNDWATER_SUBTYPES) {
    SoundWaterStop(int32_t(liquid), false);
    return false;
  }
  // The stop clears instance, so PlaySubType can start the new variant in this same update while
  // the old one fades.
  if (info.instance && info.currentSubType != int32_t(subType)) SoundWaterStop(int32_t(liquid), false);
  info.PlaySubType(subType, player);
  return true;
}

}  // namespace

void SoundWaterLoadRecords() {
  for (WATERSOUNDINFO& info : s_water)
    for (const SoundEntriesRec*& record : info.m_soundRecords) record = nullptr;
  // From the last row to the first, so that the first row of a kind wins.
  for (int32_t r = g_soundWaterTypeDB.GetNumRecords() - 1; r >= 0; --r) {
    const SoundWaterTypeRec* row = g_soundWaterTypeDB.GetRecordByIndex(r);
    if (!row || row->m_col1 < 0 || row->m_col1 >= int32_t(SOUNDWATER_LIQUIDS)) continue;
    // Bits 2 and 3 select the kind: 0 to 3 give 0, 4 gives 1, 8 gives 2, and 12 gives 3, which has
    // no slot.
    const uint32_t subType = (uint32_t(row->m_col2) >> 2) & 3u;
    if (subType >= SOUNDWATER_SUBTYPES) {
      ConsoleWriteFormat("SoundWaterType %d: fluid speed %d has no sound kind; row skipped", row->m_ID, row->m_col2);
      continue;
    }
    s_water[row->m_col1].m_soundRecords[subType] = g_soundEntriesDB.GetRecord(row->m_col3);
  }
}

void SoundWaterInitialize() {
  SoundWaterLoadRecords();
  s_mapWaterSounds = CVar_Register("MapWaterSounds", "", 0, "1", OnMapWaterSounds, kCVarCategory, false, 0);
  EventRegister(EVENT_ID_IDLE, SoundWaterOnIdle);
}

void SoundWaterShutdown() {
  s_disabled = -1;
  StopAll();
  // The next stay starts its glides from the player.
  for (WATERSOUNDINFO& info : s_water) {
    for (uint32_t subType = 0; subType < SOUNDWATER_SUBTYPES; ++subType) {
      info.current[subType] = info.target[subType] = C3Vector{0.0f, 0.0f, 0.0f};
      info.inside[subType] = false;
    }
  }
  s_mapWaterSounds = nullptr;
  s_surfacedKnown = false;
  s_justSurfaced = false;
  EventUnregister(EVENT_ID_IDLE, SoundWaterOnIdle);
}

// Going under cuts the sounds at once. Surfacing starts nothing here, it only marks the next idle
// update, and the first call of a stay merely records that the state is known.
void SoundWaterUnderwaterChanged(bool underwater) {
  if (underwater)
    StopAll();
  else if (s_surfacedKnown)
    s_justSurfaced = true;
  s_surfacedKnown = true;
}

void SoundWaterSetDisabled(bool disabled) {
  const int32_t state = disabled ? 1 : 0;
  if (disabled && state != s_disabled) StopAll();
  s_disabled = state;
}

void SoundWaterStop(int32_t liquid, bool immediate) {
  if (liquid < 0 || liquid >= int32_t(SOUNDWATER_LIQUIDS)) return;
  Sound*& instance = s_water[liquid].instance;
  if (!instance) return;
  // A fading sound is forgotten at once, which frees the slot for another variant while it dies
  // away.
  if (!immediate && OsSoundIsPlaying(instance)) {
    OsSoundStopWithFade(instance, kFadeSeconds);
    instance = nullptr;
  } else {
    OsSoundReleaseChannel(&instance);
  }
}

int32_t SoundWaterOnIdle(const void*, void*) {
  // Nothing is stopped here: OnMapWaterSounds and SoundWaterUnderwaterChanged cut the sounds when
  // these states begin. A null setting counts as on.
  if ((s_mapWaterSounds && s_mapWaterSounds->m_intValue == 0) || g_soundInterface.underwater == 1) return 1;
  if (!ClntObjMgrGetCurrent()) return 1;
  const CGObject_C* active = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  if (!active || !active->m_worldEntity) return 1;
  CMapEntity* entity = static_cast<CMapEntity*>(active->m_worldEntity);
  const C3Vector player = active->GetPosition();
  int32_t present[SOUNDWATER_REPORTS] = {};
  C3Vector offsets[SOUNDWATER_REPORTS];
  CWorld::QueryLiquidSounds(entity, kQueryRadius, present, offsets);
  for (WATERSOUNDINFO& info : s_water)
    for (int32_t& count : info.m_subTypes) count = 0;
  // The building's walls keep out the liquid of type 1.
  const bool inMapObject = CWorld::IsEntityInMapObject(entity) != 0;
  for (uint32_t i = 0; i < SOUNDWATER_REPORTS; ++i) {
    const uint32_t liquid = i & 3u;
    if (!present[i] || (liquid == 1 && inMapObject)) continue;
    // A surface at no finite offset (damaged map data) is not heard.
    if (!std::isfinite(offsets[i].x) || !std::isfinite(offsets[i].y) || !std::isfinite(offsets[i].z)) continue;
    // Entry 7 is liquid 3, sub type 1; the last, 11, gives sub type 2, so the index stays in
    // range. A NaN let through would stick in current, because Glide moves it relative to itself.
    s_water[liquid].AddReport((i >> 2) & 3u, offsets[i]);
  }
  uint32_t sounding = 0;
  // Lower liquid types go first: with reports for 0, 2 and 3, the first two count and 3 fades out.
  for (uint32_t liquid = 0; liquid < SOUNDWATER_LIQUIDS; ++liquid) {
    if (sounding < kMaxSounding) {
      if (UpdateLiquid(liquid, player)) ++sounding;
    } else {
      SoundWaterStop(int32_t(liquid), false);
    }
  }
  // Cleared only after the loop, so that both liquids started in this update see it.
  s_justSurfaced = false;
  return 1;
}
