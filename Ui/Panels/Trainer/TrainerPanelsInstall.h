// Installs the class trainer, trade skills, crafts, skills and talents: their life-cycle hooks' and script functions'
// slots in the game UI; their entries in the lower layers' tables are written into
// the tables the program builds (PanelJoins.h). Called once at start-up after
// PanelsInstall; TrainerPanelsRemove empties the slots. Main thread only.
#pragma once

struct PANELJOINS;

void TrainerPanelsInstall(const PANELJOINS& joins);
void TrainerPanelsRemove();
