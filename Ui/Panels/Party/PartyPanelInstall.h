// Installs the party frame and looking for group: their life-cycle hooks' and script
// functions' slots in the game UI and the entries of the player module's table to the
// panels they own. Called once at start-up after PanelsInstall; PartyPanelRemove
// empties the slots. Main thread only.
#pragma once

void PartyPanelInstall();
void PartyPanelRemove();
