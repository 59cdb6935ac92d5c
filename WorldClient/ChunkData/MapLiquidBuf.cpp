/*
 * Hands out vertex and index buffers in pairs from a free list used as a stack. Growing carves new
 * slots and pushes their buffers, taking pops the last pair, and returning pushes it back. Each
 * pair must stay adjacent, vertex buffer first, because taking relies on that order.
 * s_liquidBufCount counts buffers, not slots, and must equal the list's count again before the
 * pool is destroyed.
 */
#include "MapLiquidBuf.h"

#include "BTPLArray.h"
#include "Gx/GxApi/GxApi.h"
#include "SErr.h"

namespace {

// A slot takes 81 * 32 = 2592 vertex bytes and 192 * 2 = 384 index bytes.
constexpr uint32_t VTX_SLOT_BYTES = LIQUID_VERTEX_COUNT * LIQUID_VERTEX_BYTES;
constexpr uint32_t IDX_SLOT_BYTES = LIQUID_INDEX_COUNT * 2;

CGxPool* s_liquidVtxPool = nullptr;
CGxPool* s_liquidIdxPool = nullptr;
uint32_t s_liquidBufCount = 0;
TSGrowableArray<CGxBuf*> s_liquidBufFreeList;  // pairs: vertex buffer, then its index buffer

}  // namespace

void GrowLiquidBufferPool(uint32_t slots) {
  uint32_t newCount = 2 * slots;
  GX_ASSERTT(s_liquidBufCount < newCount, "gxBufCount < newCount");
  if (!s_liquidVtxPool) {
    s_liquidVtxPool = GxPoolCreate(GxPoolTarget_Vertex, GxPoolUsage_Dynamic, slots * VTX_SLOT_BYTES);
    s_liquidIdxPool = GxPoolCreate(GxPoolTarget_Index, GxPoolUsage_Dynamic, slots * IDX_SLOT_BYTES);
  } else {
    GxPoolSizeSet(s_liquidVtxPool, slots * VTX_SLOT_BYTES);
    GxPoolSizeSet(s_liquidIdxPool, slots * IDX_SLOT_BYTES);
  }
  s_liquidBufFreeList.Reserve(newCount - s_liquidBufCount);
  // Only the added slots get buffers, so existing ones keep their offsets. Growing from 4 to 6
  // slots runs i over 8 and 10, k over 4 and 5, giving vertex offsets 10368 and 12960.
  for (uint32_t i = s_liquidBufCount; i < newCount; i += 2) {
    uint32_t k = i / 2;
    *s_liquidBufFreeList.New() =
        GxBufCreate(s_liquidVtxPool, LIQUID_VERTEX_BYTES, LIQUID_VERTEX_COUNT, k * VTX_SLOT_BYTES);
    *s_liquidBufFreeList.New() = GxBufCreate(s_liquidIdxPool, 2, LIQUID_INDEX_COUNT, k * IDX_SLOT_BYTES);
  }
  s_liquidBufCount = newCount;
}

void DestroyLiquidBufferPool() {
  GX_ASSERTT(s_liquidBufFreeList.Count() == s_liquidBufCount, "gxBufFreeList.Count() == gxBufCount");
  for (uint32_t i = 0; i < s_liquidBufFreeList.Count(); ++i) GxBufDestroy(s_liquidBufFreeList[i]);
  s_liquidBufFreeList.SetCount(0);
  // With the count at zero and the pools null, a later grow starts again from slot 0.
  s_liquidBufCount = 0;
  GxPoolDestroy(s_liquidVtxPool);
  GxPoolDestroy(s_liquidIdxPool);
  s_liquidVtxPool = nullptr;
  s_liquidIdxPool = nullptr;
}

void TakeLiquidBuffers(CGxBuf** vertexBuffer, CGxBuf** indexBuffer) {
  uint32_t count = s_liquidBufFreeList.Count();
  if (count) {
    *vertexBuffer = s_liquidBufFreeList[count - 2];
    *indexBuffer = s_liquidBufFreeList[count - 1];
    s_liquidBufFreeList.SetCount(count - 2);
    // A reused pair may still hold another layer's data, so it is marked invalid to make the taker
    // refill it.
    GxBufInvalidate(*vertexBuffer);
    GxBufInvalidate(*indexBuffer);
    return;
  }
  CGxBuf* vtxBuf = GxBufStream(GxPoolTarget_Vertex, LIQUID_VERTEX_BYTES, LIQUID_VERTEX_COUNT);
  GX_ASSERTT(!GxBufValid(vtxBuf), "!GxBufValid(vtxBuf)");
  *vertexBuffer = vtxBuf;
  *indexBuffer = GxBufStream(GxPoolTarget_Index, 2, LIQUID_INDEX_COUNT);
}

void ReturnLiquidBuffers(CGxBuf** vertexBuffer, CGxBuf** indexBuffer) {
  // The pool a buffer belongs to tells pooled pairs from stream ones; a null vertex buffer is
  // skipped too, so returning twice through the same pointers does nothing.
  if (*vertexBuffer && GxBufPool(*vertexBuffer) == s_liquidVtxPool) {
    GX_ASSERTT(GxBufPool(*indexBuffer) == s_liquidIdxPool, "GxBufPool(idxBuf) == gxIdxPool");
    *s_liquidBufFreeList.New() = *vertexBuffer;
    *s_liquidBufFreeList.New() = *indexBuffer;
  }
  *vertexBuffer = nullptr;
  *indexBuffer = nullptr;
}

CGxPool* LiquidVertexPool() { return s_liquidVtxPool; }

CGxPool* LiquidIndexPool() { return s_liquidIdxPool; }

uint32_t LiquidBufferCount() { return s_liquidBufCount; }

uint32_t LiquidBufferFreeCount() { return s_liquidBufFreeList.Count(); }
