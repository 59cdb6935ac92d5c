#include <gtest/gtest.h>

// Before the map headers: their macros share names with the tile format's enumerators.
#include "MapChunkFormat.h"

#include <string>
#include <vector>

#include "ChunkLiquid.h"
#include "DayNight.h"
#include "Gx/CGxDevice/CGxBuffer.h"
#include "MapChunk.h"
#include "MapChunkBuf.h"
#include "MapLiquid.h"
#include "MapLiquidBuf.h"
#include "MapLiquidTex.h"
#include "MapLod.h"
#include "MapStream.h"
#include "MapWater.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestGxDevice.h"
#include "TestTextureFiles.h"
#include "TestTgaWriter.h"
#include "World.h"
#include "WorldScene.h"

using NQuorrel::C3Vector;

namespace {

// A chunk whose grid heights are all base (the vertex layout of the tile's chunks).
void MakeChunk(CMapChunk* chunk, const C3Vector& position, float base, int32_t lod) {
  chunk->m_chunkPosition = position;
  for (uint32_t i = 0; i < MAP_CHUNK_VERTEX_COUNT; ++i) {
    uint32_t r = i / 17, c = i % 17;
    float x = c < 9 ? float(r) : float(r) + 0.5f;
    float y = c < 9 ? float(c) : float(c - 9) + 0.5f;
    chunk->m_vertices[i] = C3Vector(-x * MAP_CELL_EDGE, -y * MAP_CELL_EDGE, base);
    chunk->m_normals[i] = C3Vector(0.0f, 0.0f, 1.0f);
  }
  chunk->m_lod = lod;
}

class WorldSceneTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    BuildChunkLodTables();
    // Two pooled pairs: a third chunk draws from the stream buffers.
    ResizeChunkBufferPools(2 * CHUNK_VERTEX_BUF_BYTES, 2 * CHUNK_INDEX_BUF_BYTES);
    GrowLiquidBufferPool(1);
    WorldSceneInitialize();
  }
  void TearDown() override {
    WorldSceneShutdown();
    for (CMapChunk& chunk : m_chunks) ReleaseChunkBuffers(&chunk.m_vtxBuf, &chunk.m_idxBuf);
    m_liquid.ReleaseBuffers();
    DestroyChunkBufferPools();
    DestroyLiquidBufferPool();
    GxDeviceFixture::TearDown();
  }

  std::vector<const CGxDeviceRecording::Event*> Draws() const {
    std::vector<const CGxDeviceRecording::Event*> out;
    for (const auto& e : m_device->m_events)
      if (e.kind == CGxDeviceRecording::Rec_Draw) out.push_back(&e);
    return out;
  }

  // The value a render state had when each draw was sent.
  std::vector<CGxStateValue> StateAtDraws(EGxRenderState state) const {
    std::vector<CGxStateValue> out;
    CGxStateValue current;  // the device sends every state before its first draw
    for (const auto& e : m_device->m_events) {
      if (e.kind == CGxDeviceRecording::Rec_RsSync && e.id == uint32_t(state)) current = e.value;
      if (e.kind == CGxDeviceRecording::Rec_Draw) out.push_back(current);
    }
    return out;
  }

  CMapChunk m_chunks[4];
  CChunkLiquid m_liquid;
};

}  // namespace

