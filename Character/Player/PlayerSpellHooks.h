// The player module's answers to the spell code below it: the one table the spell
// code reaches the player through, which the program installs at start-up. Outside
// the world its entries find no active player and do nothing. Main thread only.
#pragma once

struct SPELLPLAYERHOOKS;
const SPELLPLAYERHOOKS* PlayerSpellHooks();
