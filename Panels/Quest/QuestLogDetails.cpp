/*
 * Answers about the selected quest that need more than one field of its record: objective rows,
 * reward item details and links, and running timers. Static data comes from the client caches,
 * while progress comes from the words of the quest's log slot and from the player's bags. A record
 * that is not cached leaves a blank or nil answer, and the callback given to the cache fires a
 * quest log update when it arrives, so scripts can ask again. The timer pass is the one that
 * changes shared state, since it marks expired rows as failed.
 */
#include "CGItem_C.h"
#include "ConsoleOutput.h"
#include "CurrentLocale.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBQuestRecord.h"
#include "DBServerRecords.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIFormat.h"
#include "GameUITooltipHooks.h"
#include "ObjectClasses.h"
#include "PlayerInventory.h"
#include "PlayerRequests.h"
#include "QuestLogInternal.h"
#include "QuestLogScriptInternal.h"
#include "QuestTextParser.h"
#include "SStr.h"
#include "UnitClientHooks.h"

namespace {

const uint32_t kErrQuestFailed = 129;
const uint32_t kQuestBagFlags = BAGWALK_BAGS | BAGWALK_BACKPACK;
// Each objective's counter takes six bits of the progress word, so objective j sits at bits 6j to
// 6j+5 and counts to 63 at most. Four counters fill bits 0 to 23, just below QUESTLOG_EVENT_DONE
// at bit 24.
const uint32_t kCounterBits = 6;
const uint32_t kCounterMask = 0x3F;
const uint32_t kIconChars = 260;

// Indexes the per-locale name columns; a locale outside the table falls back to column 0, so the
// array read stays in bounds.
int32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0; }

QUESTLOGSTATE& S() { return QuestLogState(); }

// Common end of the record callbacks. Only an arrived record fires an update; a failed query is
// just written to the console.
int32_t OnDisplay(const char* failure, int32_t found) {
  if (!found)
    ConsoleWrite(failure, 0);
  else
    QuestLogFireUpdate();
  return 1;
}

int32_t OnQuestRecord(uint32_t, const uint64_t*, uintptr_t, int32_t found) {
  return OnDisplay("Invalid quest log entry", found);
}
int32_t OnCreatureRecord(uint32_t, const uint64_t*, uintptr_t, int32_t found) {
  return OnDisplay("Invalid creature in quest", found);
}
int32_t OnObjectRecord(uint32_t, const uint64_t*, uintptr_t, int32_t found) {
  return OnDisplay("Invalid object in quest", found);
}

// Used when a timer ran out before the quest's title was cached: the key is the quest id, and the
// failure message is shown once the title is there.
int32_t OnFailedRecord(uint32_t key, const uint64_t*, uintptr_t, int32_t found) {
  const QuestCache* record = found ? QuestLogRecord(key) : nullptr;
  if (record) DisplayGameError(kErrQuestFailed, record->m_title);
  return 1;
}

// The name form of the count's plural index (the first name when that form is empty).
const char* PluralName(char* const names[4], int32_t count) {
  int32_t index = FrameScript_GetPluralIndex(count);
  if (index < 0 || index > 3) index = 0;
  const char* name = names[index] && names[index][0] ? names[index] : names[0];
  return name ? name : "";
}

// Does not test the bound. QuestLogObjectives adds at most one event row and NUM_QUEST_OBJECTIVES
// rows of each of two kinds, and with the reputation row that sum must fit
// QUESTLOG_MAX_OBJECTIVES.
QUESTOBJECTIVE& Next(QUESTOBJECTIVES* out) { return out->rows[out->count++]; }

// A global string filled with (name, current, required); shown as it stands when an
// add-on made it ask for other arguments.
void Fill(QUESTOBJECTIVE& row, const char* key, const char* name, int32_t current, int32_t required) {
  const char* format = FrameScript_GetText(key, -1, 0);
  GameUIFormat(row.text, sizeof(row.text), format ? format : key, "SII", name, current, required);
}

