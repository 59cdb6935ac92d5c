// The spell book's entries of the units' spell table (UnitSpellHooks.h): the spells
// the active player and its pet know. Main thread only.
#pragma once

struct UNITSPELLHOOKS;

void SpellBookFillUnitSpellHooks(UNITSPELLHOOKS* hooks);
