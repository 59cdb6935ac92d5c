// The map-object fog at the camera, as the world answers it through the day and night's
// world calls, over the light of a map without a light table (white, fog from halfway
// to the far clip).
#include <gtest/gtest.h>

#include "ChunkLiquid.h"
#include "DayNight.h"
#include "DayNightWorldCalls.h"

namespace {

// What the world's query answers in each case.
bool s_inFog = false;
MOFOGSETTING s_fogs[2] = {};
float s_factor = 0.0f;

bool QueryFog(MOFOGSETTING fogs[2], float* factor) {
  fogs[0] = s_fogs[0];
  fogs[1] = s_fogs[1];
  *factor = s_factor;
  return s_inFog;
}

class DayNightFogTest : public ::testing::Test {
protected:
  void SetUp() override {
    *DayNightGetState() = DNState();
    DayNightGetState()->farClip = 350.0f;
    // Outside: ends at 200 from a quarter, red. In a liquid: ends at 100 from all of it.
    s_fogs[0] = {200.0f, 0.25f, 0x00FF0000u};
    s_fogs[1] = {100.0f, 1.0f, 0x00FF0000u};
  }
  void TearDown() override {
    DayNightSetWorldCalls(nullptr);
    DayNightSetCameraLiquid(LQ_NONE);
  }
  const DNState& Compute(uint32_t liquid) {
    DayNightSetCameraLiquid(liquid);
    DayNightComputeLight();
    return *DayNightGetState();
  }
};

TEST_F(DayNightFogTest, WithoutTheWorldThereIsNoMapObjectFog) {
  EXPECT_EQ(0, Compute(LQ_NONE).inMapObjectFog);
  DAYNIGHTWORLDCALLS calls{};
  calls.queryMapObjFog = QueryFog;
  DayNightSetWorldCalls(&calls);
  s_inFog = false;
  EXPECT_EQ(0, Compute(LQ_NONE).inMapObjectFog);
}

TEST_F(DayNightFogTest, TheGroupsFogBlendsIntoTheDaysByTheFactor) {
  DAYNIGHTWORLDCALLS calls{};
  calls.queryMapObjFog = QueryFog;
  DayNightSetWorldCalls(&calls);
  s_inFog = true;
  struct Case {
    uint32_t liquid;
    float factor;
    float end, start;
    uint8_t green;  // red stays 255
  };
  const Case cases[] = {
      // 350 + 0.5 (200 - 350); its start 0.5 + 0.5 (0.25 - 0.5) of it; halfway to red.
      {LQ_NONE, 0.5f, 275.0f, 103.125f, 128},
      // In water the liquid's setting: all the way to it.
      {LQ_WATER, 1.0f, 100.0f, 100.0f, 0},
  };
  for (const Case& c : cases) {
    s_factor = c.factor;
    const DNState& s = Compute(c.liquid);
    EXPECT_EQ(1, s.inMapObjectFog) << c.liquid;
    EXPECT_FLOAT_EQ(c.end, s.mapObjectFog.end) << c.liquid;
    EXPECT_FLOAT_EQ(c.start, s.mapObjectFog.start) << c.liquid;
    EXPECT_EQ(255, s.mapObjectFog.color.r) << c.liquid;
    EXPECT_EQ(c.green, s.mapObjectFog.color.g) << c.liquid;
    EXPECT_EQ(c.green, s.mapObjectFog.color.b) << c.liquid;
  }
  // In magma the day's own fog stands.
  s_factor = 1.0f;
  const DNState& s = Compute(LQ_MAGMA);
  EXPECT_EQ(1, s.inMapObjectFog);
  EXPECT_FLOAT_EQ(s.fog.end, s.mapObjectFog.end);
  EXPECT_FLOAT_EQ(s.fog.start, s.mapObjectFog.start);
}

}  // namespace
