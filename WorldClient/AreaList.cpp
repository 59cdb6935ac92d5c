/*
 * Turns a position into a zone and an optional subzone through the area table, and acts when that
 * differs from the remembered state. AreaListUpdate takes one of two paths, outdoors or inside a
 * map object. Each path compares with the s_last values, stores its new ones and sets the sounds;
 * the outdoor one also messages the server. A path that reports no change ends the update before
 * any text is passed on. The name, breath and doodad sound functions leave this state alone.
 */
#include "AreaList.h"

#include "AreaListHooks.h"
#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "MapDoodadDef.h"
#include "Net/Opcodes.h"
#include "SErr.h"
#include "SStr.h"
#include "World.h"

namespace {

// The tracker's state: the last update outside map objects, whether the last one
// was made inside one (-1: unknown, after leaving the world), and its group.
int32_t s_lastZoneId = 0;
int32_t s_lastSubzoneId = 0;
int32_t s_lastMapId = 0;
int32_t s_lastInMapObj = 0;
// Compared only while s_lastInMapObj is above 0, so a value left from an earlier building has no
// effect after a walk outdoors.
int32_t s_lastGroupId = 0;

// AreaTableRec: parent area, flags (0x1 breath shows), then normal and under-water
// sound preferences, ambience, zone music and intro music.
const int32_t kAreaFlagBreath = 0x1;
// WMOAreaTableRec flags: 0x2 the record decides breath, 0x1 breath shows.
const int32_t kMapObjAreaFlagBreath = 0x1;
const int32_t kMapObjAreaFlagDecidesBreath = 0x2;

struct ZoneSounds {
  int32_t values[5] = {};  // normal, under water, ambience, music, intro music
};

const AreaTableRec* AreaRecord(int32_t id) { return id > 0 ? g_areaTableDB.GetRecord(id) : nullptr; }

// The record must not be null. A locale outside the table's range falls back to column 0.
const char* AreaName(const AreaTableRec* record) {
  const int32_t locale = g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0;
  return record->m_col11[locale];
}

const char* OrNone(const char* text) { return text && *text ? text : nullptr; }

// A null record gives five zeros, which SetSounds reads as "take the other record's value".
ZoneSounds AreaSounds(const AreaTableRec* r) {
  ZoneSounds s;
  if (r) s = ZoneSounds{{r->m_col5, r->m_col6, r->m_col7, r->m_col8, r->m_col9}};
  return s;
}

ZoneSounds MapObjSounds(const WMOAreaTableRec* r) {
  ZoneSounds s;
  if (r) s = ZoneSounds{{r->m_col4, r->m_col5, r->m_col6, r->m_col7, r->m_col8}};
  return s;
}

// Value by value: the first record's when it is not 0, else the second's.
void SetSounds(const ZoneSounds& first, const ZoneSounds& second) {
  int32_t v[5];
  // With a subzone of {0, 0, 12, 0, 0} and a zone of {3, 4, 9, 7, 0} the result is {3, 4, 12, 7,
  // 0}: the subzone replaces the ambience alone.
  for (int i = 0; i < 5; ++i) v[i] = first.values[i] ? first.values[i] : second.values[i];
  const WORLDSOUNDHOOKS& sound = WorldSoundHooks();
  if (sound.SoundReverbSetZone) sound.SoundReverbSetZone(v[0], v[1]);
  if (sound.SoundZoneMusicSetZone) sound.SoundZoneMusicSetZone(v[3], v[4]);
  if (sound.SoundAmbienceSetZone) sound.SoundAmbienceSetZone(v[2]);
}

void AreaListSendZoneUpdate(int32_t zoneId) {
  if (!zoneId) return;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_ZONEUPDATE));
  msg.Put32(uint32_t(zoneId));
  msg.Finalize();
  ClientServices_SendMessage(&msg);
}

bool AreaListUpdateZone(const AreaTableRec* zone, const AreaTableRec* subzone, int32_t mapId) {
  const int32_t zoneId = zone->m_ID;
  const int32_t subzoneId = subzone ? subzone->m_ID : 0;
  // The first test makes the step out of a building count as a change even in the same zone, so
  // the outdoor sounds replace the building's.
  if (s_lastInMapObj == 0 && zoneId == s_lastZoneId && subzoneId == s_lastSubzoneId && mapId == s_lastMapId)
    return false;
  s_lastZoneId = zoneId;
  s_lastSubzoneId = subzoneId;
  s_lastMapId = mapId;
  SetSounds(AreaSounds(subzone), AreaSounds(zone));
  AreaListSendZoneUpdate(zoneId);
  return true;
}

// Both texts come in holding the outdoor names and are overwritten in place; subzoneName may come
// in null.
bool AreaListUpdateMapObjArea(CMapEntity* worldObject, const char** displayName, const char** subzoneName) {
  const char* rootName = nullptr;
  const bool rootFound = CWorld::GetEntityMapObjAreaName(worldObject, &rootName);
  const char* groupName = nullptr;
  int32_t groupId = 0;
  const bool groupFound = CWorld::GetEntityGroupName(worldObject, &groupName, &groupId);
  // No group counts as group 0, so staying without one compares as unchanged.
  if (!groupFound) groupId = 0;
  if (s_lastInMapObj > 0 && groupId == s_lastGroupId) return false;
  s_lastGroupId = groupId;
  if (rootFound && rootName && *rootName) {
    // A building named as the subzone keeps both texts.
    if (!*subzoneName || SStrCmpI(*subzoneName, rootName) != 0) {
      *displayName = rootName;
      *subzoneName = nullptr;
    }
  }
  if (groupFound && groupName && *groupName) *subzoneName = groupName;
  const WMOAreaTableRec* group = nullptr;
  const WMOAreaTableRec* root = nullptr;
  if (!CWorld::GetEntityMapObjAreaRecords(worldObject, &group, &root)) group = root = nullptr;
  // The outdoor area's sounds are not a fallback here: a value that is 0 in both records reaches
  // the hooks as 0.
  SetSounds(MapObjSounds(group), MapObjSounds(root));
  return true;
}

}  // namespace