TEST_F(WorldSceneTest, OneBatchPerVisibleChunkNearestFirstWithStatesRestored) {
  const C3Vector camera(100.0f, 200.0f, 50.0f);
  for (uint32_t i = 0; i < 4; ++i)
    MakeChunk(&m_chunks[i], C3Vector(100.0f + 33.333332f * i, 200.0f, 0.0f), float(i), i == 1 ? 2 : 3);
  const C3Vector target = camera + C3Vector(1.0f, 0.0f, 0.0f);
  WorldSceneUpdateCamera(&camera, &target);
  WorldSceneAddChunk(&m_chunks[0], 500.0f);
  WorldSceneAddChunk(&m_chunks[1], 10.0f);
  WorldSceneAddChunk(&m_chunks[2], -40.0f);
  WorldSceneAddChunk(&m_chunks[3], 2000.0f);  // beyond the last bucket
  WorldSceneAddChunk(&m_chunks[0], 500.0f);   // listed once
  EXPECT_EQ(3u, WorldSceneChunkCount());

  const NQuorrel::CImVector fog = {0x40, 0x80, 0xC0, 0xFF};
  GxRsSet(GxRs_FogColor, fog);
  NQuorrel::C44Matrix worldBefore;
  GxXformSet(GxXform_World, worldBefore);
  uint32_t stackBefore = GxRsStackOffset();
  m_device->ClearEvents();
  RenderWorld();

  EXPECT_EQ(stackBefore, GxRsStackOffset()) << "pushes and pops balance";
  NQuorrel::C44Matrix worldAfter, texAfter;
  GxXformGet(GxXform_World, &worldAfter);
  GxXformGet(GxXform_Tex0, &texAfter);
  EXPECT_EQ(worldBefore, worldAfter);
  EXPECT_EQ(NQuorrel::C44Matrix(), texAfter);
  int32_t texGen = -1;
  GxRsGet(GxRs_TexGen0, &texGen);
  EXPECT_EQ(0, texGen);
  EXPECT_EQ(1u, m_device->Count(CGxDeviceRecording::Rec_Clear));
  NQuorrel::CImVector clear = GxSceneGetClearColor();
  EXPECT_EQ(fog.r, clear.r);
  EXPECT_EQ(fog.b, clear.b);

  std::vector<const CGxDeviceRecording::Event*> draws = Draws();
  ASSERT_EQ(3u, draws.size());
  ASSERT_EQ(3u, m_device->m_drawPositions.size());
  // Nearest first: chunks 2 (bucket 0, as chunk 1), 1, then 0; heights tell them apart.
  EXPECT_EQ(192u, draws[0]->batch.m_count + draws[1]->batch.m_count + draws[2]->batch.m_count - 2 * 768u);
  std::vector<float> heights;
  for (const auto& positions : m_device->m_drawPositions) heights.push_back(positions.front().z);
  EXPECT_EQ(0.0f, heights.back()) << "the farthest chunk is drawn last";
  for (uint32_t d = 0; d < 3; ++d) {
    const CGxBatch& b = draws[d]->batch;
    EXPECT_EQ(uint32_t(GxPrim_Triangles), b.m_primType);
    EXPECT_EQ(b.m_count == 768u ? 144u : 40u, b.m_maxIndex);
  }
  // The level-2 chunk's first vertex is its first block's middle corner (1, 1).
  for (uint32_t d = 0; d < 3; ++d) {
    if (draws[d]->batch.m_count != 192u) continue;
    EXPECT_FLOAT_EQ(m_chunks[1].m_vertices[18].x, m_device->m_drawPositions[d].front().x);
  }
  // One chunk drew from the shared stream buffers; the lists are empty afterwards.
  uint32_t streamed = 0;
  for (uint32_t i = 0; i < 3; ++i) streamed += GxPoolUsage(GxBufPool(m_chunks[i].m_vtxBuf)) == GxPoolUsage_Stream;
  EXPECT_EQ(1u, streamed);
  EXPECT_EQ(nullptr, m_chunks[3].m_vtxBuf);
  EXPECT_EQ(0u, WorldSceneChunkCount());
  m_device->ClearEvents();
  RenderWorld();
  EXPECT_EQ(0u, Draws().size());
}

TEST_F(WorldSceneTest, HolesAreLeftOutOfTheMesh) {
  const C3Vector camera(0.0f, 0.0f, 50.0f);
  WorldSceneUpdateCamera(&camera, &camera);
  SMChunk headers[2] = {};
  headers[0].holes = 1;       // the first 2 x 2 block
  headers[1].holes = 0xFFFF;  // every block: nothing to draw
  for (uint32_t i = 0; i < 2; ++i) {
    MakeChunk(&m_chunks[i], C3Vector(0.0f, -33.333332f * i, 0.0f), 0.0f, 3);
    m_chunks[i].m_header = &headers[i];
    WorldSceneAddChunk(&m_chunks[i], 10.0f);
  }
  m_device->ClearEvents();
  RenderWorld();
  std::vector<const CGxDeviceRecording::Event*> draws = Draws();
  ASSERT_EQ(1u, draws.size());
  EXPECT_EQ(15u * 4u * 12u, draws[0]->batch.m_count) << "fifteen blocks of four cells";
  EXPECT_EQ(2u, draws[0]->batch.m_minIndex) << "grid vertices 0, 1, 9, 10 and 17 belong to the hole alone";
  EXPECT_EQ(144u, draws[0]->batch.m_maxIndex);
}

