// Terrain chunk vertex and index buffers: two device pools sized for the chunks around
// the camera, carved into one fixed pair per chunk and recycled through a free list.
// Chunks that find the list empty draw from the device's shared stream buffers. Main
// thread only; every check is a fatal assertion (the callers' sizes, not file data).
#pragma once

#include <cstdint>

class CGxBuf;
class CGxPool;

constexpr uint32_t CHUNK_VERTEX_BYTES = 24;
constexpr uint32_t CHUNK_VERTEX_BUF_BYTES = 145 * CHUNK_VERTEX_BYTES;
constexpr uint32_t CHUNK_INDEX_BUF_BYTES = 768 * 2;

// Grows the pools to the given sizes (created on the first call) and carves the new pairs;
// both sizes must hold the same number of pairs, more than already made.
void ResizeChunkBufferPools(uint32_t vertexBytes, uint32_t indexBytes);
// A pair from the free list, marked invalid; with the list empty, the stream buffers.
void AcquireChunkBuffers(CGxBuf** vertexBuffer, CGxBuf** indexBuffer);
// Gives a pooled pair back (stream buffers are dropped) and clears both pointers.
void ReleaseChunkBuffers(CGxBuf** vertexBuffer, CGxBuf** indexBuffer);
// Destroys every free pair, which must be every pair made, and the recycled textures.
void DestroyChunkGpuResources();
// DestroyChunkGpuResources, then both pools; map shutdown calls it.
void DestroyChunkBufferPools();

// The pools (null before the first resize), for the checks of tests and callers.
CGxPool* ChunkVertexPool();
CGxPool* ChunkIndexPool();
// Pairs on the free list.
uint32_t ChunkBufferFreeCount();
