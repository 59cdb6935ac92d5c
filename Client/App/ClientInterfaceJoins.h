// The game UI's calls down to the object mirror, the name cache, the player, the
// spell and the trade code, one whole table: targets and names, the active player's
// attack, spell targeting and casts, cinematic flights, trades and the item use
// waiting for its target, the minimap's corpse marker and the text emotes; and the
// panels': the trade window, the stable, the loot window, the world map and chat
// text.
//
// Main thread only.
#pragma once

#include "GameUIServices.h"

GAMEUIWORLDHOOKS ClientGameUIWorldHooks();
