// The quest log's answers to the player module. The log's list and window are not
// part of the client yet: it lists no quest, so none is timed out and no point of
// interest of a quest is shown. Main thread only.
#pragma once

#include <cstdint>

bool QuestLogIsQuestTimedOut(uint32_t questId);
void QuestLogClearQuestPOI(uint32_t questId);
