// The world frame's entry of the units' table (UnitClientHooks.h): the fade-out of a disappearing object. Main thread
// only.
#pragma once

struct UNITCLIENTHOOKS;

void WorldFrameFillUnitHooks(UNITCLIENTHOOKS* hooks);