void AreaListUpdate(const NQuorrel::C3Vector* position, int32_t mapId, CMapEntity* worldObject) {
  if (!worldObject) SErrDisplayError(BRASK_ERR_ASSERT, "AreaList", __LINE__, "worldObject", 0, 1);
  const int32_t inMapObj = CWorld::IsEntityInMapObject(worldObject) ? 1 : 0;
  const AreaTableRec* area = AreaRecord(CWorld::GetAreaId(position));
  if (!area) return;
  const AreaTableRec* zone = area;
  const AreaTableRec* subzone = nullptr;
  // An area with a parent is the subzone and its parent the zone; only one level is climbed. If
  // the parent has no record, the update stops with the remembered state untouched.
  if (area->m_col2) {
    zone = AreaRecord(area->m_col2);
    if (!zone) return;
    subzone = area;
  }
  const char* zoneName = AreaName(zone);
  const char* displayName = zoneName;
  const char* subzoneName = subzone ? AreaName(subzone) : nullptr;
  const bool changed = inMapObj ? AreaListUpdateMapObjArea(worldObject, &displayName, &subzoneName)
                                : AreaListUpdateZone(zone, subzone, mapId);
  if (!changed) return;
  const WORLDGAMEUIHOOKS& ui = WorldGameUIHooks();
  if (ui.GameUISetZoneText)
    ui.GameUISetZoneText(zone->m_ID, OrNone(displayName), OrNone(subzoneName), OrNone(zoneName), inMapObj);
  if (ui.GameUISetMinimapZoneText) ui.GameUISetMinimapZoneText(OrNone(subzoneName ? subzoneName : displayName));
  // Written last, since both paths read the old value to detect a crossing between outdoors and a
  // building.
  s_lastInMapObj = inMapObj;
}

void AreaListReset() {
  // -1 fails both the "== 0" test outdoors and the "> 0" test inside, so either path sees a
  // change.
  s_lastInMapObj = -1;
  s_lastMapId = -1;
}

int32_t AreaListGetAreaName(int32_t areaId, char* buffer, uint32_t size, bool withParent) {
  if (!buffer || !size) return 0;
  // Emptied before the lookup, so an unknown area leaves a valid empty string.
  buffer[0] = 0;
  const AreaTableRec* area = AreaRecord(areaId);
  if (!area) return 0;
  const AreaTableRec* parent = withParent && area->m_col2 ? AreaRecord(area->m_col2) : nullptr;
  const char* name = AreaName(area);
  if (parent) {
    const char* parentName = AreaName(parent);
    SStrPrintf(buffer, size, "%s, %s", name ? name : "", parentName ? parentName : "");
  } else {
    SStrCopy(buffer, name ? name : "", size);
  }
  return 1;
}

bool AreaListShowsBreath(CMapEntity* worldObject, int32_t, const NQuorrel::C3Vector* position) {
  if (worldObject && CWorld::IsEntityInMapObject(worldObject)) {
    const WMOAreaTableRec* group = nullptr;
    const WMOAreaTableRec* root = nullptr;
    if (!CWorld::GetEntityMapObjAreaRecords(worldObject, &group, &root)) return false;
    // Flags of 3 show breath and 2 hides it, whatever the root says; with 0 or 1 the root's flag
    // decides.
    if (group && (group->m_col9 & kMapObjAreaFlagDecidesBreath)) return (group->m_col9 & kMapObjAreaFlagBreath) != 0;
    return root && (root->m_col9 & kMapObjAreaFlagBreath);
  }
  const AreaTableRec* area = AreaRecord(CWorld::GetAreaId(position));
  if (!area) return false;
  // A subzone can add breath to its zone but not take it away, as a clear flag here falls through
  // to the parent's.
  if (area->m_col4 & kAreaFlagBreath) return true;
  const AreaTableRec* parent = area->m_col2 ? AreaRecord(area->m_col2) : nullptr;
  return parent && (parent->m_col4 & kAreaFlagBreath);
}

void DoodadSoundEventCallback(const char* name, const NQuorrel::C3Vector& position, void* param, int32_t) {
  if (!name || SStrLen(name) < 4) return;
  // The first four characters are the tag and the rest the sound id: "$DSL123" gives 123.
  const uint32_t id = SStrToUnsigned(name + 4);
  const WORLDSOUNDHOOKS& sound = WorldSoundHooks();
  if (!SStrCmp(name, "$DSO", 4)) {
    if (sound.SoundInterfacePlay3DSound) sound.SoundInterfacePlay3DSound(int32_t(id), position, -1, 1.0f);
  } else if (!SStrCmp(name, "$DSL", 4)) {
    CMapDoodadDef* doodad = static_cast<CMapDoodadDef*>(param);
    // A non-zero handle means the loop already runs, so a repeated event adds no second emitter.
    if (doodad && !doodad->m_soundEmitter && sound.SoundDoodadAddEmitter)
      doodad->m_soundEmitter = sound.SoundDoodadAddEmitter(id, doodad->m_position);
  }
}
