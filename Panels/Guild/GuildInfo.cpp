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

// A member's place on each column: members equal on a column share a place, and a
// smaller place sorts first. Names, zones and classes are ranked once per roster (and
// locale), so a re-sort compares integers, not strings read through the tables.
struct GUILDPLACES {
  uint32_t of[GUILD_SORT_KEYS];
};

// The keys of one sort per member, in the sort's order: online first when offline
// members are hidden, the chain's columns (complemented when reversed), and the
// member's roster index last, so that ties keep the message order.
struct GUILDSORTROW {
  uint32_t keys[GUILD_SORT_KEYS + 2];
};

struct GUILDINFO {
  TSGrowableArray<GUILDMEMBER> records;  // grows to the largest roster seen
  TSGrowableArray<GUILDMEMBER*> order;   // the sorted roster
  TSGrowableArray<GUILDPLACES> places;   // per record, valid while placed
  TSGrowableArray<GUILDSORTROW> rows;    // per record, the last sort's keys
  TSGrowableArray<uint32_t> ranked;      // scratch of the sorts
  bool placed;
  uint32_t placedLocale;
  uint32_t count;
  uint32_t online;
  char motd[GUILD_MOTD_CHARS];
  uint32_t rankCount;
  uint32_t rights[GUILD_MAX_RANKS];
  bool showOffline;
  uint64_t selected;
  GUILDSORTKEY keys[GUILD_SORT_KEYS];
};
void ResetSortKeys(GUILDINFO* g) {
  for (uint32_t i = 0; i < GUILD_SORT_KEYS; ++i) g->keys[i] = {GUILDSORTCOLUMN(i), false};
}

GUILDINFO& G() {
  static GUILDINFO s_state;
  static const bool s_keyed = (ResetSortKeys(&s_state), true);
  (void)s_keyed;
  return s_state;
}

uint32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0; }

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
  if (!a || !b) return (a ? -1 : 0) + (b ? 1 : 0);
  return SStrCmpIOrdered(a, b);
}

int Sign(int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Negative when a comes first on the key.
int CompareKey(const GUILDMEMBER& a, const GUILDMEMBER& b, GUILDSORTCOLUMN column) {
  switch (column) {
    case GUILDSORT_RANK: return Sign(int64_t(b.rank) - int64_t(a.rank));
    case GUILDSORT_LEVEL: return Sign(int64_t(a.level) - int64_t(b.level));
    case GUILDSORT_NAME: return CompareNames(a.name, b.name);
    case GUILDSORT_ZONE: return CompareNames(ZoneName(a.zone), ZoneName(b.zone));
    case GUILDSORT_CLASS: return CompareNames(ClassName(a.classId), ClassName(b.classId));
    case GUILDSORT_GROUP: return Sign(int64_t(b.group) - int64_t(a.group));
    case GUILDSORT_ONLINE:
      if (a.online != b.online) return a.online ? -1 : 1;
      if (a.online) return 0;
      return a.days < b.days ? -1 : (a.days > b.days ? 1 : 0);
  }
  return 0;
}

// Dense places of count strings under CompareNames.
void PlaceNames(const char* const* names, uint32_t count, uint32_t column) {
  GUILDINFO& g = G();
  g.ranked.SetCount(count);
  uint32_t* order = g.ranked.Ptr();
  for (uint32_t i = 0; i < count; ++i) order[i] = i;
  std::sort(order, order + count, [names](uint32_t a, uint32_t b) { return CompareNames(names[a], names[b]) < 0; });
  uint32_t place = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (i && CompareNames(names[order[i - 1]], names[order[i]]) < 0) ++place;
    g.places[order[i]].of[column] = place;
  }
}

