// The quest log: the active player's 20 quest-log slots as the window lists them,
// quests grouped under zone or category headers (collapsible), sorted by header
// name, then level and title; the selected quest's texts, objectives, rewards and
// timers; abandoning and sharing. Quest records come from the quest cache; a
// rebuild waits until every record it asked for has arrived. Timers are in server
// time, corrected by the offset the time query gives (0 while unknown).
// Main thread only.
#pragma once

#include <cstdint>

// The module's hooks: the time answer's handler for the whole game interface; the
// field watch on the player's quest-log words for each stay in the world; the 26
// script functions for each interface load.
void QuestLogInitialize();
void QuestLogShutdown();
void QuestLogEnterWorld();
void QuestLogLeaveWorld();
void QuestLogRegisterScriptFunctions();
void QuestLogUnregisterScriptFunctions();

// rebuild 0 only fires QUEST_LOG_UPDATE; 1 rebuilds the list from the player's fields
// first (nothing while records are awaited or without an active player).
void QuestLogRebuild(int32_t rebuild);
// Whether the log holds the quest (not a header) marked failed.
bool QuestLogIsQuestFailed(uint32_t questId);
// Drops the minimap's quest point when questId is the selected quest.
void QuestLogClearQuestPOI(uint32_t questId);
// A carried item's count changed: QUEST_LOG_UPDATE, and the quest givers around asked
// again when a logged quest needs that item.
void QuestLogOnItemCountChanged(uint32_t itemId);

// The quest selected in the log (0 for none).
void QuestLogSetSelectedQuest(uint32_t questId);
uint32_t QuestLogGetSelectedQuest();
// The item id of the selected quest's "reward" (index 0..3) or "choice" (index
// 0..5) item, from its quest record (any case of type); 0 for another type or
// index, without a selection or a cached record.
int32_t QuestLogGetItem(const char* type, uint32_t index);
// The selected quest's reward spell from its record; 0 when none is known.
int32_t QuestLogGetRewardSpell();

// Calendar seconds as the log reads them; null restores the OS's cached time.
// For tests.
void QuestLogSetClock(int64_t (*now)());
