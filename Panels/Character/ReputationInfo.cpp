/*
 * Keeps the player's faction standings in one static state, fed by three server messages and by
 * the faction table. The message handlers store standings and flags and maintain the list of
 * visible factions; entering the world works out the base standings for the player's race and
 * class and sorts that list by name. The total, standing plus base, decides the rank, and a
 * changed rank refreshes quest giver statuses and the quest log. Names resolve through factionId,
 * so they are available only after the base standings were computed.
 */
#include "ReputationInfo.h"

#include <algorithm>

#include "Base/CDataStore.h"
#include "ConsoleOutput.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerRequests.h"
#include "QuestLog.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "Tutorials.h"
#include "UnitCombatLog.h"

namespace {

const uint32_t kTutorialReputation = 15;
const uint32_t kChatStanding = 27;
// A rank below this one is hostile: the player is at war.
const uint32_t kRankUnfriendly = 2;
const uint32_t kEntryBytes = 5;          // flags, standing
const uint32_t kStandingEntryBytes = 8;  // index, standing

// Lower bounds of ranks 0 to 6, with the upper end of rank 6 as the last entry. They must stay
// ascending for the rank search and the bar's division.
const int32_t kBoundaries[8] = {-4200, -600, -300, 0, 300, 900, 2100, 3300};

REPUTATIONSTATE s_state;

// The result indexes the localised name columns, so a locale out of range falls back to column 0.
int32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0; }

// By name, case-insensitive; an index without a faction row after the named ones.
void SortVisible() {
  std::sort(s_state.visible, s_state.visible + s_state.numVisible, [](uint32_t a, uint32_t b) {
    const char* nameA = ReputationFactionName(a);
    const char* nameB = ReputationFactionName(b);
    if (!nameA || !nameB) return nameA && !nameB ? true : !nameA && !nameB && a < b;
    // Equal names are ordered by index, which gives std::sort a strict order and keeps the list
    // the same from one sort to the next.
    int32_t order = SStrCmpI(nameA, nameB, SSTR_UNBOUNDED);
    return order != 0 ? order < 0 : a < b;
  });
}

bool IsVisible(uint32_t index) { return (s_state.flags[index] & FACTIONFLAG_VISIBLE) != 0; }

// Does not look for duplicates: callers test the visible flag first or, as OnInitializeFactions
// does, empty the list beforehand.
void AppendVisible(uint32_t index) {
  if (s_state.numVisible < MAX_REPUTATION_FACTIONS) s_state.visible[s_state.numVisible++] = index;
}

// Stores a standing; a changed one with show writes the chat line (and the
// combat log's). Interface texts are add-ons' to change, so they format checked.
void SetStanding(uint32_t index, int32_t value, bool show) {
  const int32_t old = s_state.standing[index];
  if (old == value) return;
  s_state.standing[index] = value;
  const char* name = ReputationFactionName(index);
  if (!show || !name) return;
  const char* token = value < old ? "FACTION_STANDING_DECREASED" : "FACTION_STANDING_INCREASED";
  const char* format = FrameScript_GetText(token, -1, 0);
  // A text equal to its own token counts as missing, so the token is reported instead of being
  // used as a format.
  if (!format || !*format || !SStrCmp(format, token, SSTR_UNBOUNDED)) {
    CombatLogMissingString(token);
    return;
  }
  // Widened to 64 bits because the difference of two int32 values can exceed int32; the size shown
  // is capped at INT32_MAX.
  const int64_t change = int64_t(value) - int64_t(old);
  const int32_t size = int32_t(std::min<int64_t>(change < 0 ? -change : change, INT32_MAX));
  CombatLogWrite(kChatStanding, format, "SI", name, size);
}

int32_t OnInitializeFactions(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  uint32_t count = 0;
  msg->Get32(count);
  const uint32_t left = msg->m_size > msg->m_read ? msg->m_size - msg->m_read : 0;
  // The list is fixed at 64; another count or a cut list is not this protocol.
  if (msg->m_read > msg->m_size || count != MAX_REPUTATION_FACTIONS || left < count * kEntryBytes) {
    ConsoleWriteFormat("SMSG_INITIALIZE_FACTIONS: %u factions in %u bytes dropped", count, left);
    return 1;
  }
  s_state.numVisible = 0;
  for (uint32_t i = 0; i < MAX_REPUTATION_FACTIONS; ++i) {
    uint8_t flags = 0;
    uint32_t standing = 0;
    msg->Get8(flags);
    msg->Get32(standing);
    s_state.flags[i] = flags;
    // Passing false keeps the initial list from writing a chat line for each faction.
    SetStanding(i, int32_t(standing), false);
    if (flags & FACTIONFLAG_VISIBLE) AppendVisible(i);
  }
  return 1;
}

