#include "lmemPool.h"

#include "SErr.h"
#include "SMem.h"
#include "lmemPoolRecords.h"

#include <cstring>
#include <new>

namespace {

// The allocation tag of everything the pool asks the heap for.
const char s_poolFile[] = "src/lmemPool";

const uint32_t s_classSizes[LUAPOOL_NUM_CLASSES] = {16, 32, 64, 80, 160};

// Index of the first class whose elements hold size bytes, or LUAPOOL_NUM_CLASSES.
uint32_t ClassFor(uint32_t size) {
  uint32_t index = 0;
  while (index < LUAPOOL_NUM_CLASSES && s_classSizes[index] < size) ++index;
  return index;
}

char* NextFree(const char* element) {
  char* next;
  memcpy(&next, element, sizeof(next));
  return next;
}

void SetNextFree(char* element, char* next) { memcpy(element, &next, sizeof(next)); }

MemPool** CreatePoolSet() {
  MemPool** set = static_cast<MemPool**>(SMemAlloc(LUAPOOL_NUM_CLASSES * sizeof(MemPool*), s_poolFile, 246));
  for (uint32_t i = 0; i < LUAPOOL_NUM_CLASSES; ++i) {
    MemPool* pool = new (SMemAlloc(sizeof(MemPool), s_poolFile, 248)) MemPool;
    pool->m_elemSize = s_classSizes[i];
    pool->m_elemsPerChunk = LUAPOOL_CHUNK_BYTES / pool->m_elemSize;
    pool->m_chunkBytes = pool->m_elemsPerChunk * pool->m_elemSize;
    set[i] = pool;
  }
  return set;
}

// The chunk whose memory holds block, or null (a heap block).
MemChunk* FindChunk(MemPool** set, const void* block) {
  const char* p = static_cast<const char*>(block);
  for (uint32_t i = 0; i < LUAPOOL_NUM_CLASSES; ++i) {
    MemPool* pool = set[i];
    for (uint32_t c = 0; c < pool->m_chunks.Count(); ++c) {
      MemChunk* chunk = pool->m_chunks[c];
      if (chunk->m_base <= p && p < chunk->m_base + chunk->m_bytes) return chunk;
    }
  }
  return nullptr;
}

MemChunk* AddChunk(MemPool* pool) {
  MemChunk* chunk = static_cast<MemChunk*>(SMemAlloc(sizeof(MemChunk), s_poolFile, 160));
  chunk->m_base = static_cast<char*>(SMemAlloc(pool->m_chunkBytes, s_poolFile, 47));
  chunk->m_bytes = pool->m_chunkBytes;
  chunk->m_elemSize = pool->m_elemSize;
  chunk->m_freeCount = pool->m_elemsPerChunk;
  // The free list runs through the elements in address order.
  char* element = chunk->m_base;
  for (uint32_t i = 0; i + 1 < pool->m_elemsPerChunk; ++i, element += pool->m_elemSize)
    SetNextFree(element, element + pool->m_elemSize);
  SetNextFree(element, nullptr);
  chunk->m_free = chunk->m_base;
  uint32_t count = pool->m_chunks.Count();
  pool->m_chunks.SetCount(count + 1);
  pool->m_chunks[count] = chunk;
  return chunk;
}

void* AllocFromPool(MemPool* pool) {
  MemChunk* chunk = nullptr;
  for (uint32_t c = 0; c < pool->m_chunks.Count() && !chunk; ++c) {
    if (pool->m_chunks[c]->m_free) chunk = pool->m_chunks[c];
  }
  if (!chunk) chunk = AddChunk(pool);
  char* element = chunk->m_free;
  chunk->m_free = NextFree(element);
  --chunk->m_freeCount;
  return element;
}

void ReleaseToChunk(MemChunk* chunk, void* block) {
  char* element = static_cast<char*>(block);
  SetNextFree(element, chunk->m_free);
  chunk->m_free = element;
  ++chunk->m_freeCount;
}

// A block of size bytes from the first class that holds it, or from the heap.
void* AllocBlock(MemPool** set, uint32_t size, int32_t heapLine) {
  uint32_t index = ClassFor(size);
  if (index == LUAPOOL_NUM_CLASSES) return SMemAlloc(size, s_poolFile, heapLine);
  return AllocFromPool(set[index]);
}

}  // namespace

