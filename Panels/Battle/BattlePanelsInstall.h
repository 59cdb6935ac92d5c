// Installs duels and the battlefield list: their life-cycle hooks' and script functions' slots in the game UI and the
// entries of the lower layers' tables to the windows they own. Called once at
// start-up after PanelsInstall; BattlePanelsRemove empties the slots. Main thread only.
#pragma once

void BattlePanelsInstall();
void BattlePanelsRemove();
