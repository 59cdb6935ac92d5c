// The light table: the file read whole or not at all, its units and axes converted,
// and the tracks evaluated over the day and blended around local lights.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DayNightInternal.h"
#include "DayNightLights.h"
#include "LightTableWriter.h"
#include "MapLiquid.h"
#include "TestTextureFiles.h"

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

// The name as the reader wants it, with backslashes and without the Data folder. Read() below
// writes the same file under Data/ with forward slashes, so the two spellings must change
// together.
constexpr const char* kPath = "World\\Maps\\Fixture\\lights.lit";

// Alpha is fixed at 255. Bgra(216, 10, 0) gives 0xFFD80A00, which stored low byte first is blue,
// green, red, alpha, the order in which CImVector takes its arguments.
uint32_t Bgra(uint8_t r, uint8_t g, uint8_t b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b; }

// Every track keyed at 600 and 2400 half-minutes, red 216 then 0; fog and sky alike.
LightBlockRec TwoMarkerBlock() {
  LightBlockRec block;
  for (auto& track : block.tracks) track = {{600, Bgra(216, 10, 0)}, {2400, Bgra(0, 20, 255)}};
  // Fog distances are in file units, 36 to one world unit, so conversion turns 3600 and 7200 into
  // 100 and 200. The second number is a ratio and stays as it is.
  block.fogs = {{3600.0f, 0.25f}, {7200.0f, 0.5f}};
  block.skies = {{1, 0.25f, 2, 3}, {4, 0.75f, 5, 6}};
  block.glow = 3;
  block.reserved = 0xABCD;
  return block;
}

LightRec Light(float x, float y, float z, float inner, float outer) {
  LightRec light;
  light.words[0] = 7;
  light.position[0] = x;
  light.position[1] = y;
  light.position[2] = z;
  light.innerRadius = inner;
  light.outerRadius = outer;
  light.name = "Fixture";
  light.blocks = {TwoMarkerBlock(), TwoMarkerBlock(), TwoMarkerBlock(), TwoMarkerBlock()};
  return light;
}

// Light 0 plays the global light and light 1 a local one. Their positions and radii differ so that
// conversion can be seen to treat them differently, and one emptied track checks that a marker
// count of zero is legal.
std::vector<uint8_t> TwoLights() {
  std::vector<LightRec> lights = {Light(1, 2, 3, 36, 72), Light(0, 100, 0, 360, 720)};
  lights[1].blocks[2].tracks[4].clear();
  return MapWriteLights(lights);
}

// Writes the low byte first, whatever the host's byte order. The caller must leave four bytes from
// the given offset inside the vector.
void SetU32(std::vector<uint8_t>* bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = uint8_t(v >> (8 * i));
}

class DayNightLightsTest : public testing::Test {
protected:
  // Each call overwrites the file of the call before, so one test can read many damaged versions
  // in turn.
  bool Read(const std::vector<uint8_t>& bytes) {
    m_install.Write(std::string("Data/World/Maps/Fixture/lights.lit"), bytes);
    return DayNightReadLights(kPath, m_lights);
  }
  TestInstall m_install;
  TSFixedArray<LightData> m_lights;
};

