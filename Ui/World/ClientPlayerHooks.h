// What the object and interface code reach of the player module and the spell and
// melee code through the shell: the units' death and targeting entries, the
// interface's inventory slots and field watches.
//
// Threads: main thread only.
#pragma once

struct GAMEUIWORLDHOOKS;
struct UNITCLIENTHOOKS;

// Filled into the shell's tables before they are installed.
void ClientPlayerUnitHooks(UNITCLIENTHOOKS* units);
void ClientPlayerUiHooks(GAMEUIWORLDHOOKS* ui);
