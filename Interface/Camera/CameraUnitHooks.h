// The camera's and the input control's entries of the units' tables (UnitClientHooks.h,
// UnitSpellHooks.h): the active mover, a kit's shakes and an aura's field of view.
// Main thread only.
#pragma once

struct UNITCLIENTHOOKS;
struct UNITSPELLHOOKS;

void CameraFillUnitHooks(UNITCLIENTHOOKS* hooks);
void CameraFillUnitSpellHooks(UNITSPELLHOOKS* hooks);