TEST_F(DayNightLightsTest, AWholeFileFillsEveryLightAndBlock) {
  const std::vector<uint8_t> bytes = TwoLights();
  // The file is an 8-byte header, then a 64-byte record for each light, then four blocks of 5456
  // bytes for each light: 8 + 2 * 21888 = 43784 bytes here.
  ASSERT_EQ(bytes.size(), 8u + 2u * (64u + 4u * 5456u));
  ASSERT_TRUE(Read(bytes));
  ASSERT_EQ(m_lights.Count(), 2u);
  const LightData& light = m_lights[1];
  EXPECT_EQ(m_lights[0].words[0], 7u);
  EXPECT_FLOAT_EQ(m_lights[0].position.z, 3.0f);
  EXPECT_FLOAT_EQ(light.outerRadius, 720.0f);
  EXPECT_STREQ(light.name, "Fixture");
  const LightParams& block = light.params[3];
  ASSERT_EQ(block.tracks[17].Count(), 2u);
  EXPECT_EQ(block.tracks[17][1].time, 2400u);
  EXPECT_EQ(block.tracks[17][1].color.b, 255);
  ASSERT_EQ(block.fog.Count(), 2u);
  EXPECT_FLOAT_EQ(block.fog[1].fogStartScale, 0.5f);
  ASSERT_EQ(block.sky.Count(), 2u);
  EXPECT_FLOAT_EQ(block.sky[1].cloudDensity, 0.75f);
  EXPECT_FLOAT_EQ(block.sky[1].sky3, 6.0f);
  EXPECT_EQ(block.glow, 3);
  EXPECT_EQ(block.reserved, 0xABCDu);
  EXPECT_EQ(light.params[2].tracks[4].Count(), 0u) << "a track without markers is empty";
}

