// The least sky: no objects, nothing drawn. The sky module replaces this file.
#include "DayNightSky.h"

void DayNightSkyInitialize() {}
void DayNightSkyShutdown() {}
void DayNightUpdateSunMoon() {}
void DayNightUpdateStars() {}
void DayNightUpdateSkyColors() {}
void DayNightSetCelestialColor(const NQuorrel::CImVector&) {}
void DayNightSetGlareEnabled(int32_t) {}
void DNCloudsStep() {}
void DNCloudsRefreshAll() {}
void DNCloudsSetEnabled(int32_t) {}
void DNCloudsSetDensityOverride(float) {}
void DNCloudsSetLod(int32_t, int32_t) {}
