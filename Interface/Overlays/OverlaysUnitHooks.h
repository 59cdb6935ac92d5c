// The world overlays' entry of the units' table (UnitClientHooks.h): a floating name's anchor. Main thread only.
#pragma once

struct UNITCLIENTHOOKS;

void OverlaysFillUnitHooks(UNITCLIENTHOOKS* hooks);
