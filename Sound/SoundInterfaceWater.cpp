// Water sounds near the player.
#include "Sound/SoundInterfaceWater.h"

namespace {

SOUNDWATERHOOKS s_hooks = {};

}  // namespace

void SoundWaterSetHooks(const SOUNDWATERHOOKS* hooks) { s_hooks = hooks ? *hooks : SOUNDWATERHOOKS{}; }
void SoundWaterInitialize() {}
void SoundWaterShutdown() {}
void SoundWaterUnderwaterChanged(bool) {}
void SoundWaterSetDisabled(bool) {}
void SoundWaterStop(int32_t, bool) {}
int32_t SoundWaterOnIdle(const void*, void*) { return 1; }
