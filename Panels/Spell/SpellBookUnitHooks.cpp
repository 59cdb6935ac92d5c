/*
 * Fills the spell book's entries in the units' and the game objects' hook tables, so that both
 * reach the books through function pointers.
 */
#include "SpellBookUnitHooks.h"

#include "GameObjectClientHooks.h"
#include "SpellBookFrame.h"
#include "UnitSpellHooks.h"

void SpellBookFillUnitSpellHooks(UNITSPELLHOOKS* hooks) {
  hooks->activePlayerKnowsSpell = SpellBookKnowsSpell;
  hooks->petKnowsSpell = SpellBookPetKnowsSpell;
}

void SpellBookFillGameObjectHooks(GAMEOBJECTCLIENTHOOKS* hooks) {
  // Books 0 and 1 one after the other; false past the last place.
  hooks->spellBookGetSpell = [](uint32_t index, uint32_t* spell) {
    // Index 1023 is the last slot of book 0, 1024 the first of book 1; 2048 is refused and *spell
    // stays untouched.
    if (index >= 2 * MAXIMUM_LEARNED_SPELLS) return false;
    *spell = SpellBookGetSpell(index % MAXIMUM_LEARNED_SPELLS, index / MAXIMUM_LEARNED_SPELLS);
    return true;
  };
}
