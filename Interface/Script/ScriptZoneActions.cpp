// The zone, rest and the player's facts, and cinematics.
#include "Cinematic.h"
#include "DBClient.h"
#include "FrameScriptApi.h"
#include "GameUIScriptRows.h"
#include "GameUIServices.h"
#include "GameUIZone.h"
#include "ObjectMgrClient.h"
#include "SStr.h"
#include "ScriptActionHooks.h"
#include "ScriptActions.h"

using namespace scriptaction;

namespace {

const uint32_t kRestStateRested = 1;

// The rest state is the top byte of its word: 0x02000000 gives 2. It doubles as the record number
// in the exhaustion table.
uint32_t RestState(uint64_t player) {
  return (LevelWord(player, SCRIPTACTION_LEVEL_PLAYER, SCRIPTACTION_PLAYERWORD_BYTES_2) >> 24) & 0xFF;
}

// Picks the current locale's text from a column. Null becomes an empty string, so callers can look
// at the first character without a test.
const char* Localised(const char* const* column) {
  const char* text = column[Locale()];
  return text ? text : "";
}

}  // namespace

int Script_GetZoneText(lua_State* L) { return Text(L, GameUIGetZoneText()); }

int Script_GetSubZoneText(lua_State* L) { return Text(L, GameUIGetSubzoneText()); }

int Script_GetMinimapZoneText(lua_State* L) { return Text(L, GameUIGetMinimapZoneText()); }

int Script_GetZonePVPInfo(lua_State* L) {
  const SCRIPTACTIONHOOKS& a = ScriptActions();
  const AreaTableRec* area = g_areaTableDB.GetRecord(GameUIGetZoneId());
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  // Both results become nil together when the world, the area or the player is missing.
  if (!a.worldLoaded || !a.worldLoaded() || !area || !player) return FrameScriptApi_PushNils(L, 2);
  const FactionTemplateRec* faction = g_factionTemplateDB.GetRecord(int32_t(GameUIUnitFactionTemplate(player)));
  uint32_t mask = uint32_t(area->m_col20);
  const char* kind = "contested";
  // The friendly test goes first, so an area whose mask meets both groups counts as friendly.
  // Without a faction template, or with no bit in common, it stays contested.
  if (faction && (mask & uint32_t(faction->m_friendGroup)))
    kind = "friendly";
  else if (faction && (mask & uint32_t(faction->m_enemyGroup)))
    kind = "hostile";
  FrameScriptApi_PushString(L, kind);
  for (int32_t i = 0; i < g_factionGroupDB.GetNumRecords(); ++i) {
    const FactionGroupRec* group = g_factionGroupDB.GetRecordByIndex(i);
    // The bit number is held to 0 to 31 before the shift, which would be undefined outside that
    // range. A value of 1 tests mask bit 2.
    if (group->m_col1 < 0 || group->m_col1 > 31 || !(mask & (1u << group->m_col1))) continue;
    const char* name = Localised(group->m_col3);
    // The first matching group with a name wins; one whose name is empty is passed over and the
    // search goes on.
    if (*name) return 1 + Text(L, name);
  }
  // The kind is already on the stack, so one nil completes the pair.
  return 1 + FrameScriptApi_PushNils(L, 1);
}

int Script_EnablePVP(lua_State*) {
  Send(CMSG_ENABLE_PVP);
  return 0;
}

int Script_GetRestState(lua_State* L) {
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  const ExhaustionRec* rest = player ? g_exhaustionDB.GetRecord(int32_t(RestState(player))) : nullptr;
  if (!rest) return FrameScriptApi_PushNils(L, 3);
  FrameScriptApi_PushNumber(L, rest->m_ID);
  FrameScriptApi_PushString(L, Localised(rest->m_col5));
  FrameScriptApi_PushNumber(L, rest->m_col2);
  return 3;
}

int Script_GetXPExhaustion(lua_State* L) {
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  const ExhaustionRec* rested = g_exhaustionDB.GetRecord(int32_t(kRestStateRested));
  // Any state but rested answers nil, not 0.
  if (!player || !rested || RestState(player) != kRestStateRested) return FrameScriptApi_PushNils(L, 1);
  uint32_t experience = LevelWord(player, SCRIPTACTION_LEVEL_PLAYER, SCRIPTACTION_PLAYERWORD_REST_STATE_EXPERIENCE);
  // The stored amount is multiplied by the rested record's factor: 300 with a factor of 2 answers
  // 600.
  return Number(L, double(experience) * rested->m_col2);
}

int Script_GetTimeToWellRested(lua_State* L) { return FrameScriptApi_PushNils(L, 1); }

int Script_GetDamageBonusStat(lua_State* L) {
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  // The class is the second byte of the word: 0x00010403 gives 4. It is used only when there is a
  // player.
  uint32_t cls = (LevelWord(player, SCRIPTACTION_LEVEL_UNIT, SCRIPTACTION_UNITWORD_BYTES_0) >> 8) & 0xFF;
  const ChrClassesRec* record = player ? g_chrClassesDB.GetRecord(int32_t(cls)) : nullptr;
  // The column is moved up by one, which leaves 0 free to mean that no class record was found.
  return Number(L, record ? record->m_col2 + 1 : 0);
}

int Script_GetCurrentPosition(lua_State* L) {
  float xyz[3] = {};
  // Stays empty when no position is available, so the script still receives a string.
  char text[256] = "";
  if (Position(ClntObjMgrGetActivePlayerIfPresent(), xyz))
    SStrPrintf(text, sizeof(text), "%.2f, %.2f, %.2f", xyz[0], xyz[1], xyz[2]);
  return Text(L, text);
}

int Script_InCinematic(lua_State* L) { return FrameScriptApi_PushFlag(L, CinematicIsPending()); }

int Script_StopCinematic(lua_State*) {
  CinematicStop();
  return 0;
}

int Script_OpeningCinematic(lua_State*) {
  Send(CMSG_OPENING_CINEMATIC);
  return 0;
}
