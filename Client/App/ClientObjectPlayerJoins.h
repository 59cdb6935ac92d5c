// The player object's calls up into the interface, the world and the player module,
// one whole table: world entry and leaving (the game interface, the loading screen,
// a held cinematic), the active player's state it builds and releases, its voice,
// guild, owner and name texts, the party's presence and the talent refresh.
//
// Main thread only.
#pragma once

#include "PlayerClientHooks.h"

PLAYERCLIENTHOOKS ClientPlayerClientHooks();
