// What the player does with the spell book: casting a slot of one of the three
// books, picking a spell up or swapping two with the cursor, casting by name from
// a macro, and the shapeshift forms' casts. Casts act only as the player's own
// action (a key binding's command or a button's click); a script running on its
// own casts nothing. Main thread only.
#pragma once

#include <cstdint>

struct SpellRec;

// Whether a key binding's command or a button's click from input is running.
bool SpellBookIsPlayerAction();
// slot 0..1023 (fatal outside), book 0 spells, 1 abilities, 2 the pet's.
void SpellBookCastSpell(uint32_t slot, uint32_t book);
// A click on a slot: picks its spell up, or drops the cursor's spell of the same
// book there (the two swap places).
void SpellBookPickupSpell(uint32_t slot, uint32_t book);
// "Name" or "Name(Rank)": the first spell in slot order whose name (and rank text)
// begins with the text, case-insensitively; only while a macro runs.
void SpellBookCastByName(const char* text);
// Form k (0-based) of the form list: enters, leaves or casts it.
void SpellBookCastShapeshiftForm(uint32_t index);
// Whether the active player meets the spell's form, state, cooldown and power
// conditions; lacksPower tells that power alone was missing. False without a player.
bool SpellBookPlayerCanCast(const SpellRec* spell, bool* lacksPower);

// The spell book's 15 script functions (GetSpellTexture ... CastSpellByName).
void SpellBookFrameRegisterScriptFunctions();
void SpellBookFrameUnregisterScriptFunctions();
