// The quest log's answers about the selected quest that take more than a field:
// objectives, reward items and spell, running timers and the quest texts.
// Main thread only.
#pragma once

#include <cstdint>

struct lua_State;

#define QUESTLOG_MAX_OBJECTIVES 10u

struct QUESTOBJECTIVE {
  char text[256];
  const char* type;  // "event", "object", "monster", "item", "reputation"
  bool finished;
};

// The event, creature-or-object and item objectives first (count of them), then the
// reputation objective at rows[count] when reputation is set.
struct QUESTOBJECTIVES {
  QUESTOBJECTIVE rows[QUESTLOG_MAX_OBJECTIVES];
  uint32_t count;
  bool reputation;
};

// The selected quest's objectives; none without an active player or its record.
void QuestLogObjectives(QUESTOBJECTIVES* out);
// name, texture, count, quality, usable of reward (choice false, index 1..4) or
// choice (1..6) item index; nil, nil, 1, 0, nil while unknown. Returns 5.
int QuestLogPushItemInfo(lua_State* L, bool choice, uint32_t index);
// The item link of "reward" or "choice" (any case) item index (0-based); null when
// there is none or its record is not cached.
const char* QuestLogItemLink(const char* type, uint32_t index);
// The seconds left of each running timer; expired ones turn failed. Returns the count.
int QuestLogPushTimers(lua_State* L);
// The quest text with its tokens for the subject.
void QuestLogParseText(const char* text, char* buffer, uint32_t size, uint64_t subject);
