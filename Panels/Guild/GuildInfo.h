// The guild roster: the last roster the server sent (message of the day, the
// ranks' rights, one record per member), kept sorted by up to seven keys the
// scripts choose, and the rank editor's state. The roster survives leaving the
// world. Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

#define GUILD_MAX_RANKS 10u
#define GUILD_RANK_FLAGS 12u
#define GUILD_SORT_KEYS 7u
#define GUILD_NAME_CHARS 48u
#define GUILD_NOTE_CHARS 128u
#define GUILD_MOTD_CHARS 256u

enum GUILDSORTCOLUMN : uint32_t {
  GUILDSORT_RANK,
  GUILDSORT_LEVEL,
  GUILDSORT_NAME,
  GUILDSORT_ZONE,
  GUILDSORT_CLASS,
  GUILDSORT_GROUP,
  GUILDSORT_ONLINE,
};

struct GUILDMEMBER {
  uint64_t guid;
  char name[GUILD_NAME_CHARS];
  uint32_t level;
  uint32_t classId;
  uint32_t zone;
  uint32_t rank;
  uint32_t online;
  uint32_t group;  // online members only: 0 no group, 1 in a group, 2 looking
  char publicNote[GUILD_NOTE_CHARS];
  char officerNote[GUILD_NOTE_CHARS];
  float days;  // offline members only: days since last online, 0..36500
};

void GuildInfoInitialize();
void GuildInfoShutdown();
void GuildInfoRegisterScriptFunctions();
void GuildInfoUnregisterScriptFunctions();

// SMSG_GUILD_ROSTER: the roster replaced, sorted, GUILD_ROSTER_SHOW. A cut message
// is dropped with a log line and the old roster kept; more than ten ranks keep the
// first ten.
int32_t GuildInfoOnRoster(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// Members in the current order: all of them while offline members are shown, else
// the online ones (which then come first). Null outside 0..count-1.
uint32_t GuildInfoVisibleCount();
const GUILDMEMBER* GuildInfoMember(uint32_t index);
uint32_t GuildInfoMemberCount();
uint32_t GuildInfoOnlineCount();
const char* GuildInfoMotd();
uint32_t GuildInfoRankCount();
// A rank's rights; 0 beyond the rank count.
uint32_t GuildInfoRankRights(uint32_t rank);

// Moves a column to the front of the keys, or reverses it when it already leads,
// then re-sorts and fires GUILD_ROSTER_SHOW.
void GuildInfoSortBy(GUILDSORTCOLUMN column);
// Re-sorts and fires GUILD_ROSTER_SHOW when the flag changes.
void GuildInfoSetShowOffline(bool show);
bool GuildInfoShowOffline();
// Selects a member by GUID (0 clears); the selection follows the member.
void GuildInfoSelect(uint64_t guid);
// The selected member's index in the current order + 1, 0 when none.
uint32_t GuildInfoSelection();

// Days since last online as years, months, days and hours (unusable days: 0).
void GuildInfoLastOnline(float days, uint32_t out[4]);

// The member order (for the benchmark): whether a sorts before b under the
// current keys.
bool GuildInfoMemberBefore(const GUILDMEMBER* a, const GUILDMEMBER* b);

// The rank editor back to no rank (Initialize).
void GuildControlReset();
