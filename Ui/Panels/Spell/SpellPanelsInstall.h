// Installs the spell book, the action bar and the buffs: their life-cycle hooks' and script functions'
// slots in the game UI; their entries in the lower layers' tables are written into
// the tables the program builds (PanelJoins.h). Called once at start-up after
// PanelsInstall; SpellPanelsRemove empties the slots. Main thread only.
#pragma once

struct PANELJOINS;

void SpellPanelsInstall(const PANELJOINS& joins);
void SpellPanelsRemove();
