#include "SpellBookUnitHooks.h"

#include "SpellBookFrame.h"
#include "UnitSpellHooks.h"

void SpellBookFillUnitSpellHooks(UNITSPELLHOOKS* hooks) {
  hooks->activePlayerKnowsSpell = SpellBookKnowsSpell;
  hooks->petKnowsSpell = SpellBookPetKnowsSpell;
}
