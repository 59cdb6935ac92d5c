// The hub's entries of the units' table (UnitClientHooks.h): the target and the items locked on the cursor. Main thread
// only.
#pragma once

struct UNITCLIENTHOOKS;

void GameUIHubFillUnitHooks(UNITCLIENTHOOKS* hooks);
