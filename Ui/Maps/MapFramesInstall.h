// Installs the minimap frame, the world map and the taxi map: their life-cycle hooks' and script functions'
// slots in the game UI; their entries in the lower layers' tables are written into
// the tables the program builds (PanelJoins.h). Called once at start-up after
// PanelsInstall; MapFramesRemove empties the slots. Main thread only.
#pragma once

struct PANELJOINS;

void MapFramesInstall(const PANELJOINS& joins);
void MapFramesRemove();
