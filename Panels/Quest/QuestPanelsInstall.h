// Installs the NPC conversations and quests: quest text substitution, the gossip, the
// quest dialogue and the quest log: their life-cycle hooks' and script functions'
// slots in the game UI. Their answers to the lower layers' tables are the functions
// the program names in the whole tables it builds. Called once at start-up after
// PanelsInstall; QuestPanelsRemove empties the slots. Main thread only.
#pragma once

#include <cstdint>

void QuestPanelsInstall();
void QuestPanelsRemove();

// The drunk slur of chat text into out (size bytes), in the shape of the interface's
// world table.
void QuestTextSlurDrunk(const char* text, char* out, uint32_t size, float strength);
