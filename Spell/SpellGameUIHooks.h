// The spell code's entries of the game interface's world table (GameUIServices.h):
// targeting and the pending cast at a unit, a point or a trade item, the current
// cast's id and its cancel. Main thread only.
#pragma once

struct GAMEUIWORLDHOOKS;

void SpellFillGameUIWorldHooks(GAMEUIWORLDHOOKS* hooks);
