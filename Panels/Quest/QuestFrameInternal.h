// The quest dialogue's state, shared by its entry points and script functions.
#pragma once

#include <cstdint>

#define QUESTFRAME_GREETING_BYTES 512u
#define QUESTFRAME_TEXT_BYTES 1024u
#define QUESTFRAME_TITLE_BYTES 64u
#define QUESTFRAME_MAX_QUESTS 8u
#define QUESTFRAME_ITEM_ROWS 6u
// The states (QUESTFRAME_GREETING ... QUESTFRAME_REWARD of the player module).
#define QUESTFRAME_STATES 4u

struct QUESTFRAMEENTRY {
  uint32_t questId;
  uint32_t level;
  char title[QUESTFRAME_TITLE_BYTES];
  uint32_t turnIn;  // available list only
};

struct QUESTFRAMEITEM {
  uint32_t itemId;  // 0 ends the column
  uint32_t displayId;
  uint32_t count;
};

struct QUESTFRAMEROW {
  QUESTFRAMEITEM reward;
  QUESTFRAMEITEM choice;
  QUESTFRAMEITEM required;  // count 1 while empty
};

struct QUESTFRAMEDATA {
  uint64_t giver;
  uint32_t state;
  uint32_t questId;
  char greeting[QUESTFRAME_GREETING_BYTES];
  char questText[QUESTFRAME_TEXT_BYTES];
  char objectiveText[QUESTFRAME_TEXT_BYTES];
  char progressText[QUESTFRAME_TEXT_BYTES];
  char rewardText[QUESTFRAME_TEXT_BYTES];
  char title[QUESTFRAME_TITLE_BYTES];
  QUESTFRAMEENTRY available[QUESTFRAME_MAX_QUESTS];
  uint32_t numQuests;
  QUESTFRAMEENTRY active[QUESTFRAME_MAX_QUESTS];
  uint32_t numInProgress;
  QUESTFRAMEROW rows[QUESTFRAME_ITEM_ROWS];
  uint32_t rewardMoney;
  uint32_t requiredMoney;
  uint32_t rewardSpell;
  uint32_t chosenReward;
  bool completable;
  bool closeOnDecline;
  uint32_t confirmQuest;
};

extern QUESTFRAMEDATA g_questFrame;

// The column of a "reward", "choice" or "required" type (any case); -1 for another.
int32_t QuestFrameColumn(const char* type);
const QUESTFRAMEITEM& QuestFrameItemAt(uint32_t column, uint32_t row);
// The filled rows of a column before the first empty one.
uint32_t QuestFrameCountItems(uint32_t column);
