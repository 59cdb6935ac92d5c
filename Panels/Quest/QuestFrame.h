// The quest dialogue with a giver (a creature, game object, item or a player who
// shares a quest): the greeting with its quests, a quest's details and rewards, the
// items it still asks for and the reward choice. The player module's quest-giver
// handlers call the entry points below; the scripts read and answer through the
// quest functions. Main thread only.
#pragma once

#include <cstdint>

struct QUESTITEM;

// Life-cycle hooks: entering clears everything, leaving closes the dialogue.
void QuestFrameEnterWorld();
void QuestFrameLeaveWorld();
void QuestFrameRegisterScriptFunctions();
void QuestFrameUnregisterScriptFunctions();

// Begins a state (0 greeting, 1 detail, 2 progress, 3 reward) with its text, for a
// giver in view (a unit, item or game object); nothing otherwise. A greeting empties
// the lists and texts.
void QuestFrameSetState(uint64_t giver, uint32_t state, const char* text, uint32_t questId);
// The objectives text of the quest shown (empty or null clears it).
void QuestFrameSetObjectiveText(const char* text);
// A greeting's quests: at most 8 in all, of them at most 7 in progress; the excess
// is left out. turnIn: a quest the player hands in from the greeting.
void QuestFrameAddAvailableQuest(uint32_t questId, const char* title, uint32_t level, bool turnIn);
void QuestFrameAddActiveQuest(uint32_t questId, const char* title, uint32_t level);
// Fires QUEST_GREETING.
void QuestFrameShowGreeting();
// The rewards (at most 6 of a kind kept; negative money is money the quest takes);
// fires QUEST_DETAIL in the detail state, QUEST_COMPLETE otherwise.
void QuestFrameSetRewards(const char* title, const QUESTITEM* choices, uint32_t choiceCount, const QUESTITEM* rewards,
                          uint32_t rewardCount, int32_t money, uint32_t rewardSpell, bool closeOnDecline);
// The items still required (at most 6 kept); fires QUEST_PROGRESS.
void QuestFrameSetRequiredItems(const char* title, const QUESTITEM* items, uint32_t count, uint32_t requiredMoney,
                                bool completable, bool closeOnDecline);
// A quest another player shares: QUEST_ACCEPT_CONFIRM with the sharer's name and the
// title, at once when the name is known, else once its record arrives.
void QuestFrameConfirmAccept(uint32_t questId, const char* title, uint64_t sharer);
// When open: QUEST_FINISHED, the interaction ends, the giver is cleared.
void QuestFrameClose();

// The giver of the open dialogue (0 for none).
uint64_t QuestFrameGetGiver();
// The item id of a "reward", "choice" or "required" row (index from 0; 0 past the list).
uint32_t QuestFrameGetItem(const char* type, uint32_t index);
uint32_t QuestFrameGetRewardSpell();
// The item of the reward the player chose (0 for none); taking it clears it.
uint32_t QuestFrameTakeChosenReward();
