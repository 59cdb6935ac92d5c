// The quest dialogue with a giver (a creature, game object, item or a player who
// shares a quest): its state, texts and quest lists, handed in by the player
// module and announced to the scripts by the quest events. Main thread only.
#pragma once

#include <cstdint>

struct QUESTITEM;

void QuestFrameBegin(uint64_t giver, uint32_t state, const char* text, uint32_t questId);
void QuestFrameSetObjectiveText(const char* text);
void QuestFrameAddAvailableQuest(uint32_t questId, const char* title, uint32_t level, bool isNew);
void QuestFrameAddActiveQuest(uint32_t questId, const char* title, uint32_t level);
void QuestFrameShowGreeting();
void QuestFrameSetRewards(const char* title, const QUESTITEM* choices, uint32_t choiceCount, const QUESTITEM* rewards,
                          uint32_t rewardCount, int32_t money, uint32_t rewardSpell, bool closeOnDecline);
void QuestFrameSetRequiredItems(const char* title, const QUESTITEM* items, uint32_t count, uint32_t requiredMoney,
                                bool completable, bool closeOnDecline);
void QuestFrameClose();
void QuestFrameConfirmAccept(uint32_t questId, const char* title, uint64_t sharer);
// Closes the dialogue and forgets everything (leaving the world).
void QuestFrameLeaveWorld();

// The giver of the open dialogue (0 for none), its quest and state.
uint64_t QuestFrameGetGiver();
uint32_t QuestFrameGetQuestId();
uint32_t QuestFrameGetState();
// The item id of a "reward", "choice" or "required" item (index from 0; 0 past the list).
uint32_t QuestFrameGetItem(const char* type, uint32_t index);
int32_t QuestFrameGetMoney();
uint32_t QuestFrameGetRequiredMoney();
uint32_t QuestFrameGetRewardSpell();
// The quests of the greeting (available ones first in arrival order, then those in
// progress); false past the list.
uint32_t QuestFrameGetNumQuests();
bool QuestFrameGetQuest(uint32_t index, uint32_t* questId, const char** title, bool* active);
// The chosen reward's item (0 for none); taking it clears it.
void QuestFrameSetChosenReward(uint32_t itemId);
uint32_t QuestFrameTakeChosenReward();
// The quest another player offered to share (0 for none).
uint32_t QuestFrameGetConfirmQuest();
