// The spell book's entries of the tables below it: the units' spell table
// (UnitSpellHooks.h: the spells the active player and its pet know) and the game
// objects' (GameObjectClientHooks.h: the book in place order, for the locks). Main
// thread only.
#pragma once

struct GAMEOBJECTCLIENTHOOKS;
struct UNITSPELLHOOKS;

void SpellBookFillUnitSpellHooks(UNITSPELLHOOKS* hooks);
void SpellBookFillGameObjectHooks(GAMEOBJECTCLIENTHOOKS* hooks);