// Every member's place on every column, as CompareKey orders them.
void Place() {
  GUILDINFO& g = G();
  g.places.SetCount(g.count);
  TSGrowableArray<const char*> names;
  names.SetCount(g.count);
  for (uint32_t i = 0; i < g.count; ++i) {
    const GUILDMEMBER& m = g.records[i];
    uint32_t* of = g.places[i].of;
    of[GUILDSORT_RANK] = ~m.rank;
    of[GUILDSORT_LEVEL] = m.level;
    of[GUILDSORT_GROUP] = ~m.group;
    // Days are 0..36500 (a read -0 added to +0 becomes +0), so their bits order as
    // the numbers do; online members share place 0.
    float days = m.days + 0.0f;
    uint32_t bits = 0;
    std::memcpy(&bits, &days, sizeof(bits));
    of[GUILDSORT_ONLINE] = m.online ? 0u : 1u + bits;
  }
  for (uint32_t i = 0; i < g.count; ++i) names[i] = g.records[i].name;
  PlaceNames(names.Ptr(), g.count, GUILDSORT_NAME);
  for (uint32_t i = 0; i < g.count; ++i) names[i] = ZoneName(g.records[i].zone);
  PlaceNames(names.Ptr(), g.count, GUILDSORT_ZONE);
  for (uint32_t i = 0; i < g.count; ++i) names[i] = ClassName(g.records[i].classId);
  PlaceNames(names.Ptr(), g.count, GUILDSORT_CLASS);
  g.placed = true;
  g.placedLocale = Locale();
}

void Sort() {
  GUILDINFO& g = G();
  if (!g.placed || g.placedLocale != Locale()) Place();
  uint32_t width = 0;
  g.rows.SetCount(g.count);
  for (uint32_t i = 0; i < g.count; ++i) {
    const uint32_t* of = g.places[i].of;
    uint32_t* keys = g.rows[i].keys;
    width = 0;
    if (!g.showOffline) keys[width++] = g.records[i].online ? 0u : 1u;
    for (const GUILDSORTKEY& key : g.keys) keys[width++] = key.reversed ? ~of[key.column] : of[key.column];
    keys[width++] = i;
  }
  // The same order as GuildInfoMemberBefore with the ties in message order.
  g.ranked.SetCount(g.count);
  uint32_t* order = g.ranked.Ptr();
  for (uint32_t i = 0; i < g.count; ++i) order[i] = i;
  const GUILDSORTROW* rows = g.rows.Ptr();
  std::sort(order, order + g.count, [rows, width](uint32_t a, uint32_t b) {
    const uint32_t* x = rows[a].keys;
    const uint32_t* y = rows[b].keys;
    uint32_t k = 0;
    while (k + 1 < width && x[k] == y[k]) ++k;
    return x[k] < y[k];
  });
  g.order.SetCount(g.count);
  for (uint32_t i = 0; i < g.count; ++i) g.order[i] = &g.records[order[i]];
}

// One pass over the roster's members: with store, into the records. False when
// the message ends inside a member.
bool ReadMembers(CDataStore* msg, uint32_t count, bool store) {
  GUILDINFO& g = G();
  GUILDMEMBER scratch;
  for (uint32_t i = 0; i < count; ++i) {
    GUILDMEMBER& m = store ? g.records[i] : scratch;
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
  g.placed = false;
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
  g.places.Clear();
  g.rows.Clear();
  g.ranked.Clear();
  g.count = g.online = 0;
  g.placed = false;
}

int32_t GuildInfoOnRoster(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  GUILDINFO& g = G();
  uint32_t count = 0, rankCount = 0;
  char motd[GUILD_MOTD_CHARS] = "";
  msg->Get32(count).GetString(motd, sizeof(motd)).Get32(rankCount);
  // Every record takes bytes: a count beyond the message is cut, never allocated.
  if (msg->IsOverread() || rankCount > msg->BytesLeft() / 4 ||
      count > (msg->BytesLeft() - rankCount * 4) / kMinMemberBytes) {
    ConsoleWriteFormat("SMSG_GUILD_ROSTER: %u members or %u ranks beyond the message, dropped", count, rankCount);
    msg->m_read = msg->m_size;
    return 1;
  }
  uint32_t rights[GUILD_MAX_RANKS] = {};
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
  for (uint32_t i = 0; i < count; ++i) g.online += g.records[i].online;
  g.placed = false;
  SStrCopy(g.motd, motd, sizeof(g.motd));
  g.rankCount = rankCount;
  std::memcpy(g.rights, rights, sizeof(rights));
  Sort();
  FrameScript_SignalEvent(EVENT_GUILD_ROSTER_SHOW);
  return 1;
}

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
  Sort();
  FrameScript_SignalEvent(EVENT_GUILD_ROSTER_SHOW);
}

bool GuildInfoShowOffline() { return G().showOffline; }

void GuildInfoSelect(uint64_t guid) { G().selected = guid; }

uint32_t GuildInfoSelection() {
  const GUILDINFO& g = G();
  if (!g.selected) return 0;
  for (uint32_t i = 0; i < g.count; ++i)
    if (g.order[i]->guid == g.selected) return i + 1;
  return 0;
}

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
