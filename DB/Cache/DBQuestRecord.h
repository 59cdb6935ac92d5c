// The quest record (QuestCache): a quest's numbers, rewards, objectives and texts,
// keyed by the quest id. It keeps its texts in fixed fields and owns nothing; zero
// bytes are the empty record. Main thread only.
#pragma once

#include <cstdint>

class CDataStore;

#define QUEST_TITLE_CHARS 512u
#define QUEST_LONG_TEXT_CHARS 2048u
#define QUEST_EVENT_TEXT_CHARS 512u
#define QUEST_OBJECTIVE_TEXT_CHARS 256u
#define NUM_QUEST_REWARDS 4u
#define NUM_QUEST_CHOICES 6u
#define NUM_QUEST_OBJECTIVES 4u
// Bit of m_flags: the quest can be shared.
#define QUEST_FLAG_SHARABLE 0x8u

struct QuestCache {
  static constexpr uint32_t RECORD_SIZE = 6360;
  static constexpr uint32_t VERSION = 3;
  // 216 bytes of numbers and the eight texts filled to their last character.
  static constexpr uint32_t MAX_SERIALIZED = 216 + QUEST_TITLE_CHARS + 2 * QUEST_LONG_TEXT_CHARS +
                                             QUEST_EVENT_TEXT_CHARS + NUM_QUEST_OBJECTIVES * QUEST_OBJECTIVE_TEXT_CHARS;

  // The state an answer is read into: every number 0 and text empty, except the
  // reward and choice counts, which start at 1.
  QuestCache();

  int32_t m_questId;
  int32_t m_value1;
  int32_t m_value2;
  int32_t m_sort;  // > 0 an AreaTable id, < 0 a negated QuestSort id
  int32_t m_type;  // QuestInfo id
  int32_t m_reputationFaction;
  int32_t m_reputationValue;
  int32_t m_value7;
  int32_t m_value8;
  int32_t m_value9;
  int32_t m_money;  // >= 0 rewarded, < 0 required (negated)
  int32_t m_rewardSpell;
  int32_t m_sourceItem;
  int32_t m_flags;
  int32_t m_rewardItem[NUM_QUEST_REWARDS];
  int32_t m_rewardCount[NUM_QUEST_REWARDS];
  int32_t m_choiceItem[NUM_QUEST_CHOICES];
  int32_t m_choiceCount[NUM_QUEST_CHOICES];
  int32_t m_pointValue1;
  float m_pointX;
  float m_pointY;
  int32_t m_pointValue2;
  char m_title[QUEST_TITLE_CHARS];  // empty: the server knows no such quest
  char m_text1[QUEST_LONG_TEXT_CHARS];
  char m_text2[QUEST_LONG_TEXT_CHARS];
  char m_eventText[QUEST_EVENT_TEXT_CHARS];
  int32_t m_objectiveId[NUM_QUEST_OBJECTIVES];  // > 0 creature, top bit set: game object (bit cleared)
  int32_t m_objectiveCount[NUM_QUEST_OBJECTIVES];
  int32_t m_objectiveItem[NUM_QUEST_OBJECTIVES];
  int32_t m_objectiveItemCount[NUM_QUEST_OBJECTIVES];
  char m_objectiveText[NUM_QUEST_OBJECTIVES][QUEST_OBJECTIVE_TEXT_CHARS];

  static void Read(QuestCache* record, CDataStore* msg);
  // Reward and choice pairs are written compacted: pairs with item 0 dropped, then
  // (0, 0) pairs to fill the four or six.
  static void Write(const QuestCache* record, CDataStore* msg);
  // Field by field, texts bounded by their fields.
  static void Copy(QuestCache* dest, const QuestCache* source);
  static void Release(QuestCache*) {}
};

static_assert(sizeof(QuestCache) == QuestCache::RECORD_SIZE, "the quest record is 6360 bytes");
static_assert(QuestCache::MAX_SERIALIZED == QuestCache::RECORD_SIZE, "a full quest serialises to its record size");
