// Installs the NPC conversations and quests: quest text substitution, the gossip, the
// quest dialogue and the quest log: their life-cycle hooks' and script functions' slots
// in the game UI and the entries of the player module's table to the panels they own.
// Called once at start-up after PanelsInstall; QuestPanelsRemove empties the slots.
// Main thread only.
#pragma once

void QuestPanelsInstall();
void QuestPanelsRemove();
