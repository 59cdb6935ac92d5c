// Installs the minimap frame, the world map and the taxi map: their life-cycle hooks'
// and script functions' slots in the game UI and the entries of the player module's
// table to the panels they own. Called once at start-up after PanelsInstall;
// MapFramesRemove empties the slots. Main thread only.
#pragma once

void MapFramesInstall();
void MapFramesRemove();