TEST_F(WorldSceneTest, CameraSetsTheViewStateTheMapReads) {
  CWorld::s_farClip = 350.0f;
  const C3Vector camera(100.0f, 200.0f, 50.0f);
  const C3Vector target(100.0f - 3.0f, 200.0f + 4.0f, 50.0f);
  WorldSceneUpdateCamera(&camera, &target);
  const WorldSceneViewState& view = g_worldSceneView;
  EXPECT_FLOAT_EQ(-0.6f, view.planeNormal.x);
  EXPECT_FLOAT_EQ(0.8f, view.planeNormal.y);
  EXPECT_FLOAT_EQ(0.0f, NQuorrel::Dot(camera, view.planeNormal) + view.planeOffset);
  EXPECT_FLOAT_EQ(-250.0f, view.viewBox.min.x);
  EXPECT_FLOAT_EQ(550.0f, view.viewBox.max.y);
  // Looking toward smaller x and larger y: vertex 8 (smaller y) is met first, 136 last.
  EXPECT_EQ(1u, view.nearCorner);
  EXPECT_EQ(2u, view.farCorner);
  EXPECT_EQ(camera.x, WorldSceneCameraPosition().x);
}

TEST_F(WorldSceneTest, TextureMatrixMapsTheChunkOntoItsCellGrid) {
  MakeChunk(&m_chunks[0], C3Vector(500.0f, -300.0f, 20.0f), 0.0f, 3);
  const C3Vector camera(480.0f, -310.0f, 60.0f);
  NQuorrel::C44Matrix m = WorldSceneChunkTexMatrix(&m_chunks[0], camera);
  for (uint32_t i : {0u, 8u, 9u, 136u, 144u}) {
    const C3Vector& v = m_chunks[0].m_vertices[i];
    C3Vector relative = v + m_chunks[0].m_chunkPosition - camera;
    C3Vector uv = relative * m;
    EXPECT_NEAR(v.y / -MAP_CELL_EDGE, uv.x, 1e-3f) << i;
    EXPECT_NEAR(v.x / -MAP_CELL_EDGE, uv.y, 1e-3f) << i;
  }
}

TEST_F(WorldSceneTest, LiquidsWaitForTheirTexturesButTakeBuffers) {
  // Water frames whose reads wait for the reader thread, not yet started.
  TestInstall install;
  for (int i = 1; i <= 30; ++i)
    install.Write("Data/XTextures/river/lake_a." + std::to_string(i) + ".qep", {1, 2, 3, 4});
  TextureInitialize();
  WaterInitialize();
  MakeChunk(&m_chunks[0], C3Vector(0.0f, 0.0f, 0.0f), 0.0f, 3);
  std::vector<uint8_t> verts(81 * 8, 0), tiles(64, 4);
  m_liquid.m_owner = &m_chunks[0];
  m_liquid.m_verts = verts.data();
  m_liquid.m_tiles = tiles.data();
  WorldSceneAddLiquid(&m_liquid, LQ_WATER);
  m_device->ClearEvents();
  RenderWorld();
  EXPECT_EQ(0u, Draws().size());
  ASSERT_NE(nullptr, m_liquid.m_vertexBuf);
  EXPECT_EQ(LiquidVertexPool(), GxBufPool(m_liquid.m_vertexBuf));
  EXPECT_FALSE(m_liquid.m_renderLink.IsLinked());
  AsyncFileReadStart();
  WaterDestroy();
  AsyncFileReadWaitAll();
  TextureDestroy();
  AsyncFileReadStop();
}

// A water surface is seen from above and from below: its pass draws both faces and
// gives the terrain its culling back.
TEST_F(WorldSceneTest, LiquidsAreDrawnWithoutFaceCulling) {
  TestInstall install;
  TgaSpec spec;
  spec.width = spec.height = 8;
  spec.data = TgaPattern(8, 8, 3);
  for (int i = 1; i <= 30; ++i)
    install.Write("Data/XTextures/river/lake_a." + std::to_string(i) + ".tga", TgaBytes(spec));
  AsyncFileReadStart();
  TextureInitialize();
  WaterInitialize();
  AsyncFileReadWaitAll();
  MakeChunk(&m_chunks[0], C3Vector(0.0f, 0.0f, 0.0f), 0.0f, 3);
  std::vector<uint8_t> verts(81 * 8, 0), tiles(64, 4);
  m_liquid.m_owner = &m_chunks[0];
  m_liquid.m_verts = verts.data();
  m_liquid.m_tiles = tiles.data();
  ChunkLiquidBuildPositions(&m_liquid);
  WorldSceneAddLiquid(&m_liquid, LQ_WATER);
  m_device->ClearEvents();
  RenderWorld();
  ASSERT_EQ(1u, Draws().size());
  // The culling last sent before the draw.
  int32_t sent = -1;
  for (const auto& e : m_device->m_events) {
    if (e.kind == CGxDeviceRecording::Rec_Draw) break;
    if (e.kind == CGxDeviceRecording::Rec_RsSync && e.id == uint32_t(GxRs_Culling)) sent = e.value.Int();
  }
  EXPECT_EQ(0, sent);
  int32_t culling = 0;
  GxRsGet(GxRs_Culling, &culling);
  EXPECT_EQ(1, culling);
  WaterDestroy();
  AsyncFileReadWaitAll();
  TextureDestroy();
  AsyncFileReadStop();
}

