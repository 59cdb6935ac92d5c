/*
 * Answers the support report through a table of callbacks: the player's state is read from the
 * object mirror's raw fields, the names from the client tables. Whatever is absent comes back as
 * false, null or 0, so the report can be made without a player.
 */
#include "ClientInterfaceSupport.h"

#include <cstring>

#include "CurrentLocale.h"
#include "DBClient.h"
#include "GameUIZone.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"

namespace {

// A locale outside the valid range falls back to column 0, which keeps the name lookups below
// inside their arrays.
uint32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0; }

const char* Text(const char* text) { return text && *text ? text : nullptr; }

// Gives 0 for a null object or an index beyond the fields this object has.
uint32_t Word(const CGObject_C* object, uint32_t index) {
  return object && index < object->m_fieldWords ? object->m_obj[index] : 0;
}

bool SupportPlayer(SUPPORT_PLAYER* player) {
  uint64_t guid = ClntObjMgrGetActivePlayerIfPresent();
  CGObject_C* object = guid && ClntObjMgrGetCurrent() ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
  // On false the caller's structure is left untouched; it is cleared only after this check.
  if (!object || !object->IsA(TYPEMASK_UNIT)) return false;
  memset(player, 0, sizeof(*player));
  player->guid = guid;
  player->level = int32_t(Word(object, UNIT_FIELD_LEVEL));
  // Three bytes packed from the lowest up: 0x00010802 gives race 2, class 8 and gender 1.
  uint32_t bytes = Word(object, UNIT_FIELD_BYTES_0);
  player->race = bytes & 0xFF;
  player->classId = (bytes >> 8) & 0xFF;
  player->gender = (bytes >> 16) & 0xFF;
  NQuorrel::C3Vector position = object->GetPosition();
  player->position[0] = position.x;
  player->position[1] = position.y;
  player->position[2] = position.z;
  player->facing = object->GetFacing();
  for (uint32_t i = 0; i < SUPPORT_INFO_AURAS; ++i) player->auras[i] = Word(object, UNIT_FIELD_AURA + i);
  return true;
}

const char* RaceName(uint32_t id) {
  const ChrRacesRec* row = g_chrRacesDB.GetRecord(int32_t(id));
  return row ? Text(row->m_col17[Locale()]) : nullptr;
}

const char* ClassName(uint32_t id) {
  const ChrClassesRec* row = g_chrClassesDB.GetRecord(int32_t(id));
  return row ? Text(row->m_col5[Locale()]) : nullptr;
}

const char* MapName(uint32_t id) {
  const MapRec* row = g_mapDB.GetRecord(int32_t(id));
  return row ? Text(row->m_col3[Locale()]) : nullptr;
}

const char* SpellName(uint32_t id) {
  const SpellRec* row = g_spellDB.GetRecord(int32_t(id));
  return row ? Text(row->m_col111[Locale()]) : nullptr;
}

}  // namespace

SUPPORTINFOHOOKS ClientSupportInfoHooks() {
  SUPPORTINFOHOOKS hooks = {};
  hooks.getPlayer = SupportPlayer;
  hooks.raceName = RaceName;
  hooks.className = ClassName;
  hooks.mapName = MapName;
  hooks.spellName = SpellName;
  hooks.zoneText = GameUIGetZoneText;
  hooks.subzoneText = GameUIGetSubzoneText;
  return hooks;
}
