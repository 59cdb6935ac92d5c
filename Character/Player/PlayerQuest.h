// The quest dialogue between the active player and a quest giver (status marker,
// greeting, details, required items, rewards, outcome), the progress lines of the
// quests being worked on, and the reaction to a changed quest-log entry. The
// dialogue window and the quest log are the panels'. Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;
struct QuestCache;

// The quest frame's capacities; the excess of a message is skipped.
#define QUEST_MAX_LIST_ENTRIES 8u
#define QUEST_MAX_ACTIVE_ENTRIES 7u
#define QUEST_MAX_CHOICE_ITEMS 6u
#define QUEST_MAX_REWARD_ITEMS 4u
#define QUEST_MAX_REQUIRED_ITEMS 6u
#define QUEST_MAX_COMPLETE_ITEMS 5u
#define QUEST_GIVER_STATUS_COUNT 6u
// The bytes of one quest-log entry in the player's fields (three words).
#define QUESTLOG_ENTRY_BYTES 12u

// The quest frame's states.
enum QUESTFRAMESTATE : uint32_t {
  QUESTFRAME_GREETING = 0,
  QUESTFRAME_DETAIL = 1,
  QUESTFRAME_PROGRESS = 2,
  QUESTFRAME_REWARD = 3,
};

// One item of a quest's choices, rewards or requirements.
struct QUESTITEM {
  uint32_t itemId;
  uint32_t count;
  uint32_t displayId;
};

// SMSG_QUESTGIVER_STATUS, _QUEST_LIST, _QUEST_DETAILS, _REQUEST_ITEMS,
// _OFFER_REWARD, _QUEST_INVALID, _QUEST_COMPLETE, _QUEST_FAILED, SMSG_QUESTLOG_FULL.
int32_t PlayerOnQuestGiverMessage(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
// SMSG_QUESTUPDATE_FAILED, _FAILEDTIMER, _COMPLETE, _ADD_KILL, _ADD_ITEM.
int32_t PlayerOnQuestUpdate(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
// SMSG_QUEST_CONFIRM_ACCEPT: a quest another player shares.
int32_t PlayerOnQuestConfirmAccept(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
// An entry of the active player's quest log changed (offset: the entry's byte
// offset in the player's fields; old: its three words before the change).
int32_t PlayerOnQuestLogChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* old, void* param);
// The progress line for a received item the quest requires: 0 when the quest does
// not require it, 1 otherwise.
int32_t PlayerShowQuestItemProgress(const QuestCache* record, uint32_t itemId, uint32_t count);
