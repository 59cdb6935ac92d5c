// Installs the pet's action bar and status and the stable: their life-cycle hooks' and script functions' slots in the
// game UI and the entries of the lower layers' tables to the windows they own. Called once at start-up after
// PanelsInstall; PetPanelsRemove empties the slots. Main thread only.
#pragma once

void PetPanelsInstall();
void PetPanelsRemove();
