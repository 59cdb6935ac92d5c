// Installs the spell book, the action bar and the buffs: their life-cycle hooks' and script functions'
// slots in the game UI. Their answers to the lower layers' tables are the functions
// the program names in the whole tables it builds. Called once at start-up after
// PanelsInstall; SpellPanelsRemove empties the slots. Main thread only.
#pragma once

#include <cstdint>

void SpellPanelsInstall();
void SpellPanelsRemove();

// An action button the server sets with the player's creation, in the shape of the
// player's panel table: it is not sent back.
void ActionBarSetButtonFromServer(uint32_t slot, int32_t code);
