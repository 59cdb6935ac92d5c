// The reputation's entries of the units' table (UnitClientHooks.h). Main thread only.
#pragma once

struct UNITCLIENTHOOKS;

void ReputationFillUnitHooks(UNITCLIENTHOOKS* hooks);
