// What every liquid drawing shares: the liquid types and their animated texture sets,
// the two colour ramps that colour water and ocean by depth from the day/night light,
// the ocean pixel shader, and the water module's start-up and shutdown.
//
// Liquid types are 0..11 (15: none); a type's low two bits give its basic liquid (0
// water, 1 ocean, 2 magma, 3 slime). A type's 30 frames are requested at its first use
// and the type counts as loaded once every frame's device texture is ready; drawing
// skips a type until then. Asking for a type above 11 or one without textures (5, 9 to
// 11) is a fault of the program: fatal. GetLiquidTexture and the ramps are declared
// for the terrain liquids in MapLiquidTex.h.
//
// Main thread only; the frames load through the texture manager.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Gx/CGxDevice/CGxTex.h"
#include "MapLiquidTex.h"

class CGxPixelShader;

constexpr uint32_t LIQUID_COUNT = 12;
constexpr uint32_t LIQUID_FRAME_COUNT = 30;

extern CGxPixelShader* g_oceanPixelShader;

// GetLiquidTexture (MapLiquidTex.h): the frame the OS tick count picks, null until every
// frame of the type is ready, so that a half-loaded animation is never shown. Its first
// call requests every frame; later calls only check them until they are ready.
// The frame (0..29) a type with a period of periodMs shows at tick.
uint32_t LiquidTextureFrame(uint32_t tick, uint32_t periodMs);
// The period of type in whole milliseconds (0 for types 9 to 11).
uint32_t LiquidTexturePeriod(uint32_t liquid);
// Releases the type's frames and clears its loaded flag.
void ReleaseLiquidTextures(uint32_t liquid);

// The colour ramps' fill callback: user argument 0 is the ocean ramp, 1 the water ramp
// (the pointer's value, not what it points at), coloured from the day/night state. Fills on GxTex_Latch only, level 0
// and height 64 (fatal otherwise), from a module buffer of width x 64 texels, width <= 8.
void FillWaterColorRamp(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face, uint32_t level,
                        void* userArg, uint32_t& pitch, const void*& pixels);

// From the map's initialisation: the ramps, the depth tables and the ocean shader.
void WaterInitialize();
// From the map's teardown, in this order around the ripples' textures: the ramps and
// every type's frames go, then the shader.
void WaterReleaseTextures();
void WaterReleaseShader();

// The water settings of the world's console. waterMaxLOD is clamped to 0..4; none of
// them changes what is drawn.
struct WATERSETTINGS {
  int32_t ripples = 1;
  int32_t maxLod = 4;
  int32_t waves = 2;
  int32_t specular = 1;
};
extern WATERSETTINGS g_waterSettings;
void WaterSetMaxLod(int32_t lod);
