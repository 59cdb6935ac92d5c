// Installs the pet's action bar and status and the stable: their life-cycle hooks' and script functions'
// slots in the game UI; their entries in the lower layers' tables are written into
// the tables the program builds (PanelJoins.h). Called once at start-up after
// PanelsInstall; PetPanelsRemove empties the slots. Main thread only.
#pragma once

struct PANELJOINS;

void PetPanelsInstall(const PANELJOINS& joins);
void PetPanelsRemove();
