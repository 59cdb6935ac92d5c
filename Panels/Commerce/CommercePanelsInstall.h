// Installs the bank, the merchant, the mail, the auction house, the item-text reader and
// trade: their life-cycle hooks' and script functions'
// slots in the game UI. Their answers to the lower layers' tables are the functions
// the program names in the whole tables it builds. Called once at start-up after
// PanelsInstall; CommercePanelsRemove empties the slots. Main thread only.
#pragma once

#include <cstdint>

void CommercePanelsInstall();
void CommercePanelsRemove();

// An item's text opened in the reader (0 closes it), in the shape of the items' table.
void ItemTextShowItem(uint64_t guid);
