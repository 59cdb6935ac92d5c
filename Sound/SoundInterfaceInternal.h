// State shared by the units of the game sound layer.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

struct SoundInterfaceState {
  int32_t uiSuppress = 0;
  int32_t specialIds[4] = {};
  int32_t dayNight = 0;
  int32_t tickMs = 0;
  int32_t underwater = -1;
  int32_t ghost = -1;
};

extern SoundInterfaceState g_soundInterface;

// 0 during the game's day (05:30 to 21:00), else 1.
int32_t SoundInterfaceComputeDayNight();
bool SoundInterfaceNoSound();
// The object's place in the object mirror; false without a current mirror or such
// an object.
bool SoundInterfaceObjectPosition(uint64_t guid, NQuorrel::C3Vector* position);
