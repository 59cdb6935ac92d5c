// Installs the minimap frame, the world map and the taxi map: their life-cycle hooks' and script functions'
// slots in the game UI. Their answers to the lower layers' tables are the functions
// the program names in the whole tables it builds. Called once at start-up after
// PanelsInstall; MapFramesRemove empties the slots. Main thread only.
#pragma once

void MapFramesInstall();
void MapFramesRemove();
