// Map lights: the engine's light interface creates and moves lights through the
// thirteen hooks installed by MapLightInitialize. The map owns one global light, the
// outdoor light the day/night state drives. Main thread only.
#pragma once

#include <cstdint>

#include "MapLightRecord.h"

struct DNState;

// A light from the pool with zero position, box, sphere and radii and a default
// (disabled, directional) record; the two bytes are the creator's (1, 0 for the light
// interface's lights). Listed in the map's light list; null when the pool is exhausted.
CMapLight* MapLightCreate(uint8_t a, uint8_t b);
// Unlinks the light from every container (which re-chooses its lights) and returns it
// to the pool. Null is ignored.
void MapLightDestroy(CMapLight* light);
// Relinks the light after its record changed: a directional light joins the
// directional list once; a point light of a loaded map is linked again to the chunks
// and exterior group placements its box reaches.
void MapLightUpdate(CMapLight* light);

// Creates the light pool and installs the light interface's hooks; the shutdown
// restores the interface's defaults. Paired with the map's own set-up.
void MapLightInitialize();
void MapLightShutdown();

// The map's global light takes the day/night light: direction, ambient and direct
// colours, and the sun colour at full intensity. Nothing without a map light.
void MapLightUpdateGlobal(const DNState& state);
