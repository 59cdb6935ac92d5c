// The map's settings that the video options set: the map objects' overbright shader
// and light level of detail, the water's geometry level of detail, and the BSP node
// cache of the map objects' collision walks (MapObjBsp.h). Main thread only.
#pragma once

#include <cstdint>

#include "MapObjBsp.h"

struct MAPOPTIONS {
  bool mapObjOverbright = false;
  int32_t mapObjLightLod = 0;  // 0..2
  int32_t waterLod = 0;
};
extern MAPOPTIONS g_mapOptions;
