#include "QuestPanelsInstall.h"

void QuestPanelsInstall() {
  // ---- Quest text, the gossip and the quest dialogue

  // ---- The quest log
}

void QuestPanelsRemove() {
  // ---- Quest text, the gossip and the quest dialogue

  // ---- The quest log
}
