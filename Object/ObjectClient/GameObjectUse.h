// The use rules shared by the game-object behaviours: the active player's unit
// and the lock table lookups.
#pragma once

#include <cstdint>

class CGUnit_C;

#define UNIT_FIELD_CHANNEL_OBJECT_WORD (6u + 12u)

// The active player's unit, or null.
const CGUnit_C* GameObjectActivePlayerUnit();
