// The spell book as the player sees it: which spells the active player knows and
// where each sits in one of three books of 1,024 slots (0 spells, 1 abilities, 2
// the pet's spells), the current spell's slot, the shapeshift forms in learning
// order and the spells other windows need by role. The player's spell-list
// handlers fill it; the cast code and the scripts read it. Main thread only.
#pragma once

#include <cstdint>

#define MAXIMUM_LEARNED_SPELLS 1024u

enum SPELLBOOKTYPE : uint32_t {
  SPELLBOOK_SPELL = 0,
  SPELLBOOK_ABILITY = 1,
  SPELLBOOK_PET = 2,
  NUM_SPELLBOOK_TYPES = 3,
};

struct SpellRec;

// Sizes the known-spell set and the language list from the tables, empties all books.
void SpellBookFrameInitialize();
void SpellBookFrameShutdown();

// Empties books 0 and 1, the known-spell set, the spells of note and the form list
// (the pet book stays).
void SpellBookReset();
// Adds a known spell. slotCode is the server's slot (slot + 1 in book 0,
// -(slot + 1) in book 1, 0 for none); a taken or invalid slot places the spell in
// the first free one and tells the server. announce shows the learned message
// and fires SPELLS_CHANGED; replaced is the rank it replaces (0 for none), whose
// place in the form list the new spell takes.
void SpellBookAddSpell(uint32_t spell, int32_t slotCode, bool announce, uint32_t replaced);
// Forgets a spell and empties its slot (keepForm: the form list keeps it).
void SpellBookRemoveSpell(uint32_t spell, bool keepForm);
// A higher rank takes the old rank's slot and form-list place.
void SpellBookReplaceSpell(uint32_t oldSpell, uint32_t newSpell);
void SpellBookClearPetSpells();
void SpellBookAddPetSpell(uint32_t spell);
// Follows the spell code's cast and targeting changes; fires CURRENT_SPELL_CAST_CHANGED.
void SpellBookUpdateCurrentSpell();
// Stores a spell in a slot (fatal outside the book), tells the server for books 0
// and 1, fires SPELLS_CHANGED.
void SpellBookSetSlot(uint32_t slot, uint32_t spell, uint32_t book);
// SPELLS_CHANGED, SPELL_UPDATE_COOLDOWN, SPELL_UPDATE_USABLE.
void SpellBookFireSpellsChanged();
void SpellFireUpdateCooldown();
void SpellBookFireUpdateUsable();

// Whether the active player knows the spell; whether the pet book holds it.
bool SpellBookKnowsSpell(uint32_t spell);
bool SpellBookPetKnowsSpell(uint32_t spell);
// The spell in a slot (0 for an empty slot or one out of range).
uint32_t SpellBookGetSpell(uint32_t slot, uint32_t book);
// The number of spells in book 0, and whether the pet book holds any.
uint32_t SpellBookSpellCount();
bool SpellBookHasPetSpells();
// The current spell's position: false when there is none.
bool SpellBookGetCurrentPosition(uint32_t* slot, uint32_t* book);
// The spell teaching a language (0 for none, or a language beyond the Languages table).
uint32_t SpellBookGetLanguageSpell(uint32_t language);
// The duel, unstuck, skinning and dual-wield spells (the last learnt of each, 0 for
// none), the lock-opening spells.
uint32_t SpellBookGetDuelSpell();
uint32_t SpellBookGetUnstuckSpell();
uint32_t SpellBookGetSkinningSpell();
uint32_t SpellBookGetDualWieldSpell();
uint32_t SpellBookLockSpellCount();
uint32_t SpellBookGetLockSpell(uint32_t index);
// The form list: its length and its spell at a 0-based index (0 past the list).
uint32_t SpellBookFormCount();
uint32_t SpellBookGetForm(uint32_t index);

// The spell's shapeshift form (the misc value of its first shapeshift aura), 0 for none.
int32_t SpellShapeshiftAuraForm(const SpellRec* spell);
// Whether the spell has an active icon and is one of the active player's
// cancellable auras (among the first 40).
bool SpellIsActiveToggle(uint32_t spell);
// The active player's current form (byte 2 of its bytes 1), 0 without a player.
uint32_t SpellBookPlayerForm();
