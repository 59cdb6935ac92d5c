/*
 * Keeps the liquids' animated textures, the water and ocean colour ramps and the ocean pixel
 * shader from start-up to teardown. GetLiquidTexture picks a frame from the tick count and has
 * RequestFrames load a type's set at its first use; the loaded flag then spares later calls the
 * check. The ramps are created once, and FillWaterColorRamp supplies their texels from the current
 * day/night colours whenever it is called to latch them.
 */
#include "MapWater.h"

#include <cmath>

#include "Base/Handle.h"
#include "Base/Status.h"
#include "DayNight.h"
#include "Gx/GxApi/GxApi.h"
#include "MapLiquid.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "SStr.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"

CGxTex* g_oceanColorRamp;
CGxTex* g_waterColorRamp;
CGxPixelShader* g_oceanPixelShader;
WATERSETTINGS g_waterSettings;

namespace {

// Types may share a file set, as 0 and 4 do, but each keeps its own handles and loaded flag. The
// %d takes the frame number, 1 to 30.
const char* const s_liquidTexBaseName[LIQUID_COUNT] = {
    "XTextures\\river\\lake_a.%d.qep",
    "XTextures\\ocean\\ocean_h.%d.qep",
    "XTextures\\lava\\lava.%d.qep",
    "XTextures\\slime\\slime.%d.qep",
    "XTextures\\river\\lake_a.%d.qep",
    nullptr,
    "XTextures\\lava\\lava.%d.qep",
    "XTextures\\slime\\slime.%d.qep",
    "XTextures\\river\\fast_a.%d.qep",
    nullptr,
    nullptr,
    nullptr,
};

HTEXTURE s_liquidTextures[LIQUID_COUNT][LIQUID_FRAME_COUNT];
uint8_t s_liquidTexLoaded[LIQUID_COUNT];
// Both ramps are filled here in turn, so the texels last only until the next fill.
uint32_t s_rampTexels[8 * 64];

void RequestFrames(uint32_t liquid) {
  CGxTexFlags flags(GxTex_LinearMipNearest, 1, 1, 0, 0, 0, 1);
  for (uint32_t i = 0; i < LIQUID_FRAME_COUNT; ++i) {
    // Frames already requested keep their handle, so a repeated call only fills empty slots.
    if (s_liquidTextures[liquid][i]) {
      continue;
    }
    char name[256];
    SStrPrintf(name, sizeof(name), s_liquidTexBaseName[liquid], i + 1);
    CStatus status;
    s_liquidTextures[liquid][i] = TextureCreate(name, flags, &status, 1);
    SysMsgAddStatus(status, 2);
  }
  // One frame that is not ready leaves the flag clear, and the next GetLiquidTexture call checks
  // again.
  for (uint32_t i = 0; i < LIQUID_FRAME_COUNT; ++i) {
    if (!TextureGetGxTex(s_liquidTextures[liquid][i], 0, nullptr)) {
      return;
    }
  }
  s_liquidTexLoaded[liquid] = 1;
}

void CreateRamp(CGxTex** ramp, uintptr_t which) {
  CGxTexFlags flags(GxTex_Linear, 0, 0, 0, 0, 0, 1);
  GxTexCreate(8, 64, GxTex_Argb8888, flags, reinterpret_cast<void*>(which), FillWaterColorRamp, ramp);
}

}  // namespace

uint32_t LiquidTexturePeriod(uint32_t liquid) {
  BRASK_ASSERT(liquid < LIQUID_COUNT);
  return liquid < 9 ? 1250 : 0;
}

uint32_t LiquidTextureFrame(uint32_t tick, uint32_t periodMs) {
  BRASK_ASSERT(periodMs > 0);
  // With a period of 1250 a frame lasts about 41.7 ms: tick 42 gives 1.008 - 0.5 = 0.508 and so
  // frame 1, tick 1249 gives 29.476 and so frame 29. Tick 0 gives -0.5, which rounds to zero.
  float f = float(tick % periodMs) / float(periodMs) * float(LIQUID_FRAME_COUNT) - 0.5f;
  // Nearest with ties to even, as the frame lookup of the animation always was.
  return uint32_t(std::nearbyint(f));
}

HTEXTURE GetLiquidTexture(uint32_t liquid) {
  BRASK_ASSERT(liquid < LIQUID_COUNT);
  // This has to come before the frame lookup, which divides by the period: types 9 to 11 have
  // period 0.
  BRASK_VALIDATE(s_liquidTexBaseName[liquid], "liquidTexBaseName[liquid]");
  uint32_t frame = LiquidTextureFrame(OsGetTickCount(), LiquidTexturePeriod(liquid));
  if (!s_liquidTexLoaded[liquid]) {
    RequestFrames(liquid);
  }
  return s_liquidTexLoaded[liquid] ? s_liquidTextures[liquid][frame] : nullptr;
}

