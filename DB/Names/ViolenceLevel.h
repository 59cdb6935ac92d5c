// The violence level: how much blood the game shows, chosen by the configuration
// variable "violenceLevel" and limited by the locale (at most 2 for enUS, 1 for
// every other locale). Main thread only.
#pragma once

#include <cstdint>

// The default value of "violenceLevel".
#define VIOLENCE_LEVEL_DEFAULT 2

// Entering the world: registers "violenceLevel" ("Sets the violence level of the
// game", default "2", no flags, no callback, category default). Registering again
// on a later entry is harmless.
void ViolenceLevelInitialize();
// Leaving the world: nothing to do; the variable stays registered.
void ViolenceLevelDestroy();

// The effective level: the variable's integer value (the default while no
// registered variable of that name exists), lowered to the maximum of g_currentLocale and raised
// to 0 when negative. The unit code indexes a unit's blood entry with it + 1.
int32_t ViolenceLevelGet();
