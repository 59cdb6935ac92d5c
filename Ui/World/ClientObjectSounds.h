// What the game sound's object sounds and voices reach of the object mirror and the
// player module, and the unit seams that play them.
//
// Threads: main thread only.
#pragma once

struct SOUNDWORLDHOOKS;
struct UNITCLIENTHOOKS;

// Filled into the shell's tables before they are installed.
void ClientObjectSoundHooks(SOUNDWORLDHOOKS* sound);
void ClientObjectSoundUnitHooks(UNITCLIENTHOOKS* units);
