// The day/night state over the sample's light table: the light chosen for the camera,
// the derived colours, the fog, its fade, the darkening under water, the tint, the
// day curves and the sky's console commands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ConsoleCommand.h"
#include "DayNight.h"
#include "DayNightInternal.h"
#include "DayNightLights.h"
#include "MapLiquid.h"
#include "SampleHut.h"
#include "SampleLights.h"
#include "TestConsole.h"
#include "TestTextureFiles.h"
#include "WorldScene.h"

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

constexpr float kNoon = 0.5f;

// The sky's setting stays with the console until the program ends.
const bool s_console = (ConsoleTestDestroyAtExit(), true);

// The light file, the hut's box and the camera are all derived from this one spawn, so moving it
// moves them together.
MapSampleSpawn Spawn() {
  MapSampleSpawn spawn;
  spawn.x = 16900.0f;
  spawn.y = 16900.0f;
  spawn.z = 20.0f;
  return spawn;
}

class DayNightTest : public testing::Test {
protected:
  void SetUp() override {
    // Where the console's settings are saved at exit.
    ConsoleTestPrefPath();
    // The file must be on disk before DayNightInitialize reads it. Its name keeps backslashes for
    // the reader, while the path written under Data/ needs forward slashes.
    const MapFile file = MapSampleLightFile(Spawn());
    std::string path = "Data/" + file.name;
    for (char& c : path)
      if (c == '\\') c = '/';
    m_install.Write(path, file.bytes);
    DayNightInitialize(file.name.c_str(), false);
    m_state = DayNightGetState();
    // Closer than the light's own fog end, so this value caps the fog in the tests without a
    // liquid.
    m_state->farClip = 350.0f;
    m_state->dayFraction = kNoon;
    m_state->cameraPos = C3Vector(Spawn().x, Spawn().y, Spawn().z);
  }
  void TearDown() override {
    // Ends any fade a test has started, before the state is shut down.
    DayNightStartFogFade(0.0f, nullptr);
    DayNightShutdown();
  }

  TestInstall m_install;
  DNState* m_state = nullptr;
};

// Alpha is left out on purpose; tests that care about it check it separately.
void ExpectRgb(const CImVector& c, uint8_t r, uint8_t g, uint8_t b, const char* what) {
  EXPECT_EQ(c.r, r) << what;
  EXPECT_EQ(c.g, g) << what;
  EXPECT_EQ(c.b, b) << what;
}

TEST_F(DayNightTest, TheSamplesNoonIsBlueItsMidnightDarkAndTheHutWarm) {
  ASSERT_EQ(DayNightGetLights().Count(), 2u);
  DayNightComputeLightIn(WORLD_SCENE_NO_LIQUID);
  ExpectRgb(m_state->light.trackColors[2], 20, 70, 200, "zenith at noon");
  ExpectRgb(m_state->directColor, 255, 255, 245, "sun light at noon");
  EXPECT_FLOAT_EQ(m_state->light.cloudDensity, 0.5f);
  EXPECT_FLOAT_EQ(m_state->fog.end, 350.0f) << "the light's fog ends past the far clip";
  // Fog start is a share of the capped end and not of the light's own distance: 0.5 * 350 = 175.
  EXPECT_FLOAT_EQ(m_state->fog.start, 175.0f);
  m_state->dayFraction = 0.0f;
  DayNightComputeLightIn(WORLD_SCENE_NO_LIQUID);
  ExpectRgb(m_state->light.trackColors[2], 2, 4, 16, "zenith at midnight");
  EXPECT_FLOAT_EQ(m_state->nightFactor, 1.0f);
  m_state->dayFraction = kNoon;
  const MapSampleBox hut = MapSampleHutBox(Spawn());
  // The middle of the hut is where its local light replaces the map's colour completely, so no
  // blend has to be worked out.
  m_state->cameraPos = C3Vector((hut.min[0] + hut.max[0]) / 2, (hut.min[1] + hut.max[1]) / 2, Spawn().z);
  DayNightComputeLightIn(WORLD_SCENE_NO_LIQUID);
  ExpectRgb(m_state->directColor, 255, 170, 90, "inside the hut's light");
}

