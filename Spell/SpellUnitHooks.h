// The spell data the unit's cast checks ask for through the object layer's hook
// table: failure reports, cooldowns, cost, the usable-while tests, the pet-taming
// message and the skill-line abilities.
#pragma once

struct UNITSPELLHOOKS;

// Sets those entries of hooks; the others stay as they are.
void SpellFillUnitHooks(UNITSPELLHOOKS* hooks);
