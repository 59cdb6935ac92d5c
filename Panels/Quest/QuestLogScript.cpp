// The quest log's script functions: the list, its headers and selection, the
// selected quest's texts, rewards, abandoning and sharing.
#include "CurrentLocale.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBQuestRecord.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "ObjectClasses.h"
#include "PartyFrame.h"
#include "PlayerRequests.h"
#include "QuestLog.h"
#include "QuestLogInternal.h"
#include "QuestLogScriptInternal.h"
#include "QuestTextInternal.h"
#include "SStr.h"

namespace {

// Size of the parsed text buffer with its terminator; longer quest texts are cut to 1023
// characters.
const uint32_t kTextBytes = 1024;

QUESTLOGSTATE& S() { return QuestLogState(); }

int32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0; }

// The entry of a 1-based script index (raises usage for a non-number); null outside.
const QUESTLOGROW* EntryOf(lua_State* L, const char* usage, uint32_t* index = nullptr) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  uint32_t n = FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 1));
  if (index) *index = n;
  // The bound is count, while GetNumQuestLogEntries answers visible, so an index past the visible
  // entries can still name a row.
  return n >= 1 && n <= S().count ? &S().entries[n - 1] : nullptr;
}

// Never asks for the record. Until it is cached the callers below answer with nil, 0 or false.
const QuestCache* Selected() { return QuestLogRecord(S().selected); }

// Passed by GetQuestLogTitle, which asks for the record at every call. A failed query fires no
// update, since redrawing the list could lead straight back to the same query.
int32_t OnDisplayRecord(uint32_t, const uint64_t*, uintptr_t, int32_t found) {
  if (!found) return 1;
  QuestLogFireUpdate();
  return 1;
}

int Script_GetNumQuestLogEntries(lua_State* L) {
  FrameScriptApi_PushNumber(L, S().visible);
  return 1;
}

// Headers and quests both give five values, so scripts tell them apart by the fourth, which is 1
// for a header and nil for a quest. An index outside the entries gives no values at all.
int Script_GetQuestLogTitle(lua_State* L) {
  const QUESTLOGROW* row = EntryOf(L, "Usage: GetQuestLogTitle(index)");
  if (!row) return 0;
  if (row->header) {
    FrameScriptApi_PushString(L, QuestLogHeaderName(row->id));
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 1);
    // The expanded bits go by header position, not by sort id, so the position has to be found
    // first.
    int32_t position = -1;
    for (uint32_t i = 0; i < S().headers; ++i)
      if (S().sortTypes[i] == row->id) position = int32_t(i);
    // The flag means collapsed. With expanded at binary 1011, the header at position 2 has its bit
    // clear and reads as collapsed. The limit of 32 keeps the shift within the word.
    FrameScriptApi_PushFlag(L, position >= 0 && position < 32 && !(S().expanded & (1u << position)));
    return 5;
  }
  // Unlike Selected, this asks for a record that is not cached: the title is nil for now, and the
  // callback's update lets the script read it again.
  const QuestCache* record = g_questCache.GetRecord(row->id, nullptr, OnDisplayRecord, 0);
  FrameScriptApi_PushStringOrNil(L, record ? record->m_title : nullptr);
  FrameScriptApi_PushNumber(L, record ? record->m_value2 : 0);
  const QuestInfoRec* info = record ? g_questInfoDB.GetRecord(record->m_type) : nullptr;
  FrameScriptApi_PushStringOrNil(L, info ? info->m_col1[Locale()] : nullptr);
  FrameScriptApi_PushNil(L);
  FrameScriptApi_PushNil(L);
  return 5;
}

int Script_SelectQuestLogEntry(lua_State* L) {
  const QUESTLOGROW* row = EntryOf(L, "Usage: SelectQuestLogEntry(index)");
  // The old map point goes before the new row is judged, so picking a header or an index outside
  // the list also clears it, without this function writing a new selection.
  if (S().selected) QuestLogClearPOI();
  if (!row || row->header) return 0;
  QuestLogSelect(uint32_t(row->id));
  return 0;
}

int Script_GetQuestLogSelection(lua_State* L) {
  int32_t index = QuestLogFindQuest(S().selected);
  // Entry indexes count from 0 and script indexes from 1, which leaves 0 free to mean that nothing
  // in the log is selected.
  FrameScriptApi_PushNumber(L, index < 0 ? 0 : index + 1);
  return 1;
}

