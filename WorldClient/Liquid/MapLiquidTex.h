// What the terrain liquids' drawing takes from the liquid textures and the water
// start-up: each type's animated texture frame and the two colour ramps (8 x 64) that
// water and ocean layers address by depth.
#pragma once

#include <cstdint>

#include "Base/Base.h"

class CGxTex;

// The current frame of the liquid type's texture set (type 0..11), or null while the set
// is not completely loaded.
HTEXTURE GetLiquidTexture(uint32_t type);
extern CGxTex* g_waterColorRamp;
extern CGxTex* g_oceanColorRamp;
