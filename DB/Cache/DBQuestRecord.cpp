/*
 * Serialises and copies the quest record. The constructor prepares the state that Read fills from
 * a message, and Write produces the same sequence again: the numbers up to the point values, four
 * texts, the objective numbers, then the objective texts. No tags or counts separate the fields,
 * so Read and Write must change together. Write packs the reward and choice pairs, so a record
 * read back can have them in other slots than before.
 */
#include "DBQuestRecord.h"

#include <cstddef>
#include <cstring>

#include "Base/CDataStore.h"
#include "SStr.h"

namespace {

// Keeps the used pairs in their order and moves them to the front. Items {0, 25, 0, 40} with
// counts {1, 2, 1, 3} come out as (25, 2), (40, 3), (0, 0), (0, 0).
void PutPairs(CDataStore* msg, const int32_t* items, const int32_t* counts, uint32_t pairs) {
  uint32_t written = 0;
  for (uint32_t j = 0; j < pairs; ++j) {
    if (items[j] == 0) continue;
    msg->Put32(items[j]).Put32(counts[j]);
    ++written;
  }
  // The padding keeps the number of pairs constant, which Read relies on because no count is
  // written.
  for (; written < pairs; ++written) msg->Put32(int32_t(0)).Put32(int32_t(0));
}

}  // namespace

QuestCache::QuestCache() {
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  // Must follow the memset, which would otherwise clear these counts again.
  for (int32_t& count : m_rewardCount) count = 1;
  for (int32_t& count : m_choiceCount) count = 1;
}

void QuestCache::Read(QuestCache* record, CDataStore* msg) {
  // The array fixes the order on the wire. Write holds the same list by value, and the two must
  // match entry for entry.
  int32_t* numbers[14] = {&record->m_questId,
                          &record->m_value1,
                          &record->m_value2,
                          &record->m_sort,
                          &record->m_type,
                          &record->m_reputationFaction,
                          &record->m_reputationValue,
                          &record->m_value7,
                          &record->m_value8,
                          &record->m_value9,
                          &record->m_money,
                          &record->m_rewardSpell,
                          &record->m_sourceItem,
                          &record->m_flags};
  for (int32_t* number : numbers) msg->Get32(*number);
  for (uint32_t j = 0; j < NUM_QUEST_REWARDS; ++j) msg->Get32(record->m_rewardItem[j]).Get32(record->m_rewardCount[j]);
  for (uint32_t j = 0; j < NUM_QUEST_CHOICES; ++j) msg->Get32(record->m_choiceItem[j]).Get32(record->m_choiceCount[j]);
  msg->Get32(record->m_pointValue1).GetFloat(record->m_pointX).GetFloat(record->m_pointY).Get32(record->m_pointValue2);
  msg->GetString(record->m_title, sizeof(record->m_title));
  msg->GetString(record->m_text1, sizeof(record->m_text1));
  msg->GetString(record->m_text2, sizeof(record->m_text2));
  msg->GetString(record->m_eventText, sizeof(record->m_eventText));
  // The four objective arrays are parallel: index j in each belongs to one objective. The message
  // groups them by objective, with the texts following only after the last group.
  for (uint32_t j = 0; j < NUM_QUEST_OBJECTIVES; ++j) {
    msg->Get32(record->m_objectiveId[j]).Get32(record->m_objectiveCount[j]);
    msg->Get32(record->m_objectiveItem[j]).Get32(record->m_objectiveItemCount[j]);
  }
  for (auto& text : record->m_objectiveText) msg->GetString(text, sizeof(text));
}

void QuestCache::Write(const QuestCache* record, CDataStore* msg) {
  const int32_t numbers[14] = {record->m_questId,
                               record->m_value1,
                               record->m_value2,
                               record->m_sort,
                               record->m_type,
                               record->m_reputationFaction,
                               record->m_reputationValue,
                               record->m_value7,
                               record->m_value8,
                               record->m_value9,
                               record->m_money,
                               record->m_rewardSpell,
                               record->m_sourceItem,
                               record->m_flags};
  for (int32_t number : numbers) msg->Put32(number);
  // A slot with item 0 loses its count here: the 1 set by the constructor is written as 0 and
  // comes back from Read as 0.
  PutPairs(msg, record->m_rewardItem, record->m_rewardCount, NUM_QUEST_REWARDS);
  PutPairs(msg, record->m_choiceItem, record->m_choiceCount, NUM_QUEST_CHOICES);
  msg->Put32(record->m_pointValue1).PutFloat(record->m_pointX).PutFloat(record->m_pointY).Put32(record->m_pointValue2);
  msg->PutString(record->m_title).PutString(record->m_text1).PutString(record->m_text2).PutString(record->m_eventText);
  for (uint32_t j = 0; j < NUM_QUEST_OBJECTIVES; ++j) {
    msg->Put32(record->m_objectiveId[j]).Put32(record->m_objectiveCount[j]);
    msg->Put32(record->m_objectiveItem[j]).Put32(record->m_objectiveItemCount[j]);
  }
  for (const auto& text : record->m_objectiveText) msg->PutString(text);
}

// The block copy stops at m_title, after 38 four-byte values or 152 bytes. A number added in front
// of m_title is copied without further code; a field added after it needs its own line here.
void QuestCache::Copy(QuestCache* dest, const QuestCache* source) {
  // Fields 1 to 22 are numbers and lie together in front of the texts.
  std::memcpy(static_cast<void*>(dest), source, offsetof(QuestCache, m_title));
  SStrCopy(dest->m_title, source->m_title, sizeof(dest->m_title));
  SStrCopy(dest->m_text1, source->m_text1, sizeof(dest->m_text1));
  SStrCopy(dest->m_text2, source->m_text2, sizeof(dest->m_text2));
  SStrCopy(dest->m_eventText, source->m_eventText, sizeof(dest->m_eventText));
  // These arrays lie behind the texts, out of the block copy's reach. Their 4 * 16 = 64 bytes and
  // the 152 in front make up the 216 bytes of numbers in MAX_SERIALIZED.
  std::memcpy(dest->m_objectiveId, source->m_objectiveId, sizeof(dest->m_objectiveId));
  std::memcpy(dest->m_objectiveCount, source->m_objectiveCount, sizeof(dest->m_objectiveCount));
  std::memcpy(dest->m_objectiveItem, source->m_objectiveItem, sizeof(dest->m_objectiveItem));
  std::memcpy(dest->m_objectiveItemCount, source->m_objectiveItemCount, sizeof(dest->m_objectiveItemCount));
  for (uint32_t j = 0; j < NUM_QUEST_OBJECTIVES; ++j)
    SStrCopy(dest->m_objectiveText[j], source->m_objectiveText[j], QUEST_OBJECTIVE_TEXT_CHARS);
}
