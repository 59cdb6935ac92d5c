// The sky's drawing and the far terrain on a recording device: what is cleared and
// drawn for the sky switch, the camera in a liquid and the time of day; the far
// terrain's vertices, fog and cached blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DayNight.h"
#include "DayNightClouds.h"
#include "DayNightInternal.h"
#include "DayNightSky.h"
#include "DayNightSkyDraw.h"
#include "DayNightSkyInternal.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Map.h"
#include "MapAreaLow.h"
#include "MapRender.h"
#include "TestGxDevice.h"
#include "TestHome.h"

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

// Packs the four channels into one integer so that a single comparison covers alpha as well as the
// colour.
uint32_t Word(const CImVector& c) {
  return uint32_t(c.b) | uint32_t(c.g) << 8 | uint32_t(c.r) << 16 | uint32_t(c.a) << 24;
}

class DayNightSkyDrawTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    // The sky's textures are named files.
    TestStartPrivateHomeUntilExit("DayNightSkyDrawTest");
    // The device has to exist before the sky is initialised, and TearDown shuts the sky down
    // before the device goes.
    GxDeviceFixture::SetUp();
    *DayNightGetState() = DNState();
    // This state is one global object shared by all tests, so it is reset and then given just the
    // fields that drawing reads here.
    DNState& s = *DayNightGetState();
    s.cameraPos = C3Vector(100.0f, 200.0f, 30.0f);
    s.cameraDir = C3Vector(1.0f, 0.0f, 0.0f);
    s.farClip = 500.0f;
    s.skyShown = 1;
    s.fog.color = CImVector(0x40, 0x80, 0xC0, 0xFF);
    // With 15 the cases below expect a sky; 0 and 1 count as being in a liquid.
    DayNightSetCameraLiquid(15);
    DayNightSkyInitialize();
    DNCloudsSetLod(0, 0);
    // Drops what set-up recorded, so that the counts in a test start from zero.
    m_device->ClearEvents();
  }
  void TearDown() override {
    DayNightSkyShutdown();
    GxDeviceFixture::TearDown();
  }
  uint32_t Draws() const { return m_device->Count(CGxDeviceRecording::Rec_Draw); }
  uint32_t Clears() const { return m_device->Count(CGxDeviceRecording::Rec_Clear); }
  // The value of a render state as last sent before the first draw.
  CGxStateValue SentBeforeDraw(EGxRenderState which) const {
    // Later syncs overwrite earlier ones until the first draw is met. A state that was not sent
    // since the last ClearEvents gives a default value, so a test must first make sure that the
    // state will really change.
    CGxStateValue value;
    for (const auto& e : m_device->m_events) {
      if (e.kind == CGxDeviceRecording::Rec_Draw) break;
      if (e.kind == CGxDeviceRecording::Rec_RsSync && e.id == uint32_t(which)) value = e.value;
    }
    return value;
  }
};

TEST_F(DayNightSkyDrawTest, WhatTheSkyDraws) {
  struct {
    const char* name;
    int32_t skyShown;
    uint32_t liquid;
    float time;
    uint32_t draws;  // dome, discs above the horizon, clouds
  } const cases[] = {
      {"sky off", 0, 15, 0.5f, 0},
      {"under water", 1, 0, 0.5f, 0},
      {"noon", 1, 15, 0.5f, 3},    // the dome, the sun, the clouds
      {"night", 1, 15, 0.01f, 4},  // the dome, both moons, the clouds
  };
  for (const auto& c : cases) {
    DNState& s = *DayNightGetState();
    s.skyShown = c.skyShown;
    DayNightSetCameraLiquid(c.liquid);
    // The time has to be set before the sun and moons are updated, since that call decides which
    // discs stand above the horizon. 0.01 is about 14 minutes past midnight.
    s.dayFraction = c.time;
    DayNightUpdateSunMoon();
    m_device->ClearEvents();
    DayNightRender();
    EXPECT_EQ(c.draws, Draws()) << c.name;
    // With no draw at all the background still has to be cleared, and exactly once.
    if (!c.draws) {
      EXPECT_EQ(1u, Clears()) << c.name;
    }
  }
  // Off, the sky clears to opaque black; in a liquid, to the fog.
  DayNightGetState()->skyShown = 0;
  // The last case left the liquid at 15, so the switch alone is what makes the background black
  // here, although the fog has a colour.
  DayNightRender();
  EXPECT_EQ(Word(CImVector(0, 0, 0, 255)), Word(GxSceneGetClearColor()));
  DayNightGetState()->skyShown = 1;
  DayNightSetCameraLiquid(1);
  DayNightRender();
  EXPECT_EQ(Word(DayNightGetState()->fog.color), Word(GxSceneGetClearColor()));
}