// Anything the file does not hold as promised leaves no light at all.
TEST_F(DayNightLightsTest, AFileThatIsNotWhatItPromisesLeavesAnEmptyTable) {
  struct Case {
    const char* what;
    // The damage is a plain function pointer, which a lambda converts to only while it captures
    // nothing.
    void (*damage)(std::vector<uint8_t>*);
    bool read;
  };
  // Offset 0 holds the version and offset 4 the light count. The marker case skips the header,
  // both light records and five blocks, reaching the fourth track count of light 1's second block.
  // The negative count reads as success although the bytes of two lights still follow it.
  const Case cases[] = {
      {"another version", [](std::vector<uint8_t>* b) { SetU32(b, 0, 0x80000003u); }, false},
      {"a byte short", [](std::vector<uint8_t>* b) { b->pop_back(); }, false},
      {"a byte over", [](std::vector<uint8_t>* b) { b->push_back(0); }, false},
      {"a count of a million lights", [](std::vector<uint8_t>* b) { SetU32(b, 4, 1000000u); }, false},
      {"a negative count: no lights", [](std::vector<uint8_t>* b) { SetU32(b, 4, 0x80000001u); }, true},
      {"33 markers in a track", [](std::vector<uint8_t>* b) { SetU32(b, 8 + 2 * 64 + 5 * 5456 + 4 * 3, 33); }, false},
      {"only the version", [](std::vector<uint8_t>* b) { b->resize(4); }, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = TwoLights();
    c.damage(&bytes);
    // Three stale entries go in first, so a count of zero afterwards proves that the reader
    // emptied the table itself, on success as well as on failure.
    m_lights.SetCount(3);
    EXPECT_EQ(Read(bytes), c.read) << c.what;
    EXPECT_EQ(m_lights.Count(), 0u) << c.what;
  }
  m_lights.SetCount(3);
  EXPECT_FALSE(DayNightReadLights("World\\Maps\\Missing\\lights.lit", m_lights));
  EXPECT_EQ(m_lights.Count(), 0u);
}

// An empty table read from a good file returns true, unlike the missing file above, which returns
// false with the same count.
TEST_F(DayNightLightsTest, ACountOfZeroIsAnEmptyTable) {
  EXPECT_TRUE(Read(MapWriteLights({})));
  EXPECT_EQ(m_lights.Count(), 0u);
}

TEST_F(DayNightLightsTest, ConversionPlacesLocalLightsInTheWorldAndScalesEveryFog) {
  ASSERT_TRUE(Read(TwoLights()));
  // The second argument is the world coordinate of the file's zero corner. Light 1 lies at file
  // (0, 100, 0), so both horizontal axes land on 17066.666 and the file's second axis becomes
  // height, 100 / 36 = 2.7778.
  DayNightConvertLights(m_lights, 17066.666f);
  const LightData& global = m_lights[0];
  const LightData& local = m_lights[1];
  EXPECT_FLOAT_EQ(global.position.x, 1.0f) << "the global light has no place";
  EXPECT_FLOAT_EQ(global.innerRadius, 36.0f);
  // Fog is divided by 36 for light 0 too, even though its position and radii stay in file units.
  EXPECT_FLOAT_EQ(global.params[0].fog[0].fogEnd, 100.0f);
  EXPECT_NEAR(local.position.x, 17066.666f, 1e-3);
  EXPECT_NEAR(local.position.y, 17066.666f, 1e-3);
  EXPECT_NEAR(local.position.z, 2.7778f, 1e-4);
  EXPECT_FLOAT_EQ(local.innerRadius, 10.0f);
  EXPECT_FLOAT_EQ(local.outerRadius, 20.0f);
  EXPECT_FLOAT_EQ(local.params[3].fog[1].fogEnd, 200.0f);
  EXPECT_FLOAT_EQ(local.params[3].fog[1].fogStartScale, 0.5f);
}

LightParams Block(const LightBlockRec& rec) {
  LightRec light;
  light.blocks = {rec, rec, rec, rec};
  const std::vector<uint8_t> bytes = MapWriteLights({light});
  LightParams params;
  // With one light the first block starts right after the header and a single light record.
  // Nothing is converted here, so fog distances stay in file units. The check is an EXPECT because
  // an ASSERT can't be used in a function that returns a value.
  EXPECT_TRUE(LightParamsRead(bytes.data() + 8 + 64, &params));
  return params;
}

// Red 216 at 600 and 0 at 2400: the day segment and the one over midnight (s = 1,080).
TEST(DayNightEvaluate, TracksInterpolateWithinTheirSegmentAndOverMidnight) {
  const LightParams params = Block(TwoMarkerBlock());
  struct Case {
    uint32_t time;
    uint8_t red;
    float fogEnd;
  };
  // The segment over midnight runs from 2400 to 2880 and on to 600, which makes 1080. Time 2700 is
  // 300 into it, giving red 60 and fog end 6200; time 100 is 480 + 100 = 580 into it, giving red
  // 116.
  const Case cases[] = {
      {2700, 216 * 300 / 1080, 7200.0f + (3600.0f - 7200.0f) * 300.0f / 1080.0f},
      {100, 216 * 580 / 1080, 7200.0f + (3600.0f - 7200.0f) * 580.0f / 1080.0f},
      {600, 216, 3600.0f},
      {2400, 0, 7200.0f},
      {1500, 108, 5400.0f},
      {601, 216, 3602.0f},  // 216 - 0.12 truncates towards zero
  };
  for (const Case& c : cases) {
    CImVector color(1, 2, 3, 4);
    float fogEnd = -1.0f;
    // A colour track fills only the colour pointer and a fog kind only the float, so the other one
    // may be null.
    LightTrackEvaluate(c.time, 5, params, &color, nullptr);
    LightTrackEvaluate(c.time, LIGHT_KIND_FOG_END, params, nullptr, &fogEnd);
    EXPECT_EQ(color.r, c.red) << c.time;
    EXPECT_EQ(color.a, 255) << c.time;
    EXPECT_NEAR(fogEnd, c.fogEnd, 0.01f) << c.time;
  }
}

TEST(DayNightEvaluate, OneMarkerHoldsAllDayAndNoMarkerChangesNothing) {
  LightBlockRec rec;
  rec.tracks[0] = {{1000, Bgra(10, 20, 30)}};
  const LightParams params = Block(rec);
  for (uint32_t time : {0u, 999u, 1000u, 1001u, 2879u}) {
    CImVector color;
    LightTrackEvaluate(time, 0, params, &color, nullptr);
    EXPECT_EQ(color.r, 10) << time;
    EXPECT_EQ(color.b, 30) << time;
    // Odd starting values show that an empty track leaves its output alone; a caller therefore has
    // to set a default beforehand.
    CImVector untouched(1, 2, 3, 4);
    float value = -7.0f;
    LightTrackEvaluate(time, 1, params, &untouched, nullptr);
    LightTrackEvaluate(time, LIGHT_KIND_CLOUD_DENSITY, params, nullptr, &value);
    EXPECT_EQ(untouched.b, 1) << time;
    EXPECT_EQ(value, -7.0f) << time;
  }
}

TEST(DayNightEvaluate, LerpRoundsColoursDownAndMovesTheRest) {
  DNLightValues v = {};
  DNLightValues t = {};
  v.trackColors[3] = CImVector(10, 0, 255, 0);
  t.trackColors[3] = CImVector(11, 100, 0, 0);
  v.fogEnd = 100.0f;
  t.fogEnd = 200.0f;
  t.cloudDensity = 1.0f;
  DNLightValuesLerp(&v, t, 0.25f);
  EXPECT_EQ(v.trackColors[3].b, 10);  // 10.25
  EXPECT_EQ(v.trackColors[3].g, 25);
  EXPECT_EQ(v.trackColors[3].r, 191);  // 191.25
  // Both inputs have alpha 0, so the 255 comes from the blend itself and not from either colour.
  EXPECT_EQ(v.trackColors[3].a, 255);
  EXPECT_FLOAT_EQ(v.fogEnd, 125.0f);
  EXPECT_FLOAT_EQ(v.cloudDensity, 0.25f);
}

// A local light of constant colour over a global one of another.
LightData ConstantLight(uint8_t red, float x, float inner, float outer) {
  LightData light;
  light.position = C3Vector(x, 0.0f, 0.0f);
  light.innerRadius = inner;
  light.outerRadius = outer;
  for (LightParams& p : light.params)
    for (auto& track : p.tracks) {
      // A single marker holds all day, so the time passed to the evaluation doesn't matter. Fog
      // and sky stay empty.
      track.SetCount(1);
      track[0].color = CImVector(0, 0, red, 0);
    }
  return light;
}

TEST(DayNightEvaluate, LocalLightsBlendFarthestFirstByTheirRadii) {
  TSFixedArray<LightData> lights;
  lights.SetCount(3);
  lights[0] = ConstantLight(0, 0.0f, 0.0f, 0.0f);
  lights[1] = ConstantLight(200, 10.0f, 2.0f, 6.0f);
  lights[2] = ConstantLight(100, 14.0f, 2.0f, 10.0f);
  struct Case {
    float camera;
    uint8_t red;
  };
  // The weight is (outer - distance) / (outer - inner), held between 0 and 1. At camera 7 light 1
  // is 3 away, (6 - 3) / 4 = 0.75, and light 2 is 7 away, (10 - 7) / 8 = 0.375. Blending the
  // nearer light first would give about 131 in place of 159, so this case fixes the order.
  const Case cases[] = {
      {16.0f, 100},  // inside light 2's inner radius, on light 1's outer one
      {4.0f, 0},     // on both outer radii: neither applies
      {8.0f, 200},   // light 2 at weight 0.5 first, then light 1 at its inner radius
      {7.0f, 159},   // 100 x 0.375 -> 37, then 37 + 0.75 x 163 -> 159
      {13.0f, 100},  // light 1 at 0.75 first, then light 2 at weight 1
  };
  for (const Case& c : cases) {
    DNState state = {};
    state.cameraPos = C3Vector(c.camera, 0.0f, 0.0f);
    // The global light must be evaluated into the state first, because the blend mixes the local
    // lights onto whatever is already there.
    LightParamsEvaluate(0, &state.light, lights[0].params[0]);
    DayNightBlendLocalLights(&state, lights, 0, false);
    EXPECT_EQ(state.light.trackColors[0].r, c.red) << c.camera;
  }
}

}  // namespace
