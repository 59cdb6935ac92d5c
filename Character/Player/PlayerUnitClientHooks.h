// The player module's entries of the tables below it: the units' (UnitClientHooks.h,
// UnitSpellHooks.h: the active player's melee, death, level, stand state, deferred
// interactions and the aura lines of the combat log), the spell code's
// (SpellPlayerHooks.h) and the sound layer's voice (SoundInterface.h). Main thread only.
#pragma once

struct SPELLPLAYERHOOKS;
struct SOUNDWORLDHOOKS;
struct UNITCLIENTHOOKS;
struct UNITSPELLHOOKS;

void PlayerFillUnitHooks(UNITCLIENTHOOKS* hooks);
void PlayerFillUnitSpellHooks(UNITSPELLHOOKS* hooks);
void PlayerFillSpellPlayerHooks(SPELLPLAYERHOOKS* hooks);
void PlayerFillSoundWorldHooks(SOUNDWORLDHOOKS* hooks);
