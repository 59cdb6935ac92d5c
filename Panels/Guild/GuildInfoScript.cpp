// The guild roster window's script functions: the roster, notes, selection, the
// rank rights and the rank editor.
#include <cstring>

#include "Base/CDataStore.h"
#include "ClientDBRecords.h"
#include "CurrentLocale.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "GuildInfo.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerWords.h"
#include "SStr.h"
#include "ScriptEventIds.h"

namespace {

// The rank editor's flags in script order.
const uint32_t kFlagMasks[GUILD_RANK_FLAGS] = {0x1,  0x2,  0x4,    0x8,    0x80,   0x100,
                                               0x10, 0x20, 0x1000, 0x2000, 0x4000, 0x8000};
// GuildControlDelRank refuses at this count or below: a guild with 6 ranks can lose one, a guild
// with 5 cannot.
const uint32_t kMinRanks = 5;
// GuildControlSetRank accepts 1 to 12, which is wider than the ten stored ranks. Ranks 11 and 12
// can be chosen, but EditedRights gives them no rights and GuildControlSaveRank refuses them,
// because the rank count stops at ten.
const uint32_t kEditableRanks = 12;

// The rank being edited, counted from 0, and a working copy of its rights. Each mask entry holds
// either its own bit from kFlagMasks or 0. GuildControlSetRank loads the copy,
// GuildControlSetRankFlag changes it and GuildControlSaveRank sends it.
struct RANKEDITOR {
  int32_t rank;  // -1: none
  uint32_t mask[GUILD_RANK_FLAGS];
};
RANKEDITOR s_editor = {-1, {}};

// A script flag: a number (non-zero) or a string "true" or of a non-zero number.
bool ArgFlag(lua_State* L, int index) {
  if (FrameScriptApi_IsNumber(L, index)) return FrameScriptApi_ToNumber(L, index) != 0;
  const char* text = FrameScriptApi_IsString(L, index) ? FrameScriptApi_ToString(L, index) : nullptr;
  // Text that does not read as a number counts only when it is "true" in any letter case; a value
  // that is neither a number nor a string gives false.
  return text && !SStrCmpI(text, "true");
}

// The script index (from 1) as a member of the current order, null outside it.
const GUILDMEMBER* ArgMember(lua_State* L, int index) {
  double value = FrameScriptApi_ToNumber(L, index);
  // The range is tested on the double, before the cast, because converting a negative or huge
  // value to unsigned is undefined. The negated form also turns NaN away. Fractions round down:
  // with 5 visible members 5.9 gives index 4, while 6 gives null. With no visible members nothing
  // passes.
  if (!(value >= 1 && value < double(GuildInfoVisibleCount()) + 1)) return nullptr;
  return GuildInfoMember(uint32_t(value) - 1);
}

// The result 0 can mean a missing player or a word that really is 0. A caller for whom 0 is a
// valid value, such as the rank, has to check the player first, as HasRight does.
uint32_t PlayerWord(uint32_t word) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  return player && player->m_playerData ? player->m_playerData[word] : 0;
}

// The arguments are ignored because the event alone is enough: the next GetGuildRosterInfo call
// looks the record up again through PlayerGuildRecord.
int32_t OnGuildRecord(uint32_t, const uint64_t*, uintptr_t, int32_t) {
  FrameScript_SignalEvent(EVENT_GUILD_ROSTER_SHOW);
  return 1;
}

// The record of the player's guild; a miss is asked for and fires GUILD_ROSTER_SHOW.
const GuildStats_C* PlayerGuildRecord(bool ask) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  uint32_t guild = player && player->m_playerData ? player->m_playerData[PLAYER_GUILDID] : 0;
  // Guild id 0 means no guild, so the cache is not asked at all.
  if (!guild) return nullptr;
  uint64_t guid = ClntObjMgrGetActivePlayer();
  // One answer awaited at a time, however often the window asks.
  if (ask) g_guildCache.CancelCallback(int32_t(guild), OnGuildRecord, 0);
  // Without ask no callback is passed, so a miss just returns null and no roster event follows
  // from it. When asking, the id, function and last argument match those of the cancel above.
  return g_guildCache.GetRecord(int32_t(guild), &guid, ask ? OnGuildRecord : nullptr, 0);
}

// An empty rank name becomes null, so the scripts see nil rather than an empty string. The rank is
// checked against the record's array size, since it comes from the roster and not from the record.
const char* RankName(const GuildStats_C* record, uint32_t rank) {
  return record && rank < NUM_GUILD_RANKS && record->m_rankNames[rank][0] ? record->m_rankNames[rank] : nullptr;
}

// A locale outside the table falls back to column 0, which keeps the index in Localised within the
// array.
uint32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0; }

const char* Localised(const char* const* column) {
  const char* text = column[Locale()];
  return text && *text ? text : nullptr;
}

