// What the shell does when the object mirror reaches a point of world entry.
//
// Threads: main thread only (the object messages run in the network drain).
#pragma once

#include <cstdint>

// The player object's world entry and leaving: the game interface, the mover, the
// in-world state, the loading screen, the interface texts it shows and the player
// module's state it releases; the program adds the panels' entries and installs the
// table with the other hooks, before any object is seen.
struct PLAYERCLIENTHOOKS;
PLAYERCLIENTHOOKS ClientWorldPlayerHooks();

// The objects' world entities become the world's map entities: made, placed and
// removed through CWorld; transports move the camera, area effects sound and shake
// it. Installed with the other hooks, before any object is seen.
void ClientObjectWorldHooksInstall();

// The world's answers in the tables the program extends with its interface's
// entries and then installs whole: game objects' sounds, errors and world models;
// items' errors, script texts and the player's inventory calls; the spell visuals'
// models, missiles and casts; the units' combat sounds.
struct GAMEOBJECTCLIENTHOOKS;
struct ITEMCLIENTHOOKS;
struct UNITSPELLHOOKS;
struct UNITCOMBATHOOKS;
GAMEOBJECTCLIENTHOOKS ClientWorldGameObjectHooks();
ITEMCLIENTHOOKS ClientWorldItemHooks();
UNITSPELLHOOKS ClientWorldUnitSpellHooks();
UNITCOMBATHOOKS ClientWorldUnitCombatHooks();

// The units' questions and marks in the world: the liquid they stand in, the ground
// under them, the breath areas, their footprints and water ripples, and the camera leaving a transport with the active
// mover, filled into the shell's unit table.
struct UNITCLIENTHOOKS;
void ClientUnitWorldHooks(UNITCLIENTHOOKS* units);
