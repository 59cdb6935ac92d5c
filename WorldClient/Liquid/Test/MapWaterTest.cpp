/*
 * Checks the animation's frame choice, the colour ramps' texels, the console setting and the
 * loading of liquid textures. The ramp tests call the fill callback directly, with known colours
 * placed in the global day/night state, and compare its rows with a separate formula. The texture
 * tests go through WaterInitialize on a recording device with only the river frames on disk, so
 * they ask for types 0 and 4 and for types that must fail.
 */
#include "MapWater.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/Handle.h"
#include "Base/Status.h"
#include "DayNight.h"
#include "Gx/GxApi/GxApi.h"
#include "Services/Texture/Texture.h"
#include "TestTextureDevice.h"

namespace {

TEST(LiquidTextureFrame, OneRoundOfThirtyFramesPerPeriod) {
  // Tick 625 falls on a tie, 15 - 0.5 = 14.5, and goes to the even 14. Tick 2541 is 41 into its
  // round, which gives 0.484 and so frame 0, while 42 gives 0.508 and so frame 1.
  struct CASE {
    uint32_t tick, frame;
  } cases[] = {
      {0, 0}, {1249, 29}, {1250, 0}, {2500 + 41, 0}, {42, 1}, {625, 14}, {1250 * 1000 + 1208, 28},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(LiquidTextureFrame(c.tick, 1250), c.frame) << c.tick;
  }
  for (uint32_t liquid = 0; liquid < LIQUID_COUNT; ++liquid) {
    EXPECT_EQ(LiquidTexturePeriod(liquid), liquid < 9 ? 1250u : 0u) << liquid;
  }
}

NQuorrel::CImVector s_shallow(30, 20, 10, 255);  // b, g, r, a
NQuorrel::CImVector s_deep(230, 140, 70, 255);

std::vector<uint32_t> Ramp(uintptr_t which) {
  uint32_t pitch = 0;
  const void* pixels = nullptr;
  FillWaterColorRamp(GxTex_Latch, 8, 64, 0, 0, reinterpret_cast<void*>(which), pitch, pixels);
  EXPECT_EQ(pitch, 32u);
  const auto* texels = static_cast<const uint32_t*>(pixels);
  // The rows are copied out because both ramps share one texel buffer, which the next fill
  // overwrites.
  return std::vector<uint32_t>(texels, texels + 8 * 64);
}

// Row j of a ramp: shallow to deep in 64 steps of 8.8 fixed point.
uint32_t RampRow(uint32_t a0, uint32_t j) {
  // This is the closed form of the callback's running sums: red at row 32 is (10 * 256 + 60 * 4 *
  // 32) >> 8 = 40.
  auto channel = [j](uint32_t from, uint32_t to) { return (from * 256 + (int32_t(to) - int32_t(from)) * 4 * j) >> 8; };
  uint32_t alpha = (a0 * 256 + (255 - a0) * 4 * j) >> 8;
  return alpha << 24 | channel(s_shallow.r, s_deep.r) << 16 | channel(s_shallow.g, s_deep.g) << 8 |
         channel(s_shallow.b, s_deep.b);
}

class WaterRampTest : public testing::Test {
protected:
  // Both ramps take the same colours, each from its own pair of the light's tracks.
  void SetUp() override {
    // The day/night state outlives the test, so the whole track list is saved here and put back in
    // TearDown.
    NQuorrel::CImVector* colors = DayNightGetState()->light.trackColors;
    m_saved.assign(colors, colors + DN_NUM_TRACKS);
    for (uint32_t first : {14, 16}) {
      colors[first] = s_shallow;
      colors[first + 1] = s_deep;
    }
  }
  void TearDown() override { std::copy(m_saved.begin(), m_saved.end(), DayNightGetState()->light.trackColors); }

