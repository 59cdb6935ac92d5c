/*
 * Turns the active player's quest-log fields into the sorted, collapsible list of headers and
 * quests held in s_log. Entering the world puts a watch on those fields, and a change runs
 * QuestLogRebuild, which reads the slots, fetches the quest records and sorts the rows. Records
 * not yet cached are counted in pending, and the arrival of the last one starts the rebuild again.
 * Deadlines are in server time, so an answered time query supplies the offset to the local clock;
 * its handler has to be installed by QuestLogInitialize before QuestLogEnterWorld sends the query.
 * The selected quest is kept by id, apart from the rows.
 */
#include "QuestLog.h"

#include <algorithm>

#include "Base/CDataStore.h"
#include "ConsoleOutput.h"
#include "CurrentLocale.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBQuestRecord.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "MinimapPOI.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "Os/OsTime.h"
#include "PlayerRequests.h"
#include "QuestLogInternal.h"
#include "SStr.h"
#include "ScriptEventIds.h"

namespace {

const uint32_t kLevelPlayer = 4;
// The watch takes its range in bytes, while PLAYER_QUEST_LOG_1_1 is an index of 4-byte fields.
// With 3 words to a slot, 20 slots make 240 bytes.
const uint32_t kLogOffset = PLAYER_QUEST_LOG_1_1 * 4;
const uint32_t kLogBytes = QUESTLOG_SLOTS * 3 * 4;
// In seconds, so an answered time query is due for renewal after an hour.
const int64_t kQueryInterval = 3600;

QUESTLOGSTATE s_log = {};
int64_t (*s_clock)() = nullptr;

// Falls back to 0 so that the localized name columns are never indexed out of range.
int32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0; }

void SendQueryTime() {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_QUERY_TIME));
  msg.Finalize();
  GameUISend(&msg);
}

int32_t OnQueryTimeResponse(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  uint32_t server = 0;
  msg->Get32(server);
  // The check follows the read because reading past the end shows as m_read lying beyond m_size. A
  // cut message leaves offset and due as they were.
  if (msg->m_read > msg->m_size) {
    ConsoleWriteFormat("SMSG_QUERY_TIME_RESPONSE: cut message dropped");
    return 1;
  }
  int64_t now = QuestLogNow();
  // The offset is local minus server time: 1000 here and 940 there gives 60, and local time minus
  // 60 is server time again. An offset of 0 means unknown, so clocks that agree exactly store 1
  // and are taken as one second apart.
  s_log.offset = now - int64_t(server);
  if (s_log.offset == 0) s_log.offset = 1;
  s_log.due = now + kQueryInterval;
  QuestLogFireUpdate();
  return 1;
}

// A record the rebuild waited for. A failed query counts as arrived too: otherwise
// the log would wait for it forever and never rebuild again.
int32_t OnRebuildRecord(uint32_t key, const uint64_t*, uintptr_t, int32_t found) {
  // The failed id is remembered so that the next rebuild skips the quest instead of asking for it
  // again.
  if (!found) {
    ConsoleWrite("Invalid quest log entry", 0);
    if (s_log.missingCount < QUESTLOG_SLOTS) s_log.missing[s_log.missingCount++] = key;
  }
  // The test for a pending count of 0 keeps an answer that comes after QuestLogEnterWorld reset it
  // from wrapping the unsigned number.
  if (s_log.pending && --s_log.pending == 0) QuestLogRebuild(1);
  return 1;
}

int32_t OnSelectedRecord(uint32_t key, const uint64_t*, uintptr_t, int32_t found) {
  if (!found) {
    ConsoleWrite("Invalid quest log entry", 0);
    return 1;
  }
  // The selection may have moved on while the query was under way; only the quest still selected
  // may set the minimap point.
  if (key == s_log.selected) QuestLogShowSelectedPOI();
  return 1;
}

// While records are awaited this rebuild does nothing, yet the change is not lost: the rebuild
// after the last arrival reads the fields afresh.
int32_t OnQuestLogChanged(uint64_t, uint32_t, uint32_t, const void*, void*) {
  QuestLogRebuild(1);
  return 1;
}

// The level, offset and function must be the ones QuestLogEnterWorld registered with. Clearing
// watched makes a second call harmless.
void Unwatch() {
  if (s_log.watched)
    ClntObjMgrRemoveObjectFieldHandler(s_log.watched, kLevelPlayer, kLogOffset, OnQuestLogChanged, nullptr);
  s_log.watched = 0;
}

// Sort key of an entry: visible entries, then hidden quests, then quests without a
// record (so the order stays a strict weak one); by header position, the header
// before its quests, then level and title.
struct SORTKEY {
  // Rank is 0 for visible, 1 for hidden and 2 for no record; kind is 0 for a header and 1 for a
  // quest. The title points into the cached record, so a key is meant to last for one sort only.
  uint32_t rank;
  uint32_t position;
  uint32_t kind;
  int32_t level;
  const char* title;
};

