/*
 * Tests the paired vertex and index buffers of terrain chunks on a test device: how the pools are
 * carved, which pair is handed out first, what happens when none is left, and which misuses are
 * fatal. Each test sizes the pools through the two byte helpers, takes pairs and gives them back,
 * and reads the free count to follow them. The fixture destroys the pools after each test, so
 * every test starts by sizing them anew.
 */
#include <gtest/gtest.h>

#include "Gx/CGxDevice/CGxBuffer.h"
#include "MapChunkBuf.h"
#include "TestGxDevice.h"

namespace {

// Pool sizes the world asks for at a chunk radius r: 2r^2 pairs.
uint32_t VertexBytes(uint32_t r) { return 290 * r * r * 24; }
// Radius 1 gives 3072 bytes, two buffers of 768 two-byte indices, which matches the two vertex
// buffers of the same radius.
uint32_t IndexBytes(uint32_t r) { return 1536 * r * r * 2; }

class MapChunkBufTest : public GxDeviceFixture {
protected:
  void TearDown() override {
    // The pools go first, while the base fixture has not yet torn anything down.
    DestroyChunkBufferPools();
    GxDeviceFixture::TearDown();
  }
};

}  // namespace

TEST_F(MapChunkBufTest, FarClip350MakesTwoHundredFortyTwoPairs) {
  // Far clip 350 is a radius of 11 chunks.
  ResizeChunkBufferPools(VertexBytes(11), IndexBytes(11));
  // 2 * 11 * 11 = 242 pairs, each with 145 vertices of 24 bytes: 242 * 3480 = 842160.
  EXPECT_EQ(842160u, GxPoolSize(ChunkVertexPool()));
  EXPECT_EQ(371712u, GxPoolSize(ChunkIndexPool()));
  EXPECT_EQ(uint32_t(GxPoolUsage_Dynamic), GxPoolUsage(ChunkVertexPool()));
  EXPECT_EQ(242u, ChunkBufferFreeCount());

  CGxBuf* vtx = nullptr;
  CGxBuf* idx = nullptr;
  AcquireChunkBuffers(&vtx, &idx);
  // The last pair made comes first, and stays within its pool.
  EXPECT_EQ(241u * 145u * 24u, GxBufBase(vtx));
  EXPECT_EQ(241u * 768u * 2u, GxBufBase(idx));
  EXPECT_EQ(145u * 24u, GxBufSize(vtx));
  EXPECT_EQ(768u * 2u, GxBufSize(idx));
  EXPECT_EQ(842160u, GxBufBase(vtx) + GxBufSize(vtx));
  // A pair comes out marked invalid, so whoever takes it has to fill it before use.
  EXPECT_FALSE(GxBufValid(vtx));
  EXPECT_EQ(241u, ChunkBufferFreeCount());
  ReleaseChunkBuffers(&vtx, &idx);
  EXPECT_EQ(nullptr, vtx);
  EXPECT_EQ(nullptr, idx);
  EXPECT_EQ(242u, ChunkBufferFreeCount());
}

TEST_F(MapChunkBufTest, GrowingAddsPairsAfterTheOldOnes) {
  ResizeChunkBufferPools(VertexBytes(1), IndexBytes(1));
  ResizeChunkBufferPools(VertexBytes(2), IndexBytes(2));
  // The second call states the new total, not an addition: radius 2 means 8 pairs, of which 2
  // existed already.
  EXPECT_EQ(8u, ChunkBufferFreeCount());
  CGxBuf* vtx = nullptr;
  CGxBuf* idx = nullptr;
  AcquireChunkBuffers(&vtx, &idx);
  // Pair 7 was made last, so it starts at 7 * 3480 = 24360 and ends exactly at the pool's 27840
  // bytes.
  EXPECT_EQ(7u * 145u * 24u, GxBufBase(vtx));
  EXPECT_EQ(GxPoolSize(ChunkVertexPool()), GxBufBase(vtx) + GxBufSize(vtx));
  ReleaseChunkBuffers(&vtx, &idx);
}

