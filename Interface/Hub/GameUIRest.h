// When the player began resting (calendar seconds), as the server reports it.
//
// Main thread only.
#pragma once

#include <cstdint>

void GameUISetRestStart(int64_t calendarSeconds);
int64_t GameUIGetRestStart();