void ReleaseLiquidTextures(uint32_t liquid) {
  BRASK_ASSERT(liquid < LIQUID_COUNT);
  for (HTEXTURE& texture : s_liquidTextures[liquid]) {
    if (texture) {
      HandleRelease(texture);
      texture = nullptr;
    }
  }
  // Left set, the flag would make GetLiquidTexture hand out the handles just nulled.
  s_liquidTexLoaded[liquid] = 0;
}

void FillWaterColorRamp(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face, uint32_t level,
                        void* userArg, uint32_t& pitch, const void*& pixels) {
  BRASK_ASSERT(level == 0);
  BRASK_ASSERT(height == 64);
  BRASK_ASSERT(width <= 8);
  if (command != GxTex_Latch) {
    return;
  }
  uint32_t ramp = uint32_t(reinterpret_cast<uintptr_t>(userArg));
  // Ocean: the light's colours 14 and 15; water: 16 and 17.
  const NQuorrel::CImVector* colors = DayNightGetState()->light.trackColors + (ramp == 0 ? 14 : 16);
  NQuorrel::CImVector a = colors[0], b = colors[1];
  uint32_t a0 = ramp == 0 ? 193 : 129;
  // 8.8 fixed point: each row moves 1/64 of the way from shallow to deep.
  int32_t alpha = int32_t(a0 << 8);
  int32_t r = a.r << 8, g = a.g << 8, bl = a.b << 8;
  for (uint32_t row = 0; row < 64; ++row) {
    uint32_t texel = uint32_t(alpha >> 8) << 24 | uint32_t(r >> 8) << 16 | uint32_t(g >> 8) << 8 | uint32_t(bl >> 8);
    // The steps end at 63/64 of the way, where the ocean's alpha is still 254, so this row sets
    // 255 itself.
    if (ramp == 0 && row == 63) {
      // The deepest ocean is darker and opaque.
      C3Color rgb(float(r >> 8) / 255.0f, float(g >> 8) / 255.0f, float(bl >> 8) / 255.0f);
      C3Color hsv = rgb.ToHSV();
      NQuorrel::CImVector dark = NQuorrel::CImVector::FromC3Color(NQuorrel::HSVtoRGB(hsv.r, hsv.g, hsv.b * 0.75f));
      texel = 0xFF000000u | uint32_t(dark.r) << 16 | uint32_t(dark.g) << 8 | dark.b;
    }
    for (uint32_t col = 0; col < width; ++col) {
      s_rampTexels[row * width + col] = texel;
    }
    alpha += int32_t(255 - a0) * 4;
    // Four times the difference is 1/64 of it in 8.8: red from 10 to 70 adds 240 a row, so row 32
    // shows (2560 + 7680) >> 8 = 40.
    r += (int32_t(b.r) - a.r) * 4;
    g += (int32_t(b.g) - a.g) * 4;
    bl += (int32_t(b.b) - a.b) * 4;
  }
  pitch = width * 4;
  pixels = s_rampTexels;
}

void WaterSetMaxLod(int32_t lod) { g_waterSettings.maxLod = lod < 0 ? 0 : lod > 4 ? 4 : lod; }

void WaterInitialize() {
  g_oceanColorRamp = nullptr;
  g_waterColorRamp = nullptr;
  // The handles are dropped without a release, so a second start-up has to follow
  // WaterReleaseTextures.
  for (uint32_t liquid = 0; liquid < LIQUID_COUNT; ++liquid) {
    for (HTEXTURE& texture : s_liquidTextures[liquid]) {
      texture = nullptr;
    }
    s_liquidTexLoaded[liquid] = 0;
  }
  BuildLiquidDepthAlpha();
  CreateRamp(&g_waterColorRamp, 1);
  CreateRamp(&g_oceanColorRamp, 0);
  GxPixelShaderCreate(&g_oceanPixelShader, "Shaders\\Pixel\\ocean0_s.bls");
}

void WaterReleaseTextures() {
  if (g_waterColorRamp) {
    GxTexDestroy(g_waterColorRamp);
    g_waterColorRamp = nullptr;
  }
  if (g_oceanColorRamp) {
    GxTexDestroy(g_oceanColorRamp);
    g_oceanColorRamp = nullptr;
  }
  for (uint32_t liquid = 0; liquid < LIQUID_COUNT; ++liquid) {
    ReleaseLiquidTextures(liquid);
  }
}

void WaterReleaseShader() {
  if (g_oceanPixelShader) {
    GxPixelShaderRelease(&g_oceanPixelShader);
  }
}
