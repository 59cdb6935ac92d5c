// The world frame's entries of the units' tables: the fade-out of a disappearing
// object (UnitClientHooks.h); a name point's place on the screen and the name-plate
// layout marked to run after the render (UnitOverlayHooks.h). Main thread only.
#pragma once

struct UNITCLIENTHOOKS;
struct UNITOVERLAYHOOKS;

void WorldFrameFillUnitHooks(UNITCLIENTHOOKS* hooks);
void WorldFrameFillUnitOverlayHooks(UNITOVERLAYHOOKS* hooks);