int32_t HeaderPosition(int32_t sortId) {
  for (uint32_t i = 0; i < s_log.headers; ++i)
    if (s_log.sortTypes[i] == sortId) return int32_t(i);
  return -1;
}

bool Missing(uint32_t questId) {
  for (uint32_t i = 0; i < s_log.missingCount; ++i)
    if (s_log.missing[i] == questId) return true;
  return false;
}

// A set bit means expanded: with bit 2 clear, the header at position 2 is collapsed. The range
// test also keeps the shift below 32; a header beyond that, or an unknown one, counts as expanded.
bool Collapsed(int32_t position) { return position >= 0 && position < 32 && !(s_log.expanded & (1u << position)); }

SORTKEY KeyOf(const QUESTLOGROW& row) {
  SORTKEY key = {0, 0, 0, 0, ""};
  if (row.header) {
    int32_t position = HeaderPosition(row.id);
    key.position = position < 0 ? QUESTLOG_MAX_HEADERS : uint32_t(position);
    return key;
  }
  key.kind = 1;
  const QuestCache* record = QuestLogRecord(uint32_t(row.id));
  if (!record) {
    key.rank = 2;
    return key;
  }
  int32_t position = HeaderPosition(record->m_sort);
  key.position = position < 0 ? QUESTLOG_MAX_HEADERS : uint32_t(position);
  // Only quests get rank 1. Their header keeps rank 0, so it stays listed and can be expanded
  // again.
  key.rank = Collapsed(position) ? 1 : 0;
  key.level = record->m_value2;
  key.title = record->m_title;
  return key;
}

bool KeyLess(const SORTKEY& a, const SORTKEY& b) {
  if (a.rank != b.rank) return a.rank < b.rank;
  // Rows of the same hidden rank compare as equal, so their order among themselves is not defined.
  if (a.rank) return false;
  if (a.position != b.position) return a.position < b.position;
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.level != b.level) return a.level < b.level;
  return SStrCmpI(a.title, b.title) < 0;
}

// Sort id 0, the missing header, goes before all the names. Two zeros compare as equal, as
// std::sort requires.
bool HeaderLess(int32_t a, int32_t b) {
  if ((a == 0) != (b == 0)) return a == 0;
  if (a == 0) return false;
  return SStrCmpI(QuestLogHeaderName(a), QuestLogHeaderName(b)) < 0;
}

// Adds the quest and, for the first quest of its group, a header row behind it; QuestLogSort later
// moves the header to the front. A deadline of 1000 with an offset of 60 counts as failed from
// local time 1060 on.
void AddQuest(uint32_t slot, const uint32_t words[3], const QuestCache* record, int64_t now) {
  if (s_log.count >= QUESTLOG_MAX_ENTRIES) return;
  int64_t left = 0;
  bool failed = QuestLogTimeLeft(words, &left) && now - s_log.offset >= int64_t(words[2]);
  s_log.entries[s_log.count++] = QUESTLOGROW{int32_t(words[0]), slot, false, failed};
  if (HeaderPosition(record->m_sort) >= 0 || s_log.headers >= QUESTLOG_MAX_HEADERS) return;
  s_log.sortTypes[s_log.headers++] = record->m_sort;
  if (s_log.count < QUESTLOG_MAX_ENTRIES) s_log.entries[s_log.count++] = QUESTLOGROW{record->m_sort, 0, true, false};
}

}  // namespace

QUESTLOGSTATE& QuestLogState() { return s_log; }

int64_t QuestLogNow() { return s_clock ? s_clock() : OsGetCachedTime(); }

void QuestLogSetClock(int64_t (*now)()) { s_clock = now; }

// No callback is passed, so a null result is not followed up from here.
const QuestCache* QuestLogRecord(uint32_t questId) {
  return questId ? g_questCache.GetRecord(int32_t(questId), nullptr, nullptr, 0) : nullptr;
}

CGPlayer_C* QuestLogPlayer() { return ClntObjMgrGetActivePlayerObjectChecked(); }

void QuestLogSlotWords(uint32_t slot, uint32_t words[3]) { QuestLogPlayerSlotWords(QuestLogPlayer(), slot, words); }

// The words are zeroed first, so a missing player or a bad slot reads as an empty slot. Slot 2
// takes words 6 to 8 of the log: quest id, state flags and deadline.
void QuestLogPlayerSlotWords(const CGPlayer_C* player, uint32_t slot, uint32_t words[3]) {
  words[0] = words[1] = words[2] = 0;
  if (!player || !player->m_playerData || slot >= QUESTLOG_SLOTS) return;
  for (uint32_t i = 0; i < 3; ++i) words[i] = player->m_playerData[PLAYER_QUEST_LOG_1_1 + slot * 3 + i];
}

