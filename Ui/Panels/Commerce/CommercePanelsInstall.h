// Installs the bank, the merchant, the mail, the auction house, the item-text reader and trade: their life-cycle hooks'
// and script functions' slots in the game UI and the entries of the lower layers' tables to the windows they own.
// Called once at start-up after PanelsInstall; CommercePanelsRemove empties the slots. Main thread only.
#pragma once

void CommercePanelsInstall();
void CommercePanelsRemove();
