#include "BattlePanelsInstall.h"

void BattlePanelsInstall() {
  // ---- The guild, petitions, duels and battlefields
}

void BattlePanelsRemove() {
  // ---- The guild, petitions, duels and battlefields
}
