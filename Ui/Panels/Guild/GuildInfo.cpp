/*
 * Holds the guild roster sent by the server and serves it to the UI in sorted order. The message
 * handler checks a roster completely before it replaces the stored one, then sorts it and signals
 * the scripts. Changing the sort column or the offline filter sorts again and sends the same
 * signal. All of this shares the one record returned by G(), which the comparison function also
 * reads.
 */
#include "GuildInfo.h"

#include <algorithm>
#include <cstring>

#include "BTPLArray.h"
#include "Base/CDataStore.h"
#include "ClientDBRecords.h"
#include "ConsoleOutput.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "SStr.h"
#include "ScriptEventIds.h"

namespace {

// The least bytes of one member record: GUID, online, name's zero, rank, level,
// class, zone, group byte, both notes' zeros.
const uint32_t kMinMemberBytes = 8 + 1 + 1 + 4 + 1 + 1 + 4 + 1 + 1 + 1;
// Beyond a hundred years the server's days mean nothing.
const float kMaxDays = 36500.0f;

struct GUILDSORTKEY {
  GUILDSORTCOLUMN column;
  bool reversed;
};

// The pointers in order lead into records, so they are stale after records grows until Sort
// rebuilds them. The roster's size is count, not records.Count(), which does not shrink with a
// smaller roster.
struct GUILDINFO {
  TSGrowableArray<GUILDMEMBER> records;  // grows to the largest roster seen
  TSGrowableArray<GUILDMEMBER*> order;   // the sorted roster
  uint32_t count;
  uint32_t online;
  char motd[GUILD_MOTD_CHARS];
  uint32_t rankCount;
  uint32_t rights[GUILD_MAX_RANKS];
  bool showOffline;
  uint64_t selected;
  GUILDSORTKEY keys[GUILD_SORT_KEYS];
};
// Gives each key a different column; GuildInfoSortBy only rearranges the keys, so no column is
// ever lost or doubled.
void ResetSortKeys(GUILDINFO* g) {
  for (uint32_t i = 0; i < GUILD_SORT_KEYS; ++i) g->keys[i] = {GUILDSORTCOLUMN(i), false};
}

// The keys are filled on first use, so a sort has distinct columns even before GuildInfoInitialize
// runs.
GUILDINFO& G() {
  static GUILDINFO s_state;
  static const bool s_keyed = (ResetSortKeys(&s_state), true);
  (void)s_keyed;
  return s_state;
}

// A locale outside the table falls back to column 0.
uint32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0; }

// An empty text counts as missing, so it sorts with the names that have no record.
const char* Localised(const char* const* column) {
  const char* text = column[Locale()];
  return text && *text ? text : nullptr;
}

const char* ZoneName(uint32_t zone) {
  const AreaTableRec* row = g_areaTableDB.GetRecord(int32_t(zone));
  return row ? Localised(row->m_col11) : nullptr;
}

const char* ClassName(uint32_t classId) {
  const ChrClassesRec* row = g_chrClassesDB.GetRecord(int32_t(classId));
  return row ? Localised(row->m_col5) : nullptr;
}

// Names compared without case; a missing name sorts after every present one so
// that the order stays strict and weak.
int CompareNames(const char* a, const char* b) {
  // Two missing names tie; with only a present the result is -1, with only b present it is 1.
  if (!a || !b) return (a ? -1 : 0) + (b ? 1 : 0);
  return SStrCmpIOrdered(a, b);
}

