// The object classes' calls up into the interface, the spells and the player code:
// the marker of the player's corpse and the minimap's, the spells and casts the
// locks of game objects ask for, the items' casts, loot, cursor and quest requests,
// and the interface's alive or dead state. Merged into the tables the start-up has
// already installed.
//
// Main thread only.
#pragma once

void ClientObjectJoinsInstall();
void ClientObjectJoinsRemove();
