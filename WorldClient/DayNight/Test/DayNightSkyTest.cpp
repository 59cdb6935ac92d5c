// The sky's objects and the cloud layer without a device: geometry, positions over the
// day, glare fading, the cloud density, falloff, mapping and light curve.
#include <gtest/gtest.h>

#include <cmath>

#include "DayNight.h"
#include "DayNightClouds.h"
#include "DayNightSky.h"
#include "DayNightSkyDraw.h"
#include "DayNightSkyInternal.h"
#include "DayNightWorldCalls.h"
#include "TestHome.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CImVector;

namespace {

constexpr float kCos45 = 0.70710677f;
constexpr float kDeg = 3.14159265f / 180.0f;

uint32_t Word(const CImVector& c) {
  return uint32_t(c.b) | uint32_t(c.g) << 8 | uint32_t(c.r) << 16 | uint32_t(c.a) << 24;
}

float At(int32_t hour, int32_t minute) { return float(hour * 60 + minute) / 1440.0f; }

class DayNightSkyTest : public ::testing::Test {
protected:
  void SetUp() override {
    *DayNightGetState() = DNState();
    DNState& s = *DayNightGetState();
    s.cameraPos = C3Vector(100.0f, 200.0f, 30.0f);
    s.cameraDir = C3Vector(1.0f, 0.0f, 0.0f);
    s.farClip = 500.0f;
    s.skyShown = 1;
    DayNightSkyInitialize();
    DNCloudsSetLod(0, 0);
  }
  void TearDown() override {
    DayNightSkyShutdown();
    DayNightSetWorldCalls(nullptr);
  }
  DNState& State() { return *DayNightGetState(); }
};

TEST_F(DayNightSkyTest, DomeIsZenithFiveRingsAndBottomInOneStrip) {
  const DNSkyDome& dome = DayNightSky().dome;
  EXPECT_EQ(122, dome.vertexCount);
  EXPECT_EQ(300, dome.indexCount);
  EXPECT_NEAR(1.0f - kCos45, dome.positions[0].z, 1e-6f);
  // The 45-degree ring (the fifth) lies at eye height: the horizon.
  for (uint32_t j = 0; j < 24; ++j) EXPECT_NEAR(0.0f, dome.positions[1 + 4 * 24 + j].z, 1e-6f);
  EXPECT_NEAR(-1.0f - kCos45, dome.positions[121].z, 1e-6f);
  for (uint32_t i = 0; i < dome.indexCount; ++i) EXPECT_LT(dome.indices[i], dome.vertexCount);
  // The first ring's pairs all start at the zenith point.
  for (uint32_t k = 0; k < 25; ++k) EXPECT_EQ(0, dome.indices[2 * k]);
}

TEST_F(DayNightSkyTest, CloudDomeHasTwelveRingsFadingAtTheRim) {
  const DNClouds& c = DNCloudsGet();
  EXPECT_EQ(177, c.vertexCount);
  EXPECT_EQ(374, c.indexCount);
  EXPECT_FLOAT_EQ(0.5f, c.texCoords[0].x);
  EXPECT_FLOAT_EQ(0.5f, c.texCoords[0].y);
  EXPECT_EQ(255, c.colors[1 + 7 * 16].a);  // ring 8
  EXPECT_EQ(128, c.colors[1 + 8 * 16].a);  // ring 9
  EXPECT_EQ(0, c.colors[1 + 10 * 16].a);   // ring 11, the rim
  EXPECT_NEAR(0.0f, c.positions[1 + 10 * 16].z, 1e-6f);
  for (uint32_t i = 0; i < c.indexCount; ++i) EXPECT_LT(c.indices[i], c.vertexCount);
}

TEST_F(DayNightSkyTest, SunAndMoonFollowTheirCurves) {
  struct {
    float time;
    float polar;  // degrees from straight up
    float azimuth;
  } const cases[] = {
      {At(12, 0), 5.0f, 45.0f},    // noon: 5 degrees from the zenith
      {At(23, 0), 100.0f, 45.0f},  // night: 10 degrees below the horizon
      {At(3, 0), 100.0f, 45.0f},
      {At(5, 30), 100.0f, 45.0f},
  };
  for (const auto& c : cases) {
    State().dayFraction = c.time;
    DayNightUpdateSunMoon();
    const C3Vector d = (DayNightSky().sun.position - State().cameraPos) * (1.0f / 12.0f);
    EXPECT_NEAR(std::cos(c.polar * kDeg), d.z, 1e-5f) << c.time;
    EXPECT_NEAR(std::atan2(d.y, d.x), c.azimuth * kDeg, 1e-4f) << c.time;
    EXPECT_EQ(DayNightSky().sun.position, DayNightSky().sunGlare.position);
  }
  State().nearDistance = 5.0f;  // skySizeFactor 1.5
  State().dayFraction = At(12, 0);
  DayNightUpdateSunMoon();
  EXPECT_FLOAT_EQ(1.5f, State().skySizeFactor);
  EXPECT_FLOAT_EQ(1.5f, DayNightSky().sun.size);
  EXPECT_FLOAT_EQ(1.5f * 1.5f * 1.75f, DayNightSky().moon.size);
}

TEST_F(DayNightSkyTest, SecondMoonOnDayZeroAtPointEightFiveIsHalfwayRound) {
  State().dayNumber = 0.0f;
  State().dayFraction = 0.85f;
  DayNightUpdateSunMoon();
  // Phase 0.5: the moon's polar curve at 12:00 (100 degrees), azimuth between the
  // points at 1/6 (150) and 11/12 (165).
  const C3Vector d = (DayNightSky().moon2.position - State().cameraPos) * (1.0f / 12.0f);
  EXPECT_NEAR(std::cos(100.0f * kDeg), d.z, 1e-4f);
  const float azimuth = (150.0f + 15.0f * (0.5f - 1.0f / 6.0f) / (11.0f / 12.0f - 1.0f / 6.0f)) * kDeg;
  EXPECT_NEAR(azimuth, std::atan2(d.y, d.x), 1e-3f);
}

TEST_F(DayNightSkyTest, StarsShowAtNightOnly) {
  const struct {
    float time;
    uint8_t alpha;
  } cases[] = {{At(12, 0), 1}, {At(2, 0), 255}, {At(23, 30), 170}};  // rising from 22:30
  for (const auto& c : cases) {
    State().dayFraction = c.time;
    DayNightUpdateStars();
    EXPECT_EQ(c.alpha, DayNightSky().stars.color.a) << c.time;
    EXPECT_EQ(State().cameraPos, DayNightSky().stars.position);
  }
}

TEST_F(DayNightSkyTest, DiscQuadIsCutAtTheHorizonAndFadesAboveIt) {
  State().skySizeFactor = 1.0f;
  DNCelestial disc;
  disc.size = 1.0f;
  disc.color = CImVector(10, 20, 30, 255);
  struct {
    float height;  // of the disc's centre over the eye
    uint32_t vertices;
    float bottomZ;  // of vertex 2
    float bottomV;
  } const cases[] = {
      {5.0f, 4, -0.5f, 1.0f},  // high: whole
      {0.0f, 6, 0.0f, 0.5f},   // at eye height: cut at t = 0.5, the fade band crosses it
      {-2.0f, 0, 0.0f, 0.0f},  // below: nothing
  };
  for (const auto& c : cases) {
    disc.position = State().cameraPos + C3Vector(12.0f, 0.0f, c.height);
    DNCelestialQuad quad;
    DNCelestialBuildQuad(disc, &quad);
    EXPECT_EQ(c.vertices, quad.vertexCount) << c.height;
    if (!c.vertices) continue;
    EXPECT_FLOAT_EQ(c.bottomZ, quad.positions[2].z) << c.height;
    EXPECT_FLOAT_EQ(c.bottomV, quad.texCoords[2].y) << c.height;
    EXPECT_EQ(Word(CImVector(10, 20, 30, 255)), Word(quad.colors[0]));
  }
  // At eye height the band ends 0.4 above the horizon: the cut edge is transparent.
  disc.position = State().cameraPos + C3Vector(12.0f, 0.0f, 0.0f);
  DNCelestialQuad quad;
  DNCelestialBuildQuad(disc, &quad);
  EXPECT_EQ(8u, quad.indexCount);
  EXPECT_EQ(0, quad.colors[2].a);
  EXPECT_FLOAT_EQ(0.4f, quad.positions[4].z);
}

TEST_F(DayNightSkyTest, GlareSizeAndIntensityFollowTheView) {
  State().dayFraction = At(12, 0);
  State().skySizeFactor = 1.0f;
  DayNightSetCelestialColor(CImVector(0, 0, 255, 255));
  DNSunGlare& glare = DayNightSky().sunGlare;
  DNCloudsSetEnabled(0);
  const C3Vector d(0.0f, 0.6f, 0.8f);
  glare.position = State().cameraPos + d * 12.0f;
  struct {
    C3Vector view;
    float size;
  } const cases[] = {
      {d, 6.0f},                           // straight on
      {C3Vector(1.0f, 0.0f, 0.0f), 0.5f},  // away: dot 0 below the threshold
  };
  for (const auto& c : cases) {
    State().cameraDir = c.view;
    glare.visibility = 1.0f;
    glare.Update(0.0f);
    EXPECT_NEAR(c.size, glare.size, 1e-5f);
  }
  EXPECT_EQ(uint8_t(0.5f * 255.0f), glare.color.a);
  EXPECT_EQ(255, glare.color.r);
}

TEST_F(DayNightSkyTest, GlareFadesOutByNightAndBehindTheWorld) {
  DNCloudsSetEnabled(0);
  DNSunGlare& glare = DayNightSky().sunGlare;
  glare.position = State().cameraPos + C3Vector(0.0f, 0.0f, 12.0f);
  glare.color.a = 255;
  State().dayFraction = At(23, 0);  // the day curve is 0
  glare.visibility = 1.0f;
  glare.Update(0.25f);
  EXPECT_FLOAT_EQ(0.75f, glare.visibility);
  EXPECT_FLOAT_EQ(0.0f, glare.target);
  // By day a hit between half a unit and the far clip hides it.
  static float s_hitAt;
  DAYNIGHTWORLDCALLS calls{};
  calls.intersectSegment = [](const C3Vector*, const C3Vector*, C3Vector*, float* t, uint32_t flags) {
    // Terrain, map objects' collision and doodads' render geometry.
    if (flags != 0x112 || s_hitAt >= *t) return false;
    *t = s_hitAt;
    return true;
  };
  DayNightSetWorldCalls(&calls);
  State().dayFraction = At(12, 0);
  for (float hit : {0.5f, 2.0f}) {
    s_hitAt = hit;
    glare.visibility = 1.0f;
    glare.color.a = 255;
    glare.Update(0.0f);
    EXPECT_EQ(hit > 1.0f, glare.IsUnoccluded()) << hit;
    // Of no intensity it is not reported unoccluded, yet it still fades in.
    glare.color.a = 0;
    glare.visibility = 0.0f;
    EXPECT_FALSE(glare.IsUnoccluded());
    glare.Update(0.5f);
    EXPECT_FLOAT_EQ(hit > 1.0f ? 1.0f : 0.0f, glare.target) << hit;
    EXPECT_FLOAT_EQ(hit > 1.0f ? 0.5f : 0.0f, glare.visibility) << hit;
    EXPECT_EQ(hit > 1.0f, glare.color.a > 0) << hit;
  }
  // Switched off: never seen.
  DayNightSetGlareEnabled(0);
  EXPECT_FALSE(glare.IsUnoccluded());
}

TEST_F(DayNightSkyTest, StraightUpBillboardTakesAHorizontalAxis) {
  for (const C3Vector& d : {C3Vector(0, 0, 3), C3Vector(0, 0, -1), C3Vector(2, 0, 0)}) {
    C44Matrix m;
    MakeBillboardMatrix(d, &m);
    const C3Vector x(m.a0, m.a1, m.a2), y(m.b0, m.b1, m.b2), z(m.c0, m.c1, m.c2);
    EXPECT_NEAR(1.0f, x.Mag(), 1e-6f);
    EXPECT_NEAR(1.0f, y.Mag(), 1e-6f);
    EXPECT_NEAR(0.0f, y.z, 1e-6f);
    EXPECT_NEAR(0.0f, NQuorrel::Dot(x, y), 1e-6f);
    EXPECT_NEAR(1.0f, z.Mag(), 1e-6f);
  }
}

TEST_F(DayNightSkyTest, SkyColorsWithoutGlowAreTheBands) {
  CImVector* t = State().light.trackColors;
  for (uint32_t k = 2; k <= 7; ++k) t[k] = CImVector(uint8_t(10 * k), uint8_t(20 * k), uint8_t(30 * k), 255);
  // A glow scale that is not a number is no glow.
  for (float glowScale : {0.0f, std::nanf("")}) {
    State().light.glowScale = glowScale;
    DayNightUpdateSkyColors();
    const DNSkyDome& dome = DayNightSky().dome;
    EXPECT_EQ(Word(t[2]), Word(dome.colors[0]));
    for (uint32_t ring = 1; ring <= 4; ++ring)
      for (uint32_t j = 0; j < 24; ++j)
        EXPECT_EQ(Word(t[ring + 2]), Word(dome.colors[1 + (ring - 1) * 24 + j])) << ring;
    EXPECT_EQ(Word(t[7]), Word(dome.colors[1 + 4 * 24]));
    EXPECT_EQ(Word(t[7]), Word(dome.colors[121]));
  }
}

TEST_F(DayNightSkyTest, OverrideSkyWithoutAModelSelectsNone) {
  TestStartPrivateHomeUntilExit("DayNightSkyTest");
  EXPECT_EQ(nullptr, DayNightSetOverrideSky(nullptr));
  EXPECT_EQ(nullptr, DayNightSetOverrideSky(""));
  EXPECT_EQ(nullptr, DayNightSetOverrideSky("Environments\\Stars\\Missing.mdx"));
  EXPECT_EQ(nullptr, DayNightSetOverrideSky("ENVIRONMENTS\\stars\\missing.MDX"));
  EXPECT_EQ(nullptr, State().overrideSky);
  // One entry for both spellings, kept so that the file is not looked for again.
  uint32_t entries = 0;
  for (DNOverrideSky* e = DayNightSky().overrideSkies.Head(); e; e = DayNightSky().overrideSkies.Next(e)) ++entries;
  EXPECT_EQ(1u, entries);
}

TEST_F(DayNightSkyTest, CloudDensityAndFalloff) {
  struct {
    float density;
    float override;
    uint8_t offset;
  } const cases[] = {
      {0.6f, 0.0f, 101}, {1.0f, 0.0f, 0}, {0.0f, 0.0f, 255}, {0.6f, 0.25f, 191}, {std::nanf(""), 0.0f, 0}};
  for (const auto& c : cases) {
    DNCloudsSetDensityOverride(c.override);
    DNCloudsSetDensity(c.density);
    EXPECT_EQ(c.offset, DNCloudsGet().densityOffset) << c.density << " " << c.override;
  }
  DNCloudsSetDensityOverride(0.0f);
  DNCloudsSetDensity(0.6f);
  DNCloudsBuildFalloff(0.96f);
  // Stepping with the falloff of density 0.6: F[k] = 255 - 0.96^(k x 154/256) x 255.
  DNCloudsSetEnabled(1);
  State().light.cloudDensity = 0.6f;
  DNCloudsRefreshAll();
  const DNClouds& c = DNCloudsGet();
  for (uint32_t i = 0; i < c.density.Count(); i += 97) {
    const int32_t k = int32_t(c.noise[i] * 64.0f + 128.0f) - 101;
    const uint8_t expected = k <= 0 ? 0 : uint8_t(255.0f - std::pow(0.96f, float(k) * 154.0f / 256.0f) * 255.0f);
    EXPECT_EQ(expected, c.density[i]) << i;
  }
}

// Every texel's noise is the sum of its octaves' trilinear blends of the eight lattice
// values around it, at both levels and across counters that wrap the 8.8 coordinates.
TEST_F(DayNightSkyTest, NoiseIsTheTrilinearLatticeSumOfItsOctaves) {
  static const uint16_t kFrequency[2][4] = {{16, 32, 64, 128}, {8, 16, 32, 64}};
  auto lerp = [](float a, float b, float w) { return a + (b - a) * w; };
  DNCloudsSetEnabled(1);
  State().light.cloudDensity = 0.6f;
  DNClouds& c = DNCloudsGet();
  for (int32_t lod : {0, 1}) {
    DNCloudsSetLod(lod, 0);
    for (uint16_t counter : {uint16_t(0), uint16_t(0x01FF), uint16_t(0xFFF0)}) {
      c.counter = counter;
      DNCloudsRefreshAll();
      for (int32_t y = 0; y < c.size; y += 7) {
        for (int32_t x = 0; x < c.size; ++x) {
          float expected = 0.0f;
          for (int32_t k = 0; k < 4; ++k) {
            const uint16_t f = kFrequency[lod][k];
            const uint16_t X = uint16_t(counter + x * f), Y = uint16_t(y * f), T = counter;
            const uint32_t ix = X >> 8, iy = Y >> 8, it = T >> 8;
            float v[2][2][2];
            for (uint32_t a = 0; a < 2; ++a)
              for (uint32_t b = 0; b < 2; ++b)
                for (uint32_t t = 0; t < 2; ++t) v[a][b][t] = DNCloudsLattice(ix + a, iy + b, it + t);
            const float wx = DNCloudsBlendWeight(X & 255), wy = DNCloudsBlendWeight(Y & 255);
            const float wt = DNCloudsBlendWeight(T & 255);
            float side[2];
            for (uint32_t a = 0; a < 2; ++a)
              side[a] = lerp(lerp(v[a][0][0], v[a][1][0], wy), lerp(v[a][0][1], v[a][1][1], wy), wt);
            expected += lerp(side[0], side[1], wx) / float(1 << k);
          }
          ASSERT_NEAR(expected, c.noise[uint32_t(y * c.size + x)], 1e-5f)
              << "level " << lod << " counter " << counter << " texel " << x << "," << y;
        }
      }
    }
  }
  DNCloudsSetLod(0, 0);
}

TEST_F(DayNightSkyTest, ClearSkyWithDensityZero) {
  DNCloudsSetEnabled(1);
  State().light.cloudDensity = 0.0f;
  DNCloudsRefreshAll();
  const DNClouds& c = DNCloudsGet();
  for (uint32_t i = 0; i < c.pixels.Count(); ++i) {
    ASSERT_EQ(0, c.density[i]);
    ASSERT_EQ(0, c.pixels[i].a);
  }
}

TEST_F(DayNightSkyTest, StepsRefreshBandsAndAdvanceTheCounter) {
  DNCloudsSetEnabled(1);
  State().light.cloudDensity = 1.0f;
  DNClouds& c = DNCloudsGet();
  const uint16_t counter = c.counter;
  State().elapsed = 0.06f;
  // Ten steps a second at most: a step, then nothing until 0.1 s have passed.
  const struct {
    int32_t nextRow;
    uint16_t counter;
  } after[] = {{32, 0}, {32, 0}, {64, 0}, {64, 0}, {96, 0}, {96, 0}, {0, 1}};
  for (const auto& a : after) {
    DNCloudsStep();
    EXPECT_EQ(a.nextRow, c.nextRow);
    EXPECT_EQ(uint16_t(counter + a.counter), c.counter);
  }
  DNCloudsRefreshAll();
  EXPECT_EQ(0, c.nextRow);
  EXPECT_EQ(uint16_t(counter + 2), c.counter);
  // Off: nothing changes.
  DNCloudsSetEnabled(0);
  State().elapsed = 1.0f;
  DNCloudsStep();
  EXPECT_EQ(0, c.nextRow);
  EXPECT_EQ(0.0f, DNCloudsDensityAt(State().cameraPos + C3Vector(0, 0, 10)));
}

TEST_F(DayNightSkyTest, SkyMappingCentreAndRim) {
  struct {
    C3Vector direction;
    C2Vector texel;
  } const cases[] = {
      {C3Vector(0, 0, 5), C2Vector(64, 64)},         // straight up: the centre
      {C3Vector(1, 0, -kCos45), C2Vector(128, 64)},  // 45 degrees down from the dome's centre: the rim
      {C3Vector(0, -1, -3), C2Vector(64, 0)},        // below the horizon: the rim too
  };
  for (const auto& c : cases) {
    const C2Vector t = DNCloudsTexturePos(c.direction);
    EXPECT_NEAR(c.texel.x, t.x, 1e-3f);
    EXPECT_NEAR(c.texel.y, t.y, 1e-3f);
  }
  // A point mapping onto the rim itself (u = size) reads the last texel of its row.
  DNClouds& c = DNCloudsGet();
  DNCloudsSetEnabled(1);
  c.density[64 * 128 + 127] = 255;
  EXPECT_FLOAT_EQ(1.0f, DNCloudsDensityAt(State().cameraPos + C3Vector(1, 0, -kCos45)));
}

TEST_F(DayNightSkyTest, CloudLightReturnsBeforeMidnight) {
  const struct {
    float time;
    float strength;
  } cases[] = {{At(12, 0), 1.0f}, {At(4, 45), 0.0f}, {At(22, 10), 0.0f}, {At(22, 50), 0.5f}, {At(23, 30), 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(c.strength, DNCloudsLightStrength(c.time), 1e-4f) << c.time;
}

}  // namespace
