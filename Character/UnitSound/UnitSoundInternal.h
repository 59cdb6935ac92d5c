// What the unit sound files share among themselves.
#pragma once

#include <cstdint>

class CGUnit_C;

// Every type's next allowed time becomes now.
void UnitSoundResetRepeatClock();
// The death-thud tables, built from DeathThudLookups, and freed.
void UnitSoundBuildDeathThuds();
void UnitSoundFreeDeathThuds();
// The unit of a GUID (a unit or a player), or null.
CGUnit_C* UnitSoundFindUnit(uint64_t guid);