void AddCreatureOrObject(QUESTOBJECTIVES* out, const QuestCache* record, uint32_t j, uint32_t progress,
                         const uint64_t* guid) {
  int32_t id = record->m_objectiveId[j];
  int32_t required = record->m_objectiveCount[j];
  // With a progress word of 0xC5, objective 0 reads 5 (0xC5 & 0x3F) and objective 1 reads 3 (0xC5
  // >> 6).
  int32_t current = int32_t((progress >> (kCounterBits * j)) & kCounterMask);
  // The row is taken before any name is looked up, so the objective is counted even while its name
  // is still blank.
  QUESTOBJECTIVE& row = Next(out);
  const char* name = "";
  // A set sign bit marks a game object, and the other 31 bits are its id: 0x80000123 asks for
  // object 0x123. The quest's own text wins over the object's name and saves the query.
  if (id < 0) {
    if (record->m_objectiveText[j][0]) {
      name = record->m_objectiveText[j];
    } else if (const GameObjectStats_C* object =
                   g_gameObjectCache.GetRecord(id & 0x7FFFFFFF, guid, OnObjectRecord, 0)) {
      name = PluralName(object->m_name, required);
    }
    Fill(row, "QUEST_OBJECTS_FOUND", name, current, required);
    row.type = "object";
  } else {
    if (const CreatureStats_C* creature = g_creatureCache.GetRecord(id, guid, OnCreatureRecord, 0))
      name = PluralName(creature->m_name, required);
    Fill(row, "QUEST_MONSTERS_KILLED", name, current, required);
    row.type = "monster";
  }
  row.finished = current >= required;
}

void AddItem(QUESTOBJECTIVES* out, const QuestCache* record, uint32_t j, CGPlayer_C* player, const uint64_t* guid) {
  int32_t itemId = record->m_objectiveItem[j];
  int32_t required = record->m_objectiveItemCount[j];
  uint32_t held = player->m_bag.CountItems(itemId, kQuestBagFlags);
  // Shown progress is capped at the requirement: 7 held of 5 needed reads 5. A negative
  // requirement gives 0, which also counts as finished; testing it first keeps it from turning
  // into a huge unsigned number.
  int32_t current = required < 0 ? 0 : int32_t(held < uint32_t(required) ? held : uint32_t(required));
  const ItemStats_C* item = g_itemCache.GetRecord(itemId, guid, OnQuestRecord, 0);
  QUESTOBJECTIVE& row = Next(out);
  Fill(row, "QUEST_ITEMS_NEEDED", item ? PluralName(item->m_name, required) : "", current, required);
  row.type = "item";
  row.finished = current >= required;
}

void AddReputation(QUESTOBJECTIVES* out, const QuestCache* record) {
  const FactionRec* faction = g_factionDB.GetRecord(record->m_reputationFaction);
  const UNITCLIENTHOOKS& units = UnitClientHooks();
  int32_t standing =
      units.reputationGetStanding ? units.reputationGetStanding(uint32_t(record->m_reputationFaction)) : 0;
  // Written at rows[count] without raising count, so this has to be the last objective added; a
  // later Next would overwrite it. Readers find it through the reputation flag.
  QUESTOBJECTIVE& row = out->rows[out->count];
  const char* name = faction ? faction->m_col14[Locale()] : nullptr;
  Fill(row, "QUEST_FACTION_NEEDED", name ? name : "", standing, record->m_reputationValue);
  row.type = "reputation";
  row.finished = standing >= record->m_reputationValue;
  out->reputation = true;
}

// Takes a 1-based index. The count is written for any index in range, even when the item is not
// cached, but stays untouched for a missing quest record or an index out of range.
const ItemStats_C* RewardItem(bool choice, uint32_t index, int32_t* count) {
  const QuestCache* record = QuestLogRecord(S().selected);
  uint32_t limit = choice ? NUM_QUEST_CHOICES : NUM_QUEST_REWARDS;
  if (!record || index < 1 || index > limit) return nullptr;
  int32_t id = choice ? record->m_choiceItem[index - 1] : record->m_rewardItem[index - 1];
  *count = choice ? record->m_choiceCount[index - 1] : record->m_rewardCount[index - 1];
  return id > 0 ? g_itemCache.GetRecord(id, nullptr, OnQuestRecord, 0) : nullptr;
}

}  // namespace

void QuestLogObjectives(QUESTOBJECTIVES* out) {
  out->count = 0;
  out->reputation = false;
  CGPlayer_C* player = QuestLogPlayer();
  const QuestCache* record = QuestLogRecord(S().selected);
  int32_t index = QuestLogFindQuest(S().selected);
  // The row count and flag are cleared above, so this early return leaves a valid empty list.
  if (!player || !record) return;
  uint32_t words[3] = {};
  // A selected quest that is no longer in the log keeps the zero words, so its counters read 0 and
  // its event reads as not done.
  if (index >= 0) QuestLogSlotWords(S().entries[index].slot, words);
  uint64_t guid = player->GetGUID();
  if (record->m_eventText[0]) {
    QUESTOBJECTIVE& row = Next(out);
    SStrCopy(row.text, record->m_eventText, sizeof(row.text));
    row.type = "event";
    row.finished = (words[1] & QUESTLOG_EVENT_DONE) != 0;
  }
  for (uint32_t j = 0; j < NUM_QUEST_OBJECTIVES; ++j)
    if (record->m_objectiveId[j]) AddCreatureOrObject(out, record, j, words[1], &guid);
  for (uint32_t j = 0; j < NUM_QUEST_OBJECTIVES; ++j) {
    int32_t item = record->m_objectiveItem[j];
    // The item the record names as its source item gets no row, even when it is also listed as
    // required.
    if (item > 0 && item != record->m_sourceItem) AddItem(out, record, j, player, &guid);
  }
  if (record->m_reputationFaction) AddReputation(out, record);
}