TEST_F(DayNightTest, DerivedColoursSitHalfwayAndTheShadowAtAThird) {
  DayNightComputeLightIn(WORLD_SCENE_NO_LIQUID);
  // Direct (255, 255, 245), ambient (230, 230, 235), shadow opacity 128.
  ExpectRgb(m_state->midColorA, 255 - 13, 255 - 13, 245 - 5, "midColorA");
  EXPECT_EQ(m_state->midColorA.a, 0);
  ExpectRgb(m_state->midColorB, 255, 255, 255, "midColorB, 16 brighter and capped");
  EXPECT_EQ(m_state->midColorB.a, 255);
  // 85 / 256 is the third, and adding 255 before the division rounds up: red is 19805 / 256 = 77
  // and blue 20230 / 256 = 79. The alpha is the light's shadow opacity.
  ExpectRgb(m_state->shadowColor, (230 * 85 + 255) / 256, (230 * 85 + 255) / 256, (235 * 85 + 255) / 256, "shadow");
  EXPECT_EQ(m_state->shadowColor.a, 128);
}

// Ocean darkens down to 30 below the surface: fog and ambient to half their value,
// direct light to three quarters; magma and slime bring their own light.
TEST_F(DayNightTest, TheLiquidAtTheCameraChoosesAndDarkensTheLight) {
  struct Case {
    uint32_t liquid;
    float z;
    uint8_t fogRed, ambientRed, directRed;
    float fogEnd, fogStart;
  };
  // Underwater block: fog (30, 70, 90) from 30 to 60 away; ambient 230, direct 255.
  const Case cases[] = {
      {LQ_OCEAN, 0.0f, 30, 230, 255, 60.0f, 30.0f},   {LQ_OCEAN, -30.0f, 15, 115, 191, 60.0f, 30.0f},
      {LQ_OCEAN, -45.0f, 15, 115, 191, 60.0f, 30.0f}, {LQ_OCEAN, -15.0f, 22, 172, 223, 60.0f, 30.0f},
      {LQ_WATER, -45.0f, 30, 230, 255, 60.0f, 30.0f}, {LQ_MAGMA, 0.0f, 200, 111, 255, 27.0f, -54.0f},
      {LQ_SLIME, 0.0f, 0, 0, 78, 50.0f, -50.0f},
  };
  // The surface lies at height 0. At -15 the ocean is half way to its full effect: fog 30 * 0.75 =
  // 22, ambient 230 * 0.75 = 172 and direct 255 * 0.875 = 223, all rounded down. At -45 the values
  // are those of -30, and water doesn't darken at any depth tried.
  for (const Case& c : cases) {
    m_state->cameraPos.z = c.z;
    DayNightComputeLightIn(c.liquid);
    EXPECT_EQ(m_state->fog.color.r, c.fogRed) << c.liquid << " " << c.z;
    EXPECT_EQ(m_state->ambientColor.r, c.ambientRed) << c.liquid << " " << c.z;
    EXPECT_EQ(m_state->directColor.r, c.directRed) << c.liquid << " " << c.z;
    EXPECT_FLOAT_EQ(m_state->fog.end, c.fogEnd) << c.liquid;
    // Magma and slime start their fog behind the camera. On a straight ramp from -54 to 27 the
    // camera itself is already 54 / 81, two thirds, into the fog.
    EXPECT_FLOAT_EQ(m_state->fog.start, c.fogStart) << c.liquid;
  }
}