void* LuaPoolRealloc(LuaPoolState* state, void* block, uint32_t size) {
  if (!state) {
    if (size) return SMemReAlloc(block, size, s_poolFile, 234);
    if (block) SMemFree(block, s_poolFile, 234);
    return nullptr;
  }
  if (!state->m_poolSet) state->m_poolSet = CreatePoolSet();
  MemPool** set = state->m_poolSet;

  if (size == 0) {
    if (!block) return nullptr;
    if (MemChunk* chunk = FindChunk(set, block)) {
      ReleaseToChunk(chunk, block);
    } else {
      SMemFree(block, s_poolFile, 261);
    }
    return nullptr;
  }
  if (!block) return AllocBlock(set, size, 310);

  MemChunk* chunk = FindChunk(set, block);
  if (!chunk) return SMemReAlloc(block, size, s_poolFile, 300);
  // Pool blocks never shrink into a smaller class.
  if (chunk->m_elemSize >= size) return block;
  void* moved = AllocBlock(set, size, 293);
  memcpy(moved, block, chunk->m_elemSize);
  ReleaseToChunk(chunk, block);
  return moved;
}

void* LuaPoolAlloc(void* state, void* block, size_t osize, size_t nsize) {
  LuaPoolState* pool = static_cast<LuaPoolState*>(state);
  // The pool and the heap count in 32 bits; a larger request must not wrap into a
  // small block. The interpreter turns null into its memory error.
  if (nsize > UINT32_MAX) return nullptr;
  // The interpreter passes the block's size as osize (0 when allocating).
  if (pool) pool->m_bytesInUse += uint32_t(nsize) - uint32_t(osize);
  return LuaPoolRealloc(pool, block, uint32_t(nsize));
}

uint32_t LuaPoolThreshold(const LuaPoolState* state) {
  uint64_t inUse = state->m_bytesInUse;
  // An old threshold already passed leaves no bound of its own (unsigned wrap).
  uint64_t room = uint32_t(state->m_threshold - state->m_bytesInUse);
  for (uint32_t i = 0; i < LUAPOOL_NUM_CLASSES; ++i) {
    uint64_t freeBytes = 0;
    if (state->m_poolSet) {
      const MemPool* pool = state->m_poolSet[i];
      for (uint32_t c = 0; c < pool->m_chunks.Count(); ++c) freeBytes += pool->m_chunks[c]->m_freeCount;
      freeBytes *= pool->m_elemSize;
    }
    if (freeBytes < room) room = freeBytes;
  }
  if (room < inUse / 4) room = inUse / 4;
  uint64_t threshold = inUse + room;
  return threshold > UINT32_MAX ? UINT32_MAX : uint32_t(threshold);
}

void LuaPoolSetThreshold(LuaPoolState* state) { state->m_threshold = LuaPoolThreshold(state); }

void LuaPoolRelease(LuaPoolState* state) {
  MemPool** set = state->m_poolSet;
  if (!set) return;
  for (uint32_t i = 0; i < LUAPOOL_NUM_CLASSES; ++i) {
    MemPool* pool = set[i];
    for (uint32_t c = pool->m_chunks.Count(); c-- > 0;) {
      MemChunk* chunk = pool->m_chunks[c];
      SMemFree(chunk->m_base, s_poolFile, 47);
      SMemFree(chunk, s_poolFile, 160);
    }
    pool->~MemPool();
    SMemFree(pool, s_poolFile, 248);
  }
  SMemFree(set, s_poolFile, 246);
  state->m_poolSet = nullptr;
}
