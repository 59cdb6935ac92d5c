// Ripples over a recording device: their slots, fade and death, and their draws over a
// pond chunk of the map's area table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ChunkLiquid.h"
#include "Gx/CGxDevice/CGxBuffer.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapGrid.h"
#include "MapLiquid.h"
#include "MapState.h"
#include "Ripple.h"
#include "TestTextureDevice.h"
#include "WorldState.h"

using NQuorrel::C3Vector;

namespace {

class RippleTest : public TextureDeviceFixture {
protected:
  void SetUp() override {
    TextureDeviceFixture::SetUp();
    WriteTexture("Data/XTextures/splash/splash.tga");
    WriteTexture("Data/XTextures/splash/wake.tga");
    WaterRipplesInitialize();
    CWorldState::s_waterRipples = 1;
    Frame(0.0f, 0.0f);
    m_device->ClearEvents();
  }
  void TearDown() override {
    CWorldState::s_waterRipples = 1;
    WaterRipplesReleaseTextures();
    TextureDeviceFixture::TearDown();
  }
  void Frame(float now, float dt) {
    CWorldState::s_curTimeSec = now;
    CWorldState::s_tickTimeSec = dt;
    RenderWaterRipples();
  }
  // A ripple from the time now on.
  void Add(float now, float life, float strength, int32_t player, int32_t kind = 0, C3Vector at = C3Vector()) {
    CWorldState::s_curTimeSec = now;
    AddWaterRipple(at, 0.5f, 1.0f, life, strength, 2.0f, 0.0f, kind, player);
  }
  uint32_t Live() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < RIPPLE_COUNT; ++i) n += WaterRippleIsLive(i) ? 1 : 0;
    return n;
  }
  uint32_t Draws() const { return m_device->Count(CGxDeviceRecording::Rec_Draw); }
};

// Area (32, 32) with its first 6 x 6 chunks covered by water at height 0.
class RippleWaterTest : public RippleTest {
protected:
  static constexpr int32_t kArea = 32;
  static constexpr int32_t kSide = 6;
  void SetUp() override {
    MapAreaCorner(kArea, kArea, &m_area.m_corner.x, &m_area.m_corner.y);
    memset(m_tiles, 4, sizeof(m_tiles));
    for (int32_t r = 0; r < kSide; ++r)
      for (int32_t c = 0; c < kSide; ++c) {
        CMapChunk& chunk = m_chunks[r * kSide + c];
        CChunkLiquid& water = m_water[r * kSide + c];
        MapChunkCorner(kArea * 16 + c, kArea * 16 + r, &chunk.m_chunkPosition.x, &chunk.m_chunkPosition.y);
        chunk.m_cellX = (kArea * 16 + c) * 8;
        chunk.m_cellY = (kArea * 16 + r) * 8;
        for (uint32_t v = 0; v < 81; ++v)
          water.m_positions[v] = C3Vector(-float(v / 9) * MAP_CELL_EDGE, -float(v % 9) * MAP_CELL_EDGE, 0.0f);
        water.m_tiles = m_tiles;
        water.m_owner = &chunk;
        chunk.m_liquids[LQ_WATER] = &water;
        m_area.m_chunkTable[r * 16 + c] = &chunk;
      }
    CMapState::s_areaTable[kArea * MAP_AREAS_PER_SIDE + kArea] = &m_area;
    RippleTest::SetUp();
  }
  void TearDown() override {
    RippleTest::TearDown();
    CMapState::s_areaTable[kArea * MAP_AREAS_PER_SIDE + kArea] = nullptr;
    for (CMapChunk*& c : m_area.m_chunkTable) c = nullptr;
  }
  // A point inside the field, a chunk from its corner.
  C3Vector Inside(float rows, float columns) const {
    return m_area.m_corner - C3Vector(rows * MAP_CHUNK_EDGE, columns * MAP_CHUNK_EDGE, 0.0f);
  }

  CMapArea m_area;
  CMapChunk m_chunks[kSide * kSide];
  CChunkLiquid m_water[kSide * kSide];
  uint8_t m_tiles[64];
};

}  // namespace

TEST_F(RippleTest, StrengthGivesThePeakOpacity) {
  const struct { float strength, peak; } cases[] = {{0.1f, 0.6f}, {0.2f, 1.0f}, {0.0f, 0.0f}, {3.0f, 1.0f}};
  for (const auto& c : cases) {
    Add(0.0f, 2.0f, c.strength, 1);
    const Water0Ripple& r = WaterRipple((&c - cases) % RIPPLE_PLAYER_COUNT);
    EXPECT_FLOAT_EQ(c.peak, r.peakAlpha) << c.strength;
    EXPECT_FLOAT_EQ(c.peak / 0.8f, r.riseRate) << c.strength;
    EXPECT_FLOAT_EQ(-c.peak / 1.2f, r.fallRate) << c.strength;
    EXPECT_FLOAT_EQ(2.0f, r.growth);
    EXPECT_FLOAT_EQ(-0.5f, r.angle);
    EXPECT_FLOAT_EQ(2.0f, r.deathTime);
  }
}

