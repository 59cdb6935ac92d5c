/*
 * Checks the drawing of liquid layers through a recording device: strip size, buffer reuse, ramp
 * marking and the state left behind. The fixture gives two layers the same vertices and tiles but
 * a pool of one buffer pair, so the second layer drawn falls back to stream buffers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gx/CGxDevice/CGxBuffer.h"
#include "MapLiquid.h"
#include "MapLiquidBuf.h"
#include "MapWater.h"
#include "TestTextureDevice.h"

namespace {

// The water start-up over a recording device and a private installation holding the
// frames of the two textured kinds drawn here, water (lake) and magma (lava).
class MapLiquidRenderTest : public TextureDeviceFixture {
protected:
  void SetUp() override {
    TextureDeviceFixture::SetUp();
    for (int i = 1; i <= 30; ++i) {
      for (const char* set : {"river/lake_a.", "lava/lava."}) {
        WriteTexture("Data/XTextures/" + std::string(set) + std::to_string(i) + ".tga");
      }
    }
    WaterInitialize();
    GrowLiquidBufferPool(1);
    // Zeroed records mean depth 0 and height 0; tile value 4 is the type LQ_WATER draws.
    m_verts.assign(81 * 8, 0);
    m_tiles.assign(64, 4);
    for (CChunkLiquid& l : m_liquids) {
      l.m_verts = m_verts.data();
      l.m_tiles = m_tiles.data();
      ChunkLiquidBuildPositions(&l, 0, 0, 0.0f);
    }
    LiquidRampsFrameStart();
    // Start-up events are dropped so that Draws counts only the test's own.
    m_device->ClearEvents();
  }
  void TearDown() override {
    // The buffers go back first, as destroying the pool while one is lent is fatal.
    for (CChunkLiquid& l : m_liquids) ChunkLiquidReleaseBuffers(&l);
    WaterReleaseTextures();
    WaterReleaseShader();
    DestroyLiquidBufferPool();
    TextureDeviceFixture::TearDown();
  }
  uint32_t Draws() const { return m_device->Count(CGxDeviceRecording::Rec_Draw); }

  CChunkLiquid m_liquids[2];
  std::vector<uint8_t> m_verts, m_tiles;
};

}  // namespace

TEST_F(MapLiquidRenderTest, WaterDrawsOneStripAndKeepsItsBuffers) {
  CChunkLiquid& l = m_liquids[0];
  ChunkLiquidRender(&l, LQ_WATER);
  ASSERT_EQ(1u, Draws());
  const CGxBatch& b = m_device->m_events.back().batch;
  EXPECT_EQ(uint32_t(GxPrim_TriangleStrip), b.m_primType);
  // A full row gives 3 + 2 * 8 + 1 = 20 indices.
  EXPECT_EQ(8u * 20u, b.m_count) << "eight rows of one run each";
  EXPECT_EQ(80u, b.m_maxIndex);
  EXPECT_EQ(LiquidVertexPool(), GxBufPool(l.m_vertexBuf));
  EXPECT_TRUE(GxBufValid(l.m_vertexBuf));
  EXPECT_TRUE(GxBufValid(l.m_indexBuf));
  EXPECT_FLOAT_EQ(l.m_positions[80].x, m_device->m_drawPositions.back().back().x);
  CGxBuf* kept = l.m_vertexBuf;
  ChunkLiquidRender(&l, LQ_WATER);
  EXPECT_EQ(kept, l.m_vertexBuf);
  EXPECT_EQ(2u, Draws());
}

TEST_F(MapLiquidRenderTest, ColourRampIsMarkedOncePerFrame) {
  ChunkLiquidRender(&m_liquids[0], LQ_WATER);
  EXPECT_TRUE(g_waterColorRamp->m_needsUpdate);
  // Clearing the mark by hand takes the place of a refill, so a second mark in the same frame
  // would show.
  g_waterColorRamp->m_needsUpdate = 0;
  ChunkLiquidRender(&m_liquids[0], LQ_WATER);
  EXPECT_FALSE(g_waterColorRamp->m_needsUpdate);
  LiquidRampsFrameStart();
  ChunkLiquidRender(&m_liquids[0], LQ_WATER);
  EXPECT_TRUE(g_waterColorRamp->m_needsUpdate);
}

TEST_F(MapLiquidRenderTest, SlimeTakesBuffersButDrawsNothing) {
  // Neither value gets past the kind test, but the buffers are taken before it.
  ChunkLiquidRender(&m_liquids[0], LQ_SLIME);
  ChunkLiquidRender(&m_liquids[0], 7);
  EXPECT_EQ(0u, Draws());
  EXPECT_NE(nullptr, m_liquids[0].m_vertexBuf);
}

TEST_F(MapLiquidRenderTest, StreamedLayerRetriesThePoolEachFrame) {
  ChunkLiquidRender(&m_liquids[0], LQ_WATER);
  ChunkLiquidRender(&m_liquids[1], LQ_WATER);
  EXPECT_EQ(2u, Draws()) << "the second layer draws from the stream buffers";
  EXPECT_EQ(uint32_t(GxPoolUsage_Stream), GxPoolUsage(GxBufPool(m_liquids[1].m_vertexBuf)));
  // Returning the only pair lets the next draw swap the stream buffers for pool ones.
  ChunkLiquidReleaseBuffers(&m_liquids[0]);
  ChunkLiquidRender(&m_liquids[1], LQ_WATER);
  EXPECT_EQ(LiquidVertexPool(), GxBufPool(m_liquids[1].m_vertexBuf));
}

TEST_F(MapLiquidRenderTest, MagmaRestoresItsTextureTransform) {
  ChunkLiquidRender(&m_liquids[0], LQ_MAGMA);
  // The tiles hold type 4 and not magma's 6, so the strip is empty, yet the batch is still issued.
  EXPECT_EQ(1u, Draws());
  // The -1 shows that GxRsGet wrote the value; 0 is the pass-through mode the draw puts back.
  int32_t mode = -1;
  GxRsGet(GxRs_TexTransform0, &mode);
  EXPECT_EQ(0, mode);
}
