// Installs the character window: the character model frame, the equipped slots, the bags and
// reputation: their life-cycle hooks' and script functions'
// slots in the game UI; their entries in the lower layers' tables are written into
// the tables the program builds (PanelJoins.h). Called once at start-up after
// PanelsInstall; CharacterPanelsRemove empties the slots. Main thread only.
#pragma once

struct PANELJOINS;

void CharacterPanelsInstall(const PANELJOINS& joins);
void CharacterPanelsRemove();