TEST_F(DayNightSkyDrawTest, GlaresDrawAfterTheWorldWhenSeen) {
  DNSky& sky = DayNightSky();
  // Straight above the camera: the billboard takes a horizontal second axis.
  sky.sunGlare.position = DayNightGetState()->cameraPos + C3Vector(0.0f, 0.0f, 12.0f);
  sky.sunGlare.size = 2.0f;
  struct {
    const char* name;
    int32_t skyShown;
    uint8_t sunAlpha;
    int32_t glareSwitch;
    uint32_t draws;
  } const cases[] = {
      {"seen", 1, 200, 1, 1},
      {"no intensity", 1, 0, 1, 0},
      {"sky off", 0, 200, 1, 0},
      {"glare off", 1, 200, 0, 0},
  };
  for (const auto& c : cases) {
    DayNightGetState()->skyShown = c.skyShown;
    sky.sunGlare.color.a = c.sunAlpha;
    // The moon's glare is kept at zero intensity, so the one expected draw can only be the sun's.
    sky.moonGlare.color.a = 0;
    sky.glareSwitch = c.glareSwitch;
    m_device->ClearEvents();
    DayNightDrawGlare();
    EXPECT_EQ(c.draws, Draws()) << c.name;
  }
}

// The colours the last draw's vertices carried, read back from its vertex buffer.
std::vector<CImVector> DrawnColors(const CGxDevice& device, uint32_t count) {
  // Reads the buffer still bound on the device, so it must run before anything else is drawn.
  // Without a colour stream it returns an empty list, which the caller's size check turns into a
  // failure.
  std::vector<CImVector> colors;
  CGxBuf* buf = device.m_primVertexBuf[GxVA_Color];
  if (!buf || !(device.m_primVertexMask & (1u << GxVA_Color))) return colors;
  const CGxVertexAttrib& attrib = device.m_primVertexFormat[GxVA_Color];
  const uint8_t* mem = static_cast<const uint8_t*>(GxBufLock(buf));
  for (uint32_t v = 0; v < count; ++v) {
    CImVector c;
    // bufSize is the step from one vertex to the next and offset the colour's place inside it.
    // Copying the bytes avoids relying on their alignment.
    memcpy(&c, mem + size_t(v) * attrib.bufSize + attrib.offset, sizeof(c));
    colors.push_back(c);
  }
  GxBufUnlock(buf, 0);
  return colors;
}

