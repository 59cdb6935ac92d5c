// Installs the loot window and its buttons: their life-cycle hooks' and script functions'
// slots in the game UI. Their answers to the lower layers' tables are the functions
// the program names in the whole tables it builds. Called once at start-up after
// PanelsInstall; LootPanelRemove empties the slots. Main thread only.
#pragma once

void LootPanelInstall();
void LootPanelRemove();

// Closes the loot window (no loot shown), in the shape of the interface's world table.
void LootFrameClose();
