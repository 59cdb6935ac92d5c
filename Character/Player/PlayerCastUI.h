// The lists the profession windows show, kept on the active player object (its
// trade-skill lines, craft lists and craft-window spells), and the module-wide
// dual-wield spell. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"

class CGPlayer_C;

// True while a dual-wield spell is known.
bool PlayerHasDualWield();
// The module stops: no dual-wield spell.
void PlayerForgetDualWield();

// A learned or lost spell sorted into the lists the profession windows show.
// addToBook puts the spell in the spell book at bookSlot (bookFlags: announced);
// refreshLists rebuilds the trainer list and the talent display.
void PlayerAddSpellToCastUI(CGPlayer_C* player, uint32_t spell, int32_t bookSlot, uint32_t bookFlags, bool refreshLists,
                            bool addToBook);
// A superseded spell (a rank replaced) is not reported as unlearned.
void PlayerRemoveSpellFromCastUI(CGPlayer_C* player, uint32_t spell, bool superseded);
// The spells of a trade-skill line, of craft window kind 1..3 (null for others),
// and the spell that opens window kind 0..3 (0 for none).
const TSGrowableArray<uint32_t>* PlayerGetTradeSkillLineSpells(const CGPlayer_C* player, uint32_t skillLine);
const TSGrowableArray<int32_t>* PlayerGetCraftSpells(const CGPlayer_C* player, uint32_t craftType);
int32_t PlayerGetCraftWindowSpell(const CGPlayer_C* player, uint32_t craftType);
