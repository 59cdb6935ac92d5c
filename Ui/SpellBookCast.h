// Casting from the spell book: a slot of one of the three books is cast for the
// active player, from a key binding or a button's click only (a script running on
// its own casts nothing). Main thread only.
#pragma once

#include <cstdint>

// Whether a key binding's command or a button's click from input is running.
bool SpellBookIsPlayerAction();
// slot 0..1023 (fatal outside), book 0 spells, 1 abilities, 2 the pet's.
void SpellBookCastSpell(uint32_t slot, uint32_t book);
// CastSpell(slot, "book"): slot counts from 1.
void SpellBookCastRegisterScriptFunctions();
void SpellBookCastUnregisterScriptFunctions();
