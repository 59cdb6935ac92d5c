// Loading a terrain tile into its area: the map's streaming prepares an area, its
// read completes, and the tile's bytes are parsed in place.
#pragma once

#include <cstdint>

class CMapArea;

// Starts loading the area (ax, ay): it must exist in the world table and not be
// loaded.
void PrepareMapArea(int32_t ax, int32_t ay);
// Parses the area's tile bytes; afterwards the area is in CMap::s_areaTable. False
// for a damaged tile, logged to World.log: its bytes and textures are released and
// the area stays prepared without terrain.
bool ParseAdtFile(CMapArea* area);