  std::vector<NQuorrel::CImVector> m_saved;
};

TEST_F(WaterRampTest, RowsRunFromShallowToDeep) {
  for (uintptr_t which : {0, 1}) {
    std::vector<uint32_t> ramp = Ramp(which);
    uint32_t a0 = which == 0 ? 193 : 129;
    // Row 63 is left out because the ocean ramp darkens it.
    for (uint32_t j : {0u, 1u, 32u, 62u}) {
      for (uint32_t col = 0; col < 8; ++col) {
        EXPECT_EQ(ramp[j * 8 + col], RampRow(a0, j)) << which << " row " << j << " column " << col;
      }
    }
  }
}

TEST_F(WaterRampTest, TheDeepestOceanIsDarkerAndOpaque) {
  uint32_t water = Ramp(1)[63 * 8];
  EXPECT_EQ(water, RampRow(129, 63));
  uint32_t ocean = Ramp(0)[63 * 8];
  uint32_t plain = RampRow(193, 63);
  EXPECT_EQ(ocean >> 24, 255u);
  auto value = [](uint32_t texel) { return std::max({(texel >> 16) & 255, (texel >> 8) & 255, texel & 255}); };
  // Blue is the largest channel: plain row 63 has (30 * 256 + 200 * 4 * 63) >> 8 = 226, and 0.75
  // of that is 169.5. The slack of 1 covers the rounding through HSV.
  EXPECT_NEAR(double(value(ocean)), value(plain) * 0.75, 1.0);
  // The hue stays: red < green < blue as in the deep colour.
  EXPECT_LT((ocean >> 16) & 255, (ocean >> 8) & 255);
  EXPECT_LT((ocean >> 8) & 255, ocean & 255);
}

TEST_F(WaterRampTest, OnlyTheFillCommandHandsBackTexels) {
  // The 7 is a marker that a fill would replace with 32.
  uint32_t pitch = 7;
  const void* pixels = nullptr;
  FillWaterColorRamp(GxTex_Lock, 8, 64, 0, 0, nullptr, pitch, pixels);
  EXPECT_EQ(pixels, nullptr);
  EXPECT_EQ(pitch, 7u);
}

TEST(WaterSettings, MaxLodIsClamped) {
  struct CASE {
    int32_t set, stored;
  } cases[] = {{9, 4}, {-3, 0}, {2, 2}, {4, 4}, {0, 0}};
  for (const CASE& c : cases) {
    WaterSetMaxLod(c.set);
    EXPECT_EQ(g_waterSettings.maxLod, c.stored) << c.set;
  }
  // The settings are global, so the default of 4 is put back for later tests.
  WaterSetMaxLod(4);
}

// The water start-up over a recording device and a private installation holding the
// river frames as Targa files only, as the sample installation does.
class LiquidTextureTest : public TextureDeviceFixture {
protected:
  void SetUp() override {
    TextureDeviceFixture::SetUp();
    for (int i = 1; i <= 30; ++i) WriteTexture("Data/XTextures/river/lake_a." + std::to_string(i) + ".tga");
    WaterInitialize();
  }
  void TearDown() override {
    // The textures and the shader go while the fixture's device still exists.
    WaterReleaseTextures();
    WaterReleaseShader();
    TextureDeviceFixture::TearDown();
  }
};

TEST_F(LiquidTextureTest, StartUpMakesBothRampsAndTheirFills) {
  ASSERT_NE(g_waterColorRamp, nullptr);
  ASSERT_NE(g_oceanColorRamp, nullptr);
  EXPECT_EQ(g_waterColorRamp->m_width, 8u);
  EXPECT_EQ(g_waterColorRamp->m_height, 64u);
  EXPECT_EQ(g_waterColorRamp->m_userArg, reinterpret_cast<void*>(1));
  // The ocean ramp's argument is the number 0, which compares equal to a null pointer.
  EXPECT_EQ(g_oceanColorRamp->m_userArg, nullptr);
  EXPECT_EQ(g_oceanColorRamp->m_userFunc, &FillWaterColorRamp);
}

TEST_F(LiquidTextureTest, RiverFramesAreFoundAsTargaFiles) {
  // The name table asks for .qep files while only .tga ones were written. One call both requests
  // the thirty frames and finds them ready.
  HTEXTURE frame = GetLiquidTexture(4);
  ASSERT_NE(frame, nullptr);
  std::string name = TextureGetName(frame);
  EXPECT_NE(name.find("lake_a."), std::string::npos) << name;
  EXPECT_EQ(name.substr(name.size() - 4), ".tga") << name;
}

TEST_F(LiquidTextureTest, TypesOfOneFileSetShareTexturesButNotTheirState) {
  HTEXTURE lake = GetLiquidTexture(0);
  ASSERT_NE(lake, nullptr);
  HTEXTURE water = GetLiquidTexture(4);
  // The same frame unless the tick moved on between the two calls.
  EXPECT_TRUE(water == lake || water == GetLiquidTexture(0));
  // This clears the handles and the flag of type 0 only; type 4 holds its own.
  ReleaseLiquidTextures(0);
  EXPECT_NE(GetLiquidTexture(4), nullptr);
  // Released, type 0 asks for its frames again: the cache hands back the same ones.
  HTEXTURE again = GetLiquidTexture(0);
  EXPECT_NE(again, nullptr);
}

TEST_F(LiquidTextureTest, TypesWithoutTexturesAreFatal) {
  // Types 5 and 11 are in range but have no file name; 12 fails the range check, which comes
  // before the name table is read.
  EXPECT_DEATH(GetLiquidTexture(5), "liquidTexBaseName\\[liquid\\]");
  EXPECT_DEATH(GetLiquidTexture(11), "liquidTexBaseName\\[liquid\\]");
  EXPECT_DEATH(GetLiquidTexture(12), "liquid < LIQUID_COUNT");
}

}  // namespace
