// The party's entry of the units' table (UnitClientHooks.h). Main thread only.
#pragma once

struct UNITCLIENTHOOKS;

void PartyFillUnitHooks(UNITCLIENTHOOKS* hooks);
