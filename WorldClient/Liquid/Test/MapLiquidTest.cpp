/*
 * Checks the liquid geometry without drawing it, and the pool that lends the buffers. The strip
 * and vertex tests compare hand-worked indices and coordinates and need no device. The pool tests
 * run on the device fixture, which destroys a pool left at the end, so they must hand back every
 * pool buffer they took.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Gx/CGxDevice/CGxBuffer.h"
#include "MapLiquid.h"
#include "MapLiquidBuf.h"
#include "TestGxDevice.h"

namespace {

std::vector<uint16_t> Strip(const uint8_t tiles[64], uint32_t type) {
  // The strip is written through a raw pointer, so the vector starts at the index buffer's full
  // length and is then cut to the count.
  std::vector<uint16_t> out(LIQUID_INDEX_COUNT);
  out.resize(LiquidStripIndices(tiles, type, out.data()));
  return out;
}

class MapLiquidBufTest : public GxDeviceFixture {
protected:
  void TearDown() override {
    if (LiquidVertexPool()) DestroyLiquidBufferPool();
    GxDeviceFixture::TearDown();
  }
};

}  // namespace

TEST(MapLiquidStrip, TilesOfNoLiquidGiveAnEmptyStrip) {
  uint8_t tiles[64];
  // 0x8F & 0xF = 15, which is not the type asked for.
  for (uint8_t& t : tiles) t = 0x8F;  // the tile flag does not count as type
  EXPECT_TRUE(Strip(tiles, 4).empty());
}

TEST(MapLiquidStrip, AlternatingTilesFillTheIndexBufferForEachType) {
  uint8_t tiles[64];
  // The sum has the parity of x + y, which makes a checkerboard: 4 runs of one tile a row, 6
  // indices each, over 8 rows give 192.
  for (uint32_t i = 0; i < 64; ++i) tiles[i] = ((i + i / 8) & 1) ? 1 : 4;
  EXPECT_EQ(192u, Strip(tiles, 4).size());
  EXPECT_EQ(192u, Strip(tiles, 1).size());
}

TEST(MapLiquidStrip, RunsAreJoinedByRepeatedIndices) {
  uint8_t tiles[64];
  for (uint8_t& t : tiles) t = 15;
  // Tiles count 8 a row and vertices 9, so tile 7 starts at vertex 7 but tile 8 at vertex 9.
  tiles[7] = 4;      // the last tile of row 0
  tiles[8 + 0] = 4;  // the first two of row 1
  tiles[8 + 1] = 4;
  const std::vector<uint16_t> want = {7, 7, 16, 8,  17, 17,  // closed at the row's end
                                      9, 9, 18, 10, 19, 11, 20, 20};
  EXPECT_EQ(want, Strip(tiles, 4));
}

TEST(MapLiquidStrip, KindsDrawTheirLiquidTypes) {
  EXPECT_EQ(4u, LiquidKindType(LQ_WATER));
  EXPECT_EQ(1u, LiquidKindType(LQ_OCEAN));
  EXPECT_EQ(6u, LiquidKindType(LQ_MAGMA));
}

TEST(MapLiquidVertices, DepthPicksTheRampRowAndMagmaScalesItsCoordinates) {
  std::vector<SLiquidVertex> verts(81);
  verts[0].data[0] = 3;
  // The bytes are read as little-endian 16-bit values: s = 320 gives 3.75 and t = 128 gives 1.5.
  verts[1].data[0] = 0x40;
  verts[1].data[1] = 0x01;  // s = 0x0140
  verts[1].data[2] = 0x80;  // t = 0x0080
  CChunkLiquid liquid;
  liquid.m_verts = reinterpret_cast<const uint8_t*>(verts.data());
  liquid.m_positions[1] = NQuorrel::C3Vector(-4.0f, -8.0f, 2.0f);
  BuildLiquidDepthAlpha();
  SLiquidGxVertex out[81];
  FillLiquidVertices(&liquid, LQ_WATER, out);
  EXPECT_FLOAT_EQ(0.5f, out[0].u);
  EXPECT_FLOAT_EQ(3.0f / 42.0f, out[0].v);
  EXPECT_FLOAT_EQ(1.0f, out[0].normal.z);
  FillLiquidVertices(&liquid, LQ_OCEAN, out);
  EXPECT_FLOAT_EQ(3.0f * 0.021875f, out[0].v);
  FillLiquidVertices(&liquid, LQ_MAGMA, out);
  EXPECT_FLOAT_EQ(320.0f * 3.0f / 256.0f, out[1].u);
  EXPECT_FLOAT_EQ(128.0f * 3.0f / 256.0f, out[1].v);
  EXPECT_FLOAT_EQ(-8.0f, out[1].position.y);
}

TEST(MapLiquidDepth, OpacityRisesToFullAtTheTablesEdges) {
  BuildLiquidDepthAlpha();
  EXPECT_FLOAT_EQ(0.0f, g_waterDepthAlpha[0]);
  // 41 / 42 is about 0.976 and the ocean's 45 * 0.021875 about 0.984, each one step short of full.
  EXPECT_LT(g_waterDepthAlpha[41], 1.0f);
  EXPECT_FLOAT_EQ(1.0f, g_waterDepthAlpha[42]);
  EXPECT_LT(g_oceanDepthAlpha[45], 1.0f);
  EXPECT_FLOAT_EQ(1.0f, g_oceanDepthAlpha[46]);
  EXPECT_FLOAT_EQ(1.0f, g_oceanDepthAlpha[255]);
}

TEST(MapLiquidPositions, GridRunsFromTheCornerTowardSmallerXAndY) {
  std::vector<SLiquidVertex> verts(81);
  verts[80].height = 12.5f;
  CChunkLiquid liquid;
  liquid.m_verts = reinterpret_cast<const uint8_t*>(verts.data());
  // The chunk at cell (1000, 3), its position 10 high.
  ChunkLiquidBuildPositions(&liquid, 1000, 3, 10.0f);
  // Vertex 1 is row 0, column 1, so only y moves. Vertex 80 lies eight steps along both axes, and
  // its z is 12.5 - 10 = 2.5.
  EXPECT_NEAR(-4.1666665f, liquid.m_positions[1].y, 1e-3f);
  EXPECT_FLOAT_EQ(0.0f, liquid.m_positions[1].x);
  EXPECT_NEAR(-33.333332f, liquid.m_positions[80].x, 1e-3f);
  // y is stepped from cell 1000, where rounding of the corners weighs more, hence the wider
  // tolerance.
  EXPECT_NEAR(-33.333332f, liquid.m_positions[80].y, 1e-2f);
  EXPECT_FLOAT_EQ(2.5f, liquid.m_positions[80].z);
  EXPECT_FLOAT_EQ(-10.0f, liquid.m_positions[0].z);
}

TEST_F(MapLiquidBufTest, SlotsAreFixedRangesOfTwoPools) {
  GrowLiquidBufferPool(2);
  GrowLiquidBufferPool(8);
  // Eight slots hold a vertex and an index buffer each, 16 in all. A vertex slot is 81 * 32 = 2592
  // bytes, an index slot 192 * 2 = 384.
  EXPECT_EQ(16u, LiquidBufferCount());
  EXPECT_EQ(8u * 2592u, GxPoolSize(LiquidVertexPool()));
  EXPECT_EQ(8u * 384u, GxPoolSize(LiquidIndexPool()));
  CGxBuf* vtx = nullptr;
  CGxBuf* idx = nullptr;
  TakeLiquidBuffers(&vtx, &idx);
  // The last slot is lent first.
  EXPECT_EQ(7u * 2592u, GxBufBase(vtx));
  EXPECT_EQ(7u * 384u, GxBufBase(idx));
  EXPECT_EQ(192u * 2u, GxBufSize(idx));
  // A lent buffer starts invalid, which is what makes the first draw fill it.
  EXPECT_FALSE(GxBufValid(vtx));
  EXPECT_EQ(14u, LiquidBufferFreeCount());
  ReturnLiquidBuffers(&vtx, &idx);
  EXPECT_EQ(nullptr, vtx);
  EXPECT_EQ(16u, LiquidBufferFreeCount());
}

TEST_F(MapLiquidBufTest, EmptyPoolLendsStreamBuffersThatAreDropped) {
  GrowLiquidBufferPool(1);
  CGxBuf *v0, *i0, *v1, *i1;
  TakeLiquidBuffers(&v0, &i0);
  TakeLiquidBuffers(&v1, &i1);
  EXPECT_EQ(uint32_t(GxPoolUsage_Stream), GxPoolUsage(GxBufPool(v1)));
  EXPECT_EQ(81u * 32u, GxBufSize(v1));
  ReturnLiquidBuffers(&v1, &i1);
  // The returned stream pair does not join the free list; only the pool's own pair counts below.
  EXPECT_EQ(0u, LiquidBufferFreeCount());
  ReturnLiquidBuffers(&v0, &i0);
  EXPECT_EQ(2u, LiquidBufferFreeCount());
}

using MapLiquidBufDeathTest = MapLiquidBufTest;

TEST_F(MapLiquidBufDeathTest, PoolMustGrowAndBeWholeAtTeardown) {
  GrowLiquidBufferPool(4);
  // EXPECT_DEATH runs its statement in a child process, so the pool here stays as it was.
  EXPECT_DEATH(GrowLiquidBufferPool(4), "gxBufCount < newCount");
  CGxBuf *vtx, *idx;
  TakeLiquidBuffers(&vtx, &idx);
  EXPECT_DEATH(DestroyLiquidBufferPool(), "gxBufFreeList.Count\\(\\) == gxBufCount");
  CChunkLiquid liquid;
  // The layer now holds the lent pair, and its release below makes the pool whole again for
  // TearDown.
  liquid.m_vertexBuf = vtx;
  liquid.m_indexBuf = idx;
  EXPECT_DEATH(ChunkLiquidDestroy(&liquid), "vtxBuf == __null && idxBuf == __null");
  ChunkLiquidReleaseBuffers(&liquid);
  EXPECT_EQ(nullptr, liquid.m_indexBuf);
  ChunkLiquidDestroy(&liquid);
}
