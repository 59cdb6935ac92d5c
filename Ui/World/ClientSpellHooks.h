// What the spell code reaches through the shell: the world placements of the
// targeting preview, the game UI's spell script functions and spell-book casts,
// and the casts the units' auto-move starts on arrival.
//
// Threads: main thread only.
#pragma once

struct UNITCLIENTHOOKS;

// The preview's world placements and the game UI's spell entries.
void ClientSpellHooksInstall();
void ClientSpellHooksRemove();
// The units' deferred casts, filled into the shell's unit table.
void ClientSpellUnitHooks(UNITCLIENTHOOKS* units);
