// The terrain liquids' buffer pool: one vertex and one index device pool carved into
// fixed slots (81 vertices of 32 bytes, 192 indices), handed out in pairs from a free
// list; layers that find it empty draw from the device's stream buffers and retry each
// frame. The pool only grows, from the world's start to the map's teardown. Main thread
// only; every check is a fatal assertion (callers' counts, not file data).
#pragma once

#include <cstdint>

class CGxBuf;
class CGxPool;

constexpr uint32_t LIQUID_VERTEX_COUNT = 81;
constexpr uint32_t LIQUID_VERTEX_BYTES = 32;
constexpr uint32_t LIQUID_INDEX_COUNT = 192;

// Grows the pool to slots pairs (created on the first call); fatal unless it grows.
void GrowLiquidBufferPool(uint32_t slots);
// Destroys the pool, every pair of which must be back on the free list.
void DestroyLiquidBufferPool();
// A pooled pair marked invalid, or with the list empty the stream buffers.
void TakeLiquidBuffers(CGxBuf** vertexBuffer, CGxBuf** indexBuffer);
// Gives a pooled pair back (stream buffers are dropped); clears both pointers.
void ReturnLiquidBuffers(CGxBuf** vertexBuffer, CGxBuf** indexBuffer);

CGxPool* LiquidVertexPool();
CGxPool* LiquidIndexPool();
// Buffers made so far (two a slot) and buffers on the free list.
uint32_t LiquidBufferCount();
uint32_t LiquidBufferFreeCount();