// A seven-second fade from white: all fog and white at its start, 99.3 % at its end.
TEST_F(DayNightTest, AFogFadeGrowsTheFogBackFromItsColour) {
  // The clock is set before the fade begins, as the fade counts its seconds from this value.
  m_state->timeSeconds = 100.0f;
  const CImVector white(255, 255, 255, 255);
  DayNightStartFogFade(7.0f, &white);
  DayNightComputeLightIn(WORLD_SCENE_NO_LIQUID);
  EXPECT_FLOAT_EQ(m_state->fog.end, 0.0f);
  EXPECT_FLOAT_EQ(m_state->fog.start, 0.0f);
  ExpectRgb(m_state->fog.color, 255, 255, 255, "at the start");
  m_state->timeSeconds = 107.0f;
  DayNightComputeLightIn(WORLD_SCENE_NO_LIQUID);
  // The fog's reach is 1 - e^(-5 * elapsed / 7) of the full distance, so after seven seconds it is
  // 1 - e^-5 = 0.99326 and never quite arrives by itself.
  EXPECT_NEAR(m_state->fog.end, 350.0f * 0.99326f, 0.01f);
  ExpectRgb(m_state->fog.color, 170, 195, 225, "one 255th of the way to white rounds away");
  // Past its length the fade is dropped, and the end steps from about 347.6 to the full 350.
  m_state->timeSeconds = 107.5f;
  DayNightComputeLightIn(WORLD_SCENE_NO_LIQUID);
  EXPECT_FLOAT_EQ(m_state->fog.end, 350.0f);
}

TEST_F(DayNightTest, TheTintPullsFogAndLightTowardsItsColour) {
  const CImVector black(0, 0, 0, 255);
  DayNightSetTint(&black, 1.0f);
  DayNightComputeLightIn(WORLD_SCENE_NO_LIQUID);
  ExpectRgb(m_state->fog.color, 0, 0, 0, "full tint");
  DayNightSetTint(&black, 0.5f);  // 127 of 256
  DayNightComputeLightIn(WORLD_SCENE_NO_LIQUID);
  // The strength becomes 127 of 256 and results round down: 255 - 126.5 gives 128, and 245 - 121.5
  // gives 123.
  ExpectRgb(m_state->directColor, 255 - 127, 255 - 127, 245 - 122, "half tint");
  // Strength zero switches the tint off, which also leaves none behind for later tests.
  DayNightSetTint(&black, 0.0f);
  DayNightComputeLightIn(WORLD_SCENE_NO_LIQUID);
  ExpectRgb(m_state->directColor, 255, 255, 245, "no tint");
}

TEST_F(DayNightTest, TheDeathLightReplacesTheMapsAndItsLocalLights) {
  const MapSampleBox hut = MapSampleHutBox(Spawn());
  // The camera stands inside the hut, where the local light would win if the override didn't shut
  // it out.
  m_state->cameraPos = C3Vector((hut.min[0] + hut.max[0]) / 2, (hut.min[1] + hut.max[1]) / 2, Spawn().z);
  DayNightSetOverrideLight(DayNightGetDeathLight());
  EXPECT_STREQ(DayNightGetDeathLight()->name, "DeathLight");
  // No light is computed in between, so setting the override has to refresh the derived colours by
  // itself; the same holds when it is removed below.
  ExpectRgb(m_state->directColor, 94, 153, 198, "death light");
  EXPECT_NEAR(m_state->light.fogEnd, 180.556f, 1e-3);
  // This light's fog ends nearer than the far clip of 350, so nothing is capped and the start is a
  // tenth of the end.
  EXPECT_NEAR(m_state->fog.start, 18.0556f, 1e-4);
  DayNightSetOverrideLight(nullptr);
  ExpectRgb(m_state->directColor, 255, 170, 90, "the hut again");
}