TEST_F(MapChunkBufTest, EmptyListFallsBackToStreamBuffersNeverKept) {
  ResizeChunkBufferPools(VertexBytes(1), IndexBytes(1));
  CGxBuf* held[2][2];
  // Radius 1 makes two pairs, so holding both empties the free list and forces the next call to
  // fall back.
  for (auto& pair : held) AcquireChunkBuffers(&pair[0], &pair[1]);
  CGxBuf* vtx = nullptr;
  CGxBuf* idx = nullptr;
  AcquireChunkBuffers(&vtx, &idx);
  EXPECT_EQ(uint32_t(GxPoolUsage_Stream), GxPoolUsage(GxBufPool(vtx)));
  EXPECT_EQ(uint32_t(GxPoolUsage_Stream), GxPoolUsage(GxBufPool(idx)));
  EXPECT_EQ(145u * 24u, GxBufSize(vtx));
  ReleaseChunkBuffers(&vtx, &idx);
  // The count stays at zero because stream buffers are dropped on release; only pooled pairs go
  // back on the list.
  EXPECT_EQ(0u, ChunkBufferFreeCount());
  for (auto& pair : held) ReleaseChunkBuffers(&pair[0], &pair[1]);
  EXPECT_EQ(2u, ChunkBufferFreeCount());
}

// The chunk buffers keep their own count: another module's buffers (the detail
// doodads' keep theirs) still held do not fail the chunks' teardown check.
TEST_F(MapChunkBufTest, TeardownCountsOnlyTheChunksOwnBuffers) {
  CGxPool* other = GxPoolCreate(GxPoolTarget_Vertex, GxPoolUsage_Dynamic, 4096);
  CGxBuf* held = GxBufCreate(other, 16, 64, 0);
  ResizeChunkBufferPools(VertexBytes(1), IndexBytes(1));
  CGxBuf* vtx = nullptr;
  CGxBuf* idx = nullptr;
  AcquireChunkBuffers(&vtx, &idx);
  ReleaseChunkBuffers(&vtx, &idx);
  // The foreign buffer is still alive at this point, so getting past this call is the real check.
  DestroyChunkGpuResources();
  EXPECT_EQ(0u, ChunkBufferFreeCount());
  GxBufDestroy(held);
  GxPoolDestroy(other);
}

using MapChunkBufDeathTest = MapChunkBufTest;

TEST_F(MapChunkBufDeathTest, SizesThatAddNoBuffersAreFatal) {
  ResizeChunkBufferPools(VertexBytes(2), IndexBytes(2));
  // The same radius asks for the 8 pairs that exist already, and the count has to rise strictly.
  EXPECT_DEATH(ResizeChunkBufferPools(VertexBytes(2), IndexBytes(2)), "oldCount < newCount");
  // These sizes hold 18 vertex buffers but only 8 index buffers, which could not be paired.
  EXPECT_DEATH(ResizeChunkBufferPools(VertexBytes(3), IndexBytes(2)), "nVtxBufs == nIdxBufs");
}

TEST_F(MapChunkBufDeathTest, TeardownWithAPairOutIsFatal) {
  ResizeChunkBufferPools(VertexBytes(1), IndexBytes(1));
  CGxBuf* vtx = nullptr;
  CGxBuf* idx = nullptr;
  AcquireChunkBuffers(&vtx, &idx);
  EXPECT_DEATH(DestroyChunkGpuResources(), "g_gxBufCreateCount==g_gxBufDestroyCount");
  CGxBuf* stream = GxBufStream(GxPoolTarget_Index, 2, 768);
  // A pooled vertex buffer has to return with a pooled index buffer, so a mixed pair is refused.
  EXPECT_DEATH(ReleaseChunkBuffers(&vtx, &stream), "GxBufPool\\(idxBuf\\) == gxIdxPool");
  // The death statements ran in a child process, so here the pair is still out and must go back
  // before TearDown.
  ReleaseChunkBuffers(&vtx, &idx);
}
