// The units' joins to the modules above the object layer: kit sounds, the hard-coded
// unit effects (level-up, mount, pet loyalty, breath and the footstep effects), the
// player's level-up, the loading screen, the chat's interface strings and the pet
// the spell checks and the spell code's cooldowns ask about.
// Written into the tables the start-up
// builds before it installs each of them once.
#pragma once

struct UNITCLIENTHOOKS;
struct UNITSPELLHOOKS;
struct SPELLPLAYERHOOKS;

void ClientUnitJoinUnits(UNITCLIENTHOOKS* units);
void ClientUnitJoinSpells(UNITSPELLHOOKS* spells);
void ClientUnitJoinSpellPlayer(SPELLPLAYERHOOKS* spells);