void SendNote(NETMESSAGE opcode, const char* name, const char* note) {
  CDataStore msg;
  // The opcode goes first, then the member's name and the note. The server is told the name, not
  // the roster index, which changes with each sort.
  msg.Put32(uint32_t(opcode)).PutString(name).PutString(note);
  msg.Finalize();
  GameUISend(&msg);
}

// A rank's rights for the editor: 0 for none or above the ten stored masks.
uint32_t EditedRights() {
  return s_editor.rank >= 0 && uint32_t(s_editor.rank) < GUILD_MAX_RANKS ? GuildInfoRankRights(uint32_t(s_editor.rank))
                                                                         : 0;
}

int Script_GetNumGuildMembers(lua_State* L) {
  // This count is also the upper bound in ArgMember, so a loop from 1 to it reaches each visible
  // member, and hidden offline members stay out of reach.
  FrameScriptApi_PushNumber(L, GuildInfoVisibleCount());
  return 1;
}

int Script_GetGuildRosterMOTD(lua_State* L) {
  FrameScriptApi_PushString(L, GuildInfoMotd());
  return 1;
}

// Ten values in a fixed order: name, rank name, rank, level, class, zone, group, public note,
// officer note, online. Both paths push exactly ten, so a script unpacks them alike either way.
int Script_GetGuildRosterInfo(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", "Usage: GetGuildRosterInfo(index)");
  const GUILDMEMBER* m = ArgMember(L, 1);
  // The guild record supplies only the rank name, yet the whole row stays empty until it is there.
  // Asking here makes GUILD_ROSTER_SHOW fire on its arrival, when the row can be read in full.
  const GuildStats_C* record = m ? PlayerGuildRecord(true) : nullptr;
  if (!m || !record) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNumber(L, 0);
    for (int i = 0; i < 6; ++i) FrameScriptApi_PushNil(L);
    return 10;
  }
  static const char* const kGroups[] = {"no", "yes", "looking"};
  const ChrClassesRec* classRow = g_chrClassesDB.GetRecord(int32_t(m->classId));
  const AreaTableRec* zoneRow = g_areaTableDB.GetRecord(int32_t(m->zone));
  FrameScriptApi_PushString(L, m->name);
  FrameScriptApi_PushStringOrNil(L, RankName(record, m->rank));
  // The rank is passed from 0 here, whereas the GuildControl functions count from 1: a member of
  // rank 0 has the name that GuildControlGetRankName(1) returns.
  FrameScriptApi_PushNumber(L, m->rank);
  FrameScriptApi_PushNumber(L, m->level);
  FrameScriptApi_PushStringOrNil(L, classRow ? Localised(classRow->m_col5) : nullptr);
  FrameScriptApi_PushStringOrNil(L, zoneRow ? Localised(zoneRow->m_col11) : nullptr);
  // The group value comes from the roster, so one beyond the table gives nil instead of reading
  // past its end.
  FrameScriptApi_PushStringOrNil(L, m->group < 3 ? kGroups[m->group] : nullptr);
  FrameScriptApi_PushString(L, m->publicNote);
  FrameScriptApi_PushString(L, m->officerNote);
  FrameScriptApi_PushFlag(L, m->online != 0);
  return 10;
}

int Script_GetGuildRosterLastOnline(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", "Usage: GetGuildRosterLastOnline(index)");
  const GUILDMEMBER* m = ArgMember(L, 1);
  // The days field holds a value for offline members only, so an online member gets four nils, the
  // same as an index outside the list.
  if (!m || m->online) {
    for (int i = 0; i < 4; ++i) FrameScriptApi_PushNil(L);
    return 4;
  }
  uint32_t parts[4];
  GuildInfoLastOnline(m->days, parts);
  for (uint32_t part : parts) FrameScriptApi_PushNumber(L, part);
  return 4;
}

// Shared by both note functions; the flag picks the usage text, the stored note to compare with
// and the opcode.
int SetNote(lua_State* L, bool officer) {
  if (!FrameScriptApi_IsNumber(L, 1) || !FrameScriptApi_IsString(L, 2))
    FrameScriptApi_Error(
        L, "%s",
        officer ? "Usage: GuildRosterSetOfficerNote(index, note)" : "Usage: GuildRosterSetPublicNote(index, note)");
  const GUILDMEMBER* m = ArgMember(L, 1);
  const char* note = FrameScriptApi_ToString(L, 2);
  if (!m || !note) return 0;
  const char* stored = officer ? m->officerNote : m->publicNote;
  // An unchanged note sends nothing. The comparison is exact, so a change of letter case alone is
  // still sent. The stored note is not altered here.
  if (!SStrCmp(stored, note)) return 0;
  SendNote(officer ? CMSG_GUILD_SET_OFFICER_NOTE : CMSG_GUILD_SET_PUBLIC_NOTE, m->name, note);
  return 0;
}