// Headers are skipped because their sort ids could equal a quest id. The index holds only until
// the rows are next rebuilt or sorted.
int32_t QuestLogFindQuest(uint32_t questId) {
  for (uint32_t i = 0; questId && i < s_log.count; ++i)
    if (!s_log.entries[i].header && uint32_t(s_log.entries[i].id) == questId) return int32_t(i);
  return -1;
}

// False means no running timer or an unknown offset, and left is then not written. With a deadline
// of 1000, an offset of 60 and local time 1000, left is 59; from 1060 on it is negative.
bool QuestLogTimeLeft(const uint32_t words[3], int64_t* left) {
  if (!words[2] || (words[1] & QUESTLOG_FAILED) || !s_log.offset) return false;
  *left = int64_t(words[2]) + s_log.offset - QuestLogNow() - 1;
  return true;
}

// Positive ids name an area and negative ones a quest sort, looked up by the negated id. INT32_MIN
// has no positive counterpart and is treated like 0. The result is never null.
const char* QuestLogHeaderName(int32_t sortId) {
  const char* name = nullptr;
  if (sortId > 0) {
    const AreaTableRec* area = g_areaTableDB.GetRecord(sortId);
    name = area ? area->m_col11[Locale()] : nullptr;
  } else if (sortId < 0 && sortId != INT32_MIN) {
    const QuestSortRec* sort = g_questSortDB.GetRecord(-sortId);
    name = sort ? sort->m_col1[Locale()] : nullptr;
  } else {
    name = "Missing header! (quest designers)";
  }
  return name ? name : "";
}

void QuestLogFireUpdate() { FrameScript_SignalEvent(EVENT_QUEST_LOG_UPDATE); }

// Sorts indexes over keys built once, so comparisons need no cache lookups. Rank 0 sorts first,
// which makes the first visible rows exactly the shown ones: 2 headers with 5 quests, 3 of them
// collapsed, give 4.
void QuestLogSort() {
  SORTKEY keys[QUESTLOG_MAX_ENTRIES];
  uint32_t order[QUESTLOG_MAX_ENTRIES];
  for (uint32_t i = 0; i < s_log.count; ++i) {
    keys[i] = KeyOf(s_log.entries[i]);
    order[i] = i;
  }
  std::sort(order, order + s_log.count, [&keys](uint32_t a, uint32_t b) { return KeyLess(keys[a], keys[b]); });
  QUESTLOGROW sorted[QUESTLOG_MAX_ENTRIES];
  s_log.visible = 0;
  for (uint32_t i = 0; i < s_log.count; ++i) {
    sorted[i] = s_log.entries[order[i]];
    s_log.visible += keys[order[i]].rank == 0;
  }
  for (uint32_t i = 0; i < s_log.count; ++i) s_log.entries[i] = sorted[i];
}

void QuestLogClearPOI() { MinimapSetQuestPOI(0.0f, 0.0f, 0, ""); }

void QuestLogShowSelectedPOI() {
  const QuestCache* record = QuestLogRecord(s_log.selected);
  if (record) MinimapSetQuestPOI(record->m_pointX, record->m_pointY, record->m_pointValue2, record->m_title);
}

void QuestLogRebuild(int32_t rebuild) {
  if (!rebuild) {
    QuestLogFireUpdate();
    return;
  }
  CGPlayer_C* player = QuestLogPlayer();
  // One rebuild waits at a time; starting another now would reset the count of records still under
  // way.
  if (s_log.pending || !player) return;
  uint64_t guid = player->GetGUID();
  int32_t oldHeaders[QUESTLOG_MAX_HEADERS];
  bool oldCollapsed[QUESTLOG_MAX_HEADERS];
  uint32_t oldCount = s_log.headers;
  // Collapsed headers are remembered by sort id, because their positions, and with them their bits
  // in expanded, can change below.
  for (uint32_t i = 0; i < oldCount; ++i) {
    oldHeaders[i] = s_log.sortTypes[i];
    oldCollapsed[i] = Collapsed(int32_t(i));
  }
  s_log.count = 0;
  s_log.headers = 0;
  s_log.expanded = QUESTLOG_ALL_EXPANDED;
  s_log.pending = 0;
  int64_t now = QuestLogNow();
  for (uint32_t slot = 0; slot < QUESTLOG_SLOTS; ++slot) {
    uint32_t words[3];
    QuestLogPlayerSlotWords(player, slot, words);
    if (int32_t(words[0]) <= 0 || Missing(words[0])) continue;
    const QuestCache* record = g_questCache.GetRecord(int32_t(words[0]), &guid, OnRebuildRecord, 0);
    // The loop goes on, so all missing records are requested in one pass. Until they arrive, the
    // list shows the quests whose records are at hand.
    if (!record) {
      ++s_log.pending;
      continue;
    }
    AddQuest(slot, words, record, now);
  }
  // Headers must be sorted before the bits are restored, since a bit stands for a sorted position.
  // If a new header lands ahead of a collapsed one at position 0, bit 1 is cleared instead of bit
  // 0. QuestLogSort then relies on both.
  std::sort(s_log.sortTypes, s_log.sortTypes + s_log.headers, HeaderLess);
  for (uint32_t i = 0; i < oldCount; ++i) {
    int32_t position = HeaderPosition(oldHeaders[i]);
    if (oldCollapsed[i] && position >= 0 && position < 32) s_log.expanded &= ~(1u << position);
  }
  QuestLogSort();
  QuestLogFireUpdate();
  // Clearing due stops further rebuilds from repeating the query; the answer sets it again.
  if (s_log.due && now >= s_log.due) {
    SendQueryTime();
    s_log.due = 0;
  }
}

