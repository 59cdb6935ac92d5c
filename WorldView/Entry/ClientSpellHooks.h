// What the spell code reaches through the shell: the world placements of the
// targeting preview, the game UI's spell script functions and spell-book casts.
//
// Threads: main thread only.
#pragma once

// The preview's world placements and the game UI's spell entries.
void ClientSpellHooksInstall();
void ClientSpellHooksRemove();
