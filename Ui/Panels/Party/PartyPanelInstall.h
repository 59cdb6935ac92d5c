// Installs the party frame and looking for group: their life-cycle hooks' and script functions'
// slots in the game UI; their entries in the lower layers' tables are written into
// the tables the program builds (PanelJoins.h). Called once at start-up after
// PanelsInstall; PartyPanelRemove empties the slots. Main thread only.
#pragma once

struct PANELJOINS;

void PartyPanelInstall(const PANELJOINS& joins);
void PartyPanelRemove();
