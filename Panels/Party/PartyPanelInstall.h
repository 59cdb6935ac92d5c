// Installs the party frame and looking for group: their life-cycle hooks' and script functions'
// slots in the game UI. Their answers to the lower layers' tables are the functions
// the program names in the whole tables it builds. Called once at start-up after
// PanelsInstall; PartyPanelRemove empties the slots. Main thread only.
#pragma once

void PartyPanelInstall();
void PartyPanelRemove();