// While the fog fades in, the clouds are one white at the fade's alpha; otherwise
// they keep their rings' colours (opaque inside, fading at the rim).
TEST_F(DayNightSkyDrawTest, CloudsAreWhiteAtTheFadeAlphaWhileTheFogFades) {
  const DNClouds& clouds = DNCloudsGet();
  ASSERT_NE(nullptr, clouds.texture);
  // The fade's own colour is grey, so white clouds can't be mistaken for clouds that took the
  // fade's colour.
  const CImVector grey(0x20, 0x20, 0x20, 0xFF);
  struct {
    const char* name;
    float fadeSeconds;  // 0: no fade
    float elapsed;
    int32_t alpha;  // -1: the vertex colours
  } const cases[] = {
      {"no fade", 0.0f, 0.0f, -1},
      {"fade begun", 10.0f, 0.0f, 0},
      {"a tenth in", 10.0f, 1.0f, 100},  // 1 - e^-0.5 = 0.3935
      {"half way", 10.0f, 5.0f, 234},    // 1 - e^-2.5 = 0.9179
  };
  for (const auto& c : cases) {
    DNState& s = *DayNightGetState();
    s.timeSeconds = 100.0f;
    // The fade starts at the state's current time, so the clock is moved on only after this call,
    // and the light is computed again before the clouds are drawn.
    DayNightStartFogFade(c.fadeSeconds, &grey);
    s.timeSeconds += c.elapsed;
    DayNightComputeLightIn(15);
    m_device->ClearEvents();
    DrawClouds(false);
    // Exactly one draw means that the buffers read back next belong to the clouds.
    ASSERT_EQ(1u, Draws()) << c.name;
    const std::vector<CImVector> drawn = DrawnColors(*m_device, clouds.vertexCount);
    ASSERT_EQ(size_t(clouds.vertexCount), drawn.size()) << c.name;
    for (uint32_t v = 0; v < clouds.vertexCount; ++v) {
      const CImVector want = c.alpha < 0 ? clouds.colors[v] : CImVector(255, 255, 255, uint8_t(c.alpha));
      EXPECT_EQ(Word(want), Word(drawn[v])) << c.name << " vertex " << v;
    }
  }
  // A length of zero ends the fade, so none is left running for the next test.
  DayNightStartFogFade(0.0f, &grey);
}

class FarTerrainTest : public DayNightSkyDrawTest {
protected:
  void SetUp() override {
    DayNightSkyDrawTest::SetUp();
    // 6144 bytes hold the 3072 two-byte indices of one area: 16 x 16 cells of four triangles each.
    m_indexPool = GxPoolCreate(GxPoolTarget_Index, GxPoolUsage_Static, 6144);
    CMap::s_indexBuffer = GxBufCreate(m_indexPool, 2, 3072, 0);
    // Room for 24 areas of 545 vertices, one fewer than the 25 areas below, so that the last one
    // finds no free block. 545 is 17 x 17 corners plus 16 x 16 centres.
    CMap::s_farVertexBlocks.Init(GxPoolTarget_Vertex, GxPoolUsage_Dynamic, 16, 545, 24);
    for (uint32_t i = 0; i < 25; ++i) {
      CMapAreaLow& a = m_areas[i];
      a.m_origin = C3Vector(1000.0f - 533.3333f * float(i), 2000.0f, 0.0f);
      // Neighbouring heights differ along a row and from row to row, so a vertex taken from the
      // wrong index shows up in z.
      for (uint32_t h = 0; h < MAP_AREA_LOW_HEIGHTS; ++h) a.m_heights[h] = float(h % 37);
    }
    m_device->ClearEvents();
  }
  void TearDown() override {
    // Every block must be given back first, because Destroy asserts that the list is empty.
    for (CMapAreaLow& a : m_areas) CMap::s_farVertexBlocks.Release(a.m_vertexBlock);
    CMap::s_farVertexBlocks.Destroy();
    GxBufDestroy(CMap::s_indexBuffer);
    // The pointer is static and outlives the test, so it must not keep the address of a destroyed
    // buffer.
    CMap::s_indexBuffer = nullptr;
    GxPoolDestroy(m_indexPool);
    DayNightSkyDrawTest::TearDown();
  }
  CMapAreaLow m_areas[25];
  CGxPool* m_indexPool = nullptr;
};

