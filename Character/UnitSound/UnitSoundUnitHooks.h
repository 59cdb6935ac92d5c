// The unit sounds' entries of the tables below them, each by GUID: the units'
// (UnitClientHooks.h), the combat table whole (UnitCombatHooks.h) and the sound
// layer's spell loop at a unit (SoundInterface.h). Main thread only.
#pragma once

#include "UnitCombatHooks.h"

struct SOUNDWORLDHOOKS;
struct UNITCLIENTHOOKS;

void UnitSoundFillUnitHooks(UNITCLIENTHOOKS* hooks);
UNITCOMBATHOOKS UnitSoundCombatHooks();
void UnitSoundFillSoundWorldHooks(SOUNDWORLDHOOKS* hooks);
