// The aura effects' names by aura-effect number (0..130), indexed once at start-up
// from SpellAuraNames. Main thread only.
#pragma once

#include <cstdint>

#define NUM_SPELL_AURA_EFFECTS 131u

// Every number 0..130 must have exactly one row: anything else stops the program.
void SpellAuraNamesInitialize();
void SpellAuraNamesShutdown();
// "INVALID_SPELL_AURA_EFFECT" for a number of 131 or more.
const char* SpellAuraGetInternalName(uint32_t number);
const char* SpellAuraGetDisplayName(uint32_t number);
