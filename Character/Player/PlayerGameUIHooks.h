// The player module's entries of the game interface's world table (GameUIServices.h):
// the auto-attack, trades (the partner, a cursor's drop on another player, what
// cannot be traded, the other side's enchantment, the cancel), the item use that
// waits for its target, the cinematic held until the world loaded and the text
// emotes. Main thread only.
#pragma once

struct GAMEUIWORLDHOOKS;

void PlayerFillGameUIWorldHooks(GAMEUIWORLDHOOKS* hooks);