int32_t OnSetFactionVisible(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  uint32_t index = 0;
  msg->Get32(index);
  if (msg->m_read > msg->m_size || index >= MAX_REPUTATION_FACTIONS) {
    ConsoleWriteFormat("SMSG_SET_FACTION_VISIBLE: reputation index %u dropped", index);
    return 1;
  }
  // Stops an index from entering the list twice and spares the scripts an event without a change.
  if (IsVisible(index)) return 1;
  AppendVisible(index);
  s_state.flags[index] |= FACTIONFLAG_VISIBLE;
  SortVisible();
  FrameScript_SignalEvent(EVENT_UPDATE_FACTION);
  return 1;
}

int32_t OnSetFactionStanding(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  uint32_t count = 0;
  msg->Get32(count);
  const uint32_t left = msg->m_size > msg->m_read ? msg->m_size - msg->m_read : 0;
  // Dividing the bytes left avoids the overflow that multiplying an unchecked count could cause:
  // 20 bytes allow at most 2 entries.
  if (msg->m_read > msg->m_size || count > left / kStandingEntryBytes) {
    ConsoleWriteFormat("SMSG_SET_FACTION_STANDING: %u entries in %u bytes dropped", count, left);
    return 1;
  }
  bool resort = false, rankChanged = false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t index = 0, value = 0;
    msg->Get32(index);
    msg->Get32(value);
    if (index >= MAX_REPUTATION_FACTIONS) {
      ConsoleWriteFormat("SMSG_SET_FACTION_STANDING: reputation index %u dropped", index);
      continue;
    }
    // Must be read before SetStanding overwrites the standing, or a rank change could not be
    // noticed.
    const uint32_t before = ReputationStandingRank(ReputationTotal(index));
    // Only the first entry of a message can write a chat line; the others change silently.
    SetStanding(index, int32_t(value), i == 0);
    const uint32_t after = ReputationStandingRank(ReputationTotal(index));
    uint8_t flags = s_state.flags[index];
    if (!(flags & FACTIONFLAG_VISIBLE)) {
      AppendVisible(index);
      flags |= FACTIONFLAG_VISIBLE;
    }
    // A total below -300 has rank 0 or 1 and sets the flag. Rising above that again does not clear
    // it here.
    if (after < kRankUnfriendly) flags |= FACTIONFLAG_AT_WAR;
    if (flags != s_state.flags[index]) {
      s_state.flags[index] = flags;
      resort = true;
    }
    if (before != after) rankChanged = true;
  }
  // Sorted once after the loop, however many entries changed their flags.
  if (resort) SortVisible();
  if (rankChanged) {
    if (ClntObjMgrGetActivePlayerObjectChecked()) PlayerQueryQuestGiverStatuses();
    QuestLogRebuild(0);
  }
  TriggerTutorial(kTutorialReputation);
  FrameScript_SignalEvent(EVENT_UPDATE_FACTION);
  return 1;
}

// Whether base-standing entry j of a row applies to the race and class bits.
bool EntryApplies(const FactionRec& row, uint32_t j, uint32_t raceBit, uint32_t classBit) {
  const uint32_t races = uint32_t(row.m_col2[j]), classes = uint32_t(row.m_col6[j]);
  // With a race mask, the race must match and an empty class mask means any class. Without one,
  // the class mask must match, and an entry with both masks empty applies to nobody.
  if (races) return (races & raceBit) && (!classes || (classes & classBit));
  return classes && (classes & classBit);
}

void ComputeBaseStandings(uint32_t race, uint32_t cls) {
  for (uint32_t i = 0; i < MAX_REPUTATION_FACTIONS; ++i) s_state.factionId[i] = s_state.baseStanding[i] = 0;
  // Race 2 gives bit 0x2. A value outside 1 to 32 gives 0, which matches no mask and avoids an
  // invalid shift.
  const uint32_t raceBit = race >= 1 && race <= 32 ? 1u << (race - 1) : 0;
  const uint32_t classBit = cls >= 1 && cls <= 32 ? 1u << (cls - 1) : 0;
  // Walked backwards so that, where rows share a reputation index, the factionId kept is that of
  // the row nearest the front. A negative index turns into a large unsigned number and is skipped.
  for (int32_t r = g_factionDB.GetNumRecords() - 1; r >= 0; --r) {
    const FactionRec* row = g_factionDB.GetRecordByIndex(r);
    const uint32_t index = uint32_t(row->m_reputationIndex);
    if (index >= MAX_REPUTATION_FACTIONS) continue;
    s_state.factionId[index] = row->m_ID;
    for (uint32_t j = 0; j < 4; ++j)
      if (EntryApplies(*row, j, raceBit, classBit)) s_state.baseStanding[index] = row->m_col10[j];
  }
}

}  // namespace

