// Installs the class trainer, trade skills, crafts, skills and talents: their life-cycle hooks' and script functions'
// slots in the game UI and the entries of the lower layers' tables to the windows they own. Called once at start-up
// after PanelsInstall; TrainerPanelsRemove empties the slots. Main thread only.
#pragma once

void TrainerPanelsInstall();
void TrainerPanelsRemove();
