// Installs the bank, the merchant, the mail, the auction house, the item-text reader and
// trade: their life-cycle hooks' and script functions'
// slots in the game UI; their entries in the lower layers' tables are written into
// the tables the program builds (PanelJoins.h). Called once at start-up after
// PanelsInstall; CommercePanelsRemove empties the slots. Main thread only.
#pragma once

struct PANELJOINS;

void CommercePanelsInstall(const PANELJOINS& joins);
void CommercePanelsRemove();