TEST_F(FarTerrainTest, AreaIsCornersThenCentresInFullFog) {
  // The world's own fog and depth test, sent with an earlier draw.
  GxRsSet(GxRs_FogStart, 100.0f);
  GxRsSet(GxRs_FogEnd, 500.0f);
  GxRsSet(GxRs_DepthTest, 1);
  const C3Vector point;
  const uint16_t index = 0;
  GxPrimVertexPtr(1, &point, 12, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
  GxPrimIndexPtr(1, &index);
  CGxBatch batch{GxPrim_Points, 0, 1, 0, 0, 0};
  // Drawing one point makes the device send the three world states set above. After the events are
  // cleared, the terrain has to send its own values again, and that is what the checks at the end
  // look for.
  GxPrimDrawBatch(&batch);
  m_device->ClearEvents();
  RenderAreaLow(&m_areas[0]);
  ASSERT_EQ(1u, Draws());
  const auto& draw = m_device->m_events.back();
  EXPECT_EQ(3072u, draw.batch.m_count);
  EXPECT_EQ(GxPrim_Triangles, draw.batch.m_primType);
  const std::vector<C3Vector>& p = m_device->m_drawPositions.back();
  ASSERT_EQ(545u, p.size());
  const C3Vector& o = m_areas[0].m_origin;
  // Corners come row by row: y falls by 33.33 along a row and x by the same from row to row.
  // Centres start at 289, half a cell in on both axes, and the last is 289 + 15 * 16 + 15 = 544.
  struct {
    uint32_t index;
    C3Vector position;
  } const cases[] = {
      {0, C3Vector(o.x, o.y, 0.0f)},
      {16, C3Vector(o.x, o.y - 16 * 33.333332f, 16.0f)},
      {17, C3Vector(o.x - 33.333332f, o.y, 17.0f)},
      {288, C3Vector(o.x - 16 * 33.333332f, o.y - 16 * 33.333332f, float(288 % 37))},
      {289, C3Vector(o.x - 16.666666f, o.y - 16.666666f, float(289 % 37))},
      {544, C3Vector(o.x - 16.666666f - 15 * 33.333332f, o.y - 16.666666f - 15 * 33.333332f, float(544 % 37))},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.position.x, p[c.index].x, 1e-3f) << c.index;
    EXPECT_NEAR(c.position.y, p[c.index].y, 1e-3f) << c.index;
    EXPECT_FLOAT_EQ(c.position.z, p[c.index].z) << c.index;
  }
  // Fog running from 0 to 1 leaves anything farther than one unit wholly in the fog's colour.
  EXPECT_FLOAT_EQ(0.0f, SentBeforeDraw(GxRs_FogStart).Float());
  EXPECT_FLOAT_EQ(1.0f, SentBeforeDraw(GxRs_FogEnd).Float());
  EXPECT_EQ(Word(DayNightGetState()->fog.color), Word(SentBeforeDraw(GxRs_FogColor).Color()));
  EXPECT_EQ(0, SentBeforeDraw(GxRs_DepthTest).Int());
}

TEST_F(FarTerrainTest, ATwentyFifthAreaUsedWithinTenStampsGoesThroughTheStream) {
  for (uint32_t i = 0; i < 24; ++i) {
    RenderAreaLow(&m_areas[i]);
    EXPECT_NE(nullptr, m_areas[i].m_vertexBlock) << i;
  }
  // All 24 blocks were used just now, so none is taken from its area; this one is still drawn but
  // keeps no block.
  RenderAreaLow(&m_areas[24]);
  EXPECT_EQ(nullptr, m_areas[24].m_vertexBlock);
  EXPECT_EQ(25u, Draws());
  // A second frame refills nothing that is cached and draws every area again.
  m_device->ClearEvents();
  for (CMapAreaLow& a : m_areas) RenderAreaLow(&a);
  EXPECT_EQ(25u, Draws());
  EXPECT_EQ(nullptr, m_areas[24].m_vertexBlock);
}

TEST_F(FarTerrainTest, DestroyingTheListWhileAnAreaHoldsABlockIsFatal) {
  RenderAreaLow(&m_areas[0]);
  // A separate list with a single block, so that the fatal call can't touch the list the fixture
  // has to take down.
  FVBBList list;
  list.Init(GxPoolTarget_Vertex, GxPoolUsage_Dynamic, 16, 545, 1);
  FVBBList::Block* slot = nullptr;
  list.Acquire(&slot);
  ASSERT_NE(nullptr, slot);
  // The death runs in a child process, so the list here is unharmed and can still be emptied and
  // destroyed normally. The pattern is a regular expression, hence the escaped brackets.
  EXPECT_DEATH(list.Destroy(), "list.IsEmpty\\(\\)");
  list.Release(slot);
  list.Destroy();
}

}  // namespace
