// What the game UI reaches of the loot window's library (LootPanel, above it): its
// frame type "LootButton", registered with the game's frame types at start-up. The
// library installs the table from LootPanelInstall; a null entry does nothing.
// Main thread only.
#pragma once

struct GAMEUILOOTHOOKS {
  void (*registerFrameTypes)();
};

// Installs the table (copied); null restores the empty one.
void GameUILootSetHooks(const GAMEUILOOTHOOKS* hooks);
const GAMEUILOOTHOOKS& GameUILoot();