TEST_F(RippleTest, EachSetReusesItsOwnSlotsOldestFirst) {
  for (uint32_t i = 0; i < 33; ++i) Add(float(i), 100.0f, 0.1f, 1, 0, C3Vector(float(i), 0, 0));
  EXPECT_FLOAT_EQ(32.0f, WaterRipple(0).position.x);  // the 33rd replaced the first
  EXPECT_FLOAT_EQ(1.0f, WaterRipple(1).position.x);
  EXPECT_EQ(32u, Live());
  for (uint32_t i = 0; i < 97; ++i) Add(float(i), 100.0f, 0.1f, 0, 1, C3Vector(0, float(i), 0));
  EXPECT_FLOAT_EQ(96.0f, WaterRipple(RIPPLE_PLAYER_COUNT).position.y);
  EXPECT_FLOAT_EQ(1.0f, WaterRipple(RIPPLE_PLAYER_COUNT + 1).position.y);
  EXPECT_EQ(RIPPLE_WAKE, WaterRipple(RIPPLE_PLAYER_COUNT).kind);
  EXPECT_FLOAT_EQ(32.0f, WaterRipple(0).position.x);  // the players' slots untouched
  EXPECT_EQ(RIPPLE_COUNT, Live());
}

TEST_F(RippleTest, LifeEndsTheRippleAndBadLivesStartNone) {
  Add(5.0f, 0.0f, 0.1f, 1);
  EXPECT_EQ(1u, Live());
  Frame(5.0f, 0.0f);
  EXPECT_EQ(0u, Live());
  Add(5.0f, -1.0f, 0.1f, 1);
  Add(5.0f, NAN, 0.1f, 1);
  EXPECT_EQ(0u, Live());
  Add(5.0f, 1.0f, 0.1f, 0);
  Frame(5.5f, 0.5f);
  EXPECT_EQ(1u, Live());
  Frame(6.0f, 0.5f);
  EXPECT_EQ(0u, Live());
  EXPECT_EQ(0u, Draws());  // over no water: nothing to draw
}

TEST_F(RippleTest, TheFallRateTakesTheRestOfTheFrameThatEndsTheFadeIn) {
  Add(0.0f, 1.0f, 1.0f, 1);  // peak 1 after 0.4 s, then 1/0.6 a second down
  Frame(0.3f, 0.3f);
  EXPECT_FLOAT_EQ(0.75f, WaterRipple(0).alpha);
  Frame(0.5f, 0.2f);
  EXPECT_FLOAT_EQ(1.0f - 0.1f / 0.6f, WaterRipple(0).alpha);
  EXPECT_EQ(0.0f, WaterRipple(0).riseRate);
  EXPECT_FLOAT_EQ(1.0f + 2.0f * 0.5f, WaterRipple(0).radius);
  Frame(0.6f, 0.1f);
  EXPECT_FLOAT_EQ(1.0f - 0.2f / 0.6f, WaterRipple(0).alpha);
}

TEST_F(RippleTest, SwitchedOffNoneStartsButTheLiveOnesFadeOut) {
  Add(0.0f, 1.0f, 1.0f, 1);
  CWorldState::s_waterRipples = 0;
  Add(0.0f, 1.0f, 1.0f, 1);
  EXPECT_EQ(1u, Live());
  Frame(0.5f, 0.5f);
  EXPECT_EQ(1u, Live());
}

TEST_F(RippleWaterTest, ARippleTakesTheWaterUnderItAndDrawsOncePerTexture) {
  const C3Vector at = Inside(1.5f, 1.5f);  // the middle of chunk (1, 1)
  AddWaterRipple(at, 0.0f, 1.0f, 2.0f, 1.0f, 0.0f, 0.0f, 0, 1);
  // Radius 1 a yard above and below: the tiles the box reaches, two triangles each.
  const Water0Ripple& r = WaterRipple(0);
  ASSERT_GT(r.vertices.Count(), 0u);
  EXPECT_EQ(0u, r.vertices.Count() % 6);
  for (uint32_t i = 0; i < r.vertices.Count(); ++i) {
    EXPECT_EQ(0.0f, r.vertices[i].z);
    EXPECT_LT(std::fabs(r.vertices[i].x - at.x), 2 * MAP_CELL_EDGE + 1.0f);
  }
  AddWaterRipple(at, 0.0f, 1.0f, 2.0f, 1.0f, 0.0f, 0.0f, 1, 0);
  AddWaterRipple(at, 0.0f, 1.0f, 2.0f, 1.0f, 0.0f, 0.0f, 1, 0);
  m_device->ClearEvents();
  Frame(0.5f, 0.5f);
  EXPECT_EQ(2u, Draws());  // one splash, both wakes in one
  // Over dry ground (beyond the field) a ripple gets nothing to draw.
  AddWaterRipple(Inside(10.5f, 10.5f), 0.0f, 1.0f, 2.0f, 1.0f, 0.0f, 0.0f, 0, 1);
  EXPECT_EQ(0u, WaterRipple(1).vertices.Count());
}

TEST_F(RippleWaterTest, RipplesPastAStreamBufferDrawInSeveralBatches) {
  // A ripple over the whole field holds at most 31 chunks' triangles (the batch list's
  // limit); four of them pass what one stream buffer and 16-bit indices hold.
  const C3Vector at = Inside(3.0f, 3.0f);
  for (int32_t i = 0; i < 4; ++i) AddWaterRipple(at, 0.0f, 100.0f, 2.0f, 1.0f, 0.0f, 0.0f, 0, 1);
  uint32_t vertices = 0;
  for (uint32_t i = 0; i < 4; ++i) vertices += WaterRipple(i).vertices.Count();
  ASSERT_GT(vertices, Gx_StreamVertexPoolSize / sizeof(SRippleVertex));
  m_device->ClearEvents();
  Frame(0.5f, 0.5f);
  EXPECT_EQ(2u, Draws());
  uint32_t drawn = 0;
  for (const auto& e : m_device->m_events)
    if (e.kind == CGxDeviceRecording::Rec_Draw) {
      EXPECT_EQ(0u, e.batch.m_start);
      EXPECT_EQ(0u, e.batch.m_count % 3);
      drawn += e.batch.m_count;
    }
  EXPECT_EQ(vertices, drawn);
}
