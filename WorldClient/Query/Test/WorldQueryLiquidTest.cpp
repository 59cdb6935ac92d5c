// Liquid at a position over a chunk's liquid layers: the surface between the tile's
// corners, ocean below sea level, empty tiles and the tile flag, and the current of
// one or two flow spheres.
#include <gtest/gtest.h>

#include <cstring>

#include "ChunkLiquid.h"
#include "MapQueries.h"
#include "MapState.h"
#include "WorldQuery.h"
#include "WorldQueryFixture.h"

using NQuorrel::C3Vector;

namespace {

constexpr int32_t kGx = 512, kGy = 512;

// A liquid layer as the file lays it out: 81 vertices of 8 bytes (height in bytes 4..7),
// 64 tile bytes, then up to two flow records of ten floats.
struct TestLiquid {
  uint8_t verts[81 * 8] = {};
  uint8_t tiles[64];
  uint8_t flows[80] = {};
  CChunkLiquid liquid;
  TestLiquid(uint8_t tile, float height) {
    std::memset(tiles, tile, sizeof(tiles));
    for (uint32_t i = 0; i < 81; ++i) std::memcpy(verts + i * 8 + 4, &height, 4);
    liquid.m_verts = verts;
    liquid.m_tiles = tiles;
    liquid.m_flows = flows;
  }
  void SetFlow(uint32_t i, const C3Vector& centre, float radius, const C3Vector& dir, float speed) {
    const float v[10] = {centre.x, centre.y, centre.z, radius, dir.x, dir.y, dir.z, speed, 0, 0};
    std::memcpy(flows + i * 40, v, sizeof(v));
    if (liquid.m_flowCount < i + 1) liquid.m_flowCount = i + 1;
  }
};

class WorldQueryLiquid : public ::testing::Test {
protected:
  void SetUp() override {
    m_chunk = m_terrain.AddChunk(kGx, kGy, 0.0f, WorldQueryTerrain::Flat);
    float cx, cy;
    MapChunkCorner(kGx, kGy, &cx, &cy);
    m_at = C3Vector(cx - 10.0f, cy - 10.0f, 0.0f);
  }
  bool Query(float z) {
    C3Vector p(m_at.x, m_at.y, z);
    return CMapQueries::QueryLiquidAt(p, &m_kind, &m_level, &m_current, &m_tileFlag);
  }
  WorldQueryTerrain m_terrain;
  CMapChunk* m_chunk = nullptr;
  C3Vector m_at;
  uint32_t m_kind = 99, m_tileFlag = 99;
  float m_level = -1.0f;
  C3Vector m_current{9, 9, 9};
};

TEST_F(WorldQueryLiquid, SurfacesOceanAndEmptyTiles) {
  TestLiquid water(0x80 | 0, 5.0f), ocean(1, 30.0f), none(0x80 | 15, 5.0f);
  m_chunk->m_liquids[0] = &water.liquid;
  EXPECT_TRUE(Query(4.0f));
  EXPECT_EQ(m_kind, 0u);
  EXPECT_FLOAT_EQ(m_level, 5.0f);
  EXPECT_EQ(m_tileFlag, 1u);
  EXPECT_FALSE(Query(6.0f));
  // Ocean: below 0 whatever the vertex heights.
  m_chunk->m_liquids[0] = nullptr;
  m_chunk->m_liquids[1] = &ocean.liquid;
  EXPECT_TRUE(Query(-1.0f));
  EXPECT_EQ(m_kind, 1u);
  EXPECT_EQ(m_level, 0.0f);
  EXPECT_EQ(m_current.x, 0.0f);
  EXPECT_FALSE(Query(1.0f));
  // An empty tile still reports its flag.
  m_chunk->m_liquids[1] = &none.liquid;
  EXPECT_FALSE(Query(1.0f));
  EXPECT_EQ(m_tileFlag, 1u);
  m_chunk->m_liquids[1] = nullptr;
  // Off the map: nothing.
  uint32_t kind, flag;
  float level;
  C3Vector current;
  EXPECT_FALSE(CMapQueries::QueryLiquidAt(C3Vector(-17100, 0, 0), &kind, &level, &current, &flag));
}

TEST_F(WorldQueryLiquid, FlowSpheres) {
  TestLiquid water(0, 5.0f);
  m_chunk->m_liquids[0] = &water.liquid;
  C3Vector p(m_at.x, m_at.y, 1.0f);
  water.SetFlow(0, p, 2.0f, C3Vector(1, 0, 0), 2.0f);
  ASSERT_TRUE(Query(1.0f));
  EXPECT_FLOAT_EQ(m_current.x, 2.0f);
  EXPECT_FLOAT_EQ(m_current.y, 0.0f);
  // Inside both: the normalised sum of the directions at the mean speed.
  water.SetFlow(1, p + C3Vector(1, 0, 0), 2.0f, C3Vector(0, 1, 0), 4.0f);
  ASSERT_TRUE(Query(1.0f));
  EXPECT_NEAR(m_current.x, 3.0f * 0.70710677f, 1e-5f);
  EXPECT_NEAR(m_current.y, 3.0f * 0.70710677f, 1e-5f);
  // Inside the second alone.
  water.SetFlow(0, p + C3Vector(50, 0, 0), 2.0f, C3Vector(1, 0, 0), 2.0f);
  ASSERT_TRUE(Query(1.0f));
  EXPECT_FLOAT_EQ(m_current.x, 0.0f);
  EXPECT_FLOAT_EQ(m_current.y, 4.0f);
  // Directions that cancel out: no current.
  water.SetFlow(0, p, 2.0f, C3Vector(0, -1, 0), 2.0f);
  ASSERT_TRUE(Query(1.0f));
  EXPECT_EQ(m_current.y, 0.0f);
}

}  // namespace