// Abandoning takes two steps: this remembers the quest, and AbandonQuest acts on the remembered
// one. Changing the selection in between does not change which quest is dropped.
int Script_SetAbandonQuest(lua_State*) {
  S().abandon = S().selected;
  return 0;
}

int Script_GetAbandonQuestName(lua_State* L) {
  const QuestCache* record = QuestLogRecord(S().abandon);
  FrameScriptApi_PushStringOrNil(L, record ? record->m_title : nullptr);
  return 1;
}

int Script_AbandonQuest(lua_State*) {
  if (!S().abandon || !QuestLogPlayer()) return 0;
  // The slot is looked up now because entries move when the list is sorted again, and the request
  // names the log slot, not the row. Slots run from 0 to 19, so the narrowing loses nothing.
  int32_t index = QuestLogFindQuest(S().abandon);
  if (index >= 0) PlayerRemoveQuest(uint8_t(S().entries[index].slot));
  // Cleared even when the quest has already left the log, so a second call does nothing until
  // SetAbandonQuest is called again.
  S().abandon = 0;
  return 0;
}

int Script_GetQuestLogQuestText(lua_State* L) {
  const QuestCache* record = Selected();
  CGPlayer_C* player = QuestLogPlayer();
  if (!record || !player) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    return 2;
  }
  char text[kTextBytes];
  // m_text2 is returned first and m_text1 second. They share one buffer, so each has to be pushed
  // before the next parse overwrites it.
  QuestLogParseText(record->m_text2, text, sizeof(text), player->GetGUID());
  FrameScriptApi_PushString(L, text);
  QuestLogParseText(record->m_text1, text, sizeof(text), player->GetGUID());
  FrameScriptApi_PushString(L, text);
  return 2;
}

int Script_GetNumQuestLeaderBoards(lua_State* L) {
  QUESTOBJECTIVES objectives;
  QuestLogObjectives(&objectives);
  // The reputation row is kept outside count, so it is added here to make the total match the
  // indexes GetQuestLogLeaderBoard accepts.
  FrameScriptApi_PushNumber(L, objectives.count + (objectives.reputation ? 1 : 0));
  return 1;
}

int Script_GetQuestLogLeaderBoard(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: GetQuestLogLeaderBoard(index)");
  uint32_t n = FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 1));
  QUESTOBJECTIVES objectives;
  // The list is built afresh on every call, so each answer reflects the current bags, standing and
  // progress word.
  QuestLogObjectives(&objectives);
  const QUESTOBJECTIVE* objective = nullptr;
  // With count 2 and a reputation row, indexes 1 and 2 give rows[0] and rows[1], and 3 or anything
  // higher gives the reputation row at rows[2]. Index 0 gives three nils.
  if (n >= 1 && n <= objectives.count)
    objective = &objectives.rows[n - 1];
  else if (n > objectives.count && objectives.reputation)
    objective = &objectives.rows[objectives.count];
  if (!objective) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    return 3;
  }
  FrameScriptApi_PushString(L, objective->text);
  FrameScriptApi_PushString(L, objective->type);
  FrameScriptApi_PushFlag(L, objective->finished);
  return 3;
}

int Script_GetQuestLogTimeLeft(lua_State* L) {
  int32_t index = QuestLogFindQuest(S().selected);
  uint32_t words[3] = {};
  if (index >= 0) QuestLogSlotWords(S().entries[index].slot, words);
  int64_t left = 0;
  // Testing index first matters: without an entry the words are only zeros. Nil means no running
  // timer, which differs from a timer at 0.
  if (index < 0 || !QuestLogTimeLeft(words, &left)) {
    FrameScriptApi_PushNil(L);
    return 1;
  }
  // A timer that has run out but still has its slot reads 0, never a negative number.
  FrameScriptApi_PushNumber(L, double(left < 0 ? 0 : left));
  return 1;
}

int Script_IsCurrentQuestFailed(lua_State* L) {
  int32_t index = QuestLogFindQuest(S().selected);
  uint32_t words[3] = {};
  if (index >= 0) QuestLogSlotWords(S().entries[index].slot, words);
  // Failure has two sources: the bit in the slot's progress word, and the row flag that
  // QuestLogPushTimers sets as soon as the local clock passes the limit.
  FrameScriptApi_PushFlag(L, index >= 0 && ((words[1] & QUESTLOG_FAILED) || S().entries[index].failed));
  return 1;
}

