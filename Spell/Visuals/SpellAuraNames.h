// The aura effects' names by aura-effect number (0..130), indexed once at start-up
// from SpellAuraNames. Main thread only.
#pragma once

#include <cstdint>

#define NUM_SPELL_AURA_EFFECTS 131u

// Every number 0..130 must have exactly one row: anything else ends the program as a
// damaged table does (ClientDBLoadStop: the file and the reason, status 1, no crash
// report).
void SpellAuraNamesInitialize();
// The index alone: null, or the table and the reason it cannot be built (nothing is
// then left indexed).
const char* SpellAuraNamesBuild();
void SpellAuraNamesShutdown();
// "INVALID_SPELL_AURA_EFFECT" for a number of 131 or more.
const char* SpellAuraGetInternalName(uint32_t number);
const char* SpellAuraGetDisplayName(uint32_t number);