REPUTATIONSTATE& ReputationState() { return s_state; }

// The index is not checked, so it must be below MAX_REPUTATION_FACTIONS. Adding in 64 bits lets
// the sum be clamped instead of overflowing.
int32_t ReputationTotal(uint32_t index) {
  const int64_t total = int64_t(s_state.standing[index]) + s_state.baseStanding[index];
  return int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, total)));
}

// A total of 0 passes -600, -300 and 0 but not 300, so its rank is 3. Anything below -600 is rank
// 0, and anything from 2100 up is rank 6.
uint32_t ReputationStandingRank(int32_t total) {
  uint32_t rank = 0;
  while (rank < 6 && total >= kBoundaries[rank + 1]) ++rank;
  return rank;
}

double ReputationBarValue(int32_t total) {
  const uint32_t rank = ReputationStandingRank(total);
  // A total of 450 has rank 4, from 300 to 900, and gives 150 / 600 = 0.25. The clamp below
  // handles totals under -4200 or over 3300.
  const double value = double(total - kBoundaries[rank]) / double(kBoundaries[rank + 1] - kBoundaries[rank]);
  return value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
}

const char* ReputationFactionName(uint32_t index) {
  if (index >= MAX_REPUTATION_FACTIONS) return nullptr;
  const FactionRec* row = g_factionDB.GetRecord(s_state.factionId[index]);
  // An index that no row claimed holds id 0, so the row found must point back to this index before
  // its name is used.
  return row && uint32_t(row->m_reputationIndex) == index ? row->m_col14[Locale()] : nullptr;
}

// Only sends the request; the at-war flag in s_state is not touched here.
void ReputationSendAtWar(uint32_t index, bool atWar) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_SET_FACTION_ATWAR));
  msg.Put32(index);
  msg.Put8(uint8_t(atWar ? 1 : 0));
  msg.Finalize();
  GameUISend(&msg);
}

bool ReputationIsAtWar(uint32_t faction) {
  const FactionRec* row = g_factionDB.GetRecord(int32_t(faction));
  // An unknown faction gets the first index out of range, so a single comparison covers it and
  // rows without a reputation index.
  const uint32_t index = row ? uint32_t(row->m_reputationIndex) : MAX_REPUTATION_FACTIONS;
  return index < MAX_REPUTATION_FACTIONS && (s_state.flags[index] & FACTIONFLAG_AT_WAR);
}

int32_t ReputationGetStanding(uint32_t faction) {
  const FactionRec* row = g_factionDB.GetRecord(int32_t(faction));
  const uint32_t index = row ? uint32_t(row->m_reputationIndex) : MAX_REPUTATION_FACTIONS;
  return index < MAX_REPUTATION_FACTIONS ? ReputationTotal(index) : 0;
}

void ReputationInfoInitialize() {
  // Cleared before the handlers are set, so that no message is stored and then wiped.
  s_state = REPUTATIONSTATE{};
  GameUISetMessageHandler(SMSG_INITIALIZE_FACTIONS, OnInitializeFactions, nullptr);
  GameUISetMessageHandler(SMSG_SET_FACTION_VISIBLE, OnSetFactionVisible, nullptr);
  GameUISetMessageHandler(SMSG_SET_FACTION_STANDING, OnSetFactionStanding, nullptr);
}

void ReputationInfoShutdown() {
  s_state.numVisible = 0;
  GameUIClearMessageHandler(SMSG_INITIALIZE_FACTIONS);
  GameUIClearMessageHandler(SMSG_SET_FACTION_VISIBLE);
  GameUIClearMessageHandler(SMSG_SET_FACTION_STANDING);
}

void ReputationInfoEnterWorld() {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  if (!player) return;
  const uint32_t bytes0 = player->m_obj[UNIT_FIELD_BYTES_0];
  // Race is the lowest byte and class the next: 0x0103 means race 3, class 1. This has to precede
  // SortVisible, which needs factionId to find the names.
  ComputeBaseStandings(bytes0 & 0xFF, (bytes0 >> 8) & 0xFF);
  SortVisible();
}

void ReputationInfoLeaveWorld() {}
