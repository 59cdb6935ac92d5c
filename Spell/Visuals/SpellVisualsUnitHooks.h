// The spell visuals' entries of the units' tables (UnitClientHooks.h, UnitSpellHooks.h):
// the hard-coded unit effects, the cast visuals' stop, breath and footstep effects; a
// kit's effects, fishing lines, lightning chains, screen fades and missiles. Main
// thread only.
#pragma once

struct UNITCLIENTHOOKS;
struct UNITSPELLHOOKS;

void SpellVisualsFillUnitHooks(UNITCLIENTHOOKS* hooks);
void SpellVisualsFillUnitSpellHooks(UNITSPELLHOOKS* hooks);
