// The spell book as the player sees it: which spells the active player knows and
// where each sits in one of three books of 1,024 slots (0 spells, 1 abilities, 2
// the pet's spells). The player's spell-list handlers fill it; the cast code and
// the scripts read it. Main thread only.
#pragma once

#include <cstdint>

#define MAXIMUM_LEARNED_SPELLS 1024u

enum SPELLBOOKTYPE : uint32_t {
  SPELLBOOK_SPELL = 0,
  SPELLBOOK_ABILITY = 1,
  SPELLBOOK_PET = 2,
  NUM_SPELLBOOK_TYPES = 3,
};

// Sizes the known-spell set from the Spell table and empties all three books.
void SpellBookFrameInitialize();
void SpellBookFrameShutdown();

// Empties books 0 and 1 and the known-spell set (the pet book stays).
void SpellBookReset();
// Adds a known spell. slotCode is the server's slot (slot + 1 in book 0,
// -(slot + 1) in book 1, 0 for none); a taken or invalid slot places the spell in
// the first free one and tells the server. announce shows the learned message
// and fires SPELLS_CHANGED; replaced is the rank it replaces (0 for none).
void SpellBookAddSpell(uint32_t spell, int32_t slotCode, bool announce, uint32_t replaced);
// Forgets a spell and empties its slot (keepForm: the shapeshift list keeps it).
void SpellBookRemoveSpell(uint32_t spell, bool keepForm);
// A higher rank takes the old rank's slot.
void SpellBookReplaceSpell(uint32_t oldSpell, uint32_t newSpell);
void SpellBookClearPetSpells();
void SpellBookAddPetSpell(uint32_t spell);
// Fires SPELLS_CHANGED.
void SpellBookFireSpellsChanged();

// Whether the active player knows the spell; whether the pet book holds it.
bool SpellBookKnowsSpell(uint32_t spell);
bool SpellBookPetKnowsSpell(uint32_t spell);
// The spell in a slot (0 for an empty slot or one out of range).
uint32_t SpellBookGetSpell(uint32_t slot, uint32_t book);
// The number of spells in book 0, and whether the pet book holds any.
uint32_t SpellBookSpellCount();
bool SpellBookHasPetSpells();
// The spell teaching a language (0 for none, or a language beyond the Languages table).
uint32_t SpellBookGetLanguageSpell(uint32_t language);
