// The interface's entries that the object mirror and the player answer: a unit's
// talk animation, health copy and control state, a game object's interaction, the
// walk toward a clicked point, a cursor item's trade refusal, a cinematic's camera
// flight and its wait, and the zone texts of a support report. Written into the
// tables the start-up builds before it installs each of them once.
//
// Main thread only.
#pragma once

struct GAMEUIWORLDHOOKS;
struct SUPPORTINFOHOOKS;

void ClientInterfaceJoinWorld(GAMEUIWORLDHOOKS* ui);
void ClientInterfaceJoinSupport(SUPPORTINFOHOOKS* support);
