// The sample map's light table: a global light over the day (a dark night, a pale
// dawn at 6:00, a blue noon, a red dusk at 19:00; clouds of density 0.5 all day) and a
// warm local light around the hut.
#pragma once

#include "SampleMap.h"

// World\Maps\Sample\lights.lit.
MapFile MapSampleLightFile(const MapSampleSpawn& spawn);
