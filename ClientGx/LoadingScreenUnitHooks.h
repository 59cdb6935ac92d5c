// The loading screen's entries of the units' table (UnitClientHooks.h). Main thread only.
#pragma once

struct UNITCLIENTHOOKS;

void LoadingScreenFillUnitHooks(UNITCLIENTHOOKS* hooks);
