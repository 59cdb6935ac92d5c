// The spell code's entries of the units' tables (UnitClientHooks.h, UnitSpellHooks.h):
// targeting, cancelling and the casts auto-move defers; the cast checks' failures,
// cooldowns, costs and conditions, and the skill-line rows. Main thread only.
#pragma once

struct UNITCLIENTHOOKS;
struct UNITSPELLHOOKS;

void SpellFillUnitHooks(UNITCLIENTHOOKS* hooks);
void SpellFillUnitSpellHooks(UNITSPELLHOOKS* hooks);
