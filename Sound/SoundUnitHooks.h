// The game sound layer's entries of the units' tables (UnitClientHooks.h,
// UnitSpellHooks.h): sheath sounds, footsteps and a kit's sounds. Main thread only.
#pragma once

struct UNITCLIENTHOOKS;
struct UNITSPELLHOOKS;

void SoundFillUnitHooks(UNITCLIENTHOOKS* hooks);
void SoundFillUnitSpellHooks(UNITSPELLHOOKS* hooks);
