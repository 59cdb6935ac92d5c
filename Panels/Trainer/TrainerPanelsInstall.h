// Installs the class trainer, trade skills, crafts, skills and talents: their life-cycle hooks' and script functions'
// slots in the game UI. Their answers to the lower layers' tables are the functions
// the program names in the whole tables it builds. Called once at start-up after
// PanelsInstall; TrainerPanelsRemove empties the slots. Main thread only.
#pragma once

#include <cstdint>

void TrainerPanelsInstall();
void TrainerPanelsRemove();

// The trade skill list rebuilt (reset: from the top) when the player's spells or
// skills change, and when a bag's contents do: the shapes of the player's panel
// table and of the items' table.
void TradeSkillRebuildForPlayer(int32_t reset);
void TradeSkillRebuildForItem(uint32_t reset);