int Script_GuildRosterSetPublicNote(lua_State* L) { return SetNote(L, false); }
int Script_GuildRosterSetOfficerNote(lua_State* L) { return SetNote(L, true); }

int Script_SetGuildRosterSelection(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", "Usage: SetGuildRosterSelection(index)");
  const GUILDMEMBER* m = ArgMember(L, 1);
  // An index outside the list clears the selection. The GUID is stored rather than the index, so a
  // later sort does not move the selection to another member.
  GuildInfoSelect(m ? m->guid : 0);
  return 0;
}

int Script_GetGuildRosterSelection(lua_State* L) {
  FrameScriptApi_PushNumber(L, GuildInfoSelection());
  return 1;
}

// The player's rank has the right.
bool HasRight(uint32_t mask) {
  // The player and guild are checked first because PlayerWord returns 0 for a missing player, and
  // 0 is also a real rank. Without this a player outside a guild would be judged by the rights of
  // rank 0.
  if (!ClntObjMgrGetActivePlayerObjectChecked() || !PlayerWord(PLAYER_GUILDID)) return false;
  uint32_t rank = PlayerWord(PLAYER_GUILDRANK);
  return rank < GUILD_MAX_RANKS && (GuildInfoRankRights(rank) & mask);
}

// The mask is a template argument so that each right gets its own plain function with the
// signature the table needs.
template <uint32_t mask>
int Script_CanRight(lua_State* L) {
  FrameScriptApi_PushFlag(L, HasRight(mask));
  return 1;
}

int Script_SortGuildRoster(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "%s", "Usgae: SortGuildRoster(\"type\")");
  static const struct {
    const char* name;
    GUILDSORTCOLUMN column;
  } kTypes[] = {{"level", GUILDSORT_LEVEL}, {"class", GUILDSORT_CLASS}, {"group", GUILDSORT_GROUP},
                {"rank", GUILDSORT_RANK},   {"zone", GUILDSORT_ZONE},   {"online", GUILDSORT_ONLINE}};
  const char* type = FrameScriptApi_ToString(L, 1);
  // Name has no row in the table: "name" and any unknown word both end up here. Sending the same
  // word twice reverses the order, as the column then already leads.
  GUILDSORTCOLUMN column = GUILDSORT_NAME;
  for (const auto& row : kTypes)
    if (type && !SStrCmpI(type, row.name)) column = row.column;
  GuildInfoSortBy(column);
  return 0;
}

int Script_SetGuildRosterShowOffline(lua_State* L) {
  GuildInfoSetShowOffline(ArgFlag(L, 1));
  return 0;
}

int Script_GetGuildRosterShowOffline(lua_State* L) {
  FrameScriptApi_PushFlag(L, GuildInfoShowOffline());
  return 1;
}

int Script_GuildControlGetNumRanks(lua_State* L) {
  FrameScriptApi_PushNumber(L, GuildInfoRankCount());
  return 1;
}

int Script_GuildControlGetRankName(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", "Usage: GuildControlGetRankName(index)");
  double index = FrameScriptApi_ToNumber(L, 1);
  const char* name = nullptr;
  // The record is looked up without asking, so the name is nil until something else, such as
  // GetGuildRosterInfo, has brought it into the cache.
  if (index >= 1 && index < double(GuildInfoRankCount()) + 1)
    name = RankName(PlayerGuildRecord(false), uint32_t(index) - 1);
  FrameScriptApi_PushStringOrNil(L, name);
  return 1;
}

int Script_GuildControlSetRank(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", "Usage: GuildControlSetRank(rank)");
  double rank = FrameScriptApi_ToNumber(L, 1);
  // A number out of range, NaN included, leaves the editor without a rank. The old masks remain,
  // but GuildControlSaveRank refuses while the rank is -1, and the next valid choice overwrites
  // them.
  if (!(rank >= 1 && rank < kEditableRanks + 1)) {
    s_editor.rank = -1;
    return 0;
  }
  s_editor.rank = int32_t(rank) - 1;
  uint32_t rights = EditedRights();
  for (uint32_t i = 0; i < GUILD_RANK_FLAGS; ++i) s_editor.mask[i] = rights & kFlagMasks[i];
  return 0;
}

int Script_GuildControlGetRankFlags(lua_State* L) {
  // The flags come from the last roster, not from the working copy, so changes not yet saved do
  // not show here. The twelve values follow the order of kFlagMasks.
  bool inGuild = PlayerWord(PLAYER_GUILDID) != 0;
  uint32_t rights = EditedRights();
  for (uint32_t mask : kFlagMasks) FrameScriptApi_PushFlag(L, inGuild && (rights & mask));
  return int(GUILD_RANK_FLAGS);
}

