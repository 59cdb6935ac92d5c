// The pet panel's entries of the tables below it: the active pet of the units' spell
// table (UnitSpellHooks.h) and of the spell code's (SpellPlayerHooks.h). Main thread
// only.
#pragma once

struct SPELLPLAYERHOOKS;
struct UNITSPELLHOOKS;

void PetInfoFillUnitSpellHooks(UNITSPELLHOOKS* hooks);
void PetInfoFillSpellPlayerHooks(SPELLPLAYERHOOKS* hooks);
