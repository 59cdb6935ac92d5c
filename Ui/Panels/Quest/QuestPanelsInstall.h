// Installs the NPC conversations and quests: quest text substitution, the gossip, the
// quest dialogue and the quest log: their life-cycle hooks' and script functions'
// slots in the game UI; their entries in the lower layers' tables are written into
// the tables the program builds (PanelJoins.h). Called once at start-up after
// PanelsInstall; QuestPanelsRemove empties the slots. Main thread only.
#pragma once

struct PANELJOINS;

void QuestPanelsInstall(const PANELJOINS& joins);
void QuestPanelsRemove();