// Callers subtract in 64 bits: rank 0 minus rank 1 gives -1 there, where uint32_t would wrap to a
// huge positive number.
int Sign(int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Negative when a comes first on the key.
int CompareKey(const GUILDMEMBER& a, const GUILDMEMBER& b, GUILDSORTCOLUMN column) {
  switch (column) {
    // Operands are swapped here and for the group, so the larger number comes first; levels run
    // from the smallest up.
    case GUILDSORT_RANK: return Sign(int64_t(b.rank) - int64_t(a.rank));
    case GUILDSORT_LEVEL: return Sign(int64_t(a.level) - int64_t(b.level));
    case GUILDSORT_NAME: return CompareNames(a.name, b.name);
    case GUILDSORT_ZONE: return CompareNames(ZoneName(a.zone), ZoneName(b.zone));
    case GUILDSORT_CLASS: return CompareNames(ClassName(a.classId), ClassName(b.classId));
    case GUILDSORT_GROUP: return Sign(int64_t(b.group) - int64_t(a.group));
    case GUILDSORT_ONLINE:
      // Online members come first and tie with each other; offline ones follow, the most recently
      // seen first.
      if (a.online != b.online) return a.online ? -1 : 1;
      if (a.online) return 0;
      return a.days < b.days ? -1 : (a.days > b.days ? 1 : 0);
  }
  return 0;
}

void Sort() {
  GUILDINFO& g = G();
  g.order.SetCount(g.count);
  // Starting again from the message order keeps ties independent of the previous sort.
  for (uint32_t i = 0; i < g.count; ++i) g.order[i] = &g.records[i];
  // A strict weak order (missing names last, unusable days read as 0); ties keep
  // the message order.
  std::stable_sort(g.order.Ptr(), g.order.Ptr() + g.count, GuildInfoMemberBefore);
}

// One pass over the roster's members: with store, into the records. False when
// the message ends inside a member.
bool ReadMembers(CDataStore* msg, uint32_t count, bool store) {
  GUILDINFO& g = G();
  GUILDMEMBER scratch;
  for (uint32_t i = 0; i < count; ++i) {
    GUILDMEMBER& m = store ? g.records[i] : scratch;
    // Only one of group and days is read below; clearing leaves the other at 0.
    std::memset(&m, 0, sizeof(m));
    uint8_t online = 0, level = 0, classId = 0;
    msg->Get64(m.guid).Get8(online).GetString(m.name, sizeof(m.name)).Get32(m.rank).Get8(level).Get8(classId);
    msg->Get32(m.zone);
    m.online = online ? 1 : 0;
    m.level = level;
    m.classId = classId;
    if (m.online) {
      uint8_t group = 0;
      msg->Get8(group);
      m.group = group;
    } else {
      msg->GetFloat(m.days);
      // Negative, NaN or beyond a hundred years: no usable time.
      if (!(m.days >= 0.0f && m.days <= kMaxDays)) m.days = 0.0f;
    }
    msg->GetString(m.publicNote, sizeof(m.publicNote)).GetString(m.officerNote, sizeof(m.officerNote));
    if (msg->IsOverread()) return false;
  }
  return true;
}

}  // namespace

void GuildInfoInitialize() {
  GUILDINFO& g = G();
  g.count = g.online = g.rankCount = 0;
  g.motd[0] = 0;
  std::memset(g.rights, 0, sizeof(g.rights));
  g.showOffline = false;
  g.selected = 0;
  ResetSortKeys(&g);
  GuildControlReset();
  GameUISetMessageHandler(SMSG_GUILD_ROSTER, GuildInfoOnRoster, nullptr);
}

void GuildInfoShutdown() {
  GameUIClearMessageHandler(SMSG_GUILD_ROSTER);
  GUILDINFO& g = G();
  g.records.Clear();
  g.order.Clear();
  // With both counts at 0 the member lookup returns null and never indexes the emptied order.
  g.count = g.online = 0;
}

// Reads the members twice: first into a scratch record to prove the message whole, then into the
// stored records. A message that fails leaves the old roster untouched and is marked as fully
// read.
int32_t GuildInfoOnRoster(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  GUILDINFO& g = G();
  uint32_t count = 0, rankCount = 0;
  char motd[GUILD_MOTD_CHARS] = "";
  // The counts are tested by division, which cannot overflow, and the ranks first, so the
  // subtraction cannot wrap. With 100 bytes left and 2 ranks, 92 remain for members; at 23 bytes
  // each that allows 4, so a count of 5 is dropped.
  msg->Get32(count).GetString(motd, sizeof(motd)).Get32(rankCount);
  // Every record takes bytes: a count beyond the message is cut, never allocated.
  if (msg->IsOverread() || rankCount > msg->BytesLeft() / 4 ||
      count > (msg->BytesLeft() - rankCount * 4) / kMinMemberBytes) {
    ConsoleWriteFormat("SMSG_GUILD_ROSTER: %u members or %u ranks beyond the message, dropped", count, rankCount);
    msg->m_read = msg->m_size;
    return 1;
  }
  uint32_t rights[GUILD_MAX_RANKS] = {};
  // Masks past the limit are still read, because the members start only after the last one.
  for (uint32_t i = 0; i < rankCount; ++i) {
    uint32_t mask = 0;
    msg->Get32(mask);
    if (i < GUILD_MAX_RANKS) rights[i] = mask;
  }
  uint32_t membersAt = msg->m_read;
  if (!ReadMembers(msg, count, false)) {
    ConsoleWriteFormat("SMSG_GUILD_ROSTER: cut inside its %u members, dropped", count);
    msg->m_read = msg->m_size;
    return 1;
  }
  if (rankCount > GUILD_MAX_RANKS) {
    ConsoleWriteFormat("SMSG_GUILD_ROSTER: %u ranks, the first %u kept", rankCount, GUILD_MAX_RANKS);
    rankCount = GUILD_MAX_RANKS;
  }
  msg->m_read = membersAt;
  if (g.records.Count() < count) g.records.SetCount(count);
  ReadMembers(msg, count, true);
  g.count = count;
  g.online = 0;
  // The sum is a head count because ReadMembers stores online as exactly 0 or 1.
  for (uint32_t i = 0; i < count; ++i) g.online += g.records[i].online;
  SStrCopy(g.motd, motd, sizeof(g.motd));
  g.rankCount = rankCount;
  std::memcpy(g.rights, rights, sizeof(rights));
  Sort();
  FrameScript_SignalEvent(EVENT_GUILD_ROSTER_SHOW);
  return 1;
}