// Counts up to the first empty slot, not all the filled ones: items 25, 0, 30 give 1.
uint32_t Leading(const int32_t* items, uint32_t count) {
  uint32_t n = 0;
  while (n < count && items[n]) ++n;
  return n;
}

int Script_GetNumQuestLogRewards(lua_State* L) {
  const QuestCache* record = Selected();
  FrameScriptApi_PushNumber(L, record ? Leading(record->m_rewardItem, NUM_QUEST_REWARDS) : 0);
  return 1;
}

int Script_GetNumQuestLogChoices(lua_State* L) {
  const QuestCache* record = Selected();
  FrameScriptApi_PushNumber(L, record ? Leading(record->m_choiceItem, NUM_QUEST_CHOICES) : 0);
  return 1;
}

int Script_GetQuestLogRewardInfo(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: GetQuestLogRewardInfo(index)");
  // The index goes on unchecked because RewardItem refuses 0 and anything past the last slot,
  // which then gives the values for an unknown item.
  return QuestLogPushItemInfo(L, false, FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 1)));
}

int Script_GetQuestLogChoiceInfo(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: GetQuestLogChoiceInfo(index)");
  return QuestLogPushItemInfo(L, true, FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 1)));
}

int Script_GetQuestLogItemLink(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1) || !FrameScriptApi_IsNumber(L, 2))
    FrameScriptApi_Error(L, "Usage: GetQuestLogItemLink(\"type\", index)");
  uint32_t index = FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 2));
  // Turns the script's 1-based index into the 0-based one QuestLogItemLink takes; 0 is answered
  // with nil before the subtraction could wrap.
  const char* link = index ? QuestLogItemLink(FrameScriptApi_ToString(L, 1), index - 1) : nullptr;
  FrameScriptApi_PushStringOrNil(L, link);
  return 1;
}

int Script_GetQuestLogRewardMoney(lua_State* L) {
  const QuestCache* record = Selected();
  // One signed field holds both directions of payment: 500 is a reward of 500, while -500 reads as
  // 0 here and as 500 in GetQuestLogRequiredMoney.
  FrameScriptApi_PushNumber(L, record && record->m_money > 0 ? record->m_money : 0);
  return 1;
}

int Script_GetQuestLogRewardSpell(lua_State* L) { return QuestPushRewardSpell(L, QuestLogGetRewardSpell()); }

int Script_GetQuestLogRequiredMoney(lua_State* L) {
  const QuestCache* record = Selected();
  // Converted to double before the sign is turned, because the lowest 32-bit value has no positive
  // counterpart in 32 bits.
  FrameScriptApi_PushNumber(L, record && record->m_money < 0 ? -double(record->m_money) : 0);
  return 1;
}

int Script_GetQuestLogPushable(lua_State* L) {
  const QuestCache* record = Selected();
  FrameScriptApi_PushFlag(L, record && (uint32_t(record->m_flags) & QUEST_FLAG_SHARABLE));
  return 1;
}

int Script_QuestLogPushQuest(lua_State*) {
  const QuestCache* record = Selected();
  // The sharable flag is tested again here, since a script can call this without asking
  // GetQuestLogPushable first.
  if (!QuestLogPlayer() || !record || !(uint32_t(record->m_flags) & QUEST_FLAG_SHARABLE)) return 0;
  if (PartyCountMembers() == 0) return 0;
  PlayerPushQuestToParty(S().selected);
  return 0;
}

int Script_GetQuestTimers(lua_State* L) { return QuestLogPushTimers(L); }

