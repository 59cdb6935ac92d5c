/*
 * Remembers one selected quest id and answers reward questions from that quest's record, looked up
 * again on each call.
 */
#include "QuestLog.h"

#include "DBCacheInstances.h"
#include "DBQuestRecord.h"
#include "SStr.h"

namespace {

uint32_t s_selectedQuest = 0;

const QuestCache* SelectedRecord() {
  // Even with a quest selected the result can be null, so both callers check it.
  return s_selectedQuest ? g_questCache.GetRecord(int32_t(s_selectedQuest), nullptr, nullptr, 0) : nullptr;
}

}  // namespace

bool QuestLogIsQuestTimedOut(uint32_t) { return false; }

void QuestLogClearQuestPOI(uint32_t) {}

void QuestLogSetSelectedQuest(uint32_t questId) { s_selectedQuest = questId; }

uint32_t QuestLogGetSelectedQuest() { return s_selectedQuest; }

int32_t QuestLogGetItem(const char* type, uint32_t index) {
  const QuestCache* record = type ? SelectedRecord() : nullptr;
  if (!record) return 0;
  // Each array has its own bound: index 4 is valid for a choice but gives 0 for a reward.
  if (!SStrCmpI(type, "reward")) return index < NUM_QUEST_REWARDS ? record->m_rewardItem[index] : 0;
  if (!SStrCmpI(type, "choice")) return index < NUM_QUEST_CHOICES ? record->m_choiceItem[index] : 0;
  return 0;
}

int32_t QuestLogGetRewardSpell() {
  const QuestCache* record = SelectedRecord();
  return record ? record->m_rewardSpell : 0;
}
