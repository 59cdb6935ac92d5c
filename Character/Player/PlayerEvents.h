// The game events the player module fires, by their ids in the game-event table.
#pragma once

#include <cstdint>

#include "ScriptEventIds.h"

// The event with the one argument "player".
void PlayerFireEventForPlayer(uint32_t event);
