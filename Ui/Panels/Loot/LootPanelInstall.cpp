#include "LootPanelInstall.h"

void LootPanelInstall() {
  // ---- The loot window
}

void LootPanelRemove() {
  // ---- The loot window
}