// Both paths push exactly five values, because the returned count tells the script engine how many
// to take.
int QuestLogPushItemInfo(lua_State* L, bool choice, uint32_t index) {
  int32_t count = 1;
  const ItemStats_C* item = RewardItem(choice, index, &count);
  if (!item) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 1);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNil(L);
    return 5;
  }
  FrameScriptApi_PushStringOrNil(L, item->m_name[0]);
  const char* folder = ClientDBGetStringLookup(3);
  if (!folder) folder = "";
  char texture[kIconChars];
  // The backslash is added only after a non-empty folder, so a missing folder leaves the bare icon
  // name.
  SStrPrintf(texture, sizeof(texture), "%s%s%s", folder, *folder ? "\\" : "", ItemGetInventoryIcon(item->m_values[0]));
  FrameScriptApi_PushString(L, texture);
  FrameScriptApi_PushNumber(L, count);
  // Quality is reported as -1 when m_values[5] is zero.
  FrameScriptApi_PushNumber(L, item->m_values[5] ? double(item->m_values[1]) : -1.0);
  CGPlayer_C* player = QuestLogPlayer();
  uint32_t error = 0;
  FrameScriptApi_PushFlag(L, !player || PlayerCanUseItem(player, item, &error));
  return 5;
}

const char* QuestLogItemLink(const char* type, uint32_t index) {
  // One shared buffer: the returned link holds only until the next call, so callers must use it at
  // once.
  static char s_link[512];
  bool choice = type && !SStrCmpI(type, "choice");
  if (!type || (!choice && SStrCmpI(type, "reward"))) return nullptr;
  int32_t count = 0;
  // RewardItem counts from 1 and checks the range, which also covers the 0-based array reads
  // below. An index of 0xFFFFFFFF wraps to 0 and is refused.
  const ItemStats_C* item = RewardItem(choice, index + 1, &count);
  if (!item) return nullptr;
  const QuestCache* record = QuestLogRecord(S().selected);
  int32_t id = choice ? record->m_choiceItem[index] : record->m_rewardItem[index];
  char name[256];
  ItemGetName(name, sizeof(name), id, 0);
  uint32_t quality = item->m_values[1];
  const GAMEUITOOLTIPHOOKS& tooltip = GameUITooltip();
  const char* color = tooltip.itemQualityColorCode ? tooltip.itemQualityColorCode(quality) : "";
  if (!color) color = "";
  // The closing "|r" is written only when a colour was opened. Item 25 without a colour gives
  // "|Hitem:25:0:0:0|h[name]|h".
  SStrPrintf(s_link, sizeof(s_link), "%s|Hitem:%d:0:0:0|h[%s]|h%s", color, id, name, *color ? "|r" : "");
  return s_link;
}

int QuestLogPushTimers(lua_State* L) {
  int pushed = 0;
  bool expired = false;
  for (uint32_t i = 0; i < S().count; ++i) {
    QUESTLOGROW& row = S().entries[i];
    // Skipping rows already marked failed makes each expiry raise its error and update once,
    // however often scripts ask for the timers.
    if (row.header || row.failed) continue;
    uint32_t words[3];
    QuestLogSlotWords(row.slot, words);
    int64_t left = 0;
    if (!QuestLogTimeLeft(words, &left)) continue;
    if (left >= 0) {
      // With no room left on the script stack the pass stops; the timers after this one wait for a
      // later call.
      if (!FrameScriptApi_CheckStack(L, 1)) break;
      FrameScriptApi_PushNumber(L, double(left));
      ++pushed;
      continue;
    }
    row.failed = true;
    expired = true;
    PlayerQueryQuestGiverStatuses();
    // A cached title shows the error now; otherwise OnFailedRecord shows it when the record
    // arrives.
    const QuestCache* record = g_questCache.GetRecord(row.id, nullptr, OnFailedRecord, 0);
    if (record) DisplayGameError(kErrQuestFailed, record->m_title);
  }
  // One update covers all the expired timers, sent after the loop has finished with the rows.
  if (expired) QuestLogFireUpdate();
  return pushed;
}

void QuestLogParseText(const char* text, char* buffer, uint32_t size, uint64_t subject) {
  ParseQuestText(text ? text : "", buffer, size, subject, false);
}
