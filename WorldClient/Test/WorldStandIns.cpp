// Until the map state counts its terrain textures, the facade's tests link this.
#include "Map.h"

uint32_t CMap::GetTerrainTextureBytes() { return 0; }
