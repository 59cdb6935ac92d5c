// The quest log's state shared by its list code and its script functions.
// Main thread only.
#pragma once

#include <cstdint>

class CGPlayer_C;
struct QuestCache;

#define QUESTLOG_MAX_ENTRIES 40u
#define QUESTLOG_MAX_HEADERS 20u
#define QUESTLOG_SLOTS 20u
#define QUESTLOG_ALL_EXPANDED 0xFFFFFFFFu
// Bits of a slot's progress word.
#define QUESTLOG_EVENT_DONE (1u << 24)
#define QUESTLOG_FAILED (1u << 25)

struct QUESTLOGROW {
  int32_t id;     // a quest id, or a header's sort id
  uint32_t slot;  // the quest's log slot (0..19)
  bool header;
  bool failed;
};

struct QUESTLOGSTATE {
  QUESTLOGROW entries[QUESTLOG_MAX_ENTRIES];
  uint32_t count;
  int32_t sortTypes[QUESTLOG_MAX_HEADERS];
  uint32_t headers;
  uint32_t expanded;  // bit i: header i (display position) expanded
  uint32_t visible;
  uint32_t selected;
  uint32_t abandon;
  uint32_t pending;
  int64_t offset;  // local minus server seconds (1 when equal); 0 unknown
  int64_t due;     // when the next time query is due; 0 none
  uint64_t watched;
  // Quests whose record query failed since entering the world: left out of the list
  // (asking again at every rebuild would repeat the failing query without end).
  uint32_t missing[QUESTLOG_SLOTS];
  uint32_t missingCount;
};

QUESTLOGSTATE& QuestLogState();
int64_t QuestLogNow();
// Re-sorts the entries in display order and recounts the visible ones.
void QuestLogSort();
// The record of a quest without asking for it (null while not cached).
const QuestCache* QuestLogRecord(uint32_t questId);
// The active player when it exists.
CGPlayer_C* QuestLogPlayer();
// A slot's three words (quest id, progress, timer) of the active player; zeros
// without one.
void QuestLogSlotWords(uint32_t slot, uint32_t words[3]);
// The same of a player already looked up (null gives zeros): a loop over the slots
// finds the player once, not once a slot.
void QuestLogPlayerSlotWords(const CGPlayer_C* player, uint32_t slot, uint32_t words[3]);
// The entry index of a quest (not a header), -1 when the log does not hold it.
int32_t QuestLogFindQuest(uint32_t questId);
// Seconds left of a slot's timer ("timer + offset - now - 1"); false without a
// timer, with the failed bit or while the offset is unknown (server time cannot be
// told before the time answer, so no timer runs or expires until then).
bool QuestLogTimeLeft(const uint32_t words[3], int64_t* left);
// Selects a quest and shows its map point on the minimap (when its record arrives).
void QuestLogSelect(uint32_t questId);
// The selected quest's map point on the minimap (entry 0), or the point cleared.
void QuestLogShowSelectedPOI();
void QuestLogClearPOI();
// The header's name: zone (sort id > 0), QuestSort (< 0) or the designers' note (0).
const char* QuestLogHeaderName(int32_t sortId);
void QuestLogFireUpdate();
