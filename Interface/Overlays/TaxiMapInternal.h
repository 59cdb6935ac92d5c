// The taxi map's paths and route lines, shared by its two files.
#pragma once

#include <cstdint>

#include "TaxiMap.h"

// The direct paths of the path table by (from, to), the first in table order winning.
void TaxiMapBuildPathIndex();
// The lines between the nodes of mask on the map (ids 1-63, each pair once).
void TaxiMapBuildLines(uint64_t mask, int32_t mapId);
void TaxiMapSetWorldRect(const TAXIRECT& rect);
void TaxiMapCreateRouteTexture();
// Frees the lines and releases the route texture.
void TaxiMapFreeRoutes();
