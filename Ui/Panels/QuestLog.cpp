#include "QuestLog.h"

bool QuestLogIsQuestTimedOut(uint32_t) { return false; }

void QuestLogClearQuestPOI(uint32_t) {}