int Script_GetQuestIndexForTimer(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: GetQuestIndexForTimer(index)");
  uint32_t n = FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 1));
  int64_t now = QuestLogNow();
  uint32_t seen = 0;
  // Testing n in the condition makes index 0 skip the scan and answer nil.
  for (uint32_t i = 0; n && i < S().count; ++i) {
    if (S().entries[i].header) continue;
    uint32_t words[3];
    QuestLogSlotWords(S().entries[i].slot, words);
    int64_t left = 0;
    // The second test drops expired timers and is the same as left < 0. For a timer of 1000 and an
    // offset of 1, local time 1000 gives 999 and still counts with 0 seconds left, while 1001
    // gives 1000 and is skipped.
    if (!QuestLogTimeLeft(words, &left) || now - S().offset >= int64_t(words[2])) continue;
    if (++seen == n) {
      // The answer is a 1-based entry index, the same kind GetQuestLogTitle and
      // SelectQuestLogEntry take.
      FrameScriptApi_PushNumber(L, i + 1);
      return 1;
    }
  }
  FrameScriptApi_PushNil(L);
  return 1;
}

// index - 1 names a header: that header alone; anything else: every header.
void SetExpanded(lua_State* L, const char* usage, bool expand) {
  uint32_t n = 0;
  const QUESTLOGROW* row = EntryOf(L, usage, &n);
  uint32_t mask = QUESTLOG_ALL_EXPANDED;
  if (row && row->header) {
    // Starts empty so that a header missing from sortTypes changes nothing, instead of falling
    // back to every header.
    mask = 0;
    for (uint32_t i = 0; i < S().headers && i < 32; ++i)
      if (S().sortTypes[i] == row->id) mask = 1u << i;
  }
  // Collapsing header 1 while expanded is 0xF uses mask 0x2 and leaves 0xD; expanding it again
  // restores 0xF.
  if (expand)
    S().expanded |= mask;
  else
    S().expanded &= ~mask;
  // The sort recounts the visible entries from the new bits, so it has to run before the update
  // sends scripts to read the list.
  QuestLogSort();
  QuestLogFireUpdate();
}

int Script_CollapseQuestHeader(lua_State* L) {
  SetExpanded(L, "Usage: CollapseQuestHeader(index)", false);
  return 0;
}

int Script_ExpandQuestHeader(lua_State* L) {
  SetExpanded(L, "Usage: ExpandQuestHeader(index)", true);
  return 0;
}

// Registering and unregistering both walk this table, so a function added here is also removed at
// shutdown; the count asserted below has to be raised with it.
const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"GetNumQuestLogEntries", Script_GetNumQuestLogEntries},
    {"GetQuestLogTitle", Script_GetQuestLogTitle},
    {"SelectQuestLogEntry", Script_SelectQuestLogEntry},
    {"GetQuestLogSelection", Script_GetQuestLogSelection},
    {"SetAbandonQuest", Script_SetAbandonQuest},
    {"GetAbandonQuestName", Script_GetAbandonQuestName},
    {"AbandonQuest", Script_AbandonQuest},
    {"GetQuestLogQuestText", Script_GetQuestLogQuestText},
    {"GetNumQuestLeaderBoards", Script_GetNumQuestLeaderBoards},
    {"GetQuestLogLeaderBoard", Script_GetQuestLogLeaderBoard},
    {"GetQuestLogTimeLeft", Script_GetQuestLogTimeLeft},
    {"IsCurrentQuestFailed", Script_IsCurrentQuestFailed},
    {"GetNumQuestLogRewards", Script_GetNumQuestLogRewards},
    {"GetNumQuestLogChoices", Script_GetNumQuestLogChoices},
    {"GetQuestLogRewardInfo", Script_GetQuestLogRewardInfo},
    {"GetQuestLogChoiceInfo", Script_GetQuestLogChoiceInfo},
    {"GetQuestLogItemLink", Script_GetQuestLogItemLink},
    {"GetQuestLogRewardMoney", Script_GetQuestLogRewardMoney},
    {"GetQuestLogRewardSpell", Script_GetQuestLogRewardSpell},
    {"GetQuestLogRequiredMoney", Script_GetQuestLogRequiredMoney},
    {"GetQuestLogPushable", Script_GetQuestLogPushable},
    {"QuestLogPushQuest", Script_QuestLogPushQuest},
    {"GetQuestTimers", Script_GetQuestTimers},
    {"GetQuestIndexForTimer", Script_GetQuestIndexForTimer},
    {"CollapseQuestHeader", Script_CollapseQuestHeader},
    {"ExpandQuestHeader", Script_ExpandQuestHeader},
};
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 26, "the quest log has 26 script functions");

}  // namespace

void QuestLogRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void QuestLogUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
