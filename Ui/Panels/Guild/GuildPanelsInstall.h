// Installs the guild roster, the registrar, petitions, the tabard designer and its model
// frame: their life-cycle hooks' and script functions'
// slots in the game UI; their entries in the lower layers' tables are written into
// the tables the program builds (PanelJoins.h). Called once at start-up after
// PanelsInstall; GuildPanelsRemove empties the slots. Main thread only.
#pragma once

struct PANELJOINS;

void GuildPanelsInstall(const PANELJOINS& joins);
void GuildPanelsRemove();
