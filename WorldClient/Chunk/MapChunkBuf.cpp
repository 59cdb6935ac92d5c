/*
 * Keeps vertex and index buffers in pairs, carved from two pools at fixed slots and handed to
 * chunks through one free list. Resizing fills the list, acquiring pops a pair and releasing
 * pushes it back; when the list is empty, stream buffers stand in. Chunks must release their pairs
 * before teardown, which destroys only what the list holds.
 */
#include "MapChunkBuf.h"

#include "BTPLArray.h"
#include "Gx/GxApi/GxApi.h"
#include "MapChunkTex.h"
#include "SErr.h"

namespace {

CGxPool* s_vtxPool = nullptr;
CGxPool* s_idxPool = nullptr;
TSGrowableArray<CGxBuf*> s_freeList;  // pairs: vertex buffer, then its index buffer
// Buffers made and destroyed: at teardown every chunk must have given its pair back.
uint32_t s_bufCreateCount = 0;
uint32_t s_bufDestroyCount = 0;

}  // namespace

void ResizeChunkBufferPools(uint32_t vertexBytes, uint32_t indexBytes) {
  uint32_t nVtxBufs = vertexBytes / CHUNK_VERTEX_BUF_BYTES;
  uint32_t nIdxBufs = indexBytes / CHUNK_INDEX_BUF_BYTES;
  GX_ASSERTT(nVtxBufs == nIdxBufs, "nVtxBufs == nIdxBufs");
  uint32_t oldCount = s_bufCreateCount;
  uint32_t newCount = nVtxBufs + nIdxBufs;
  // Pools only grow: the new size must hold more buffers than were already created.
  GX_ASSERTT(oldCount < newCount, "oldCount < newCount");
  if (!s_vtxPool) {
    s_vtxPool = GxPoolCreate(GxPoolTarget_Vertex, GxPoolUsage_Dynamic, vertexBytes);
    s_idxPool = GxPoolCreate(GxPoolTarget_Index, GxPoolUsage_Dynamic, indexBytes);
  } else {
    GxPoolSizeSet(s_vtxPool, vertexBytes);
    GxPoolSizeSet(s_idxPool, indexBytes);
  }
  s_freeList.Reserve(newCount - oldCount);
  // Existing pairs keep their slots. Growing from 4 pairs to 6 starts with oldCount 8, so k runs
  // over 4 and 5.
  for (uint32_t k = oldCount / 2; k < nVtxBufs; ++k) {
    *s_freeList.New() = GxBufCreate(s_vtxPool, CHUNK_VERTEX_BYTES, 145, k * CHUNK_VERTEX_BUF_BYTES);
    *s_freeList.New() = GxBufCreate(s_idxPool, 2, 768, k * CHUNK_INDEX_BUF_BYTES);
    s_bufCreateCount += 2;
  }
}

void AcquireChunkBuffers(CGxBuf** vertexBuffer, CGxBuf** indexBuffer) {
  uint32_t count = s_freeList.Count();
  if (count) {
    *vertexBuffer = s_freeList[count - 2];
    *indexBuffer = s_freeList[count - 1];
    s_freeList.SetCount(count - 2);
    // The pair may still hold another chunk's geometry, so it is marked invalid to be refilled.
    GxBufInvalidate(*vertexBuffer);
    GxBufInvalidate(*indexBuffer);
    return;
  }
  CGxBuf* vtxBuf = GxBufStream(GxPoolTarget_Vertex, CHUNK_VERTEX_BYTES, 145);
  GX_ASSERTT(!GxBufValid(vtxBuf), "!GxBufValid(vtxBuf)");
  *vertexBuffer = vtxBuf;
  *indexBuffer = GxBufStream(GxPoolTarget_Index, 2, 768);
}

void ReleaseChunkBuffers(CGxBuf** vertexBuffer, CGxBuf** indexBuffer) {
  // A stream buffer belongs to a different pool, so it is just dropped and never enters the free
  // list.
  if (*vertexBuffer && GxBufPool(*vertexBuffer) == s_vtxPool) {
    GX_ASSERTT(GxBufPool(*indexBuffer) == s_idxPool, "GxBufPool(idxBuf) == gxIdxPool");
    *s_freeList.New() = *vertexBuffer;
    *s_freeList.New() = *indexBuffer;
  }
  *vertexBuffer = nullptr;
  *indexBuffer = nullptr;
}

void DestroyChunkGpuResources() {
  for (uint32_t i = 0; i < s_freeList.Count(); ++i) {
    GxBufDestroy(s_freeList[i]);
    ++s_bufDestroyCount;
  }
  s_freeList.SetCount(0);
  GX_ASSERTT(s_bufCreateCount == s_bufDestroyCount, "g_gxBufCreateCount==g_gxBufDestroyCount");
  DestroyChunkTextures();
}

void DestroyChunkBufferPools() {
  DestroyChunkGpuResources();
  GxPoolDestroy(s_vtxPool);
  GxPoolDestroy(s_idxPool);
  s_vtxPool = nullptr;
  s_idxPool = nullptr;
  // With null pools and zero counts, the next resize creates new pools and fills them from slot 0.
  s_bufCreateCount = 0;
  s_bufDestroyCount = 0;
}

CGxPool* ChunkVertexPool() { return s_vtxPool; }

CGxPool* ChunkIndexPool() { return s_idxPool; }

uint32_t ChunkBufferFreeCount() { return s_freeList.Count() / 2; }
