// The game UI's entries of the units' tables (UnitClientHooks.h, UnitSpellHooks.h): the
// script layer's unit watches and events, tutorials, control, the unit frame, game
// errors and chat lines. Main thread only.
#pragma once

struct UNITCLIENTHOOKS;
struct UNITSPELLHOOKS;

void GameUIFillUnitHooks(UNITCLIENTHOOKS* hooks);
void GameUIFillUnitSpellHooks(UNITSPELLHOOKS* hooks);