bool QuestLogIsQuestFailed(uint32_t questId) {
  int32_t index = QuestLogFindQuest(questId);
  return index >= 0 && s_log.entries[index].failed;
}

void QuestLogClearQuestPOI(uint32_t questId) {
  if (questId && questId == s_log.selected) QuestLogClearPOI();
}

void QuestLogOnItemCountChanged(uint32_t itemId) {
  QuestLogFireUpdate();
  // Item 0 stops here, as it would match a zero in a quest's objective list. Below, the first
  // match is enough, because one request covers the quest givers.
  if (!itemId) return;
  for (uint32_t i = 0; i < s_log.count; ++i) {
    if (s_log.entries[i].header) continue;
    const QuestCache* record = QuestLogRecord(uint32_t(s_log.entries[i].id));
    for (uint32_t j = 0; record && j < NUM_QUEST_OBJECTIVES; ++j) {
      if (uint32_t(record->m_objectiveItem[j]) != itemId) continue;
      PlayerQueryQuestGiverStatuses();
      return;
    }
  }
}

void QuestLogSetSelectedQuest(uint32_t questId) { s_log.selected = questId; }

// Unlike QuestLogSetSelectedQuest, this also moves the minimap point: at once when the record is
// cached, otherwise through OnSelectedRecord. The id is stored first because that callback
// compares against it.
void QuestLogSelect(uint32_t questId) {
  s_log.selected = questId;
  if (g_questCache.GetRecord(int32_t(questId), nullptr, OnSelectedRecord, 0)) QuestLogShowSelectedPOI();
}

uint32_t QuestLogGetSelectedQuest() { return s_log.selected; }

int32_t QuestLogGetItem(const char* type, uint32_t index) {
  const QuestCache* record = type ? QuestLogRecord(s_log.selected) : nullptr;
  if (!record) return 0;
  if (!SStrCmpI(type, "reward")) return index < NUM_QUEST_REWARDS ? record->m_rewardItem[index] : 0;
  if (!SStrCmpI(type, "choice")) return index < NUM_QUEST_CHOICES ? record->m_choiceItem[index] : 0;
  return 0;
}

int32_t QuestLogGetRewardSpell() {
  const QuestCache* record = QuestLogRecord(s_log.selected);
  return record ? record->m_rewardSpell : 0;
}

// With offset and due at 0, timers count as unknown and no renewal is due until the first time
// answer.
void QuestLogInitialize() {
  s_log.selected = 0;
  s_log.abandon = 0;
  s_log.offset = 0;
  s_log.due = 0;
  GameUISetMessageHandler(SMSG_QUERY_TIME_RESPONSE, OnQueryTimeResponse, nullptr);
}

void QuestLogShutdown() { GameUIClearMessageHandler(SMSG_QUERY_TIME_RESPONSE); }

// The old watch goes first, so entering twice does not leave two. The resets must precede the
// rebuild: a leftover pending count would block it, old missing ids would still be skipped, and
// old collapsed headers would be carried over.
void QuestLogEnterWorld() {
  Unwatch();
  if (CGPlayer_C* player = QuestLogPlayer()) {
    s_log.watched = player->GetGUID();
    ClntObjMgrAddObjectFieldHandler(s_log.watched, kLevelPlayer, kLogOffset, kLogBytes, OnQuestLogChanged, nullptr, 0);
  }
  SendQueryTime();
  s_log.pending = 0;
  s_log.missingCount = 0;
  s_log.expanded = QUESTLOG_ALL_EXPANDED;
  QuestLogRebuild(1);
}

// Only the watch ends; the rows stay until the next rebuild.
void QuestLogLeaveWorld() { Unwatch(); }
