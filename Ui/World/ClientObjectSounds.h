// The unit seams that play the game sound's object sounds: a weapon drawn or put
// away, a footstep.
//
// Threads: main thread only.
#pragma once

struct UNITCLIENTHOOKS;

// Filled into the shell's tables before they are installed.
void ClientObjectSoundUnitHooks(UNITCLIENTHOOKS* units);
