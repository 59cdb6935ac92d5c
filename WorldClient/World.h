// The world's state that the map reads each frame: the switches, the streaming
// rectangles, the frame time and the terrain level-of-detail settings. The world
// facade sets them (its update recomputes the rectangles around the camera).
#pragma once

#include <cstdint>

#include "MapGrid.h"

// Bits of CWorld::s_enables read by the map.
#define WORLD_ENABLE_TERRAIN_LOD 0x00000004u
#define WORLD_ENABLE_TRIANGLE_STRIPS 0x00010000u
#define WORLD_ENABLE_SPECULAR 0x08000000u
#define WORLD_ENABLE_PIXEL_SHADERS 0x10000000u

class CWorld {
public:
  static uint32_t s_enables;
  static CiRect s_chunkRect;           // must be present this frame
  static CiRect s_prepareRect;         // loaded and kept
  static int32_t s_prepareRectJumped;  // the prepare rectangle does not overlap the previous one
  static float s_curTimeSec;
  static float s_tickTimeSec;
  static int32_t s_nearLod;
  static int32_t s_farLod;
  static float s_lodDist;
};
