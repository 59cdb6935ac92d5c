// Map lights: the engine's light interface creates and moves lights through the
// thirteen hooks installed by MapLightInitialize. The map owns one global light, the
// outdoor light the day/night state drives. Main thread only.
#pragma once

#include "MapLightRecord.h"

struct DNState;

// Creates the light pool and installs the light interface's hooks; the shutdown
// restores the interface's defaults. Paired with the map's own set-up.
void MapLightInitialize();
void MapLightShutdown();

// The map's global light takes the day/night light: direction, ambient and direct
// colours, and the sun colour at full intensity. Nothing without a map light.
void MapLightUpdateGlobal(const DNState& state);