int Script_GuildControlSetRankFlag(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", "Usage: GuildControlSetRankFlag(index, enabled)");
  double index = FrameScriptApi_ToNumber(L, 1);
  if (!(index >= 1 && index < GUILD_RANK_FLAGS + 1)) return 0;
  uint32_t i = uint32_t(index) - 1;
  // The bit itself is stored rather than 1, the same form GuildControlSetRank loads. The index
  // counts from 1: index 5 sets entry 4, which is 0x80.
  s_editor.mask[i] = ArgFlag(L, 2) ? kFlagMasks[i] : 0;
  return 0;
}

int Script_GuildControlSaveRank(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "%s", "Usage: GuildControlSaveRank(name)");
  const char* name = FrameScriptApi_ToString(L, 1);
  // The rank count is checked again at this point because a new roster may have arrived with fewer
  // ranks since the rank was chosen.
  if (!name || !*name || s_editor.rank < 0 || uint32_t(s_editor.rank) >= GuildInfoRankCount()) return 0;
  // Starting from the stored rights keeps bits that the editor does not cover. With rights 0x43,
  // flag 1 cleared and flag 3 set, the result is 0x46: 0x1 goes, 0x4 comes, and 0x40, which is not
  // in kFlagMasks, stays.
  uint32_t rights = EditedRights();
  for (uint32_t i = 0; i < GUILD_RANK_FLAGS; ++i)
    rights = s_editor.mask[i] ? rights | kFlagMasks[i] : rights & ~kFlagMasks[i];
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_GUILD_RANK)).Put32(uint32_t(s_editor.rank)).Put32(rights).PutString(name);
  msg.Finalize();
  GameUISend(&msg);
  return 0;
}

int Script_GuildControlAddRank(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "%s", "Usage: GuildControlAddRank(name)");
  const char* name = FrameScriptApi_ToString(L, 1);
  if (!name || !*name || GuildInfoRankCount() >= GUILD_MAX_RANKS) return 0;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_GUILD_ADD_RANK)).PutString(name);
  msg.Finalize();
  GameUISend(&msg);
  return 0;
}

int Script_GuildControlDelRank(lua_State*) {
  if (GuildInfoRankCount() <= kMinRanks) return 0;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_GUILD_DEL_RANK));
  msg.Finalize();
  GameUISend(&msg);
  return 0;
}

// Closing changes no state; the roster, selection and sort keys remain for the next opening.
int Script_CloseGuildRoster(lua_State*) { return 0; }

// Registering and unregistering both walk this table, so a function added here is also removed
// again. The masks in the CanRight rows are the same bits the rank editor uses.
const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"GetNumGuildMembers", Script_GetNumGuildMembers},
    {"GetGuildRosterMOTD", Script_GetGuildRosterMOTD},
    {"GetGuildRosterInfo", Script_GetGuildRosterInfo},
    {"GetGuildRosterLastOnline", Script_GetGuildRosterLastOnline},
    {"GuildRosterSetPublicNote", Script_GuildRosterSetPublicNote},
    {"GuildRosterSetOfficerNote", Script_GuildRosterSetOfficerNote},
    {"SetGuildRosterSelection", Script_SetGuildRosterSelection},
    {"GetGuildRosterSelection", Script_GetGuildRosterSelection},
    {"CanGuildPromote", Script_CanRight<0x80>},
    {"CanGuildDemote", Script_CanRight<0x100>},
    {"CanGuildInvite", Script_CanRight<0x10>},
    {"CanGuildRemove", Script_CanRight<0x20>},
    {"CanEditMOTD", Script_CanRight<0x1000>},
    {"CanEditPublicNote", Script_CanRight<0x2000>},
    {"CanEditOfficerNote", Script_CanRight<0x8000>},
    {"CanViewOfficerNote", Script_CanRight<0x4000>},
    {"SortGuildRoster", Script_SortGuildRoster},
    {"SetGuildRosterShowOffline", Script_SetGuildRosterShowOffline},
    {"GetGuildRosterShowOffline", Script_GetGuildRosterShowOffline},
    {"GuildControlGetNumRanks", Script_GuildControlGetNumRanks},
    {"GuildControlGetRankName", Script_GuildControlGetRankName},
    {"GuildControlSetRank", Script_GuildControlSetRank},
    {"GuildControlGetRankFlags", Script_GuildControlGetRankFlags},
    {"GuildControlSetRankFlag", Script_GuildControlSetRankFlag},
    {"GuildControlSaveRank", Script_GuildControlSaveRank},
    {"GuildControlAddRank", Script_GuildControlAddRank},
    {"GuildControlDelRank", Script_GuildControlDelRank},
    {"CloseGuildRoster", Script_CloseGuildRoster},
};
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 28, "the guild roster has 28 script functions");

}  // namespace

void GuildControlReset() { s_editor = {-1, {}}; }

void GuildInfoRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void GuildInfoUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