// While offline members are left out, online ones precede them whatever the keys say. They then
// fill the first g.online places, which is what lets GuildInfoVisibleCount simply cut the list
// there.
bool GuildInfoMemberBefore(const GUILDMEMBER* a, const GUILDMEMBER* b) {
  const GUILDINFO& g = G();
  if (!g.showOffline && a->online != b->online) return a->online != 0;
  for (const GUILDSORTKEY& key : g.keys) {
    int c = CompareKey(*a, *b, key.column);
    if (c) return key.reversed ? c > 0 : c < 0;
  }
  return false;
}

uint32_t GuildInfoVisibleCount() { return G().showOffline ? G().count : G().online; }

const GUILDMEMBER* GuildInfoMember(uint32_t index) {
  return index < GuildInfoVisibleCount() ? G().order[index] : nullptr;
}

uint32_t GuildInfoMemberCount() { return G().count; }
uint32_t GuildInfoOnlineCount() { return G().online; }
const char* GuildInfoMotd() { return G().motd; }
uint32_t GuildInfoRankCount() { return G().rankCount; }

uint32_t GuildInfoRankRights(uint32_t rank) { return rank < G().rankCount ? G().rights[rank] : 0; }

// Choosing the leading column flips its direction. Another column moves to the front with its
// direction kept, and those before it shift down: A, B, C becomes C, A, B when C is chosen.
void GuildInfoSortBy(GUILDSORTCOLUMN column) {
  GUILDINFO& g = G();
  uint32_t at = 0;
  while (at < GUILD_SORT_KEYS && g.keys[at].column != column) ++at;
  if (at == GUILD_SORT_KEYS) return;
  if (at == 0) {
    g.keys[0].reversed = !g.keys[0].reversed;
  } else {
    GUILDSORTKEY moved = g.keys[at];
    for (uint32_t i = at; i > 0; --i) g.keys[i] = g.keys[i - 1];
    g.keys[0] = moved;
  }
  Sort();
  FrameScript_SignalEvent(EVENT_GUILD_ROSTER_SHOW);
}

void GuildInfoSetShowOffline(bool show) {
  if (G().showOffline == show) return;
  G().showOffline = show;
  // The filter changes the comparison itself, so the order must be rebuilt and not just cut
  // elsewhere.
  Sort();
  FrameScript_SignalEvent(EVENT_GUILD_ROSTER_SHOW);
}

bool GuildInfoShowOffline() { return G().showOffline; }

// Keeping the GUID and not a position lets the selection survive sorting and new rosters.
void GuildInfoSelect(uint64_t guid) { G().selected = guid; }

// The position counts from 1, unlike the index of GuildInfoMember; 0 means no selection or a
// member no longer in the roster.
uint32_t GuildInfoSelection() {
  const GUILDINFO& g = G();
  if (!g.selected) return 0;
  for (uint32_t i = 0; i < g.count; ++i)
    if (g.order[i]->guid == g.selected) return i + 1;
  return 0;
}

// Splits days into years of 365 days, months of 30, days and hours, each cut down to a whole
// number. For 400.5 days: 1 year leaves 35.5, 1 month leaves 5.5, giving 5 days and 12 hours.
void GuildInfoLastOnline(float d, uint32_t out[4]) {
  if (!(d >= 0.0f && d <= kMaxDays)) d = 0.0f;
  int32_t years = int32_t(d * 0.002739726f);
  float r = d - float(years) * 365.0f;
  int32_t months = int32_t(r * 0.033333335f);
  int32_t days = int32_t(r - float(months) * 30.0f);
  int32_t hours = int32_t((r - float(months) * 30.0f - float(days)) * 24.0f);
  const int32_t parts[4] = {years, months, days, hours};
  for (uint32_t i = 0; i < 4; ++i) out[i] = parts[i] > 0 ? uint32_t(parts[i]) : 0;
}