TEST(DayNightCurve, ExactPointsCloseNeighboursAndTheWrap) {
  const DNCurvePoint points[] = {{0.25f, 1.0f}, {0.5f, 3.0f}, {0.5005f, 9.0f}, {0.75f, 5.0f}};
  struct Case {
    float x, value;
  };
  // Points are sorted by x and the curve closes on itself. From 0.75 to 0.25 over midnight is 0.5
  // long, so 0.125 lies three quarters along it: 5 - 0.75 * 4 = 2. Whole days drop out, which
  // makes -2 the same as 0. Points 0.0005 apart are too close to interpolate between.
  const Case cases[] = {
      {0.5f, 3.0f},  {0.375f, 2.0f}, {0.5003f, 3.0f},  // the two close points give the earlier value
      {1.0f, 3.0f},  {0.0f, 3.0f},   {0.125f, 2.0f},   // across midnight from 0.75 to 0.25
      {-2.0f, 3.0f}, {0.25f, 1.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(DayNightCurve(points, 4, c.x), c.value) << c.x;
}

TEST_F(DayNightTest, TheHeadingFollowsTheCameraAndLooksDownByItsHeight) {
  struct Case {
    C3Vector dir;
    float heading;
  };
  const float pi = 3.14159265f;
  // Headings run from 0 to two pi, so a quarter turn backwards reads as 1.5 pi. The last direction
  // is almost vertical; x and y alone would give a quarter of pi, but height takes the place of y
  // and the result is about 4.7134.
  const Case cases[] = {
      {C3Vector(1, 0, 0), 0.0f},
      {C3Vector(0, -1, 0), 1.5f * pi},
      {C3Vector(0.001f, 0.001f, -1.0f), 2.0f * pi - std::atan2(1.0f, 0.001f)},  // -z in the place of y
  };
  for (const Case& c : cases) {
    m_state->cameraDir = c.dir;
    DayNightUpdate();
    EXPECT_NEAR(m_state->cameraHeading, c.heading, 1e-4) << c.dir.z;
  }
}

class DayNightConsole : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    ConsoleCommandInitialize();
    // The light file is missing on purpose: the sky commands have to work without any light table.
    // The command system is started first and taken down last.
    DayNightInitialize("World\\Maps\\Missing\\lights.lit", false);
    m_state = DayNightGetState();
  }
  void TearDown() override {
    DayNightShutdown();
    ConsoleCommandDestroy();
    ConsoleTestBase::TearDown();
  }
  static int32_t Run(const std::string& line) { return ConsoleCommandExecute(line.c_str(), false); }

  DNState* m_state = nullptr;
};

TEST_F(DayNightConsole, SkyCommandsRejectWhatTheyCannotTake) {
  struct Case {
    const char* line;
    const char* reply;
  };
  // Order matters: the last line leaves the sky off for the check after the loop. A value above
  // the range is capped for the density but refused for the layers, and a missing value is refused
  // for the layers but means off for the glare.
  const Case cases[] = {
      {"SkyCloudLayers 2", "CloudLayers must be in the range [0, 1]"},
      {"SkyCloudLayers -1", "CloudLayers must be in the range [0, 1]"},
      {"SkyCloudLayers", "CloudLayers must be in the range [0, 1]"},
      {"SkyCloudLayers 0", "CloudLayers set"},
      {"SkyCloudDensity 1.5", "SkyCloudDensity set from override to 1.000000"},
      {"SkyCloudDensity 0", "SkyCloudDensity set from data"},
      {"SkyCloudDensity abc", "SkyCloudDensity must be in the range [0, 1]"},
      {"SkySunGlare 1", "SunGlare enabled.  Don't look directly at it."},
      {"SkySunGlare", "SunGlare disabled"},
      {"SkyShow 0", "The sky is falling."},
  };
  for (const Case& c : cases) {
    // Several lines expect the same reply, so the output is cleared to keep an earlier reply from
    // passing for this one.
    ConsoleTestClearOutput();
    Run(c.line);
    EXPECT_TRUE(ConsoleTestSaw(c.reply)) << c.line << ": " << ConsoleTestOutputText();
  }
  EXPECT_EQ(m_state->skyShown, 0);
  // Turns the sky on again, since the console keeps the setting beyond this test.
  Run("SkyShow 1");
  EXPECT_EQ(m_state->skyShown, 1);
}

}  // namespace