// The fixture's two pairs are taken; a wider far clip must give the next chunk a
// pooled pair rather than the shared stream buffers.
TEST_F(WorldSceneTest, AWiderFarClipGivesTheNextDrawPooledBuffers) {
  const C3Vector camera(0.0f, 0.0f, 50.0f);
  for (uint32_t i = 0; i < 3; ++i) MakeChunk(&m_chunks[i], C3Vector(0.0f, -33.333332f * i, 0.0f), 0.0f, 3);
  WorldSceneUpdateCamera(&camera, &camera);
  WorldSceneAddChunk(&m_chunks[0], 10.0f);
  WorldSceneAddChunk(&m_chunks[1], 10.0f);
  RenderWorld();
  EXPECT_EQ(0u, ChunkBufferFreeCount());
  CWorld::s_farClip = 0.0f;
  CWorld::s_chunkVertexCapacity = CWorld::s_chunkIndexCapacity = 0;
  CWorld::SetFarClip(177.0f);  // radius 6: 72 pairs and 72 liquid slots
  EXPECT_EQ(70u, ChunkBufferFreeCount());
  EXPECT_EQ(144u, LiquidBufferCount());
  WorldSceneAddChunk(&m_chunks[2], 10.0f);
  RenderWorld();
  ASSERT_NE(nullptr, m_chunks[2].m_vtxBuf);
  EXPECT_EQ(ChunkVertexPool(), GxBufPool(m_chunks[2].m_vtxBuf));
  EXPECT_EQ(ChunkIndexPool(), GxBufPool(m_chunks[2].m_idxBuf));
  CWorld::SetFarClip(350.0f);
  EXPECT_EQ(2u * 121u - 3u, ChunkBufferFreeCount());
  CWorld::SetFarClip(177.0f);
  EXPECT_EQ(2u * 121u - 3u, ChunkBufferFreeCount()) << "buffers never shrink";
}

// A map without lights fogs from half the far clip to the far clip in white, and the
// terrain is drawn with that fog on.
TEST_F(WorldSceneTest, TerrainIsDrawnInTheDayNightFog) {
  CWorld::s_farClip = 350.0f;
  DayNightInitialize("World\\Maps\\Fixture\\lights.lit");
  CWorld::UpdateDayNight(0, nullptr);
  GxRsPush();
  CWorld::ApplyFog();
  const C3Vector camera(0.0f, 0.0f, 50.0f);
  MakeChunk(&m_chunks[0], C3Vector(0.0f, 0.0f, 0.0f), 0.0f, 3);
  WorldSceneUpdateCamera(&camera, &camera);
  WorldSceneAddChunk(&m_chunks[0], 10.0f);
  m_device->ClearEvents();
  RenderWorld();
  ASSERT_EQ(1u, Draws().size());
  int32_t fogOn = 0;
  GxRsGet(GxRs_Fog, &fogOn);
  EXPECT_EQ(1, fogOn);
  for (const auto& e : m_device->m_events)
    EXPECT_FALSE(e.kind == CGxDeviceRecording::Rec_RsSync && e.id == uint32_t(GxRs_Fog) && !e.value.Int())
        << "the terrain pass keeps the fog on";
  EXPECT_EQ(int32_t(GxFog_Linear), StateAtDraws(GxRs_FogMode)[0].Int());
  EXPECT_FLOAT_EQ(175.0f, StateAtDraws(GxRs_FogStart)[0].Float());
  EXPECT_FLOAT_EQ(350.0f, StateAtDraws(GxRs_FogEnd)[0].Float());
  const NQuorrel::CImVector color = StateAtDraws(GxRs_FogColor)[0].Color();
  EXPECT_EQ(0xFF, color.r);
  EXPECT_EQ(0xFF, color.g);
  EXPECT_EQ(0xFF, color.b);
  const NQuorrel::CImVector clear = GxSceneGetClearColor();
  EXPECT_EQ(0xFF, clear.g) << "the sky is cleared to the fog colour";
  GxRsPop();
  DayNightShutdown();
}

using WorldSceneDeathTest = WorldSceneTest;

TEST_F(WorldSceneDeathTest, NullsAndUnknownKindsAreFatal) {
  EXPECT_DEATH(WorldSceneAddChunk(nullptr, 0.0f), "chunk");
  EXPECT_DEATH(WorldSceneAddLiquid(nullptr, 0), "liquid");
  EXPECT_DEATH(WorldSceneAddLiquid(&m_liquid, LQ_LAST), "type < LQ_LAST");
}
