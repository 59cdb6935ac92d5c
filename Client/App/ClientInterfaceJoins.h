// The game UI's calls down to the object mirror, the name cache, the player, the
// spell and the trade code, one whole table: targets and names, the minimap's corpse
// marker, and the panels': the trade window, the stable, the loot window, the world
// map and chat text. The player module (the attack, trades, the item use waiting for
// its target, the held cinematic, the text emotes), the spell code (targeting and
// casts) and the world frame (cinematic flights) fill their own entries.
//
// Main thread only.
#pragma once

#include "GameUIServices.h"

GAMEUIWORLDHOOKS ClientGameUIWorldHooks();
