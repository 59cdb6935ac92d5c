// The portraits' entry of the units' table (UnitClientHooks.h). Main thread only.
#pragma once

struct UNITCLIENTHOOKS;

void PortraitFillUnitHooks(UNITCLIENTHOOKS* hooks);
