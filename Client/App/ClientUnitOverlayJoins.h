// The units' right-click use joined to the modules above the object layer: the pet's
// attack order, the skinning spell the spell book knows and the least points of a
// spell's effect. Written into the overlay table the start-up builds before it
// installs it once. Main thread only.
#pragma once

struct UNITOVERLAYHOOKS;

void ClientUnitJoinOverlays(UNITOVERLAYHOOKS* overlays);
