// The quest log's answers to the player module and the tooltip. The log's list and
// window are not part of the client yet: it lists no quest, so none is timed out
// and no point of interest of a quest is shown; only its selection is kept, which
// the list's script functions will set. Main thread only.
#pragma once

#include <cstdint>

bool QuestLogIsQuestTimedOut(uint32_t questId);
void QuestLogClearQuestPOI(uint32_t questId);
// The quest selected in the log (0 for none).
void QuestLogSetSelectedQuest(uint32_t questId);
uint32_t QuestLogGetSelectedQuest();
// The item id of the selected quest's "reward" (index 0..3) or "choice" (index
// 0..5) item, from its quest record (any case of type); 0 for another type or
// index, without a selection or a cached record.
int32_t QuestLogGetItem(const char* type, uint32_t index);
// The selected quest's reward spell from its record; 0 when none is known.
int32_t QuestLogGetRewardSpell();
